// The screens that frame the campaign: the title, the chapter's map intro,
// the briefings, the level-complete screen and the end of a game.
#pragma once
#include <cstdint>

// The runner's screen function of these screens: an animation behind them,
// a speech file and the screen's text typed out under a Continue button.
void TitleScreenFn(int32_t phase);
// Shows the picture loaded before, preloads the next one (when named) and
// waits at least `least` seconds, until a key or a button, at most `most`.
void ShowLogo(const char* folder, const char* name, int32_t least, int32_t most);
// Frees the title's and the logos' pictures still held (the game ending
// while they show).
void FreeCinematicPictures();
// True while the screen's animation is open and has not played through.
bool CinematicFlicPlaying();

// 1 types the screen's text out, -1 shows it whole.
extern int32_t TypingSwitch;

// Cuts a text after n characters with two zero bytes (nothing when the text
// is not longer); in a double-byte text control bytes 0x11, 0x12 and 0x15
// take their operand with them and a byte above 0x7F its second byte.
void CutTypedText(char* text, int32_t n, bool doubleByte);

// The game set-up screen (mode gmNetGame) and its team pictures.
#pragma once
#include <cstdint>

struct BUTTON;

// The team pictures: for team t, picture 2t - 2 shows it free and 2t - 1 taken.
constexpr int32_t TeamPictureCount = 8;
extern uint8_t* TeamFlics[TeamPictureCount];  // the loaded pictures, null for none
extern uint8_t* TeamCels[TeamPictureCount];   // per slot a header copy that plays a picture
extern int32_t TeamCelPicture[TeamPictureCount];  // the picture each slot shows, -1 none

// The eight 128-byte slot headers, showing nothing.
void AllocTeamCels();
void FreeTeamCels();
// Every slot shows nothing, so the next DrawTeamCel starts its picture again.
void ResetTeamCels();
// Loads the named pictures (the list ends with a null name) from the graphics folder.
void LoadTeamFlics(const char* const* names);
void FreeTeamFlics();
// Starts picture p in slot s at (x, y) unless the slot shows it already.
void DrawTeamCel(int32_t s, int32_t p, int32_t x, int32_t y);
// Prints a text that can be typed into, centred on cx (0: at the text
// position); the chosen one with its highlight and a blinking cursor.
void DrawTextField(const char* text, int32_t cx);

// The browse list's game e drawn in its button: the title, a rule, the players' places.
void DrawSessionEntry(int32_t e, const BUTTON* b);
// Prints a chat line at the text position in the colour of the team in its last byte.
void DrawChatLine(const char* line);
// The four chat lines and the input line in the box; lines wider than it lose their ends.
void DrawChatBox(int32_t x, int32_t y, int32_t w, int32_t h);

// Whether Start may be pressed here: on the host, in a local game or a session
// of more than one computer, when every computer holds a team.
bool StartAllowed();

// The screen's loop; 1 when the game it prepared is to start.
int32_t NetGameScreen();

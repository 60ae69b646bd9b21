// Messages to the player and the status line.
#pragma once
#include <cstdint>
#include <string>

#include "ui/language_text.h"  // GetMessageText, SetMessage

// One message to the player, as the log keeps it.
struct GameMsg {
  uint32_t kind;      // low byte the pop-up kind; 0x200 a help message
  int32_t sender;     // team that sends it, 0 the council; gives the frame colour
  int32_t recipient;  // MyTeam, or 0 for every player
  int32_t x, y;       // map cell the message is about; x 0 none, negative: mark it too
  int32_t text;       // text id; negative: the text in ErrorMsg
  int32_t picture;    // sprite or composite frame at the text's left, 0 none
  int32_t sound;      // played when shown, negative none
  int32_t arg;        // the argument of the text's escapes
  int32_t time;       // LoopCounter when posted
  int32_t reserved[2];
  uint32_t buttons;   // the box's button list, 0 the standard one
};
static_assert(sizeof(GameMsg) == 52);

// The message ring and the pre-format buffer, allocated at start-up: records
// 0 .. 63 are the log, record 64 the immediate slot.
constexpr int32_t MessageRingCount = 65;
constexpr int32_t MessageLogCount = 64;
constexpr int32_t MessageImmediate = 64;
constexpr int32_t MessageFormatSize = 1024;
extern GameMsg* MessageRing;
extern char* MessageFormatBuffer;

// The log's positions: next record written, oldest kept, next to pop up.
extern int32_t MsgWrite, MsgOldest, MsgRead;
// Screen passes before the next due record pops up; -1 when none is due.
extern int32_t PopUpDelay;

// Button codes of the pop-ups.
constexpr int32_t PopUpAnswer1 = 722, PopUpAnswer2 = 723;  // answers of lists screens pass in
constexpr int32_t PopUpOk = 763, PopUpClose = 764, PopUpGoThere = 765, PopUpPanelArea = 766, PopUpCityHall = 767;

// Posts a message for MyTeam (or every player: recipient 0) into the log; it
// pops up after delay screen passes, or sooner. A message for another team is
// dropped: the immediate slot is returned, so the caller's write of arg is harmless.
GameMsg* AddMessage(uint32_t kind, int32_t sender, int32_t recipient, int32_t x, int32_t y,
                    int32_t text, int32_t sound, int32_t picture, int32_t delay);
// Shows a message at once from the immediate slot (its arg kept) and returns the answer.
struct BUTTON;
int32_t ShowMessageNow(uint32_t kind, int32_t sender, int32_t recipient, int32_t x, int32_t y, int32_t text,
                       int32_t sound, int32_t picture, BUTTON* buttons);
// Shows the due message (immediate 0, once per screen pass) or the immediate
// slot as a modal box; returns 0 (closed, or nothing shown), 1 (OK or yes),
// or the code of the answer button.
int32_t PopUpMessage(int32_t immediate);
// Draws a box frame: sprites of bank 70 round a fill (tile 0), or a tile sprite.
void DrawPopUpFrame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t border, int32_t colour, int32_t tile);
// Announces an undesirable act to the acting and the victim team.
struct OPPN;
struct HOUSE;
void PostEventMessage(OPPN* character, HOUSE* house, OPPN* target);

// Where a box and its text go.
struct PopUpLayout {
  int32_t x, y, w, h;                      // the box
  int32_t frameX, frameY, frameW, frameH;  // the frame round it
  int32_t textX, textY, textRight;
  std::string text;                        // formatted (its own copy: the format buffer is shared)
};
// The layout of a message with a picture of that size, in a font of that line height.
PopUpLayout LayOutPopUp(const GameMsg& m, int32_t pictureW, int32_t pictureH, int32_t lineHeight);

// The map load's reset of the message log: a new game empties it, the next
// chapter leaves nothing to pop up; no pop-up is due either way.
void ResetMessageRing(int32_t newGame);

// Per undesirable act: announced with its animation in this game (saved).
extern int32_t ActAnnounced[22];

struct BUTTON;
// The yes/no button list of the pop-ups.
extern BUTTON YesNoButtons[];

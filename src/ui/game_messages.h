// Messages to the player and the status line.
#pragma once
#include <cstdint>

#include "ui/language_text.h"  // GetMessageText, SetMessage

struct GameMsg {
  uint32_t kind;
  int32_t sender;
  int32_t recipient;
  int32_t x, y;
  int32_t text;
  int32_t picture;
  int32_t sound;
  int32_t arg;
  int32_t time;
  int32_t reserved[2];
  uint32_t buttons;
};
static_assert(sizeof(GameMsg) == 52);

// The message ring and the pre-format buffer, allocated at start-up.
constexpr int32_t MessageRingCount = 65;
constexpr int32_t MessageFormatSize = 1024;
extern GameMsg* MessageRing;
extern char* MessageFormatBuffer;

GameMsg* AddMessage(uint32_t kind, int32_t sender, int32_t recipient, int32_t x, int32_t y,
                    int32_t text, int32_t sound, int32_t picture, int32_t delay);

// The map load's reset of the message log: a new game empties it, the next
// chapter leaves nothing to pop up; no pop-up is due either way.
void ResetMessageRing(int32_t newGame);

// Per undesirable act: announced with its animation in this game (saved).
extern int32_t ActAnnounced[22];
// Shows a pop-up message that is due; modal 0 from the in-game loops.
void PopUpMessage(int32_t modal);

// Saved-game slots.
#pragma once
#include <cstdint>

// Description written into the running game's slot header.
extern char SlotDescription[32];
// Writes the running game to a slot; 0 on failure.
int32_t WriteSlot(int32_t slot);
// Fills the header of the slot from the running game.
void MakeSlotHeader(int32_t slot);
// The automatic slot, written at every mission start.
constexpr int32_t AutoSaveSlot = 10;

// Set while the world is being restored from a saved slot.
extern int32_t LoadFromSlot;

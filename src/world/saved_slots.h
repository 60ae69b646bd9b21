// Saved-game slots.
#pragma once
#include <cstdint>

// Description written into the running game's slot header.
extern char SlotDescription[32];
// Writes the running game to a slot; 0 on failure.
int32_t WriteSlot(int32_t slot);

// Set while the world is being restored from a saved slot.
extern int32_t LoadFromSlot;
// Reads the sections whose bits are set in the mask, in bit order; 0 on failure.
int32_t ReadSlot(int32_t slot, uint32_t mask);

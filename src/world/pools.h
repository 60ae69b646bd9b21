// The fixed object and house pools and their free bitmaps.
//
// Both pools hand out the lowest free slot, zeroed, so every computer that
// performs the same allocations and frees gets the same slots.
#pragma once
#include <cstdint>

#include "world/house.h"
#include "world/oppn.h"

// Object slots (main and Local pools), the spare reserve, house slots.
constexpr uint32_t OppnSlots = 544;
constexpr uint32_t OppnMainSlots = 480;  // 0..479 main pool, 480..543 Local pool
constexpr uint32_t OppnSpareReserve = 32;
constexpr uint32_t HouseSlots = 320;

// A set bit (bit n % 32 of word n / 32) marks a free slot.
struct OppnAreaBlock {
  uint32_t FreeMap[17];
  OPPN Slot[OppnSlots];
};
struct HouseAreaBlock {
  uint32_t FreeMap[10];
  HOUSE Slot[HouseSlots];
};
static_assert(sizeof(OppnAreaBlock) == 68 + 544 * 456);
static_assert(sizeof(HouseAreaBlock) == 40 + 320 * 488);

// The two pools in the arena.
extern OppnAreaBlock* OppnArea;
extern HouseAreaBlock* HouseArea;
extern int32_t OppnFreeCount;       // main pool, 480 when empty
extern int32_t OppnLocalFreeCount;  // Local pool, 64 when empty
extern int32_t OppnSpareCount;      // main-pool records from AllocOppnSpare not freed yet
extern int32_t BufferID;            // last id given to a main-pool object or a house
extern int32_t BufferIDLocal;       // last id given to a Local-pool object
extern OPPN* CursorOppn;  // the map cursor object
// The front marker of the object lists: one zero-filled OPPN in the game arena.
extern OPPN* TemplateOppn;

// Start-up: reserves both areas in the arena and marks every slot free.
void InitOppnPools();

// The lowest free slot of a pool, zeroed, or null; Free... marks a slot free.
OPPN* GetOppnBuffer();
OPPN* GetOppnBufferLocal();
HOUSE* GetHouseBuffer();
void FreeOppnBuffer(OPPN* p);
void FreeHouseBuffer(HOUSE* h);

// A main-pool record; fatal when none is free.
OPPN* AllocOppn();
// A Local-pool record, or null.
OPPN* AllocOppnLocal();
// A main-pool record, or null while fewer than 32 are free or, with the pool
// running low, such records already hold as many slots as are left free: for
// objects the world can do without.
OPPN* AllocOppnSpare();
// Every record counts as one the world needs again (the pool was emptied or rebuilt).
void ForgetSpareOppns();
// A house record; fatal when none is free.
HOUSE* AllocHouse();

// New game: empties the object pool and makes the two sentinels.
void ResetOppnList();
// Marks every house slot free.
void ResetHousePool();
// Makes the current-object marker and the map cursor (Local pool).
void CreateOPPNs1();

// Slot numbers and look-ups by slot; null when out of range.
inline uint32_t OppnIndex(const OPPN* p) { return uint32_t(p - OppnArea->Slot); }
inline uint32_t HouseIndex(const HOUSE* h) { return uint32_t(h - HouseArea->Slot); }
inline OPPN* OppnAt(uint32_t index) { return OppnArea && index < OppnSlots ? &OppnArea->Slot[index] : nullptr; }
inline HOUSE* HouseAt(uint32_t index) { return HouseArea && index < HouseSlots ? &HouseArea->Slot[index] : nullptr; }
inline bool SlotUsed(const uint32_t* freeMap, uint32_t index) {
  return !(freeMap[index >> 5] & (1u << (index & 31)));
}
// The record a game command names by (slot, id): null unless the slot is in
// use and its id is the one given (a killed record has id 0).
inline OPPN* OppnWithId(uint32_t index, int32_t id) {
  OPPN* p = OppnAt(index);
  return p && id != 0 && SlotUsed(OppnArea->FreeMap, index) && p->id == id ? p : nullptr;
}
inline HOUSE* HouseWithId(uint32_t index, int32_t id) {
  HOUSE* h = HouseAt(index);
  return h && id != 0 && SlotUsed(HouseArea->FreeMap, index) && h->id == id ? h : nullptr;
}

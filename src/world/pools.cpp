/*
 * Hands out object and house records from two fixed blocks by taking and returning bits in their
 * free bitmaps. InitOppnPools has to run first, since allocation, freeing and the resets reach
 * through OppnArea and HouseArea. The Get functions take a bit and clear the record, and the Alloc
 * functions build on them with free counts, the allocation history or a fatal stop. A second
 * bitmap remembers spare objects, so that freeing one lowers their count. ResetOppnList makes an
 * empty list and CreateOPPNs1 then adds to it.
 */
#include "world/pools.h"

#include <bit>
#include <cstring>

#include "platform/errors.h"
#include "platform/debug_log.h"
#include "sim/mov.h"
#include "sim/programs.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "world/world_state.h"

OppnAreaBlock* OppnArea;
HouseAreaBlock* HouseArea;
int32_t OppnFreeCount;
int32_t OppnLocalFreeCount;
int32_t OppnSpareCount;
int32_t BufferID;
int32_t BufferIDLocal;
OPPN* CursorOppn;
OPPN* TemplateOppn;

namespace {

// The lowest set bit of words [first, last) taken; its slot number, or -1.
int32_t TakeLowestFree(uint32_t* map, uint32_t first, uint32_t last) {
  for (uint32_t w = first; w < last; w++) {
    if (map[w]) {
      uint32_t bit = uint32_t(std::countr_zero(map[w]));
      // Clearing the bit is what claims the slot. With map[2] equal to 0x18 the lowest set bit is
      // 3, the word becomes 0x10 and the result is 32 * 2 + 3 = 67.
      map[w] &= ~(1u << bit);
      return int32_t(32 * w + bit);
    }
  }
  return -1;
}

// Sets the slot's free bit; false when it lies outside the map's slots or is free already.
bool MarkFree(uint32_t* map, uint32_t slots, const uint8_t* base, const void* record, uint32_t size) {
  uintptr_t at = reinterpret_cast<uintptr_t>(record), from = reinterpret_cast<uintptr_t>(base);
  if (at < from) return false;
  uintptr_t byte = at - from;
  // The remainder refuses a pointer into the middle of a record, and the quotient refuses one past
  // the last slot.
  if (byte % size || byte / size >= slots) return false;
  uint32_t n = uint32_t(byte / size);
  uint32_t& word = map[n >> 5];
  uint32_t bit = 1u << (n & 31);
  // A bit already set means a second free of the same record, which the callers turn into a fatal
  // error.
  if (word & bit) return false;
  word |= bit;
  return true;
}

// Whole words can be filled because both pools are multiples of 32 slots: 544 is 17 words and 320
// is 10, so no bit stands for a slot that does not exist.
void MarkAllFree(uint32_t* map, uint32_t words) { std::memset(map, 0xFF, words * 4); }

// A set bit marks a main-pool slot taken by AllocOppnSpare.
uint32_t SpareMap[OppnMainSlots / 32];

OPPN* OppnSlot(int32_t n) {
  if (n < 0) return nullptr;
  OPPN* p = &OppnArea->Slot[n];
  // Clearing happens on hand-out, not on free, so a freed record keeps its old contents until the
  // slot is used again.
  std::memset(static_cast<void*>(p), 0, sizeof(OPPN));
  return p;
}

}  // namespace

void InitOppnPools() {
  OppnArea = ArenaNew<OppnAreaBlock>(1, "oppn buffers", "Not enough mem to allocate OPPN Area.");
  HouseArea = ArenaNew<HouseAreaBlock>(1, "house buffers", "Not enough mem to allocate HOUSE Area.");
  MarkAllFree(OppnArea->FreeMap, 17);
  MarkAllFree(HouseArea->FreeMap, 10);
  OppnFreeCount = OppnMainSlots;
  OppnLocalFreeCount = OppnSlots - OppnMainSlots;
  ForgetSpareOppns();
  OppnList = nullptr;
  CursorOppn = nullptr;
}

void ForgetSpareOppns() {
  std::memset(SpareMap, 0, sizeof SpareMap);
  OppnSpareCount = 0;
}

// Words 0 to 14 cover slots 0 to 479. OppnFreeCount is not changed here; AllocOppn does that.
OPPN* GetOppnBuffer() { return OppnSlot(TakeLowestFree(OppnArea->FreeMap, 0, 15)); }

OPPN* GetOppnBufferLocal() { return OppnSlot(TakeLowestFree(OppnArea->FreeMap, 15, 17)); }

HOUSE* GetHouseBuffer() {
  int32_t n = TakeLowestFree(HouseArea->FreeMap, 0, 10);
  if (n < 0) return nullptr;
  HOUSE* h = &HouseArea->Slot[n];
  std::memset(static_cast<void*>(h), 0, sizeof(HOUSE));
  return h;
}

void FreeOppnBuffer(OPPN* p) {
  if (!MarkFree(OppnArea->FreeMap, OppnSlots, reinterpret_cast<uint8_t*>(OppnArea->Slot), p, sizeof(OPPN)))
    FatalError("Attempt to free an unused OPPN buffer.", 0);
  const uint32_t n = OppnIndex(p);
  // The range test must come first: SpareMap has only 15 words, and a Local slot such as 480 would
  // index word 15.
  if (n < OppnMainSlots && (SpareMap[n >> 5] & (1u << (n & 31)))) {
    SpareMap[n >> 5] &= ~(1u << (n & 31));
    OppnSpareCount--;
  }
}

void FreeHouseBuffer(HOUSE* h) {
  if (!MarkFree(HouseArea->FreeMap, HouseSlots, reinterpret_cast<uint8_t*>(HouseArea->Slot), h, sizeof(HOUSE)))
    FatalError("Attempt to free an unused HOUSE buffer.", 0);
}

OPPN* AllocOppn() {
  OPPN* p = GetOppnBuffer();
  if (!p) {
    HexDumpToFile(OppnArea, "OPPNBUFF.DMP", int32_t(sizeof OppnArea->FreeMap + sizeof(OPPN)));
    FatalError("Not enough memory for opponent buffer", 0);
  }
  // Copying from the old end down keeps each entry until it has moved, leaving entry 0 for the
  // newest allocation.
  for (int i = 9; i > 0; i--) OppnHistory[i] = OppnHistory[i - 1];
  OppnHistory[0] = {p, LoopCounter, 0};
  OppnFreeCount--;
  return p;
}

OPPN* AllocOppnLocal() {
  if (OppnLocalFreeCount <= 0) return nullptr;
  OPPN* p = GetOppnBufferLocal();
  if (!p) return nullptr;
  p->flags |= OF_LOCAL;
  OppnLocalFreeCount--;
  return p;
}

// Free main-pool slots below which spare objects are held to the slots left free.
constexpr int32_t OppnSpareLowWater = 128;

OPPN* AllocOppnSpare() {
  // With 100 slots free, a 100th spare object is still granted, but a request while 100 are held
  // gets null. From 128 free slots upward the number held does not matter.
  if (OppnFreeCount < int32_t(OppnSpareReserve)) return nullptr;
  // Once the pool runs low, such objects never hold more slots than are left
  // free, so a burst of them (the fences and debris of many blocks claimed at
  // once) leaves as many again for the characters made while it lasts.
  if (OppnFreeCount < OppnSpareLowWater && OppnSpareCount >= OppnFreeCount) return nullptr;
  OPPN* p = AllocOppn();
  const uint32_t n = OppnIndex(p);
  SpareMap[n >> 5] |= 1u << (n & 31);
  OppnSpareCount++;
  return p;
}

HOUSE* AllocHouse() {
  HOUSE* h = GetHouseBuffer();
  if (!h) FatalError("Not enough memory for House buffer", 0);
  return h;
}

namespace {

template <Ref<OPPN> OPPN::*Next, Ref<OPPN> OPPN::*Prev>
void JoinSentinels(OPPN* head, OPPN* tail) {
  head->*Next = tail;
  head->*Prev = nullptr;
  tail->*Next = nullptr;
  tail->*Prev = head;
}

}  // namespace

void ResetOppnList() {
  ErrLog("ERR.TXT", "ResetOppnList()");
  OppnList = nullptr;
  MarkAllFree(OppnArea->FreeMap, 17);
  OppnFreeCount = OppnMainSlots;
  OppnLocalFreeCount = OppnSlots - OppnMainSlots;
  ForgetSpareOppns();
  CursorOppn = nullptr;

  // The bitmap has just been refilled, so the head takes slot 0.
  OPPN* head = InitOppn(AllocOppn(), SENTINEL_LO, SENTINEL_LO);
  InitSeq(head, nullptr);
  InitMov(head, nullptr);
  OppnList = head;
  OPPN* tail = InitOppn(AllocOppn(), SENTINEL_HI, SENTINEL_HI);
  InitSeq(tail, nullptr);
  InitMov(tail, nullptr);
  JoinSentinels<&OPPN::next, &OPPN::prev>(head, tail);
  JoinSentinels<&OPPN::orignext, &OPPN::origprev>(head, tail);
  JoinSentinels<&OPPN::nextchar, &OPPN::prevchar>(head, tail);
  JoinSentinels<&OPPN::nextfixer, &OPPN::prevfixer>(head, tail);
  JoinSentinels<&OPPN::nextworker, &OPPN::prevworker>(head, tail);
  JoinSentinels<&OPPN::nextgangster, &OPPN::prevgangster>(head, tail);
  JoinSentinels<&OPPN::nextundes, &OPPN::prevundes>(head, tail);
  JoinSentinels<&OPPN::nextbrazier, &OPPN::prevbrazier>(head, tail);
}

void ResetHousePool() { MarkAllFree(HouseArea->FreeMap, 10); }

void CreateOPPNs1() {
  ErrLog("ERR.TXT", "CreateOPPNs1()");
  // If no marker can be had, the cursor is inserted after the list head instead.
  OPPN* after = OppnList;
  if (OPPN* marker = AllocOppnLocal()) {
    InsertOppn(OppnList, marker, 0, 0);
    marker->main_prg = PrgId::Pointer_prg;
    marker->flags |= OF_LOCAL;
    InitMov(marker, MarkerMoveScript);
    after = marker;
  }
  if (OPPN* cursor = AllocOppnLocal()) {
    InsertOppn(after, cursor, 1048576, 1048576);
    cursor->main_prg = PrgId::Cursor_prg;
    cursor->flags |= OF_LOCAL;
    InitSeq(cursor, CursorAnimScript);
    CursorOppn = cursor;
  }
}

/*
 * Checks the fixed pools that hand out OPPN and HOUSE slots: which slot comes next, what it
 * contains, and what happens when none is left. The OPPN area is split into main slots 0 to 479
 * and Local slots 480 to 543, with separate free counts and id ranges. FreeOppnBuffer marks a slot
 * free but leaves the free count to its caller, so tests that free and go on counting raise it by
 * hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/fatal_catch.h"
#include "support/object_world.h"
#include "support/paths.h"

namespace {

class Pools : public ::testing::Test {
 protected:
  void SetUp() override { FreshObjectWorld(); }
};

// Takes main-pool slots until `free` are left.
void FillMainUntil(int32_t free) {
  while (OppnFreeCount > free) AllocOppn();
}

TEST_F(Pools, ResetMakesTheSentinelsInSlotsZeroAndOne) {
  OPPN* tail = OppnTail();
  EXPECT_EQ(OppnIndex(OppnList), 0u);
  EXPECT_EQ(OppnIndex(tail), 1u);
  // 480 main slots less the two sentinels; the Local pool holds no sentinel.
  EXPECT_EQ(OppnFreeCount, 478);
  EXPECT_EQ(OppnLocalFreeCount, 64);
  EXPECT_EQ(OppnList->scrny, SENTINEL_LO);
  EXPECT_EQ(tail->scrny, SENTINEL_HI);
  EXPECT_EQ(OppnList->id, 1);
  EXPECT_EQ(tail->id, 2);
  // An empty chain is the head linked straight to the tail, so a record put between them has a
  // neighbour on both sides.
  for (auto chain : {&OPPN::next, &OPPN::orignext, &OPPN::nextchar, &OPPN::nextfixer, &OPPN::nextworker,
                     &OPPN::nextgangster, &OPPN::nextundes, &OPPN::nextbrazier}) {
    EXPECT_EQ((OppnList->*chain).get(), tail);
    EXPECT_EQ((tail->*chain).get(), nullptr);
  }
  for (auto chain : {&OPPN::prev, &OPPN::origprev, &OPPN::prevchar, &OPPN::prevfixer, &OPPN::prevworker,
                     &OPPN::prevgangster, &OPPN::prevundes, &OPPN::prevbrazier}) {
    EXPECT_EQ((OppnList->*chain).get(), nullptr);
    EXPECT_EQ((tail->*chain).get(), OppnList);
  }
  EXPECT_EQ(OppnList->nextteam.get(), nullptr);
}

TEST_F(Pools, AllocationTakesTheLowestFreeSlot) {
  struct Step {
    bool alloc;      // else free the record taken at step `index`
    int32_t index;   // the step whose record is freed
    uint32_t expect; // slot handed out
  };
  // Slots 30..33 cross the first bitmap word boundary.
  const std::vector<Step> script = {
      {true, 0, 2},  {true, 0, 3},  {false, 0, 0}, {true, 0, 2},  {false, 1, 0},
      {false, 3, 0}, {true, 0, 2},  {true, 0, 3},
  };
  std::vector<OPPN*> taken;
  for (const Step& s : script) {
    if (s.alloc) {
      OPPN* p = AllocOppn();
      EXPECT_EQ(OppnIndex(p), s.expect);
      taken.push_back(p);
    } else {
      FreeOppnBuffer(taken[s.index]);
      // Keeps taken in line with the step numbers, since index names a step and not a count of
      // allocations.
      taken.push_back(nullptr);
    }
  }
  // Across the word boundary: with 2..33 taken, freeing 31 and 32 gives 31 then 32.
  while (OppnIndex(AllocOppn()) < 33) {}
  // Freed in falling order, so getting 31 first shows that the lowest slot wins and not the last
  // one freed.
  FreeOppnBuffer(OppnAt(32));
  FreeOppnBuffer(OppnAt(31));
  EXPECT_EQ(OppnIndex(AllocOppn()), 31u);
  EXPECT_EQ(OppnIndex(AllocOppn()), 32u);
  EXPECT_EQ(OppnIndex(AllocOppn()), 34u);
}

TEST_F(Pools, SlotsComeZeroed) {
  OPPN* p = AllocOppn();
  std::memset(static_cast<void*>(p), 0xA5, sizeof *p);
  // A freed slot still holds its old id, so it is the next allocation that has to wipe the record.
  FreeOppnBuffer(p);
  OPPN* again = AllocOppn();
  ASSERT_EQ(again, p);
  std::vector<uint8_t> zero(sizeof(OPPN));
  EXPECT_EQ(std::memcmp(again, zero.data(), sizeof(OPPN)), 0);

  HOUSE* h = AllocHouse();
  std::memset(static_cast<void*>(h), 0x5A, sizeof *h);
  FreeHouseBuffer(h);
  HOUSE* h2 = AllocHouse();
  ASSERT_EQ(h2, h);
  EXPECT_EQ(HouseIndex(h2), 0u);
  std::vector<uint8_t> hzero(sizeof(HOUSE));
  EXPECT_EQ(std::memcmp(h2, hzero.data(), sizeof(HOUSE)), 0);
}

TEST_F(Pools, SpareAllocationKeepsTheReserve) {
  struct Row {
    int32_t free;
    bool given;
  };
  for (Row r : {Row{33, true}, Row{32, true}, Row{31, false}, Row{0, false}}) {
    FreshObjectWorld();
    FillMainUntil(r.free);
    OPPN* p = AllocOppnSpare();
    EXPECT_EQ(p != nullptr, r.given) << r.free << " free";
    EXPECT_EQ(OppnFreeCount, r.given ? r.free - 1 : r.free);
  }
  // AllocOppn still succeeds below the reserve.
  FreshObjectWorld();
  FillMainUntil(31);
  EXPECT_NE(AllocOppn(), nullptr);
}

// Spare records never hold more slots than are left free; a freed one makes
// room for the next, and a new game forgets them.
TEST_F(Pools, SpareRecordsNeverOutnumberTheFreeSlots) {
  std::vector<OPPN*> spare;
  while (OPPN* p = AllocOppnSpare()) spare.push_back(p);
  const int32_t held = int32_t(spare.size());
  // A request is refused when fewer than 128 slots are free and spare records are at least as
  // many. With 350 spare, 128 are free and one more is given; with 351, 127 are free and the next
  // is refused.
  EXPECT_EQ(held, 351) << "of 478 free, spare records stop once fewer than 128 are free and they hold as many";
  EXPECT_EQ(OppnSpareCount, held);
  EXPECT_EQ(OppnFreeCount, 478 - held);
  // Ordinary records are still given, and spare ones stay refused.
  AllocOppn();
  AllocOppn();
  EXPECT_EQ(AllocOppnSpare(), nullptr);
  // The two ordinary records left 125 free, so three frees make 128. FreeOppnBuffer lowers
  // OppnSpareCount itself, but the free count is the caller's to raise.
  for (int32_t i = 0; i < 3; i++) FreeOppnBuffer(spare[size_t(i)]), OppnFreeCount++;
  EXPECT_EQ(OppnSpareCount, held - 3);
  // 348 spare against 128 free: one more, then 349 against 127.
  EXPECT_NE(AllocOppnSpare(), nullptr);
  EXPECT_EQ(AllocOppnSpare(), nullptr);
  FreshObjectWorld();
  EXPECT_EQ(OppnSpareCount, 0);
}

TEST_F(Pools, LocalAndMainPoolsNeverSpill) {
  // Local slots and ids, then a full Local pool.
  OPPN* first = AllocOppnLocal();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(OppnIndex(first), 480u);
  EXPECT_TRUE(first->flags & OF_LOCAL);
  InsertOppn(OppnList, first, 0, 0);
  EXPECT_EQ(first->id, 32769);
  EXPECT_EQ(first->flags & OF_LOCAL, 0u) << "InitOppn clears flags";
  while (OppnLocalFreeCount > 0) EXPECT_GE(OppnIndex(AllocOppnLocal()), 480u);
  EXPECT_EQ(AllocOppnLocal(), nullptr);
  EXPECT_EQ(OppnIndex(AllocOppn()), 2u);

  // A full main pool leaves the Local pool alone.
  FreshObjectWorld();
  while (OPPN* p = GetOppnBuffer()) EXPECT_LT(OppnIndex(p), 480u);
  // GetOppnBuffer returns null when the main pool is full, which ended the loop; AllocOppn would
  // have been fatal there.
  OPPN* local = AllocOppnLocal();
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(OppnIndex(local), 480u);
}

TEST_F(Pools, IdsWrapWithinTheirOwnPool) {
  struct Row {
    bool local;
    int32_t last;  // BufferIDLocal or BufferID before
    int32_t expect;
  };
  // Main ids run from 1 to 32767 and Local ids from 32769 to 65535, so 0 and 32768 are left out.
  // The wrap does not look for ids in use: main gives 1 again while the head sentinel still holds
  // it.
  for (Row r : {Row{true, 32768, 32769}, Row{true, 65534, 65535}, Row{true, 65535, 32769}, Row{false, 0, 1},
                Row{false, 32766, 32767}, Row{false, 32767, 1}}) {
    (r.local ? BufferIDLocal : BufferID) = r.last;
    OPPN* p = r.local ? AllocOppnLocal() : AllocOppn();
    InitOppn(p, 0, 0);
    EXPECT_EQ(p->id, r.expect) << (r.local ? "local " : "main ") << r.last;
    EXPECT_EQ(r.local ? BufferIDLocal : BufferID, r.expect);
    FreeOppnBuffer(p);
    (r.local ? OppnLocalFreeCount : OppnFreeCount)++;
  }
}

TEST_F(Pools, WrongFreesAreFatal) {
  OPPN* p = AllocOppn();
  FreeOppnBuffer(p);
  EXPECT_EQ(FatalTextOf([&] { FreeOppnBuffer(p); }), "Attempt to free an unused OPPN buffer.");
  OPPN outside{};
  EXPECT_EQ(FatalTextOf([&] { FreeOppnBuffer(&outside); }), "Attempt to free an unused OPPN buffer.");
  auto inside = reinterpret_cast<OPPN*>(reinterpret_cast<uint8_t*>(OppnAt(5)) + 4);
  EXPECT_EQ(FatalTextOf([&] { FreeOppnBuffer(inside); }), "Attempt to free an unused OPPN buffer.");

  HOUSE* h = AllocHouse();
  FreeHouseBuffer(h);
  EXPECT_EQ(FatalTextOf([&] { FreeHouseBuffer(h); }), "Attempt to free an unused HOUSE buffer.");
  EXPECT_EQ(FatalTextOf([&] { FreeHouseBuffer(HouseAt(319) + 1); }), "Attempt to free an unused HOUSE buffer.");
}

TEST_F(Pools, ExhaustionIsFatal) {
  FillMainUntil(0);
  auto dir = FreshTempDir("oppn-dump");
  auto cwd = std::filesystem::current_path();
  // The dump goes under a bare name into the current folder, so the test moves to a temporary one
  // and goes back before it checks the dump.
  std::filesystem::current_path(dir);
  EXPECT_EQ(FatalTextOf([] { AllocOppn(); }), "Not enough memory for opponent buffer");
  std::filesystem::current_path(cwd);
  // The dump holds the bitmap (main pool taken, Local pool free) and slot 0.
  std::ifstream dump(dir / "OPPNBUFF.DMP", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(dump, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 33u);  // 524 bytes, 16 a line
  // A set bit means free. This line shows bytes 48 to 63 of the bitmap: the first twelve cover
  // main slots 384 to 479, all taken, and the last four cover Local slots 480 to 511, all free.
  EXPECT_EQ(lines[3].substr(0, 52), " 00 00 00 00  00 00 00 00  00 00 00 00  FF FF FF FF ");
  for (uint32_t i = 0; i < HouseSlots; i++) EXPECT_EQ(HouseIndex(AllocHouse()), i);
  EXPECT_EQ(FatalTextOf([] { AllocHouse(); }), "Not enough memory for House buffer");
  ResetHousePool();
  EXPECT_EQ(HouseIndex(AllocHouse()), 0u);
}

TEST_F(Pools, AllocationHistoryKeepsTheLastTen) {
  std::vector<OPPN*> got;
  for (int i = 0; i < 12; i++) {
    LoopCounter = 100 + i;
    got.push_back(AllocOppn());
  }
  // Newest first: entry 0 is the allocation at loop 111 and entry 9 the one at loop 102. The
  // entries from 10 on belong to kills.
  for (int i = 0; i < 10; i++) {
    EXPECT_EQ(OppnHistory[i].oppn.get(), got[11 - i]);
    EXPECT_EQ(OppnHistory[i].loop, 111 - i);
  }
}

TEST_F(Pools, CommandLookupsCheckSlotAndId) {
  OPPN* p = AllocOppn();
  InsertOppn(OppnList, p, 0, 0);
  uint32_t at = OppnIndex(p);
  EXPECT_EQ(OppnWithId(at, p->id), p);
  EXPECT_EQ(OppnWithId(at, p->id + 1), nullptr);
  EXPECT_EQ(OppnWithId(at, 0), nullptr);
  EXPECT_EQ(OppnWithId(OppnSlots, p->id), nullptr);
  EXPECT_EQ(OppnAt(OppnSlots), nullptr);
  EXPECT_EQ(OppnAt(543), &OppnArea->Slot[543]);
  int32_t id = p->id;
  // Unlinked first, or the list would still lead into a slot that the pool can hand out again.
  UnlinkOppn(p);
  FreeOppnBuffer(p);
  EXPECT_EQ(p->id, id);
  EXPECT_EQ(OppnWithId(at, id), nullptr) << "a free slot keeps its old id";

  HOUSE* h = AllocHouse();
  h->id = 77;
  EXPECT_EQ(HouseWithId(HouseIndex(h), 77), h);
  EXPECT_EQ(HouseWithId(HouseIndex(h), 78), nullptr);
  EXPECT_EQ(HouseWithId(HouseSlots, 77), nullptr);
  FreeHouseBuffer(h);
  EXPECT_EQ(HouseWithId(HouseIndex(h), 77), nullptr);
}

TEST_F(Pools, FixedObjectsGoToTheLocalPool) {
  CreateOPPNs1();
  OPPN* marker = OppnList->next;
  OPPN* cursor = marker->next;
  EXPECT_EQ(OppnIndex(marker), 480u);
  EXPECT_EQ(marker->id, 32769);
  EXPECT_EQ(marker->main_prg, PrgId::Pointer_prg);
  // InitOppn clears OF_LOCAL, so the flag has to be set again after the object is initialised.
  EXPECT_TRUE(marker->flags & OF_LOCAL);
  ASSERT_NE(MarkerMoveScript, nullptr);
  EXPECT_EQ(marker->mov_ptr.get(), MarkerMoveScript);
  EXPECT_EQ(OppnIndex(cursor), 481u);
  EXPECT_EQ(cursor, CursorOppn);
  EXPECT_EQ(cursor->main_prg, PrgId::Cursor_prg);
  EXPECT_EQ(cursor->xpos, 1048576);
  ASSERT_NE(CursorAnimScript, nullptr);
  EXPECT_EQ(cursor->seq_ptr.get(), CursorAnimScript);
  EXPECT_TRUE(cursor->flags & OF_LOCAL);
  EXPECT_EQ(cursor->next.get(), OppnTail());
  EXPECT_EQ(OppnLocalFreeCount, 62);
  EXPECT_EQ(OppnFreeCount, 478);

  // Without Local slots the set-up simply lacks them.
  FreshObjectWorld();
  while (AllocOppnLocal()) {}
  CreateOPPNs1();
  EXPECT_EQ(OppnList->next.get(), OppnTail());
  EXPECT_EQ(CursorOppn, nullptr);
}

TEST(PoolAreas, AnAreaWithoutRoomStopsWithItsOwnMessage) {
  struct Row {
    uint32_t room;  // arena bytes left before the areas are made (areas start at multiples of 16)
    const char* text;
  };
  // Rounds up to a multiple of 16: 33 becomes 48, and 48 stays as it is.
  auto round16 = [](uint32_t n) { return (n + 15u) & ~15u; };
  const uint32_t oppn = round16(sizeof(OppnAreaBlock)), house = round16(sizeof(HouseAreaBlock));
  // One 16-byte step short of the first area, then room for the first but one step short for the
  // second, then an exact fit, which succeeds.
  for (Row r : {Row{oppn - 16, "Not enough mem to allocate OPPN Area."},
                Row{oppn + house - 16, "Not enough mem to allocate HOUSE Area."}, Row{oppn + house, ""}}) {
    ArenaInit();
    ArenaAlloc(ArenaSize - ArenaUsed - r.room, "filler");
    EXPECT_EQ(FatalTextOf([] { InitOppnPools(); }), r.text) << r.room;
  }
  // The filler has used up the arena, so the shared world is built anew for tests that run later.
  FreshObjectWorld();
}

}  // namespace

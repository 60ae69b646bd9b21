/*
 * Follows an OPPN record from its field table and start values through the linked lists to its
 * end. A kill marks the record and runs its destructor program but leaves it linked; a later
 * scheduler pass, or a direct call of KillBuffer_prg, unlinks it and gives its slot back. The
 * world tests begin from a fresh object world. Those that record destructor calls share destrCalls
 * and have to clear it first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "media/work_screen.h"
#include "sim/scheduler.h"
#include "support/fatal_catch.h"
#include "support/object_world.h"

namespace {

class Oppn : public ::testing::Test {
 protected:
  void SetUp() override { FreshObjectWorld(); }
};

OPPN* NewAt(OPPN* after, int32_t x, int32_t y) {
  OPPN* p = AllocOppn();
  InsertOppn(after, p, x, y);
  return p;
}

// Starts behind the head sentinel and stops at the record whose own link is null, normally the
// tail sentinel, so neither sentinel is returned. A chain cut by a null link gives a short list,
// not a crash.
std::vector<OPPN*> Walk(Ref<OPPN> OPPN::*link) {
  std::vector<OPPN*> out;
  for (OPPN* p = OppnList->*link; p && p->*link; p = p->*link) out.push_back(p);
  return out;
}

TEST(OppnRecord, FieldTableNamesEveryFieldInOrder) {
  std::set<std::string> names;
  int n = 0;
  int32_t last = 0;
  for (; OppnFieldTable[n].name; n++) {
    EXPECT_GE(OppnFieldTable[n].pos, last) << OppnFieldTable[n].name;
    last = OppnFieldTable[n].pos;
    names.insert(OppnFieldTable[n].name);
  }
  EXPECT_EQ(n, 137);
  EXPECT_EQ(names.size(), 137u);
  EXPECT_EQ(OppnFieldTable[n].pos, -1);
  EXPECT_STREQ(OppnFieldTable[56].name, "count");
  EXPECT_STREQ(OppnFieldTable[58].name, "angle");
  EXPECT_EQ(OppnFieldTable[58].pos, 220);
  EXPECT_STREQ(OppnFieldTable[136].name, "unused3");
  EXPECT_EQ(OppnFieldTable[136].pos, 455);
}

TEST(OppnRecord, SizeCheck) {
  EXPECT_EQ(FatalTextOf([] { CheckOppnSize(sizeof(OPPN)); }), "");
  EXPECT_EQ(FatalTextOf([] { CheckOppnSize(460); }), "The sizes of the OPPN structure differ");
}

TEST_F(Oppn, InitSetsThePositionWithArithmeticShifts) {
  struct Row {
    int32_t x, y, blkx, blky, scrnx, scrny;
  };
  // Blocks are 16 units wide and shifts round down: -17 >> 4 is -2, where a division would give
  // -1. scrnx is x - y, so -17 - 2 = -19; scrny is (x + y) >> 1, so -15 >> 1 = -8 and 81 >> 1 =
  // 40.
  for (Row r : {Row{0, 0, 0, 0, 0, 0}, Row{-17, 2, -2, 0, -19, -8}, Row{33, 48, 2, 3, -15, 40},
                Row{-1, -2, -1, -1, 1, -2}}) {
    OPPN* p = NewAt(OppnList, r.x, r.y);
    EXPECT_EQ(p->blkxpos, r.blkx);
    EXPECT_EQ(p->blkypos, r.blky);
    EXPECT_EQ(p->scrnx, r.scrnx);
    EXPECT_EQ(p->scrny, r.scrny) << r.x << "," << r.y;
  }
}

TEST_F(Oppn, InitGivesTheStartValues) {
  OPPN* p = AllocOppn();
  // A new slot comes zeroed, so without this the flags check below could not show that the insert
  // clears them.
  p->flags = 0xFF;
  InsertOppn(OppnList, p, 5, 6);
  EXPECT_EQ(p->id, 3);
  EXPECT_EQ(p->flags, 0u);
  EXPECT_EQ(p->htk, 1);
  EXPECT_EQ(p->main_prg, PrgId::Dummy_prg);
  EXPECT_EQ(p->destructor_prg, PrgId::None);
  EXPECT_EQ(p->action, -1);
  EXPECT_EQ(p->sqf_update, 1);
  EXPECT_EQ(p->count, 1000);
  EXPECT_EQ(p->misc, 1000);
  EXPECT_EQ(p->oppntype, ctDummy);
  EXPECT_EQ(p->movespeed, 2);
  EXPECT_EQ(p->intellicount, 5);
  EXPECT_EQ(p->teamremap, 1);
  EXPECT_EQ(Dummy_prg(p), 0);
}

TEST_F(Oppn, InsertAndUnlinkKeepBothOrders) {
  OPPN* a = NewAt(OppnList, 0, 0);
  OPPN* b = NewAt(OppnList, 0, 0);  // goes to the front
  OPPN* c = NewAt(a, 0, 0);         // right behind a
  EXPECT_EQ(Walk(&OPPN::next), (std::vector<OPPN*>{b, a, c}));
  EXPECT_EQ(Walk(&OPPN::orignext), (std::vector<OPPN*>{b, a, c}));
  // The scheduler's re-link moves only the drawing order.
  ChainUnlink<&OPPN::next, &OPPN::prev>(c);
  LinkOppnAfter(OppnList, c);
  EXPECT_EQ(Walk(&OPPN::next), (std::vector<OPPN*>{c, b, a}));
  EXPECT_EQ(Walk(&OPPN::orignext), (std::vector<OPPN*>{b, a, c}));
  // Unlinking leaves the character chain to the destructors.
  ChainInsertAfter<&OPPN::nextchar, &OPPN::prevchar>(OppnList, a);
  UnlinkOppn(a);
  EXPECT_EQ(Walk(&OPPN::next), (std::vector<OPPN*>{c, b}));
  EXPECT_EQ(Walk(&OPPN::orignext), (std::vector<OPPN*>{b, c}));
  EXPECT_EQ(Walk(&OPPN::nextchar), (std::vector<OPPN*>{a}));
  // Walk follows forward links, so back links need their own check; the last pass also covers the
  // tail sentinel's link back.
  for (OPPN* p : Walk(&OPPN::next)) EXPECT_EQ(p->next->prev.get(), p);
}

// Copies flags2 and main_prg at the moment of the call, because the checks concern what the
// destructor sees, not what KillOppn leaves behind.
struct DestrCall {
  OPPN* p;
  int32_t reason;
  uint32_t flags2;
  PrgId main;
};
std::vector<DestrCall> destrCalls;
void RecordingDestr(OPPN* p, int32_t reason) { destrCalls.push_back({p, reason, p->flags2, p->main_prg}); }

TEST_F(Oppn, KillMarksAndTheSchedulerFrees) {
  PrgOverride destr(PrgId::DESTR_Kill_Dog, RecordingDestr);
  destrCalls.clear();
  OPPN* a = NewAt(OppnList, 10, 10);
  OPPN* b = NewAt(a, 20, 20);
  b->destructor_prg = PrgId::DESTR_Kill_Dog;
  b->sqf_selected = 1;
  b->oppntype = ctCousin;
  b->numcarried = 2;
  NumSelected = 1;
  LoopCounter = 42;
  uint32_t slot = OppnIndex(b);

  KillOppn(b);
  ASSERT_EQ(destrCalls.size(), 1u);
  EXPECT_EQ(destrCalls[0].p, b);
  EXPECT_EQ(destrCalls[0].reason, 7);
  EXPECT_EQ(destrCalls[0].flags2, OF2_DESTR1 | OF2_DESTR2);
  EXPECT_EQ(destrCalls[0].main, PrgId::KillBuffer_prg);
  EXPECT_EQ(b->destructor_prg, PrgId::None);
  EXPECT_EQ(b->id, 0);
  EXPECT_EQ(b->oppntype, ctDummy);
  EXPECT_EQ(b->htk, 0);
  EXPECT_EQ(b->task, 1);
  EXPECT_EQ(b->numcarried, 0);
  EXPECT_EQ(b->sqf_selected, 0);
  EXPECT_EQ(NumSelected, 0);
  EXPECT_EQ(OppnHistory[10].oppn.get(), b);
  EXPECT_EQ(OppnHistory[10].loop, 42);
  // The history holds the type from before the kill, although the record itself is already reset
  // to ctDummy.
  EXPECT_EQ(OppnHistory[10].type, 3);
  // Still linked; a second kill calls no destructor again.
  EXPECT_EQ(Walk(&OPPN::next), (std::vector<OPPN*>{a, b}));
  KillOppn(b);
  EXPECT_EQ(destrCalls.size(), 1u);
  KillOppn(nullptr);

  int32_t free = OppnFreeCount;
  ProcessNME();
  EXPECT_EQ(Walk(&OPPN::next), (std::vector<OPPN*>{a}));
  EXPECT_EQ(Walk(&OPPN::orignext), (std::vector<OPPN*>{a}));
  EXPECT_EQ(OppnFreeCount, free + 1);
  // Record a still holds slot 2, so the lowest free slot is the one b gave back.
  EXPECT_EQ(OppnIndex(AllocOppn()), slot);
}

TEST_F(Oppn, KillHistoryKeepsTheLastTenKills) {
  std::vector<OPPN*> killed;
  for (int i = 0; i < 12; i++) {
    OPPN* p = NewAt(OppnList, 0, 0);
    p->oppntype = i;
    LoopCounter = 200 + i;
    KillOppn(p);
    killed.push_back(p);
  }
  for (int i = 0; i < 10; i++) {
    // Newest first: entry 10 is kill 11 at loop 211 and entry 19 is kill 2 at loop 202; kills 0
    // and 1 have dropped out.
    EXPECT_EQ(OppnHistory[10 + i].oppn.get(), killed[11 - i]) << i;
    EXPECT_EQ(OppnHistory[10 + i].loop, 211 - i);
    EXPECT_EQ(OppnHistory[10 + i].type, 11 - i);
  }
  // The allocation entries are left alone.
  EXPECT_EQ(OppnHistory[0].oppn.get(), killed[11]);
}

TEST_F(Oppn, DestructorReasonCountsThePartsNotYetRun) {
  PrgOverride destr(PrgId::DESTR_Kill_Dog, RecordingDestr);
  struct Row {
    uint32_t flags2;
    int32_t reason;
  };
  // The reason is 4, plus 1 if OF2_DESTR1 was clear and plus 2 if OF2_DESTR2 was clear: neither
  // set gives 7, the first alone gives 6.
  for (Row r : {Row{0, 7}, Row{OF2_DESTR1, 6}, Row{OF2_DESTR2, 5}, Row{OF2_DESTR1 | OF2_DESTR2, 4}}) {
    destrCalls.clear();
    OPPN* p = NewAt(OppnList, 0, 0);
    // An unrelated bit, which the kill must keep when it sets the two destructor flags.
    p->flags2 = r.flags2 | 0x80;
    p->destructor_prg = PrgId::DESTR_Kill_Dog;
    KillOppn(p);
    ASSERT_EQ(destrCalls.size(), 1u);
    EXPECT_EQ(destrCalls[0].reason, r.reason);
    EXPECT_EQ(p->flags2, OF2_DESTR1 | OF2_DESTR2 | 0x80);
  }
}

TEST_F(Oppn, FreedLocalObjectIsRedrawnAndReturnsToTheLocalPool) {
  OPPN* p = AllocOppnLocal();
  InsertOppn(OppnList, p, 0, 0);
  UpdateList = ArenaNew<REGN>(4, "update list");
  UpdateCount = fUpdateAll = 0;
  REGN* shown = ArenaNew<REGN>(1, "region");
  *shown = {10, 20, 30, 40};
  p->pRegion = shown;
  KillOppn(p);
  int32_t main = OppnFreeCount, local = OppnLocalFreeCount;
  EXPECT_EQ(KillBuffer_prg(p), 1);
  EXPECT_EQ(p->pRegion.get(), nullptr);
  ASSERT_EQ(UpdateCount, 1) << "the place it was drawn is redrawn";
  EXPECT_EQ(UpdateList[0].x, 10);
  EXPECT_EQ(UpdateList[0].h, 40);
  // InsertOppn has cleared OF_LOCAL by now, so the right pool has to be found without that flag.
  EXPECT_EQ(OppnFreeCount, main);
  EXPECT_EQ(OppnLocalFreeCount, local + 1);
  EXPECT_EQ(OppnList->next.get(), OppnTail());
}

}  // namespace

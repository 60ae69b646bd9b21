// Whole games on the generated chapter maps as a player plays them: the
// commands the screens queue, the real game step, the data set's constants.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/computer_teams.h"
#include "game/game_tables.h"
#include "game/house_values.h"
#include "game/game_state.h"
#include "game/house_events.h"
#include "game/kills.h"
#include "game/mission_tables.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/game_constants.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "sim/char_types.h"
#include "sim/programs.h"
#include "sim/script_data.h"
#include "support/chapter_game.h"
#include "support/house_screen.h"
#include "support/site_plot.h"
#include "support/walker_world.h"
#include "ui/house_screens.h"
#include "ui/input_codes.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/chain_walks.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/team_info.h"

namespace {

constexpr int32_t Me = 1;

// Runs the days, or fewer when the game records an error.
void RunDays(int32_t days) {
  const int32_t end = GameTime + days;
  while (GameTime < end && ErrorCode == 0) GameTick();
}

void Queue(const std::vector<uint16_t>& words) {
  for (uint16_t w : words) AddCommandWord(w);
  SendCommands();
}

void Settle() {
  for (int32_t i = 0; i < 12; i++) GameTick();
}

HOUSE* HouseAtCorner(int32_t x, int32_t y) {
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
    if (h->farx == x && h->fary == y && h->STATE < HS_DESTROYED) return h;
  return nullptr;
}

// The player buys a block next to the headquarters, puts a diner site on it
// and sends the team's starting workers there (the workers go in *workers).
HOUSE* PlaceDinerSite(std::vector<OPPN*>* workers) {
  const int32_t block = FreeBlockFor(HK_DINER1, Me);
  if (block < 0) return nullptr;
  Queue({cmdWorldRadarBuy, uint16_t(Me), uint16_t(block)});
  Settle();
  if (HBlkList[block].Owner != Me) return nullptr;

  const HousePlot plot = CornerPlot(HK_DINER1, block);
  std::vector<uint16_t> place{cmdPlaceHouse, uint16_t(Me)};
  for (int32_t i = 0; i < 16; i++) place.push_back(uint16_t((&plot.kind)[i]));
  Queue(place);
  Settle();
  HOUSE* h = HouseAtCorner(plot.farx, plot.fary);
  if (!h || h->STATE >= HS_COMPLETE) return nullptr;

  std::vector<uint16_t> move{cmdMove, uint16_t(HouseIndex(h)), uint16_t(h->id), uint16_t(h->doorx * 16 + 8),
                             uint16_t(h->doory * 16 + 8), 0};
  for (OPPN* p = OppnList->nextworker; p && p->nextworker; p = p->nextworker)
    if (p->teamno == Me && p->oppntype == ctWorker) {
      move.push_back(uint16_t(p->id));
      move.push_back(uint16_t(OppnIndex(p)));
      workers->push_back(p);
    }
  move.push_back(0);
  Queue(move);
  return h;
}

// The diner stands within two months, and the workers put work into it from
// their first day there.
TEST(ChapterPlay, TheStartingWorkersBuildABoughtDinerSite) {
  StartChapterGame(0, 1234);
  std::vector<OPPN*> workers;
  HOUSE* h = PlaceDinerSite(&workers);
  ASSERT_TRUE(h);
  ASSERT_FALSE(workers.empty()) << "the team starts with workers";

  int32_t days = 0, firstWork = -1;
  while (!(h->FLAGS & HF_COMPLETE) && days < 60 && ErrorCode == 0) {
    RunDays(1);
    days++;
    if (firstWork < 0 && h->WorkDone > 0) firstWork = days;
  }
  EXPECT_EQ(ErrorCode, 0u) << (ErrorText ? ErrorText : "");
  EXPECT_GE(firstWork, 0) << "no work reached the site";
  EXPECT_TRUE(h->FLAGS & HF_COMPLETE) << "work done " << h->WorkDone << " after " << days << " days, "
                                      << h->MenAtWork << " at work, state " << h->STATE;
}

// Left alone without repairs, the finished diner loses only its age decay
// from day to day and half a year later still stands above half strength
// with no flames; the workers who built it wait outside, alive.
TEST(ChapterPlay, AnUnrepairedDinerStandsHalfAYearAfterItIsFinished) {
  for (uint32_t seed : {1234u, 99u}) {
    StartChapterGame(0, seed);
    std::vector<OPPN*> workers;
    HOUSE* h = PlaceDinerSite(&workers);
    ASSERT_TRUE(h) << "seed " << seed;
    for (int32_t day = 0; day < 60 && !(h->FLAGS & HF_COMPLETE) && ErrorCode == 0; day++) RunDays(1);
    ASSERT_TRUE(h->FLAGS & HF_COMPLETE) << "seed " << seed;

    int32_t otherLoss = 0, firstOtherLossDay = -1;
    for (int32_t day = 1; day <= 180 && ErrorCode == 0 && h->STATE != HS_DESTROYED; day++) {
      const int32_t before = h->HTK;
      RunDays(1);
      const int32_t loss = before - h->HTK;
      if (h->STATE != HS_DESTROYED && loss != h->AgeDecayToday) {
        otherLoss += loss - h->AgeDecayToday;
        if (firstOtherLossDay < 0) firstOtherLossDay = day;
      }
    }
    EXPECT_EQ(ErrorCode, 0u) << (ErrorText ? ErrorText : "");
    ASSERT_NE(h->STATE, HS_DESTROYED) << "seed " << seed;
    EXPECT_EQ(otherLoss, 0) << "seed " << seed << ": damage beyond age decay from day " << firstOtherLossDay;
    EXPECT_GT(h->HTK * 2, h->maxhtk) << "seed " << seed << ": age decay " << h->AgeDecayToday << " a day";
    EXPECT_EQ(h->FlameLevel, MaxFlameLevel) << "seed " << seed << ": strength " << h->HTK << "/" << h->maxhtk;
    for (const OPPN* p : workers) {
      EXPECT_GT(p->htk, 0) << "seed " << seed << " worker " << p->id;
      EXPECT_FALSE(p->sqf_inhouse) << "seed " << seed << " worker " << p->id;
    }
  }
}

// The diner the starting workers built is let through the tenant choice:
// the candidate the screen names moves in and keeps the name for a month.
// Damaged to below four fifths of its strength (as a fire leaves it) the
// house is too stressful: the tenant leaves the next day, the empty house
// takes a name of its own and says why it is empty.
TEST(ChapterPlay, TheTenantChoicesCandidateMovesIntoTheBuiltDinerAndStays) {
  StartChapterGame(0, 1234);
  std::vector<OPPN*> workers;
  HOUSE* h = PlaceDinerSite(&workers);
  ASSERT_TRUE(h);
  for (int32_t day = 0; day < 60 && !(h->FLAGS & HF_COMPLETE) && ErrorCode == 0; day++) RunDays(1);
  ASSERT_TRUE(h->FLAGS & HF_COMPLETE);
  RunDays(2);
  int32_t cls = -1;
  for (int32_t c = 0; c < 10 && cls < 0; c++)
    if (TenantClasses[c].OccupantTypes[0] == KindNaturalOccupant(h->kind)) cls = c;
  ASSERT_GE(cls, 0);
  // The headquarters turns a worker into a tenant of the first level.
  ASSERT_EQ(TenantClasses[cls].OccupantTypes[0], 0) << "a diner lets to the first level";
  Queue({cmdWorker2Tenant, uint16_t(Me), 1});
  Settle();
  ASSERT_GT(TeamRecords[Me].Cadets[0], 0) << "the team has raised a tenant";

  OpenHouseScreen(gmAssignTenant, h);
  TenantChoiceScreen choice;
  choice.Enter();
  choice.Handle(LeftPressCode(hbClassFirst + cls));
  ASSERT_EQ(choice.chosen, cls);
  const int32_t forename = choice.forename[cls], surname = choice.surname[cls];
  choice.Handle(LeftClickCode(hbBuyTenant));
  CurrHouse = nullptr;

  for (int32_t day = 1; day <= 30; day++) {
    RunDays(1);
    ASSERT_EQ(h->tenantclass, cls) << "day " << day << ": status text " << h->HouseStatusText << ", stress "
                                   << h->StressTotal << " (base " << h->StressBase << ", own " << h->stress
                                   << ", damage " << h->StressDamage << ", class " << h->StressClass
                                   << ", neighbours " << h->StressNeighbours << ", misc " << h->StressMisc
                                   << ", team " << TeamRecords[Me].TeamStress << ")";
    EXPECT_EQ(h->forename, forename) << "day " << day;
    EXPECT_EQ(h->surname, surname) << "day " << day;
  }
  // A house at a twentieth of its strength strains its tenants past bearing.
  h->HTK = h->maxhtk / 20;
  RunDays(1);
  EXPECT_EQ(h->tenantclass, TC_EMPTY) << "stress " << h->StressTotal;
  EXPECT_TRUE(h->FLAGS & HF_EMPTY);
  EXPECT_NE(h->HouseStatusText, 0);
  EXPECT_FALSE(h->forename == forename && h->surname == surname) << "the name goes with the tenant";
}

// Someone killed on free ground leaves a spirit that follows the body with
// its own movement; the game goes on without an error.
TEST(ChapterPlay, AManKilledOnFreeGroundRaisesASpirit) {
  StartChapterGame(37, 5);
  OPPN* victim = nullptr;
  OPPN* killer = nullptr;
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
    if (o->oppntype > ctGangster) continue;
    if (o->teamno == Me && !killer) killer = o;
    if (o->teamno != Me && !victim) victim = o;
  }
  ASSERT_TRUE(killer && victim);
  int32_t cell = 0;  // a street cell: free ground
  while (cell < MapWidth * MapHeight && (Cold[cell] & (COLD_OPEN | COLD_FREE)) != (COLD_OPEN | COLD_FREE)) cell++;
  ASSERT_LT(cell, MapWidth * MapHeight);
  victim->xpos = (cell % MapWidth) * 16 + 8;
  victim->ypos = (cell / MapWidth) * 16 + 8;
  PersonKilled(killer, victim);
  OPPN* spirit = nullptr;
  for (OPPN* o = OppnList->next; o && o->next; o = o->next)
    if (o->main_prg == PrgId::Spirit_prg && o->destOppn.get() == victim) spirit = o;
  EXPECT_EQ(ErrorCode, 0u) << (ErrorText ? ErrorText : "");
  ASSERT_TRUE(spirit);
  EXPECT_TRUE(spirit->mov_ptr) << "the spirit moves";
  for (int32_t i = 0; i < 60; i++) GameTick();
  EXPECT_EQ(ErrorCode, 0u) << (ErrorText ? ErrorText : "");
}

// A few days on the fifth chapter's first mission with its computer teams,
// under several seeds: the game records no error.
TEST(ChapterPlay, DaysOnTheFifthChapterRecordNoError) {
  for (uint32_t seed : {1u, 77u, 4242u, 90210u}) {
    StartChapterGame(37, seed);
    RunDays(6);
    EXPECT_EQ(ErrorCode, 0u) << "seed " << seed << " day " << GameTime << ": " << (ErrorText ? ErrorText : "")
                             << " (0x" << std::hex << ErrorValue << ")";
  }
}

}  // namespace

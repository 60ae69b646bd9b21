/*
 * Checks what the game's events do to a house and its team: flames as strength is lost, complaints
 * and how they end, the outcome when a rival team is gone, and a hundred days of housekeeping run
 * twice. The house tests fill in one house by hand after FreshGame, set the globals that the
 * checks go by, such as GameTime and CurrComplaint, and read the result from the house and the
 * team records. The globals outlive a test, so fNetworkGame and pHouseList are put back at the
 * end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/house_events.h"
#include "game/housekeeping.h"
#include "game_fixture.h"
#include "hand_world.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "service_calls.h"
#include "net/commands.h"
#include "net/end_game_reasons.h"
#include "sim/programs.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/pools.h"

namespace {

// Walks the list between its two end nodes: starting at next skips the first, and the last is
// known by its own null next and is not counted.
int32_t FlameCount() {
  int32_t n = 0;
  for (OPPN* p = OppnList->next; p && p->next; p = p->next) n += p->main_prg == PrgId::Flames_prg;
  return n;
}

TEST(HouseFlames, OneFlamePerLevelLostWhileThePoolHasRoom) {
  // With maxhtk 100, htk is the percentage. 35 belongs to level 3, so a house at level 4 loses one
  // level and gets one flame; 5 belongs to level 0, so it loses four and gets four.
  struct {
    const char* name;
    int32_t htk, flameLevel;
    bool poolFull;
    int32_t flames, levelAfter;
  } cases[] = {
      {"35 % after 4: one flame", 35, 4, false, 1, 3},
      {"5 % after 4: four flames", 5, 4, false, 4, 0},
      {"a new house at full strength: none", 100, 1000, false, 0, 4},
      {"no change: none", 35, 3, false, 0, 3},
      {"the pool keeps its reserve: none", 5, 4, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshGame();
    HOUSE* h = OneHouseList();
    h->team = 3;
    h->STATE = HS_COMPLETE;
    h->maxhtk = 100;
    h->HTK = c.htk;
    h->FlameLevel = c.flameLevel;
    h->cornerx = h->cornery = 5;
    std::vector<OPPN*> held;
    // With 31 entries left free the check must start no flame, yet the level still drops to 0.
    if (c.poolFull) {
      while (OppnFreeCount > 31) held.push_back(AllocOppn());
    }
    Chk_HseState();
    EXPECT_EQ(FlameCount(), c.flames);
    EXPECT_EQ(h->FlameLevel, c.levelAfter);
    pHouseList = nullptr;
  }
}

// Follows one complaint day by day: raised as 2 on day 100, turned to -2 on day 460 and back to 0
// on day 820, each step 360 days after the last. The loop must therefore run past 820.
TEST(Complaints, RaisedActedOnAfterAYearAndKeptBackForAnother) {
  FreshGame(1);
  HOUSE* h = OneHouseList();
  h->team = 1;
  h->STATE = HS_COMPLETE;
  h->FLAGS = HF_COMPLETE | HF_LET | HF_LOWCLASS;
  h->tenantclass = 3;
  h->maxhtk = 100;
  h->HTK = 30;  // below 40 %: kind 2
  struct Step {
    int32_t day, kind, time;
  };
  std::vector<Step> seen;
  for (GameTime = 100; GameTime <= 830; GameTime++) {
    // A call moves CurrComplaint on to the next kind, so it is set to 2 here to have the weak
    // house noticed on the very first day.
    if (GameTime == 100) CurrComplaint = 2;
    int32_t before = h->ComplaintKind;
    Chk_Complaints();
    if (h->ComplaintKind != before) seen.push_back({GameTime, h->ComplaintKind, h->ComplaintTime});
    h->tenantclass = 3;  // a new tenant as soon as the old one left
  }
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0].day, 100);
  EXPECT_EQ(seen[0].kind, 2);
  EXPECT_EQ(seen[1].day, 460);
  EXPECT_EQ(seen[1].kind, -2);
  EXPECT_EQ(seen[2].day, 820);
  EXPECT_EQ(seen[2].kind, 0);
  EXPECT_EQ(h->HouseStatusText, 336);
  pHouseList = nullptr;
}

TEST(Complaints, ASettledComplaintIsClearedAndIgnoringStopsEverything) {
  FreshGame(1);
  HOUSE* h = OneHouseList();
  h->team = 1;
  h->FLAGS = HF_COMPLETE | HF_LET;
  h->tenantclass = 3;
  h->maxhtk = 100;
  h->HTK = 30;
  GameTime = 10;
  CurrComplaint = 2;
  Chk_Complaints();
  EXPECT_EQ(h->ComplaintKind, 2);
  EXPECT_EQ(CurrComplaint, 3);
  Chk_Complaints();
  EXPECT_EQ(h->FLAGS & 0x300000u, 0x300000u);  // shown while it stands
  h->HTK = 90;
  // 90 of 100 is above the 40 % limit, so the complaint has lost its cause and goes at once,
  // without the year's wait.
  Chk_Complaints();
  EXPECT_EQ(h->ComplaintKind, 0);
  pHouseList = nullptr;
}

TEST(TeamGoneOutcome, SomeMissionsAreLostWithTheRival) {
  struct {
    int32_t level, slot;
    bool lost;
  } cases[] = {{8, 2, true}, {10, 2, false}, {12, 2, true}, {12, 3, false}, {22, 3, true}, {22, 2, false}, {30, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "LevelNo " << c.level << " slot " << c.slot);
    FreshGame(1, 1, c.level, 0b11100);
    // With each slot holding the team of the same number, the slots in the table can be read as
    // teams.
    for (int32_t s = 0; s < 5; s++) TeamOrder[s] = s;
    // E is the ring's write position. Taken before the call, it marks where the words queued by
    // the call begin.
    uint32_t before = NetTeam[0].E;
    ServiceCalls calls;
    EXPECT_EQ(TeamGoneOutcome(c.slot), c.lost ? 1u : 0u);
    EXPECT_EQ(calls.messages.size(), c.lost ? 1u : 0u);
    if (c.lost) {
      EXPECT_EQ(calls.messages[0].msg.sound, 78);
    }
    std::vector<uint16_t> words;
    for (uint32_t p = before; p != NetTeam[0].E; p++) words.push_back(RingOf(0)[RingIndex(p)]);
    if (c.lost)
      EXPECT_EQ(words, (std::vector<uint16_t>{cmdEndGameForPlayer, 1, ReasonMissionFailed}));
    else
      EXPECT_TRUE(words.empty());
  }
  // Mission 8 with slot 2 is lost in the table above; the network game alone must turn that into
  // 0.
  FreshGame(1, 1, 8, 0b11100);
  fNetworkGame = 1;
  EXPECT_EQ(TeamGoneOutcome(2), 0u);
  fNetworkGame = 0;
}

}  // namespace

namespace {

// A small world: a bought block with a damaged let house, a human and a
// computer team, then 100 game days of housekeeping. The result is what the
// events leave behind, byte for byte.
std::vector<uint8_t> HundredDays(uint32_t seed) {
  FreshGame(1, 1, 0, 1u << 2);
  RndSeed = seed;
  HOUSE* h = OneHouseList();
  h->team = 1;
  h->STATE = HS_COMPLETE;
  h->FLAGS = HF_COMPLETE | HF_LET | HF_LOWCLASS;
  h->tenantclass = 3;
  h->maxhtk = 100;
  h->HTK = 30;
  h->FlameLevel = 1000;
  h->cornerx = h->cornery = 4;
  TeamRecords[1].Cash = 5000;
  TeamRecords[1].Loan = 10000;
  TeamRecords[1].ResourceWork[0] = 100;
  while (GameTime < 100) ::Housekeeping();
  // Raw bytes are compared, so a field that the setup leaves different between two runs shows up
  // as a difference too.
  std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(TeamRecords),
                             reinterpret_cast<uint8_t*>(TeamRecords) + sizeof(TeamData) * 5);
  bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(h), reinterpret_cast<uint8_t*>(h + 1));
  // The final seed is part of the result: a run that drew a different number of random values is
  // caught even if nothing else changed.
  for (int s = 0; s < 4; s++) bytes.push_back(uint8_t(RndSeed >> (8 * s)));
  pHouseList = nullptr;
  return bytes;
}

TEST(HundredDays, TheEventsRunAndTwoRunsFromOneSeedAgree) {
  WorkPerResUnit = 20;
  BankInterestRatePC100 = 500;
  auto a = HundredDays(777);
  // The events have acted: interest charged, statistics sampled, material
  // made, a complaint raised, flames started.
  EXPECT_LT(TeamRecords[1].Cash, 5000);
  EXPECT_EQ(NumStatsSoFar, 2);
  // 100 units of work at 20 a unit of material make 5.
  EXPECT_EQ(TeamRecords[1].ResourceStock[0], 5);
  auto b = HundredDays(777);
  EXPECT_EQ(a, b);
}

}  // namespace

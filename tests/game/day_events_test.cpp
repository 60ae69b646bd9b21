// The day's events of fatigue, floods, police cases and teams leaving, each
// on a small world: the state before, the days run, the state after.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "game/council_events.h"
#include "game/house_events.h"
#include "game/housekeeping.h"
#include "game/team_money.h"
#include "game_fixture.h"
#include "hand_world.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/police.h"
#include "sim/tool_ids.h"
#include "sim/tool_types.h"
#include "ui/text_ids.h"
#include "world/arena.h"
#include "world/fence_types.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"

namespace {

// The data set's tables, read at the start of each test so that a run does
// not depend on the tables an earlier game in the process left.
void DataSetTables() {
  std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
  ReadKVFile();
}

// The small map with tiles and brushes of one tile each, so a house can fall on it.
struct TiledMap : SmallMap {
  std::vector<uint16_t> tiles = std::vector<uint16_t>(32 * 32, 0);
  uint16_t brush[3] = {1, 1, 0};
  std::vector<uint16_t*> brushes = std::vector<uint16_t*>(BrushSlots, brush);
  TiledMap() {
    Map = tiles.data();
    BrushList = brushes.data();
  }
  ~TiledMap() {
    Map = nullptr;
    BrushList = nullptr;
  }
};

// Keeps a table row as it was for the test's scope.
template <class T>
class Kept {
 public:
  explicit Kept(T& row) : row_(row), old_(row) {}
  ~Kept() { row_ = old_; }
  Kept(const Kept&) = delete;
  Kept& operator=(const Kept&) = delete;

 private:
  T& row_;
  T old_;
};

// A finished house of the team on the plot whose far corner is (x, y).
HOUSE* HouseAtCorner(int32_t team, int32_t x, int32_t y, uint32_t state = HS_COMPLETE) {
  HOUSE* h = AllocHouse();
  h->team = team;
  h->kind = 3;
  h->STATE = int32_t(state);
  h->FLAGS = state == HS_COMPLETE ? HF_COMPLETE : 0;
  h->farx = x;
  h->fary = y;
  h->sizex = h->sizey = 3;
  h->cornerx = x - 1;
  h->cornery = y - 1;
  h->doorx = x - 3;
  h->doory = y - 1;
  h->maxhtk = h->HTK = 1000;
  h->FlameLevel = 1000;
  h->GroundTile = -1;
  h->fence = -1;
  return h;
}

// A builder on a plot tires by his tool's fatigue a day and goes home below
// his type's tired strength; below its fit strength he walks slowly, still at
// work. Computer teams, finished houses, held work and a tool that does not
// tire leave his strength as it is. He is never worn to nothing.
TEST(Fatigue, BuildersOfHumanTeamsTireByTheirToolAndGoHomeWhenWeak) {
  DataSetTables();
  struct {
    const char* name;
    bool computer, onPlot, held;
    int32_t tool, htk;
    int32_t htkAfter, speedAfter;
    bool sentHome;
  } cases[] = {
      {"a strong builder tires", false, true, false, TOOL_DRILL, 80, 70, 4, false},
      {"below the low strength he goes home", false, true, false, TOOL_DRILL, 45, 35, 4, true},
      {"already weak: slow, and home", false, true, false, TOOL_DRILL, 30, 20, 1, true},
      {"never worn to nothing", false, true, false, TOOL_DRILL, 5, 1, 1, true},
      {"a computer team's builder", true, true, false, TOOL_DRILL, 45, 45, 4, false},
      {"on a finished house", false, false, false, TOOL_DRILL, 45, 45, 4, false},
      {"the plot's work is held", false, true, true, TOOL_DRILL, 45, 45, 4, false},
      {"bare hands do not tire", false, true, false, TOOL_HANDS, 45, 45, 4, false},
      {"less than fit, not yet tired: slow, at work", false, true, false, TOOL_HANDS, 44, 44, 1, false},
  };
  Kept<CharType> worker(CharTypes[ctWorker]);
  Kept<ToolType> drill(ToolTypes[TOOL_DRILL]), hands(ToolTypes[TOOL_HANDS]);
  CharTypes[ctWorker].lowHtk = 40;
  CharTypes[ctWorker].FitStrength = 45;
  CharTypes[ctWorker].moveSpeed = 4;
  CharTypes[ctWorker].slowMoveSpeed = 3;
  ToolTypes[TOOL_DRILL].Fatigue = 10;
  ToolTypes[TOOL_HANDS].Fatigue = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshGame(1, 1, 0, 1u << 2);
    SmallMap map;
    const int32_t team = c.computer ? 2 : 1;
    HOUSE* site = HouseAtCorner(team, 10, 10, c.onPlot ? HS_PLOT : HS_COMPLETE);
    site->WorkHold = c.held ? 1 : 0;
    HOUSE* hq = HouseAtCorner(team, 20, 20);
    RingedHouseList({site, hq});
    TeamRecords[team].HQ = hq;
    OPPN* p = CreateChar(team, ctWorker, 8 * 16, 9 * 16);
    ASSERT_TRUE(p);
    p->currSite = site;
    p->flags2 |= 0x20;  // at work on the plot
    p->flags |= 0x80;
    p->tool = c.tool;
    p->htk = c.htk;
    p->oppnmesstoken = 0;
    Chk_Fatigue();
    EXPECT_EQ(p->htk, c.htkAfter);
    EXPECT_EQ(p->movespeed, c.speedAfter);
    EXPECT_EQ(p->oppnmesstoken == TXT_TIRED, c.sentHome);
    if (c.sentHome) {
      EXPECT_EQ(p->destSite.get(), hq);
    }
    TeamRecords[team].HQ = nullptr;
    pHouseList = nullptr;
  }
}

// A spouting house whose ground is laid floods each neighbour its plot
// touches once both fences' flood delays have passed since the neighbour was
// last dry; a neighbour apart, or a spout still laying its ground, floods
// nothing.
TEST(Floods, ASpoutFloodsTouchingNeighboursAfterTheFencesDelays) {
  DataSetTables();
  struct {
    const char* name;
    int32_t neighbourX;  // the neighbour's far corner x (its y is the spout's)
    int32_t spoutFence, neighbourFence;
    bool groundLaid;
    int32_t floodedOnDay;  // -1 never within the days run
  } cases[] = {
      {"no fences: the next day", 14, -1, -1, true, 101},
      {"a fence of 3 days and one of 5", 14, 1, 2, true, 109},
      {"plots apart", 24, -1, -1, true, -1},
      {"the spout's ground is still laid", 14, -1, -1, false, -1},
  };
  Kept<FenceType> one(FenceTypes[1]), two(FenceTypes[2]);
  FenceTypes[1].columns[4] = 3;
  FenceTypes[2].columns[4] = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshGame(1);
    SmallMap map;
    HOUSE* spout = HouseAtCorner(1, 10, 10);
    HOUSE* next = HouseAtCorner(1, c.neighbourX, 10);
    spout->fence = c.spoutFence;
    next->fence = c.neighbourFence;
    RingedHouseList({spout, next});
    // A dry day first: the neighbour is dry from day 100 on.
    GameTime = 100;
    Chk_HseState();
    spout->FLAGS |= HF_SPOUT;
    if (!c.groundLaid) spout->GroundTile = 0;
    int32_t flooded = -1;
    for (GameTime = 101; GameTime <= 120 && flooded < 0; GameTime++) {
      if (!c.groundLaid) spout->GroundTile = 0;  // the repaint never finishes here
      Chk_HseState();
      if (next->FLAGS & HF_FLOODED) flooded = GameTime;
    }
    EXPECT_EQ(flooded, c.floodedOnDay);
    if (flooded >= 0) {
      EXPECT_EQ(next->GroundTile, 0) << "the flooded ground is laid again";
    }
    EXPECT_FALSE(spout->FLAGS & HF_FLOODED) << "a spout does not flood itself";
    pHouseList = nullptr;
  }
}

// The day a house was last dry is not saved and outlives its house: a house
// new in a slot another house held, or a game that starts again at an
// earlier day, is dry from that day on and floods only after the delay.
TEST(Floods, ANewHouseOrAnEarlierDayIsDryFromThatDay) {
  DataSetTables();
  struct {
    const char* name;
    bool newHouse;     // the neighbour's slot holds another house after the dry day
    int32_t spoutDay;  // the first day with the spout
    int32_t floodedOnDay;
  } cases[] = {
      {"the same house, a later day", false, 200, 200},
      {"another house in the slot", true, 200, 201},
      {"an earlier day than the last dry one", false, 50, 51},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshGame(1);
    SmallMap map;
    HOUSE* spout = HouseAtCorner(1, 10, 10);
    HOUSE* next = HouseAtCorner(1, 14, 10);
    spout->fence = next->fence = -1;
    RingedHouseList({spout, next});
    GameTime = 100;
    Chk_HseState();
    if (c.newHouse) next->id += 1000;
    spout->FLAGS |= HF_SPOUT;
    int32_t flooded = -1;
    for (GameTime = c.spoutDay; GameTime <= c.spoutDay + 5 && flooded < 0; GameTime++) {
      Chk_HseState();
      if (next->FLAGS & HF_FLOODED) flooded = GameTime;
    }
    EXPECT_EQ(flooded, c.floodedOnDay);
    pHouseList = nullptr;
  }
}

// A case with a target sends an officer from the police for the paying team,
// the team pays for him every 30 days, and once the target is gone he goes
// back to the police and the team pays no more.
TEST(PoliceCases, AnOfficerIsSentPaidForMonthlyAndRecalledWhenTheTargetIsGone) {
  DataSetTables();
  FreshGame(1);
  SmallMap map;
  PoliceList = ArenaNew<PoliceRecord>(PoliceListSize, "test police list");
  ASSERT_TRUE(PoliceList);
  HOUSE* police = HouseAtCorner(0, 10, 10);
  RingedHouseList({police});
  PoliceHQ = police;
  OPPN* target = CreateChar(2, ctWorker, 20 * 16, 20 * 16);
  ASSERT_TRUE(target);
  PoliceRecord& r = PoliceList[3];
  r.Target = target;
  r.PayingTeam = 1;
  TeamRecords[1].Cash = 10000;
  Kept<int32_t> kept(PolicePay);
  PolicePay = 75;
  const int32_t pay = PolicePay;
  struct Day {
    int32_t day;
    bool clearTarget;  // the target is caught before the day
    bool officer, officersTeam;
    int32_t charged;  // paid so far
  } days[] = {
      {595, false, true, true, 0},
      {600, false, true, true, pay},
      {629, false, true, true, pay},
      {630, false, true, true, 2 * pay},
      {631, true, false, false, 2 * pay},
      {660, false, false, false, 2 * pay},
  };
  OPPN* officer = nullptr;
  for (const Day& d : days) {
    SCOPED_TRACE(testing::Message() << "day " << d.day);
    if (d.clearTarget) r.Target = nullptr;
    GameTime = d.day;
    Chk_TaxPolice();
    if (!officer) {
      officer = r.Officer;
      ASSERT_TRUE(officer);
      officer->htk = 100;  // the small world's tables give him no strength
    }
    EXPECT_EQ(r.Officer.get() == officer, d.officer);
    EXPECT_EQ(officer->oppntype, ctPolice);
    EXPECT_EQ(officer->teamno == 1, d.officersTeam);
    EXPECT_EQ(r.PayingTeam, d.officersTeam ? 1 : -1);
    EXPECT_EQ(TeamRecords[1].SpendingTotals[SpendPolice] + TeamRecords[1].Spending[0][SpendPolice], d.charged);
  }
  EXPECT_EQ(officer->policeindex, -1);
  EXPECT_EQ(officer->destSite.get(), police) << "he goes home to the police";
  PoliceHQ = nullptr;
  PoliceList = nullptr;
  pHouseList = nullptr;
}

// A computer team left without workers, fixers and gangsters leaves the
// game: its people go, its tenants move out and it is marked gone once.
// A computer team with one of them, a human team and a team not in the game
// stay.
TEST(TeamsLeft, AComputerTeamWithoutMenLeavesTheGame) {
  DataSetTables();
  struct {
    const char* name;
    bool computer, active;
    int32_t manType;  // a man the team keeps; -1 none
    bool leaves;
  } cases[] = {
      {"a computer team without men", true, true, -1, true},
      {"a computer team with a worker", true, true, ctWorker, false},
      {"a computer team with a gangster", true, true, ctGangster, false},
      {"a human team without men", false, true, -1, false},
      {"a computer team not in the game", true, false, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshGame(1, 1, 0, c.computer ? 1u << 2 : 0);
    SmallMap map;
    const int32_t team = 2;
    TeamInfo[team].Active = c.active;
    TeamInfo[team].Computer = c.computer;
    HOUSE* let = HouseAtCorner(team, 10, 10);
    let->FLAGS |= HF_LET | HF_LOWCLASS;
    let->tenantclass = 3;
    RingedHouseList({let});
    OPPN* tenant = CreateChar(team, ctTenantM, 12 * 16, 12 * 16);
    ASSERT_TRUE(tenant);
    OPPN* man = c.manType >= 0 ? CreateChar(team, c.manType, 14 * 16, 14 * 16) : nullptr;
    if (man) CountPerson(team, c.manType, 1);
    const uint32_t statusBefore = TeamRecords[team].Status;
    Chk_TeamsLeft();
    EXPECT_EQ((TeamRecords[team].Status & 1) != 0, c.leaves);
    EXPECT_EQ(tenant->id == 0, c.leaves) << "its people go with it";
    EXPECT_EQ(let->tenantclass != 3, c.leaves) << "its tenants move out";
    if (c.leaves) {
      // Once gone it is not gone again.
      Chk_TeamsLeft();
      EXPECT_EQ(TeamRecords[team].Status, statusBefore | 1u);
    }
    pHouseList = nullptr;
  }
}

}  // namespace

namespace {

// What one run of the small world's 100 days left, and what fired in it.
struct HundredDaysRun {
  std::vector<uint8_t> bytes;  // the teams, the houses, the people and the seed at the end
  int32_t complaints = 0, tiredHtk = 0, policePaid = 0;
  bool flooded = false, teamLeft = false, tired = false;
};

void Add(std::vector<uint8_t>& bytes, const void* p, size_t n) {
  auto b = static_cast<const uint8_t*>(p);
  bytes.insert(bytes.end(), b, b + n);
}

// A small world where each of the day's events has something to act on: a
// let house falling down, a spouting house beside another, a builder on a
// plot, a police case paid by the human team, a computer team without men.
HundredDaysRun HundredDaysOfEvents(uint32_t seed) {
  FreshGame(1, 1, 0, 1u << 2);
  TiledMap map;
  RndSeed = seed;
  PoliceList = ArenaNew<PoliceRecord>(PoliceListSize, "test police list");
  HOUSE* weak = HouseAtCorner(1, 6, 6);
  weak->FLAGS |= HF_LET | HF_LOWCLASS;
  weak->tenantclass = 3;
  weak->HTK = 300;  // below 40 %: its tenants complain
  HOUSE* spout = HouseAtCorner(1, 6, 16);
  HOUSE* wet = HouseAtCorner(1, 10, 16);
  HOUSE* site = HouseAtCorner(1, 26, 6, HS_PLOT);
  HOUSE* hq = HouseAtCorner(1, 26, 26);
  HOUSE* police = HouseAtCorner(0, 16, 26);
  HOUSE* left = HouseAtCorner(2, 16, 6);
  left->FLAGS |= HF_LET | HF_LOWCLASS;
  left->tenantclass = 3;
  RingedHouseList({weak, spout, wet, site, hq, police, left});
  for (HOUSE* h : {weak, spout, wet, site, hq, police, left}) h->maxhtk = h->HTK = 30000;  // the data set's scale
  weak->HTK = 9000;         // below 40 %: its tenants complain
  weak->LeaveCountdown = 1000;  // and bear the damage's stress rather than leave at once
  site->sizex = site->sizey = 8;  // a plot that keeps the builder at work until he tires
  TeamRecords[1].HQ = hq;
  PoliceHQ = police;
  TeamRecords[1].Cash = 50000;
  for (int32_t m = 0; m < 3; m++) TeamRecords[1].ResourceStock[m] = 1000;  // the plot is not short
  // The first day finds the spouting house's neighbour dry.
  GameTime = 1;
  Chk_HseState();
  spout->FLAGS |= HF_SPOUT;
  OPPN* builder = CreateChar(1, ctWorker, 24 * 16, 5 * 16);
  builder->currSite = site;
  builder->flags2 |= 0x20;
  builder->flags |= 0x80;
  builder->tool = TOOL_DRILL;
  builder->htk = 100;
  OPPN* target = CreateChar(0, ctWorker, 20 * 16, 20 * 16);
  target->htk = 100;
  PoliceList[0].Target = target;
  PoliceList[0].PayingTeam = 1;
  CreateChar(2, ctTenantM, 14 * 16, 4 * 16);
  const int32_t startHtk = builder->htk;
  while (GameTime < 100) {
    ::Housekeeping();
    if (PoliceList[0].Officer) PoliceList[0].Officer->htk = 100;
  }
  HundredDaysRun r;
  r.complaints = weak->ComplaintCount;
  r.flooded = (wet->FLAGS & HF_FLOODED) != 0;
  r.tired = builder->oppnmesstoken == TXT_TIRED;
  r.tiredHtk = startHtk - builder->htk;
  r.policePaid = TeamRecords[1].SpendingTotals[SpendPolice] + TeamRecords[1].Spending[0][SpendPolice];
  r.teamLeft = (TeamRecords[2].Status & 1) != 0;
  Add(r.bytes, TeamRecords, sizeof(TeamData) * 5);
  for (HOUSE* h : {weak, spout, wet, site, hq, police, left}) Add(r.bytes, h, sizeof *h);
  Add(r.bytes, OppnArea->Slot, sizeof(OPPN) * OppnMainSlots);
  Add(r.bytes, PoliceList, sizeof(PoliceRecord) * PoliceListSize);
  const uint32_t s = RndSeed;
  Add(r.bytes, &s, sizeof s);
  PoliceHQ = nullptr;
  PoliceList = nullptr;
  TeamRecords[1].HQ = nullptr;
  pHouseList = nullptr;
  return r;
}

// The day table runs 100 days on two computers from one seed: every event of
// the small world fires, and both end with the same bytes.
TEST(HundredDays, FatigueFloodsComplaintsPoliceAndALeavingTeamFireAlikeOnTwoComputers) {
  DataSetTables();
  Kept<CharType> worker(CharTypes[ctWorker]);
  Kept<ToolType> drill(ToolTypes[TOOL_DRILL]);
  CharTypes[ctWorker].lowHtk = 40;
  CharTypes[ctWorker].moveSpeed = 4;
  CharTypes[ctWorker].slowMoveSpeed = 3;
  ToolTypes[TOOL_DRILL].Fatigue = 10;
  Kept<int32_t> pay(PolicePay);
  PolicePay = 75;
  const HundredDaysRun a = HundredDaysOfEvents(4242);
  EXPECT_GT(a.complaints, 0) << "the tenants of the falling house complained";
  EXPECT_TRUE(a.flooded) << "the spout flooded its neighbour";
  EXPECT_GT(a.tiredHtk, 0) << "the builder tired";
  EXPECT_TRUE(a.tired) << "and went home";
  EXPECT_GT(a.policePaid, 0) << "the police case was paid for";
  EXPECT_TRUE(a.teamLeft) << "the computer team without men left";
  const HundredDaysRun b = HundredDaysOfEvents(4242);
  EXPECT_EQ(a.bytes, b.bytes);
}

}  // namespace

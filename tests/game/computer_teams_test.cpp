#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/computer_team_tokens.h"
#include "game/computer_teams.h"
#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/mission_tables.h"
#include "platform/random.h"
#include "support/object_world.h"
#include "world/house_blocks.h"
#include "world/hblk_list.h"
#include "world/houses.h"
#include "world/pools.h"
#include "game/team_money.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "sim/characters.h"
#include "sim/house_work.h"
#include "sim/tool_ids.h"
#include "world/team_info.h"

namespace {

// Teams 2 and 4 run by the computer, 1 the player; no houses, no men.
class Scheduler : public ::testing::Test {
 protected:
  // The teams not in the game are nobody's.
  static void OnlyActiveTeamsComputer() {
    for (int32_t t = 1; t < TeamCount; t++)
      if (!TeamInfo[t].Active) TeamInfo[t].Computer = 0;
  }
  void SetUp() override {
    FreshGame(1, 1, 0, (1u << 2) | (1u << 4));
    OnlyActiveTeamsComputer();
    ResetHouseList();
    GameTime = 0;
    for (int32_t t = 0; t < TeamCount; t++) InitAITeam(t);
    fAIOff = 0;
  }
};

TEST_F(Scheduler, InitMakesEveryTokenDueAndSetsTheFirstRaid) {
  RndSeed = 5;
  InitAITeam(2);
  const int32_t* w = AIWords(2);
  EXPECT_EQ(w[0], 0);
  for (int32_t k = 0; k < AITokenCount; k++) EXPECT_EQ(w[1 + k], 0) << k;
  const uint32_t after = RndSeed;
  RndSeed = 5;
  const int32_t expected = DifficultyWord(3) + int32_t(Random(uint32_t(DifficultyWord(4))));
  EXPECT_EQ(after, RndSeed.load());
  EXPECT_EQ(w[AIFirstRaidWord], expected);
  EXPECT_GE(w[AIFirstRaidWord], DifficultyWord(3));
  EXPECT_EQ(w[AIEnableWord], -1);
  // The player's team never raids: no draw.
  RndSeed = 5;
  InitAITeam(1);
  EXPECT_EQ(RndSeed.load(), 5u);
  EXPECT_EQ(AIWords(1)[AIFirstRaidWord], 0);
  EXPECT_EQ(AIWords(1)[AIEnableWord], -1);
}

// Successive calls serve the computer teams in turn and skip the player.
TEST_F(Scheduler, CallsServeTheComputerTeamsInTurn) {
  aiTeam = 0;
  std::vector<int32_t> served;
  for (int32_t i = 0; i < 6; i++) {
    RunAIToken();
    served.push_back(aiTeam);
  }
  EXPECT_EQ(served, (std::vector<int32_t>{2, 4, 2, 4, 2, 4}));
  // Each ran tokens 0, 1 and 2 in its three turns.
  for (int32_t t : {2, 4}) {
    EXPECT_EQ(AIWords(t)[0], 3) << t;
    EXPECT_NE(AIWords(t)[1 + 1], 0) << t;
    EXPECT_EQ(AIWords(t)[1 + 3], 0) << t;
  }
  EXPECT_EQ(AIWords(1)[0], 0);
}

TEST_F(Scheduler, WithoutComputerTeamsNothingRuns) {
  FreshGame(1, 1, 0, 0);
  OnlyActiveTeamsComputer();
  ResetHouseList();
  for (int32_t t = 0; t < TeamCount; t++) InitAITeam(t);
  aiTeam = 0;
  const uint32_t seed = RndSeed;
  std::vector<uint8_t> before(AITeamState, AITeamState + AITeamStateBytes);
  RunAIToken();
  EXPECT_EQ(aiTeam, 0);
  EXPECT_EQ(RndSeed.load(), seed);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), AITeamState));
}

// A token runs with a fresh draw of 10 + r(10) whatever token it is, and a
// team whose tokens all wait starts its next search at token 0.
TEST_F(Scheduler, ADueTokenRunsOnceAndAllWaitingResetsTheSearch) {
  int32_t* w = AIWords(2);
  for (int32_t k = 0; k < AITokenCount; k++) w[1 + k] = 50;
  w[1 + 7] = 0;  // only the weapons token is due: fixed delay 60, no men to arm
  aiTeam = 4;
  GameTime = 10;
  uint32_t seed = RndSeed;
  RunAIToken();
  EXPECT_EQ(aiTeam, 2);
  EXPECT_EQ(w[1 + 7], 70);
  EXPECT_EQ(w[0], 8);
  const uint32_t after = RndSeed;
  RndSeed = seed;
  Random(10);
  EXPECT_EQ(after, RndSeed.load()) << "one draw and nothing else";
  // Now everything waits: nothing runs and the next search starts at 0.
  aiTeam = 4;
  seed = RndSeed;
  RunAIToken();
  EXPECT_EQ(w[0], 0);
  EXPECT_EQ(RndSeed.load(), seed);
  // A disabled token is passed over although it is due.
  w[1 + 0] = 0;
  w[AIEnableWord] = ~1;
  aiTeam = 4;
  RunAIToken();
  EXPECT_EQ(w[1 + 0], 0);
  EXPECT_EQ(w[0], 0);
}

TEST_F(Scheduler, AStartWordOutOfRangeFromASavedGameStartsAtZero) {
  int32_t* w = AIWords(2);
  for (int32_t k = 0; k < AITokenCount; k++) w[1 + k] = 1000;
  w[1 + 4] = 0;  // grouping: nothing to group
  for (int32_t bad : {-5, 18, 1 << 30}) {
    w[0] = bad;
    w[1 + 4] = 0;
    aiTeam = 4;
    RunAIToken();
    EXPECT_EQ(w[0], 5) << bad;
    EXPECT_GT(w[1 + 4], 0) << bad;
  }
}

TEST_F(Scheduler, TheOffSwitchStopsEverything) {
  fAIOff = 1;
  aiTeam = 0;
  RunAIToken();
  EXPECT_EQ(aiTeam, 0);
  EXPECT_EQ(AIWords(2)[1], 0);
}

}  // namespace

namespace {

// Team 2's men for the token tests: on the map of no blocks, all idle.
class Tokens : public Scheduler {
 protected:
  OPPN* Man(int32_t type, int32_t x = 100, int32_t y = 100) {
    OPPN* p = CreateChar(2, type, x, y);
    EXPECT_TRUE(p);
    p->flags |= 0x80;
    p->htk = 100;
    return p;
  }
  std::vector<uint16_t> Queued(uint32_t from) const {
    std::vector<uint16_t> w;
    for (uint32_t p = from; p != NetTeam[0].E; p++) w.push_back(RingOf(0)[RingIndex(p)]);
    return w;
  }
};

// Five idle Workers: the first four in list order form the next group,
// on the server only; a client draws and queues nothing either.
TEST_F(Tokens, GroupingQueuesTheFirstFourIdleWorkersUnderTheNextGroup) {
  OPPN* grouped = Man(ctWorker);
  grouped->groups = 6;
  grouped->leader = grouped;
  std::vector<OPPN*> idle;
  for (int32_t i = 0; i < 5; i++) idle.push_back(Man(ctWorker));
  Man(ctFixer)->groups = 2;
  aiTeam = 2;
  // The man list holds the newest first.
  std::vector<uint16_t> expected{cmdGroupTeam, 2, 7, 4};
  for (int32_t i = 4; i >= 1; i--) {
    expected.push_back(uint16_t(idle[i]->id));
    expected.push_back(uint16_t(OppnIndex(idle[i])));
  }
  const uint32_t seed = RndSeed;
  uint32_t from = NetTeam[0].E;
  int32_t delay = 15;
  AIGroupMen(delay);
  EXPECT_EQ(Queued(from), expected);
  EXPECT_EQ(delay, 15);
  EXPECT_EQ(RndSeed.load(), seed);

  const int32_t server = ServerNode;
  ServerNode = server + 1;
  from = NetTeam[0].E;
  AIGroupMen(delay);
  EXPECT_TRUE(Queued(from).empty());
  ServerNode = server;

  // Two idle Workers are too few.
  for (int32_t i = 0; i < 3; i++) idle[i]->leader = idle[i];
  from = NetTeam[0].E;
  AIGroupMen(delay);
  EXPECT_TRUE(Queued(from).empty());
}

TEST_F(Tokens, WeaponsFollowExperienceAndAge) {
  struct Case {
    int32_t tool, experience, age, after;
  } cases[] = {
      {TOOL_GKNIFE, 55, 0, TOOL_GKNIFE},     {TOOL_GKNIFE, 56, 0, TOOL_GPISTOL},
      {TOOL_GKNIFE, 0, 1801, TOOL_GPISTOL},  {TOOL_GKNIFE, 0, 1800, TOOL_GKNIFE},
      {TOOL_GPISTOL, 67, 5000, TOOL_GPISTOL}, {TOOL_GPISTOL, 68, 0, TOOL_GSHOTGUN},
      {TOOL_GSHOTGUN, 79, 0, TOOL_GSHOTGUN}, {TOOL_GSHOTGUN, 80, 0, TOOL_GUZI},
      {TOOL_GUZI, 100, 9000, TOOL_GUZI},
  };
  GameTime = 9000;
  LevelNo = 20;  // a plain knife stays a knife
  std::vector<OPPN*> men;
  for (const Case& c : cases) {
    OPPN* p = Man(ctGangster);
    SetOppnTool(p, c.tool);
    p->experience = c.experience;
    p->birthdate = GameTime - c.age;
    men.push_back(p);
  }
  OPPN* other = CreateChar(3, ctGangster, 50, 50);
  SetOppnTool(other, TOOL_GKNIFE);
  other->experience = 100;
  aiTeam = 2;
  int32_t delay = 60;
  AIPromoteMen(delay);
  for (size_t i = 0; i < men.size(); i++) EXPECT_EQ(men[i]->tool, cases[i].after) << i;
  EXPECT_EQ(other->tool, TOOL_GKNIFE);
}

// Without a house it may raid the wave counter and the delay stay as they are.
TEST_F(Tokens, ARaidWithoutATargetHouseLeavesTheWaveAndTheDelay) {
  Man(ctFixer);
  int32_t* w = AIWords(2);
  w[AIFirstRaidWord] = 0;
  w[AIRaidWaveWord] = 2;
  GameTime = 100;
  HOUSE* h = AllocHouse();
  h->team = 1;
  h->FLAGS = HF_COMPLETE | HF_LET;  // no 0x2000000
  aiTeam = 2;
  int32_t delay = 13;
  AIRaidTeam(delay);
  EXPECT_EQ(delay, 13);
  EXPECT_EQ(w[AIRaidWaveWord], 2);
}

TEST_F(Tokens, BuildingWaitsForDayThirtyAndNeedsAWorkerAndAFinishedHeadquarters) {
  HOUSE* hq = AllocHouse();
  hq->team = 2;
  TeamRecords[2].HQ = hq;
  aiTeam = 2;
  struct Case {
    uint32_t hqFlags;
    int32_t workers, building, day, delay;
  } cases[] = {
      {HF_COMPLETE, 1, 0, 10, 30},  // too early: postponed
      {0, 1, 0, 10, 150},           // headquarters unfinished
      {HF_COMPLETE, 0, 0, 10, 150}, // no Worker
      {HF_COMPLETE, 1, 3, 10, 150}, // three houses building
  };
  for (const Case& c : cases) {
    hq->FLAGS = c.hqFlags;
    TeamRecords[2].PeopleCount[ctWorker] = int8_t(c.workers);
    TeamRecords[2].HousesBuilding = c.building;
    GameTime = c.day;
    const uint32_t seed = RndSeed;
    int32_t delay = 150;
    AIBuildHouse(delay);
    EXPECT_EQ(delay, c.delay) << c.hqFlags << " " << c.workers << " " << c.building;
    EXPECT_EQ(RndSeed.load(), seed);
  }
}

// Training waits for need + 3 idle Workers, then sends just need of them.
TEST_F(Tokens, TrainingSendsWorkersOnlyWithThreeToSpare) {
  HOUSE* hq = AllocHouse();
  hq->team = 2;
  hq->FLAGS = HF_COMPLETE;
  TeamRecords[2].HQ = hq;
  TeamRecords[2].StartTime = 0;
  GameTime = 181;
  aiTeam = 2;
  const int32_t need = int32_t(MenNeededAtHQ(ctFixer, 2));
  ASSERT_GT(need, 0);
  std::vector<OPPN*> men;
  for (int32_t i = 0; i < need + 2; i++) men.push_back(Man(ctWorker));
  int32_t delay = 12;
  AISendMenToHQ(delay);
  for (OPPN* p : men) EXPECT_NE(p->targetSite, hq);
  men.push_back(Man(ctWorker));
  AISendMenToHQ(delay);
  int32_t sent = 0;
  for (OPPN* p : men) sent += p->targetSite == hq;
  EXPECT_EQ(sent, need);
  EXPECT_EQ(delay, 12);
}

// Token 10 hires a Worker, free of charge and inside a finished
// headquarters, only when the team has no Worker, or has no Fixer and fewer
// Workers than training one takes plus three; a team that is out hires none.
TEST_F(Tokens, AWorkerIsHiredOnlyWhenTheTeamHasNoneOrNoFixerAndFewWorkers) {
  const int32_t few = int32_t(MenNeededAtHQ(ctFixer, 2)) + 3;
  struct Case {
    int32_t workers, fixers;
    uint32_t hqFlags, status;
    bool hired;
  } cases[] = {
      {0, 2, HF_COMPLETE, 0, true},         // no Worker
      {few - 1, 0, HF_COMPLETE, 0, true},   // no Fixer and few Workers
      {few, 0, HF_COMPLETE, 0, false},      // enough Workers to train a Fixer
      {1, 1, HF_COMPLETE, 0, false},        // a Worker and a Fixer
      {0, 0, 0, 0, false},                  // the headquarters unfinished
      {0, 0, HF_COMPLETE, 0x1, false},      // the team is out
  };
  for (const Case& c : cases) {
    SetUp();  // a fresh game for each case
    HOUSE* hq = AllocHouse();
    hq->team = 2;
    TeamRecords[2].HQ = hq;
    aiTeam = 2;
    for (int32_t i = 0; i < c.workers; i++) Man(ctWorker);
    for (int32_t i = 0; i < c.fixers; i++) Man(ctFixer);
    ASSERT_EQ(TeamRecords[2].PeopleCount[ctWorker], c.workers);
    hq->FLAGS = c.hqFlags;
    TeamRecords[2].Status = c.status;
    const int32_t cash = TeamRecords[2].Cash;
    int32_t delay = 17;
    AIHireWorker(delay);
    const std::string at = std::to_string(c.workers) + " workers, " + std::to_string(c.fixers) + " fixers";
    EXPECT_EQ(TeamRecords[2].PeopleCount[ctWorker], c.workers + (c.hired ? 1 : 0)) << at;
    EXPECT_EQ(TeamRecords[2].Cash, cash) << at;
    if (c.hired) {
      const OPPN* hired = TeamRecords[2].ManList.get();  // the newest heads the list
      ASSERT_TRUE(hired) << at;
      EXPECT_EQ(hired->oppntype, ctWorker) << at;
      EXPECT_TRUE(hired->sqf_inhouse && hired->currSite == hq) << at;
    }
    EXPECT_EQ(delay, c.status ? 17 : DifficultyWord(10)) << at;
  }
}

// Token 9 posts a Fixer on the first estate of the team that none of its
// Fixers guards: a free one without a post when there is one, else a new
// Fixer made inside the headquarters; a guarded estate, or a team that is
// out, gets nobody.
TEST_F(Tokens, AnUnguardedEstateGetsAFreeFixerOrOneMadeAtTheHeadquarters) {
  enum Guard { None, FreeFixer, PostedFixer, Out };
  struct Case {
    Guard guard;
    bool made, posted;
  } cases[] = {
      {None, true, true},
      {FreeFixer, false, true},
      {PostedFixer, false, false},
      {Out, false, false},
  };
  for (const Case& c : cases) {
    SetUp();  // a fresh game for each case
    aiTeam = 2;
    HOUSE* hq = AllocHouse();
    hq->team = 2;
    hq->FLAGS = HF_COMPLETE;
    hq->doorx = hq->doory = 2;
    TeamRecords[2].HQ = hq;
    HOUSE* home = AllocHouse();  // the estate's first house
    home->team = 2;
    home->doorx = 12;
    home->doory = 12;
    HBlkList = ArenaNew<HBlk>(2, "test blocks");
    HBlkCount = 1;
    HBlk& estate = HBlkList[0];
    estate.x0 = estate.y0 = 10;
    estate.x1 = estate.y1 = 20;
    estate.pFirstHouse = home;
    estate.TeamComplete[2] = 1;
    OPPN* fixer = nullptr;
    if (c.guard == FreeFixer || c.guard == PostedFixer) {
      fixer = Man(ctFixer, c.guard == PostedFixer ? 15 * 16 : 100, c.guard == PostedFixer ? 15 * 16 : 100);
      if (c.guard == PostedFixer) {
        SetOppnTool(fixer, TOOL_AUTOTOOL);
        fixer->aivar = 256;
      }
    }
    if (c.guard == Out) TeamRecords[2].Status = 0x1;
    const int32_t fixers = TeamRecords[2].PeopleCount[ctFixer], cash = TeamRecords[2].Cash;
    int32_t delay = 180;
    AIGuardEstates(delay);
    const std::string at = "case " + std::to_string(c.guard);
    EXPECT_EQ(TeamRecords[2].PeopleCount[ctFixer], fixers + (c.made ? 1 : 0)) << at;
    EXPECT_EQ(TeamRecords[2].Cash, cash) << at;
    OPPN* guard = c.made ? TeamRecords[2].ManList.get() : fixer;  // the newest heads the list
    if (c.posted) {
      ASSERT_TRUE(guard && guard->oppntype == ctFixer) << at;
      EXPECT_EQ(guard->aivar, 256) << at;
      EXPECT_EQ(guard->tool, TOOL_AUTOTOOL) << at;
      EXPECT_EQ(guard->destSite, home) << at;
      EXPECT_EQ(delay, 90) << at;
    } else {
      EXPECT_EQ(delay, 180) << at;
    }
    HBlkList = nullptr;
    HBlkCount = 0;
  }
}

}  // namespace

namespace {

// A raid weighs the target's houses (taken over +2) and ends its wave.
TEST_F(Tokens, ARaidPicksByWeightAndTheLastOfAWaveWaitsLonger) {
  OPPN* fixer = Man(ctFixer);
  int32_t* w = AIWords(2);
  w[AIFirstRaidWord] = 0;
  GameTime = 100;
  HOUSE* plain = AllocHouse();
  HOUSE* taken = AllocHouse();
  for (HOUSE* h : {plain, taken}) {
    h->team = 1;
    h->FLAGS = HF_COMPLETE | 0x2000000;
    h->hblk = -1;
  }
  taken->FLAGS2 = 0x100;
  // Both in the house list, plain first.
  plain->next = taken;
  taken->prev = plain;
  taken->next = pHouseList->next;
  pHouseList->next->prev = taken;
  pHouseList->next = plain;
  plain->prev = pHouseList;
  bool sawPlain = false, sawTaken = false;
  for (uint32_t i = 1; i <= 40; i++) {
    const uint32_t seed = i * 0x9E3779B9u;
    w[AIRaidWaveWord] = 0;
    fixer->targetSite = nullptr;
    aiTeam = 2;
    RndSeed = seed;
    // The draws the raid makes: the target team (one human team), the house, the delay.
    Random(1);
    const int32_t r = int32_t(Random(4));
    const int32_t wait = DifficultyWord(5) + int32_t(Random(uint32_t(DifficultyWord(6))));
    RndSeed = seed;
    int32_t delay = 11;
    AIRaidTeam(delay);
    EXPECT_EQ(fixer->targetSite, r < 1 ? plain : taken) << seed;
    (r < 1 ? sawPlain : sawTaken) = true;
    EXPECT_EQ(w[AIRaidWaveWord], -1);
    EXPECT_EQ(delay, wait) << seed;
  }
  EXPECT_TRUE(sawPlain && sawTaken);
}

}  // namespace

namespace {

// Token 16 takes the team's undesirable waiting in the headquarters (else
// one not yet posted), sends the nearest free man to carry it, and picks the
// door-front cell closest to ten cells from the headquarters or from an
// undesirable already posted.
class Escorts : public Tokens {
 protected:
  HOUSE* hq = nullptr;
  void SetUp() override {
    Tokens::SetUp();
    hq = House(21, 21);
    hq->FLAGS |= HF_HQ;
    hq->cornerx = hq->cornery = 20;
    hq->STATE = HS_JUSTBUILT;  // its own door front stays out of the choice
    TeamRecords[2].HQ = hq;
  }
  // A finished house of team 2 with its plot's far corner at (fx, fy).
  HOUSE* House(int32_t fx, int32_t fy, int32_t side = 0) {
    HOUSE* h = AllocHouse();
    h->team = 2;
    h->STATE = HS_COMPLETE;
    h->FLAGS = HF_COMPLETE;
    h->cornerx = fx - 1;
    h->cornery = fy - 1;
    h->farx = fx;
    h->fary = fy;
    h->sizex = h->sizey = 3;
    h->doorside = side;
    h->doorx = side == 0 ? fx : fx - 1;
    h->doory = side == 0 ? fy - 1 : fy;
    // Last in the house list.
    HOUSE* tail = pHouseList->next;
    while (tail->next && tail->next->next) tail = tail->next;
    if (!tail->next) tail = pHouseList;
    h->next = tail->next;
    h->prev = tail;
    tail->next->prev = h;
    tail->next = h;
    return h;
  }
  OPPN* Undesirable(int32_t x, int32_t y, int32_t taskcount) {
    OPPN* u = CreateChar(2, ctPriest, x, y);
    EXPECT_TRUE(u);
    u->taskcount = taskcount;
    u->blkxpos = x >> 4;
    u->blkypos = y >> 4;
    return u;
  }
};

TEST_F(Escorts, TheNearestFreeManCarriesTheWaitingUndesirableTowardTheBestDoorFront) {
  OPPN* posted = Undesirable(30 * 16, 20 * 16, 9);  // already out: taskcount above 4
  OPPN* waiting = Undesirable(20 * 16, 20 * 16, 0);
  waiting->currSite = hq;
  OPPN* other = Undesirable(50 * 16, 50 * 16, 0);  // first in the chain, not in the headquarters
  OPPN* nearMan = Man(ctFixer, 20 * 16 + 10, 20 * 16 + 10);
  OPPN* farMan = Man(ctWorker, 60 * 16, 60 * 16);
  // Door fronts: (33, 20) is 3 off ten from the headquarters; (20, 25) is five
  // cells from it but ten from the posted undesirable.
  House(32, 21, 0);
  House(21, 24, 1);
  aiTeam = 2;
  int32_t delay = 14;
  AIEscortToHouse(delay);
  EXPECT_EQ(delay, 14);
  EXPECT_EQ(nearMan->targetOppn.get(), waiting);
  EXPECT_EQ(nearMan->subactionLoop.get(), ActListAt(alEscort));
  EXPECT_EQ(nearMan->NextDestX, 20 * 16 + 8);
  EXPECT_EQ(nearMan->NextDestY, 25 * 16 + 8);
  EXPECT_EQ(farMan->targetOppn.get(), nullptr);

  // Nobody in the headquarters: the first undesirable not yet posted.
  waiting->currSite = nullptr;
  nearMan->targetOppn = nullptr;
  StartTask(nearMan, 0, ActListAt(alStand));
  nearMan->subaction = 0;
  AIEscortToHouse(delay);
  EXPECT_EQ(farMan->targetOppn.get(), other) << "the nearest free man to it";
  EXPECT_EQ(posted->targetOppn.get(), nullptr);
}

TEST_F(Escorts, NoDoorFrontWithinTenOfTheMarkSendsNobody) {
  OPPN* waiting = Undesirable(20 * 16, 20 * 16, 0);
  waiting->currSite = hq;
  OPPN* man = Man(ctFixer, 20 * 16, 20 * 16);
  House(50, 51, 0);  // its door front (51, 50) lies 31 cells out: 21 off ten
  aiTeam = 2;
  int32_t delay = 14;
  AIEscortToHouse(delay);
  EXPECT_EQ(man->targetOppn.get(), nullptr);
  // Nor with no undesirable to move.
  House(32, 21, 0);
  waiting->flags2 |= 0x80;  // carried already
  AIEscortToHouse(delay);
  EXPECT_EQ(man->targetOppn.get(), nullptr);
}

}  // namespace

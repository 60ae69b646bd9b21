// Whole games on the generated chapter maps with their computer teams: the
// real game step lets the days go by while the teams build, let, earn and
// move their men.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/computer_team_tokens.h"
#include "game/computer_teams.h"
#include "game/game_state.h"
#include "game/mission_tables.h"
#include "game/team_money.h"
#include "game/game_tables.h"
#include "game/house_values.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/world_commands.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "sim/house_work.h"
#include "sim/tool_ids.h"
#include "sim/characters.h"
#include "sim/tasks.h"
#include "sim/undes_acts.h"
#include "world/house_kind_ids.h"
#include "sim/undes_ids.h"
#include "sim/subactions.h"
#include "support/chapter_game.h"
#include "support/walker_world.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/team_info.h"
#include "world/tenant_class_ids.h"
#include "world/world_setup.h"

namespace {

constexpr int32_t Me = 1;
constexpr int32_t FirstMission[7] = {0, 11, 21, 29, 37, 43, 49};

// What the computer teams hold.
struct Holdings {
  int32_t houses = 0, complete = 0, let = 0, men = 0, tokensRun = 0;
  int64_t spent = 0, rent = 0;
  int64_t income = 0, spending = 0;  // every income row, and every spending row, as positive sums
};

void RunDays(int32_t days) {
  const int32_t end = GameTime + days;
  for (int32_t i = 0; GameTime < end; i++) {
    GameTick();
  }
}

Holdings Count(uint32_t mask) {
  Holdings c;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    if (h->team < 0 || h->team >= TeamCount || !(mask & (1u << h->team)) || h->STATE == HS_DESTROYED) continue;
    if (h->FLAGS & HF_HQ) continue;
    c.houses++;
    c.complete += (h->FLAGS & HF_COMPLETE) != 0;
    c.let += (h->FLAGS & HF_LOWCLASS) != 0;
  }
  for (int32_t t = 1; t < TeamCount; t++) {
    if (!(mask & (1u << t))) continue;
    const TeamData& d = TeamRecords[t];
    for (int32_t k = 0; k < 4; k++) c.men += d.PeopleCount[k];
    c.spent += int64_t(d.SpendingTotals[SpendBuilding]) + d.Spending[0][SpendBuilding];
    c.rent += int64_t(d.SpendingTotals[SpendRent]) + d.Spending[0][SpendRent];
    for (int32_t k = 0; k < SpendCategoryCount; k++) {
      const int64_t row = int64_t(d.SpendingTotals[k]) + d.Spending[0][k];
      if (k < SpendBuilding) c.income -= row;
      else c.spending += row;
    }
    const int32_t* w = AIWords(t);
    for (int32_t k = 0; k < AITokenCount; k++) c.tokensRun += w[1 + k] != 0;
  }
  return c;
}

// A fingerprint of what the computer teams did.
uint64_t Fingerprint() {
  uint64_t f = 1469598103934665603ull;
  auto mix = [&](int64_t v) { f = (f ^ uint64_t(v)) * 1099511628211ull; };
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    mix(h->team), mix(h->kind), mix(h->farx), mix(h->fary), mix(h->sizex), mix(h->sizey), mix(h->STATE);
    mix(h->tenantclass), mix(h->buildwork);
  }
  for (int32_t t = 0; t < TeamCount; t++) mix(TeamRecords[t].Cash);
  for (int32_t i = 0; i < AITeamStateBytes; i++) mix(AITeamState[i]);
  for (OPPN* o = OppnList ? OppnList->next.get() : nullptr; o && o->next; o = o->next) mix(o->xpos), mix(o->ypos);
  mix(RndSeed);
  return f;
}

class ComputerTeamsGame : public ::testing::TestWithParam<int> {};

// Sixty days on the chapter's first mission: the computer teams build
// their first houses and pay for them, no command of theirs is refused,
// and every token has come round.
TEST_P(ComputerTeamsGame, SixtyDaysBuildAndPayWithoutARefusal) {
  const int32_t mission = FirstMission[GetParam()];
  const uint32_t mask = StartChapterGame(mission, 4242);
  ASSERT_NE(mask, 0u) << "mission " << mission;
  const Holdings before = Count(mask);
  const int32_t refused = CommandsRefused;
  RunDays(60);
  const Holdings after = Count(mask);
  EXPECT_GT(after.houses, before.houses) << "mission " << mission;
  EXPECT_GT(after.spent, before.spent) << "mission " << mission;
  EXPECT_GE(after.men, before.men) << "mission " << mission;
  EXPECT_EQ(after.tokensRun, AITokenCount * __builtin_popcount(mask)) << "mission " << mission;
  EXPECT_EQ(CommandsRefused, refused) << "mission " << mission;
  // The same start and seed again: every computer of a game makes the same moves.
  const uint64_t first = Fingerprint();
  StartChapterGame(mission, 4242);
  RunDays(60);
  EXPECT_EQ(Fingerprint(), first) << "mission " << mission;
}

// A house of the player's with a fixer at its door holding the automatic
// repair tool (set in fixer when asked; the house is given without one when
// none can be made).
HOUSE* TendedHouse(int32_t kind, OPPN** made = nullptr) {
  HOUSE* h = CreateTeamHouse(kind, Me);
  if (!h) return nullptr;
  int32_t x = 0, y = 0;
  HouseDoorPosn(h, &x, &y, 0);
  OPPN* fixer = CreateChar(Me, ctFixer, x, y);
  if (fixer) {
    SetOppnTool(fixer, TOOL_AUTOTOOL);
    fixer->currSite = h;
  }
  if (made) *made = fixer;
  return h;
}

// Five hundred days on the chapter's first mission, the player holding a
// diner tended by a Fixer with the automatic repair tool: the computer teams
// complete and let houses, their men grow in number, no command of theirs is
// refused, and where the chapter's missions give them abodes to build they
// send undesirables against the player.
TEST_P(ComputerTeamsGame, FiveHundredDaysCompleteLetGrowAndSendUndesirables) {
  const int32_t mission = FirstMission[GetParam()];
  const uint32_t mask = StartChapterGame(mission, 4242);
  MissionStartTime = GameTime;
  StartTriggers = FindTriggerSection(mission);
  OPPN* fixer = nullptr;
  HOUSE* diner = TendedHouse(HK_DINER1, &fixer);
  ASSERT_TRUE(diner);
  ASSERT_TRUE(fixer);
  const Holdings start = Count(mask);
  const int32_t refused = CommandsRefused;
  auto acts = [&] {
    int64_t n = 0;
    for (int32_t t = 1; t < TeamCount; t++)
      if (mask & (1u << t))
        for (int32_t r = 0; r < 80; r++) n += TeamRecords[t].Stats[r][4];
    return n;
  };
  bool abodesAimed = false;
  int32_t mostLet = start.let, mostMen = start.men;
  for (int32_t day = 0; day < 500; day++) {
    RunDays(1);
    const Holdings now = Count(mask);
    mostLet = std::max(mostLet, now.let);
    mostMen = std::max(mostMen, now.men);
    for (int32_t t = 1; t < TeamCount; t++)
      if (mask & (1u << t))
        for (int32_t i = 0; i < 6; i++) abodesAimed |= TeamRecords[t].AbodeMinimum[i] || TeamRecords[t].AbodeTarget[i];
  }
  const Holdings end = Count(mask);
  EXPECT_GT(end.complete, start.complete) << "mission " << mission;
  EXPECT_GT(mostLet, start.let) << "mission " << mission;
  EXPECT_GT(mostMen, start.men) << "mission " << mission;
  EXPECT_EQ(CommandsRefused, refused) << "mission " << mission;
  if (abodesAimed) EXPECT_GT(acts(), 0) << "mission " << mission;
}

// A team that has lost a house raids at once: a free Fixer goes for a
// house of the player that men may take over, and the wave runs out.
TEST_P(ComputerTeamsGame, ATeamThatLostAHouseRaidsThePlayer) {
  const int32_t mission = FirstMission[GetParam()];
  const uint32_t mask = StartChapterGame(mission, 77);
  HOUSE* target = CreateTeamHouse(HK_DINER1, Me);
  ASSERT_TRUE(target) << "mission " << mission;
  target->FLAGS |= 0x2000000;
  for (int32_t t = 1; t < TeamCount; t++)
    if (mask & (1u << t)) TeamRecords[t].HousesLost = 1;
  bool waveEnded = false, sent = false;
  for (int32_t day = 0; day < 60 && !(waveEnded && sent); day++) {
    RunDays(1);
    for (int32_t t = 1; t < TeamCount; t++)
      if ((mask & (1u << t)) && AIWords(t)[AIRaidWaveWord] < 0) waveEnded = true;
    for (OPPN* o = OppnList->next; o && o->next; o = o->next)
      if (o->oppntype == ctFixer && (mask & (1u << o->teamno)) && o->targetSite == target) sent = true;
  }
  EXPECT_TRUE(waveEnded) << "mission " << mission;
  EXPECT_TRUE(sent) << "mission " << mission;
}

// A computer team lets its finished house through the real game step: the
// tenant is a bought one of the kind's own level, so the rent is the level's,
// and the house stops being empty.
TEST_P(ComputerTeamsGame, AFinishedHouseIsLetToATenantOfTheKindsLevel) {
  constexpr int32_t Kinds[7] = {HK_DINER1, HK_KNOCK1, HK_UNDER1, HK_FILMS1, HK_SPEAK1, HK_BOOZE1, HK_HORSE1};
  const int32_t mission = FirstMission[GetParam()];
  const int32_t kind = Kinds[GetParam()];
  const uint32_t mask = StartChapterGame(mission, 4242);
  int32_t team = 0;
  for (int32_t t = 1; t < TeamCount && !team; t++)
    if (mask & (1u << t)) team = t;
  ASSERT_TRUE(team) << "mission " << mission;
  HOUSE* h = CreateTeamHouse(kind, team);
  ASSERT_TRUE(h) << "mission " << mission;
  ASSERT_TRUE(h->FLAGS & HF_EMPTY);
  ASSERT_EQ(h->tenantclass, TC_EMPTY) << "a new house stands empty";
  const Holdings before = Count(1u << team);
  for (int32_t day = 0; day < 60 && !(h->FLAGS & HF_LOWCLASS); day++) RunDays(1);
  ASSERT_TRUE(h->FLAGS & HF_LOWCLASS) << "mission " << mission;
  EXPECT_FALSE(h->FLAGS & HF_EMPTY);
  const TenantClass& c = TenantClasses[h->tenantclass];
  EXPECT_LT(h->tenantclass, TC_COUSINA) << "a bought tenant";
  EXPECT_EQ(c.OccupantTypes[0], KindNaturalOccupant(kind)) << "the kind's own level";
  EXPECT_TRUE(h->OccupantType == c.OccupantTypes[0] || h->OccupantType == c.OccupantTypes[1] ||
              h->OccupantType == 8)
      << h->OccupantType;
  if (h->OccupantType != 8) EXPECT_GT(h->OccupantRent, 0) << "an occupant of the class pays its rent";
  EXPECT_GT(h->rent, 0);
  RunDays(30);
  const Holdings after = Count(1u << team);
  EXPECT_GT(after.let, before.let);
  if (h->OccupantType == 8) EXPECT_LT(after.rent, before.rent) << "a month's rent, booked as negative spending";
}

// A let house of the team rented out with its tenant in, open and no party
// on: its rent is due at each of its 30-day steps.
bool PaysRent(const HOUSE* h, int32_t team) {
  constexpr uint32_t RentBarred = 0x48500200, TenantIn = 0x80, ClosedUntil = 0x200;
  return h->team == team && h->STATE != HS_DESTROYED && (h->FLAGS & HF_LOWCLASS) &&
         h->OccupantType == OccRentedOut && (h->FLAGS & (RentBarred | TenantIn)) == TenantIn &&
         !(h->FLAGS2 & ClosedUntil) && !h->PartyStart && h->rent > 0;
}

// A thousand days on the chapter's first mission, three games: the computer
// teams pay their way without a loan, every team's estate grows, the rent
// row of their books only takes money in, a house that stays rented out for
// two months brings its team rent within them, and in every game of a
// chapter with rivals some team's rent comes in. Over the three games the
// teams' takings grow: they take more in their second five hundred days
// than in their first, and cover at least a fifth of what they spend in the
// second.
TEST_P(ComputerTeamsGame, AThousandDaysWithoutALoanTheirEstatesGrowAndRentComesIn) {
  const int32_t mission = FirstMission[GetParam()];
  constexpr int32_t Half = 500;
  int64_t firstIncome = 0, secondIncome = 0, secondSpending = 0, chapterRent = 0;
  for (uint32_t seed : {4242u, 77u, 2929u}) {
    SCOPED_TRACE(testing::Message() << "mission " << mission << " seed " << seed);
    const uint32_t mask = StartChapterGame(mission, seed);
    ASSERT_NE(mask, 0u);
    MissionStartTime = GameTime;
    StartTriggers = FindTriggerSection(mission);
    Holdings start[TeamCount], last[TeamCount];
    for (int32_t t = 1; t < TeamCount; t++)
      if (mask & (1u << t)) start[t] = last[t] = Count(1u << t);
    // Per house id: the day it was first seen paying its way without a
    // break, and its team's rent row then.
    struct Streak {
      int32_t id, since;
      int64_t rent;
    };
    std::vector<Streak> streaks;
    Holdings half[TeamCount];
    for (int32_t day = 0; day < 1000; day++) {
      RunDays(1);
      if (day == Half - 1)
        for (int32_t t = 1; t < TeamCount; t++)
          if (mask & (1u << t)) half[t] = Count(1u << t);
      for (int32_t t = 1; t < TeamCount; t++) {
        if (!(mask & (1u << t))) continue;
        ASSERT_EQ(TeamRecords[t].Loan, 0) << "team " << t << " day " << day;
        ASSERT_GT(TeamRecords[t].Cash, 0) << "team " << t << " day " << day;
        const Holdings now = Count(1u << t);
        ASSERT_LE(now.rent, last[t].rent) << "team " << t << " day " << day << ": rent is booked as income";
        last[t] = now;
      }
      std::vector<Streak> kept;
      for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
        if (h->team < 1 || h->team >= TeamCount || !(mask & (1u << h->team)) || !PaysRent(h, h->team)) continue;
        auto it = std::find_if(streaks.begin(), streaks.end(), [&](const Streak& s) { return s.id == h->id; });
        Streak s = it != streaks.end() ? *it : Streak{h->id, GameTime, last[h->team].rent};
        if (GameTime - s.since >= 60) {
          EXPECT_LT(last[h->team].rent, s.rent) << "team " << h->team << " house " << h->id << " rented out since day "
                                                << s.since << " brought no rent by day " << GameTime;
          s = Streak{h->id, GameTime, last[h->team].rent};
        }
        kept.push_back(s);
      }
      streaks = kept;
    }
    int64_t rentIn = 0;
    for (int32_t t = 1; t < TeamCount; t++) {
      if (!(mask & (1u << t))) continue;
      EXPECT_GT(last[t].complete, start[t].complete) << "team " << t << " completed no house";
      rentIn += start[t].rent - last[t].rent;
      firstIncome += half[t].income - start[t].income;
      secondIncome += last[t].income - half[t].income;
      secondSpending += last[t].spending - half[t].spending;
    }
    // The first chapter's lessons have no rival: the teams its map sets up
    // start with the early starting numbers, two Workers, and may let every
    // house to its occupants rather than for its rent.
    if (mission > 0) EXPECT_GT(rentIn, 0) << "no computer team's rent came in";
    chapterRent += rentIn;
  }
  EXPECT_GT(chapterRent, 0) << "no computer team's rent came in, in three games";
  EXPECT_GT(secondIncome, firstIncome) << "the takings of days " << Half << " to 999 against days 0 to " << Half - 1;
  EXPECT_GE(5 * secondIncome, secondSpending) << "takings " << secondIncome << " against spending " << secondSpending
                                              << " in days " << Half << " to 999";
}

// A team's next business waits while two of its houses are unfinished; one
// unfinished house does not stop it. With two unfinished, an abode the team
// must have is still built, and so is an upgrade of a business.
TEST(ComputerTeamsBuilding, ATeamWithTwoUnfinishedHousesStartsNoThirdBusiness) {
  struct Case {
    const char* what;
    int32_t unfinished, completeDiners;
    bool abodeWanted;
    int32_t newSites, upgrades;
  } cases[] = {
      {"one unfinished", 1, 0, false, 1, 0},
      {"two unfinished", 2, 0, false, 0, 0},
      {"two unfinished, an abode wanted", 2, 0, true, 1, 0},
      {"two unfinished, two diners to upgrade one of", 2, 2, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t mask = StartChapterGame(29, 4242);
    int32_t team = 0;
    for (int32_t t = 2; t < TeamCount && !team; t++)
      if (mask & (1u << t)) team = t;
    ASSERT_NE(team, 0);
    TeamData& d = TeamRecords[team];
    ASSERT_TRUE(d.HQ && (d.HQ->FLAGS & HF_COMPLETE));
    ASSERT_GT(d.PeopleCount[ctWorker], 0);
    if (!d.KindHeld[HK_CEMENT]) ASSERT_TRUE(CreateTeamHouse(HK_CEMENT, team));
    for (int32_t i = 0; i < c.completeDiners; i++) ASSERT_TRUE(CreateTeamHouse(HK_DINER1, team));
    for (int32_t i = 0; i < c.unfinished; i++) {
      HOUSE* h = CreateTeamHouse(HK_BOOZE1, team);
      ASSERT_TRUE(h);
      h->STATE = HS_BUILDING;
      h->FLAGS &= ~HF_COMPLETE;
    }
    for (int32_t i = 0; i < 6; i++) d.AbodeMinimum[i] = d.AbodeTarget[i] = 0;
    if (c.abodeWanted) d.AbodeMinimum[0] = 1;
    for (int32_t g = 0; g < 5; g++) Flags[55 + 5 * team + g] = 0;  // the first business lines open
    d.HousesBuilding = c.unfinished;
    auto count = [&](bool sites) {
      int32_t n = 0;
      for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
        n += h->team == team && (sites ? h->STATE < HS_COMPLETE : h->STATE == HS_UPGRADING);
      return n;
    };
    const int32_t sites = count(true), upgrading = count(false);
    GameTime = std::max(GameTime, 30);
    aiTeam = team;
    // A plot search that finds no room claims more ground for the next try.
    int32_t delay = 20;
    for (int32_t i = 0; i < 5 && delay == 20; i++) {
      delay = 150;
      AIBuildHouse(delay);
    }
    EXPECT_EQ(count(true) - sites, c.newSites);
    EXPECT_EQ(count(false) - upgrading, c.upgrades);
    if (c.abodeWanted) EXPECT_EQ(+d.KindHeld[HK_HOODS], 1);
  }
}

// A computer team's undesirable setting out to picket a house of the player
// is lifted by the man the escort token sends, carried to the door front
// it chose and put down there; its picket walk waits while it is carried,
// and once down it goes on to the player's house and pickets it.
TEST(ComputerTeamsEscort, AnEscortedUndesirableIsPutDownAtTheDoorFrontThenReachesItsTargetAndActs) {
  constexpr uint32_t Carried = 0x80, CarriesSomething = 0x100;
  const uint32_t mask = StartChapterGame(29, 4242);
  int32_t team = 0;
  for (int32_t t = 2; t < TeamCount && !team; t++)
    if (mask & (1u << t)) team = t;
  ASSERT_NE(team, 0);
  HOUSE* hq = TeamRecords[team].HQ;
  ASSERT_TRUE(hq);
  HOUSE* target = CreateTeamHouse(HK_DINER1, Me);
  ASSERT_TRUE(target);
  fAIOff = 1;  // only the token below moves the team
  int32_t x = 0, y = 0;
  HouseDoorPosn(hq, &x, &y, 0);
  OPPN* u = CreateChar(team, ctHoods, x + 8, y + 8);
  ASSERT_TRUE(u);
  const UndesAct& act = UndesActs[ACT_HOOD6_PICKET];
  StartTask(u, act.actTask, ActListRef::FromOffset(act.actList.off));
  u->targetSite = target;
  u->actioncode = ACT_HOOD6_PICKET;
  OPPN* man = CreateChar(team, ctWorker, x + 8, y + 8);
  ASSERT_TRUE(man);
  aiTeam = team;
  int32_t delay = 15;
  AIEscortToHouse(delay);
  ASSERT_EQ(man->targetOppn.get(), u) << "the nearest free man is sent";
  const int32_t destX = man->NextDestX, destY = man->NextDestY;

  bool lifted = false, down = false, reached = false, acted = false;
  const uint32_t* waiting = nullptr;
  for (int32_t i = 0; i < 200 * 20 && !acted && u->htk > 0; i++) {
    GameTick();
    if (!down && (u->flags2 & Carried)) {
      if (!lifted) waiting = u->subactionList;
      lifted = true;
      ASSERT_TRUE(man->flags2 & CarriesSomething);
      ASSERT_EQ(u->subactionList.get(), waiting) << "its walk waits while it is carried";
      ASSERT_LE(std::abs(u->xpos - man->xpos), 8) << "it goes where its carrier goes";
      ASSERT_LE(std::abs(u->ypos - man->ypos), 8);
      continue;
    }
    if (lifted && !down) {
      down = true;
      EXPECT_LE(std::abs(u->xpos - destX), 24) << "put down at the door front";
      EXPECT_LE(std::abs(u->ypos - destY), 24);
      EXPECT_EQ(u->zadjust, 0);
    }
    if (!down) continue;
    reached = reached || (u->blkxpos >= target->farx - target->sizex - 2 && u->blkxpos <= target->farx + 2 &&
                          u->blkypos >= target->fary - target->sizey - 2 && u->blkypos <= target->fary + 2);
    acted = reached && (u->subaction == satSignalUndesAct || u->subaction == satPicket || target->Picket);
  }
  EXPECT_TRUE(lifted) << "the escort lifts it";
  EXPECT_TRUE(down) << "and puts it down";
  EXPECT_TRUE(reached) << "it walks on to the player's house";
  EXPECT_TRUE(acted) << "and pickets it";
}

// Four hundred days of the fourth chapter's first mission, the player
// holding a diner: a computer team lets a house and rents it out, its rent
// comes in, and a team's abode sends an undesirable against the player.
TEST(ComputerTeamsTrend, InFourHundredDaysATeamRentsOutAHouseEarnsRentAndSendsAnActAtThePlayer) {
  constexpr int32_t Mission = 29;
  const uint32_t mask = StartChapterGame(Mission, 77);
  ASSERT_NE(mask, 0u);
  MissionStartTime = GameTime;
  StartTriggers = FindTriggerSection(Mission);
  ASSERT_TRUE(CreateTeamHouse(HK_DINER1, Me));
  int64_t rentStart[TeamCount] = {};
  for (int32_t t = 1; t < TeamCount; t++)
    if (mask & (1u << t)) rentStart[t] = Count(1u << t).rent;
  bool rentedOut = false, actAtPlayer = false;
  std::vector<int32_t> outings;  // ids of undesirables seen setting out
  for (int32_t day = 0; day < 400; day++) {
    RunDays(1);
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
      if (h->team < 1 || h->team >= TeamCount || !(mask & (1u << h->team))) continue;
      rentedOut = rentedOut || ((h->FLAGS & HF_LOWCLASS) && h->tenantclass < TC_COUSINA && h->OccupantType == OccRentedOut);
      const OPPN* u = h->tenantOppn;
      if (h->kind < HK_HOODS || h->kind > HK_SABOTR || !u || !u->targetSite) continue;
      if (std::find(outings.begin(), outings.end(), u->id) != outings.end()) continue;
      outings.push_back(u->id);
      actAtPlayer = actAtPlayer || u->targetSite->team == Me;
    }
  }
  bool earned = false;
  for (int32_t t = 1; t < TeamCount; t++)
    if (mask & (1u << t)) earned = earned || Count(1u << t).rent < rentStart[t];  // income books as negative
  EXPECT_TRUE(rentedOut) << "a computer team rents a house out";
  EXPECT_TRUE(earned) << "and its rent comes in";
  EXPECT_TRUE(actAtPlayer) << "an abode sends its undesirable against the player";
}

// The rivals of the first missions of chapters 2, 4, 5 and 6 that have
// abode figures build an abode before any other house: within a year of the
// start (or of their arrival, days 5 and 10) each of them has one of the
// kind standing or going up, and no house beside it yet.
TEST(ComputerTeamsAbodeFirst, EachRivalOfTheMissionHoldsItsAbodeWithinAYear) {
  struct Case {
    int32_t mission, slot, kind;
  };
  const Case cases[] = {{21, 3, HK_PRIEST}, {37, 2, HK_PRIEST}, {37, 3, HK_PRIEST}, {37, 4, HK_PRIEST},
                        {43, 2, HK_PRIEST}, {43, 3, HK_PRIEST}, {43, 4, HK_PRIEST}, {49, 3, HK_PRIEST}, {49, 4, HK_HOOKER}};
  for (int32_t mission : {21, 37, 43, 49}) {
    SCOPED_TRACE(testing::Message() << "mission " << mission);
    ASSERT_NE(StartChapterGame(mission, 77), 0u);
    MissionStartTime = GameTime;
    StartTriggers = FindTriggerSection(mission);
    std::vector<int32_t> firstKind(TeamCount, -1);  // each team's first house of its own, by kind
    std::vector<int32_t> startHouses;
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) startHouses.push_back(h->id);
    for (int32_t day = 0; day < 360; day++) {
      RunDays(1);
      for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
        if (h->team > 0 && h->team < TeamCount && firstKind[h->team] < 0 && !(h->FLAGS & HF_HQ) &&
            std::find(startHouses.begin(), startHouses.end(), h->id) == startHouses.end())
          firstKind[h->team] = h->kind;
    }
    for (const Case& c : cases) {
      if (c.mission != mission) continue;
      const int32_t t = TeamOrder[c.slot];
      ASSERT_TRUE(t > 0 && t < TeamCount && TeamInfo[t].Active) << "slot " << c.slot;
      EXPECT_GE(TeamRecords[t].KindHeld[c.kind], 1) << "slot " << c.slot << " holds no abode of kind " << c.kind;
      EXPECT_EQ(firstKind[t], c.kind) << "slot " << c.slot << "'s first house";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryChapter, ComputerTeamsGame, ::testing::Range(0, 7));

// A computer team lets a house to one of its class's first two occupant
// types or rents it out, each one let in three, except that a team with
// fewer than five Workers takes Workers wherever the class offers them; an
// upgrade turns the class's usual occupant into its upgraded form. The
// teams start the fourth chapter with four Workers and, holding Fixers, hire
// no more, so every let of a class that offers Workers goes to Workers and
// only the other classes are rented out; a fifth Worker given to each team
// at the start lets houses of those classes be rented out too.
TEST(ComputerTeamsLetting, ATeamShortOfFiveWorkersLetsToWorkersWhereverTheClassOffersThem) {
  constexpr int32_t Mission = 29;
  for (int32_t extra : {0, 1}) {
    SCOPED_TRACE(testing::Message() << extra << " Worker(s) more for each team");
    struct Let {
      int32_t cls, occupant, workers;
      bool upgraded;
    };
    std::vector<Let> lets;
    for (uint32_t seed : {4242u, 77u, 2929u}) {
      const uint32_t mask = StartChapterGame(Mission, seed);
      ASSERT_NE(mask, 0u);
      MissionStartTime = GameTime;
      StartTriggers = FindTriggerSection(Mission);
      for (int32_t t = 1; t < TeamCount; t++) {
        if (!(mask & (1u << t))) continue;
        ASSERT_EQ(TeamRecords[t].PeopleCount[ctWorker], 4) << "team " << t;
        ASSERT_GT(TeamRecords[t].PeopleCount[ctFixer], 0) << "team " << t;
        HOUSE* hq = TeamRecords[t].HQ;
        ASSERT_TRUE(hq);
        for (int32_t i = 0; i < extra; i++) {
          OPPN* p = CreateChar(t, ctWorker, hq->doorx * 16 + 8, hq->doory * 16 + 8);
          ASSERT_TRUE(p);
          p->currSite = hq;
          EnterHouse(p, 0);
        }
      }
      // Per house id: its bought tenant's class and occupant type when last seen.
      std::vector<std::pair<int32_t, int32_t>> seen;
      for (int32_t day = 0; day < 1000; day++) {
        RunDays(1);
        for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
          if (h->team < 1 || h->team >= TeamCount || !(mask & (1u << h->team))) continue;
          const int32_t now = (h->FLAGS & HF_LOWCLASS) && h->tenantclass < TC_COUSINA
                                  ? h->tenantclass * 16 + h->OccupantType
                                  : -1;
          auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == h->id; });
          if (it == seen.end()) it = seen.insert(seen.end(), {h->id, -1});
          if (now >= 0 && now != it->second)
            lets.push_back({h->tenantclass, h->OccupantType, TeamRecords[h->team].PeopleCount[ctWorker],
                            (h->FLAGS2 & HF2_UPGRADED) != 0});
          it->second = now;
        }
      }
    }
    int32_t offering = 0, offeringRented = 0, others = 0, othersRented = 0;
    for (const Let& l : lets) {
      const TenantClass& c = TenantClasses[l.cls];
      EXPECT_TRUE(l.occupant == c.OccupantTypes[0] || l.occupant == c.OccupantTypes[1] || l.occupant == OccRentedOut ||
                  (l.upgraded && l.occupant == c.OccupantTypes[2]))
          << "class " << l.cls << " occupant " << l.occupant;
      if (c.OccupantTypes[1] == OccWorkers) {
        offering++;
        offeringRented += l.occupant == OccRentedOut;
        if (l.workers < 5 && !l.upgraded)
          EXPECT_EQ(l.occupant, OccWorkers) << "class " << l.cls << " let with " << l.workers << " Workers";
      } else {
        others++;
        othersRented += l.occupant == OccRentedOut;
      }
    }
    EXPECT_GE(offering, 6);
    EXPECT_GE(others, 6);
    EXPECT_GT(othersRented, 0);
    EXPECT_LT(othersRented, others);
    if (extra)
      EXPECT_GT(offeringRented, 0);
    else
      EXPECT_EQ(offeringRented, 0);
  }
}

// Chapter 3's rival builds a hoods' abode of its own, and the abode sends
// its gang out against a house of the player: the gang walks out, its act
// takes effect on the house, and the outing ends in one of its three ways,
// each kept at the abode: home (the abode free again), arrested, or killed
// (the abode closed for a while, its count of acts done cleared).
TEST(ComputerTeamAbode, BuildsAnAbodeAndSendsItsUndesirableOut) {
  const uint32_t mask = StartChapterGame(29, 2929);
  ASSERT_NE(mask, 0u);
  // The mission's timed arrivals from its first day, as its start screen sets them.
  MissionStartTime = GameTime;
  StartTriggers = FindTriggerSection(29);
  HOUSE* abode = nullptr;
  HOUSE* target = nullptr;
  OPPN* out = nullptr;
  int32_t abodeId = 0, targetId = 0, outId = 0, outDay = 0;
  bool walkedOut = false, acted = false, ended = false, arrested = false, killed = false;
  for (int32_t day = 0; day < 6000 && !ended; day++) {
    RunDays(1);
    if (abode && abode->id != abodeId) abode = nullptr, out = nullptr;  // lost: wait for another
    if (!abode)
      for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
        if (h->kind == HK_HOODS && (mask & (1u << h->team)) && (h->FLAGS & HF_COMPLETE)) abode = h, abodeId = h->id;
    if (!abode) continue;
    ASSERT_NE(abode->FLAGS & HF_PRODUCES, 0u) << "an abode is marked as one";
    if (!target || target->id != targetId) {
      // A house of the player for the gang to go for, while the abode stands.
      target = CreateTeamHouse(HK_DINER1, Me);
      ASSERT_TRUE(target);
      targetId = target->id;
    }
    if (!out && abode->tenantOppn && abode->tenantOppn->targetSite.get() == target) {
      out = abode->tenantOppn;
      outId = out->id;
      outDay = GameTime;
      EXPECT_EQ(out->oppntype, ctHoods);
      EXPECT_EQ(out->leader.get(), out) << "hoods go out as a gang";
    }
    if (!out) continue;
    const bool alive = out->id == outId && out->main_prg == PrgId::Intelligence_prg && out->htk > 0;
    if (alive && !out->sqf_inhouse) walkedOut = true;
    acted |= (target->FLAGS & (HF_EXTORTED | HF_KIDNAPPED)) || target->Picket || target->Intimidate ||
             target->HTK < target->maxhtk || (HBlkList[target->hblk].BlkFlags & 2u);
    arrested = out->id == outId && (out->flags & 0x800);
    killed = out->id != outId || out->htk == 0 ? (abode->FLAGS2 & 0x1) != 0 : false;
    ended = !alive || arrested;
  }
  ASSERT_TRUE(abode) << "the computer team completed a hoods' abode";
  ASSERT_TRUE(out) << "the abode sent its gang against the player's house";
  EXPECT_TRUE(walkedOut) << "the gang walked out (sent on day " << outDay << ")";
  EXPECT_TRUE(acted) << "its act took effect on the house";
  ASSERT_TRUE(ended) << "the outing ended; at " << out->blkxpos << "," << out->blkypos << " subaction " << out->subaction;
  if (arrested) return;
  EXPECT_NE(abode->tenantOppn.get(), out) << "the abode no longer waits for its undesirable";
  if (killed) {
    EXPECT_EQ(abode->buildwork, 0) << "killed: the count of acts done starts again";
  } else {
    EXPECT_EQ(abode->FLAGS2 & 0x1, 0u) << "home: the abode stays open";
  }
}

// Years of a chapter game, in which houses go up, are finished, decay and
// fall to ruins: each computer team's counts stay those of the houses it
// holds, a ruin counted as it stood until it is cleared away.
TEST(ComputerTeamCounts, StayThoseOfTheHousesHeldWhileHousesRiseAndFall) {
  const uint32_t mask = StartChapterGame(29, 2929);
  ASSERT_NE(mask, 0u);
  int32_t fallen = 0;
  std::vector<int32_t> ruins;
  for (int32_t day = 1; day <= 2400; day++) {
    RunDays(1);
    // Now and then one falls for sure, a finished house or a site by turns,
    // whether or not age and attacks bring any down.
    if (day % 300 == 150) {
      const bool finished = (day / 300) % 2 == 0;
      for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
        if ((mask & (1u << h->team)) && h->STATE != HS_DESTROYED && !(h->FLAGS & HF_HQ) &&
            ((h->FLAGS2 & HF2_COMPLETE) != 0) == finished) {
          DestroyHouse(h, 0);
          break;
        }
    }
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
      if (h->STATE == HS_DESTROYED && (mask & (1u << h->team)) &&
          std::find(ruins.begin(), ruins.end(), h->id) == ruins.end())
        ruins.push_back(h->id), fallen++;
    if (day % 10) continue;
    for (int32_t t = 1; t < TeamCount; t++) {
      if (!(mask & (1u << t))) continue;
      int32_t held[HouseKindCount] = {}, complete[HouseKindCount] = {};
      int32_t building = 0, houses = 0, abodes = 0, businesses = 0;
      for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
        if (h->team != t) continue;
        held[h->kind]++;
        if (!(h->FLAGS2 & HF2_COMPLETE)) {
          building++;
          continue;
        }
        complete[h->kind]++;
        houses++;
        abodes += (HouseKinds[h->kind].kflags & HF_PRODUCES) != 0;
        businesses += (HouseKinds[h->kind].kflags & HF_LET) != 0;
      }
      const TeamData& d = TeamRecords[t];
      SCOPED_TRACE("day " + std::to_string(day) + " team " + std::to_string(t));
      ASSERT_EQ(+d.HousesBuilding, building);
      ASSERT_EQ(+d.HouseCount, houses);
      ASSERT_EQ(+d.AbodeCount, abodes);
      ASSERT_EQ(+d.BusinessCount, businesses);
      for (int32_t k = 0; k < HouseKindCount; k++) {
        ASSERT_EQ(+d.KindHeld[k], held[k]) << HouseKinds[k].name;
        ASSERT_EQ(+d.KindComplete[k], complete[k]) << HouseKinds[k].name;
      }
    }
  }
  EXPECT_GT(fallen, 0) << "houses of the computer teams fell in the years played";
}

// A damaged house is marked as needing repair the next day, and a Fixer
// with the automatic repair tool standing by it goes in and mends it, after
// which the mark is gone; a house that a day's repair would overfill is not
// marked, nor is an unfinished one.
TEST(HouseRepairs, TheAutomaticRepairToolMendsADamagedHouse) {
  StartChapterGame(21, 5);
  fAIOff = 1;
  struct Case {
    int32_t loss;
    bool complete, marked;
  };
  const Case cases[] = {
      {RepairsPerDay + 250, true, true}, {RepairsPerDay - 10, true, false}, {RepairsPerDay + 250, false, false}};
  for (const Case& c : cases) {
    HOUSE* h = CreateTeamHouse(HK_DINER1, Me);
    ASSERT_TRUE(h);
    if (!c.complete) h->FLAGS &= ~HF_COMPLETE;
    h->buildtime = GameTime;  // no age decay yet
    h->HTK = h->maxhtk - c.loss;
    RunDays(1);
    EXPECT_EQ((h->FLAGS & HF_NEEDSREPAIR) != 0, c.marked) << "loss " << c.loss << " complete " << c.complete;
  }
  HOUSE* h = CreateTeamHouse(HK_DINER1, Me);
  h->buildtime = GameTime;
  h->HTK = h->maxhtk / 2;
  RunDays(1);
  ASSERT_TRUE(h->FLAGS & HF_NEEDSREPAIR);
  int32_t x = 0, y = 0;
  HouseDoorPosn(h, &x, &y, 0);
  OPPN* f = CreateChar(Me, ctFixer, x, y);
  ASSERT_TRUE(f);
  SetOppnTool(f, TOOL_AUTOTOOL);
  f->currSite = h;
  const int32_t cash = TeamRecords[Me].Cash;
  for (int32_t day = 0; day < 30 && (h->FLAGS & HF_NEEDSREPAIR); day++) RunDays(1);
  EXPECT_FALSE(h->FLAGS & HF_NEEDSREPAIR) << "mended: HTK " << h->HTK << " of " << h->maxhtk;
  EXPECT_GE(h->HTK + RepairsPerDay, h->maxhtk);
  EXPECT_LT(TeamRecords[Me].Cash, cash) << "repairs are paid for";
}

// An undesirable act sent out, by a computer team or by a player's order,
// is counted in the statistics sample being gathered (row 0), whatever
// number of samples the game has taken so far.
TEST(UndesirableActStats, ALaunchCountsInTheSampleBeingGathered) {
  const uint32_t mask = StartChapterGame(29, 12);
  int32_t team = 0;
  for (int32_t t = 1; t < TeamCount && !team; t++)
    if (mask & (1u << t)) team = t;
  ASSERT_TRUE(team);
  ASSERT_TRUE(CreateTeamHouse(HK_DINER1, Me));
  for (int32_t samples : {0, 1, 5, 79}) {
    NumStatsSoFar = samples;
    for (const bool computer : {true, false}) {
      const int32_t owner = computer ? team : Me;
      HOUSE* abode = CreateTeamHouse(HK_HOODS, owner);
      ASSERT_TRUE(abode);
      int32_t before[80];
      for (int32_t r = 0; r < 80; r++) before[r] = TeamRecords[owner].Stats[r][4];
      if (computer) {
        aiTeam = team;
        // Some acts find no house of the player to go for; the next try draws again.
        for (int32_t i = 0; i < 40 && !abode->tenantOppn; i++) {
          int32_t delay = 100;
          AILaunchUndesAct(delay);
        }
      } else {
        Command c{};
        c.code = cmdCommandUndes;
        c.count = 4;
        c.w[0] = cmdCommandUndes;
        c.w[1] = uint16_t(HouseIndex(abode));
        c.w[2] = uint16_t(abode->id);
        c.w[3] = uint16_t(UndesTypes[HouseKinds[abode->kind].undestype].acts[0]);
        DoCommandUndes(c);
      }
      ASSERT_TRUE(abode->tenantOppn) << "samples " << samples << " computer " << computer;
      EXPECT_EQ(TeamRecords[owner].Stats[0][4], before[0] + 1) << "samples " << samples << " computer " << computer;
      for (int32_t r = 1; r < 80; r++) EXPECT_EQ(TeamRecords[owner].Stats[r][4], before[r]) << "row " << r;
    }
  }
}

// Mission 21's rival of slot 3 keeps its Gangsters home until the mission's
// day 120, then sends three of them against a house of the player.
TEST(ComputerTeamsMissionScript, TheRivalOfMissionTwentyOneAttacksAfterItsHundredAndTwentiethDay) {
  StartChapterGame(21, 2121);
  MissionStartTime = GameTime;
  StartTriggers = FindTriggerSection(21);
  HOUSE* target = CreateTeamHouse(HK_DINER1, Me);
  ASSERT_TRUE(target);
  const int32_t rival = TeamOrder[3];
  ASSERT_TRUE(TeamInfo[rival].Active && TeamInfo[rival].Computer);
  std::vector<int32_t> sent;  // ids of the rival's Gangsters sent against the house
  int32_t firstDay = -1;
  for (int32_t day = 0; day < 300 && sent.size() < 3; day++) {
    RunDays(1);
    for (OPPN* o = OppnList->nextgangster; o && o->nextgangster; o = o->nextgangster)
      if (o->teamno == rival && o->task == tkAttackHouse && o->targetSite.get() == target &&
          std::find(sent.begin(), sent.end(), o->id) == sent.end()) {
        sent.push_back(o->id);
        if (firstDay < 0) firstDay = GameTime - MissionStartTime;
      }
  }
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_GT(firstDay, 120);
  EXPECT_LE(firstDay, 360);
}

// What a chapter's computer teams are set to do against the player.
enum class Move { UndesirableAct, Raid, GangsterAttack, CousinTakeOver };

struct ScriptCase {
  int32_t chapter, mission;
  Move move;
  int32_t days;  // the move reaches the player by then; for a raid, days past the earliest first raid
  int32_t undesirable = -1;  // the undesirable's type the script's abodes send, -1 any
  bool rivalHasBrickWorks = false;  // slot 2 starts with what it builds up to a brick works, and one
};

// The houses a computer team builds before its brick works, in its order
// (the cement works, the gadget factory, the first level of each business
// line of the first two groups), and the brick works: complete, for the team.
bool GiveUpToABrickWorks(int32_t team) {
  std::vector<int32_t> kinds = {HK_CEMENT, HK_GADGET};
  for (int32_t line = 0; line < 4; line++) kinds.push_back(HK_DINER1 + 3 * line);
  kinds.push_back(HK_BRICK);
  for (int32_t k : kinds)
    if (!CreateTeamHouse(k, team)) return false;
  return TeamRecords[team].KindComplete[HK_BRICK] > 0;
}

// Each chapter plays its mission's script against the player through the
// real game step: the player holds a diner and a booze house, each tended
// by a Fixer with the automatic repair tool (and in mission 22 a knocking
// shop a cousin lives in), and buys a house again when one is lost. The
// chapters whose teams build abodes send undesirables at the player's
// houses, and mission 15's rival its Bruto once it holds a brick works (it
// is given one with the houses it builds before: how long its own way there
// takes varies between games by thousands of days);
// mission 21's rival sends Gangsters; mission 22's rival sends a Fixer to
// take the cousin's house; where the script gives no abodes the teams raid
// once their first raid is due. The man sent gets to the house.
class ComputerTeamsScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ComputerTeamsScript, ThePlayersHousesFeelTheScriptsMove) {
  const ScriptCase c = GetParam();
  ASSERT_EQ(MissionDefs[c.mission].Chapter, uint32_t(c.chapter));
  const uint32_t mask = StartChapterGame(c.mission, 4242);
  ASSERT_NE(mask, 0u);
  MissionStartTime = GameTime;
  StartTriggers = FindTriggerSection(c.mission);
  std::vector<HOUSE*> estate;
  std::vector<int32_t> kinds = {HK_DINER1, HK_BOOZE1};
  if (c.move == Move::CousinTakeOver) kinds.push_back(HK_KNOCK2);
  // A house of the kind for the player, tended by a Fixer with the automatic repair tool.
  auto tended = [](int32_t kind) { return TendedHouse(kind); };
  for (int32_t kind : kinds) {
    HOUSE* h = tended(kind);
    ASSERT_TRUE(h) << "mission " << c.mission;
    estate.push_back(h);
  }
  std::vector<int32_t> ids;
  for (HOUSE* h : estate) ids.push_back(h->id);
  if (c.rivalHasBrickWorks) ASSERT_TRUE(GiveUpToABrickWorks(TeamOrder[2])) << "mission " << c.mission;
  if (c.move == Move::CousinTakeOver) AddTenant(estate.back(), TC_COUSINA, 0);
  int32_t bound = c.days;
  if (c.move == Move::Raid) {
    int32_t first = INT32_MAX;
    for (int32_t t = 1; t < TeamCount; t++)
      if (mask & (1u << t)) first = std::min(first, AIWords(t)[AIFirstRaidWord]);
    bound += first - GameTime;
  }
  // The character a computer team has sent at a house of the player.
  auto sent = [&](const OPPN* o) {
    if (!(mask & (1u << o->teamno)) || o->htk <= 0 || !o->targetSite || o->targetSite->team != Me) return false;
    switch (c.move) {
      case Move::UndesirableAct: return (o->flags & 0x800000) && (c.undesirable < 0 || o->oppntype == c.undesirable);
      case Move::Raid: return o->oppntype == ctFixer && o->subactionLoop.get() != nullptr;
      case Move::GangsterAttack: return o->oppntype == ctGangster && o->task == tkAttackHouse;
      case Move::CousinTakeOver: return o->oppntype == ctFixer && o->targetSite.get() == estate.back();
    }
    return false;
  };
  int32_t sentDay = -1, reachedDay = -1;
  for (int32_t day = 1; day <= bound && reachedDay < 0; day++) {
    RunDays(1);
    // A house lost to a raid or fallen is bought again, as a player would.
    for (size_t i = 0; i < estate.size() && sentDay < 0; i++)
      if (estate[i]->id != ids[i] || estate[i]->team != Me || estate[i]->STATE == HS_DESTROYED)
        if (HOUSE* h = tended(kinds[i])) estate[i] = h, ids[i] = h->id;
    for (OPPN* o = OppnList->nextchar; o && reachedDay < 0; o = o->nextchar) {
      if (!sent(o)) continue;
      if (sentDay < 0) sentDay = day;
      const HOUSE* h = o->targetSite;
      const bool atDoor = std::abs(o->blkxpos - h->doorx) <= 2 && std::abs(o->blkypos - h->doory) <= 2;
      if (atDoor || (o->sqf_inhouse && o->currSite.get() == h)) reachedDay = day;
    }
  }
  ASSERT_GE(sentDay, 0) << "mission " << c.mission << ": nobody sent at the player within " << bound << " days";
  EXPECT_GE(reachedDay, 0) << "mission " << c.mission << ": sent on day " << sentDay << ", never got there";
  if (c.move == Move::GangsterAttack) EXPECT_GT(sentDay, 120) << "the rival waits for the mission's day 120";
}

INSTANTIATE_TEST_SUITE_P(
    EveryChapter, ComputerTeamsScript,
    ::testing::Values(ScriptCase{0, 6, Move::Raid, 90}, ScriptCase{1, 11, Move::Raid, 90}, ScriptCase{1, 15, Move::UndesirableAct, 400, ctBruto, true},
                      ScriptCase{2, 21, Move::GangsterAttack, 400}, ScriptCase{2, 22, Move::CousinTakeOver, 200},
                      ScriptCase{3, 29, Move::UndesirableAct, 600, ctHoods}, ScriptCase{4, 37, Move::Raid, 90},
                      ScriptCase{5, 43, Move::UndesirableAct, 600}, ScriptCase{6, 49, Move::UndesirableAct, 600}),
    [](const ::testing::TestParamInfo<ScriptCase>& i) { return "Mission" + std::to_string(i.param.mission); });

// On Easy the computer teams start no raids of their own in a game's
// length; a team the player has taken a house from raids back at once.
TEST(ComputerTeamsEasy, RaidOnlyOnceThePlayerHasTakenOneOfTheirHouses) {
  const uint32_t mask = StartChapterGame(6, 4242, Me, 0);
  ASSERT_NE(mask, 0u);
  MissionStartTime = GameTime;
  StartTriggers = FindTriggerSection(6);
  for (int32_t t = 1; t < TeamCount; t++)
    if (mask & (1u << t)) EXPECT_GE(AIWords(t)[AIFirstRaidWord], 36000) << "team " << t;
  HOUSE* diner = CreateTeamHouse(HK_DINER1, Me);
  ASSERT_TRUE(diner);
  int32_t x = 0, y = 0;
  HouseDoorPosn(diner, &x, &y, 0);
  OPPN* fixer = CreateChar(Me, ctFixer, x, y);
  ASSERT_TRUE(fixer);
  SetOppnTool(fixer, TOOL_AUTOTOOL);
  fixer->currSite = diner;
  auto raider = [&]() -> OPPN* {
    for (OPPN* o = OppnList->nextfixer; o && o->nextfixer; o = o->nextfixer)
      if ((mask & (1u << o->teamno)) && o->targetSite && o->targetSite->team == Me) return o;
    return nullptr;
  };
  HOUSE* theirs = nullptr;
  for (int32_t day = 0; day < 600; day++) {
    RunDays(1);
    ASSERT_EQ(raider(), nullptr) << "day " << day;
    for (HOUSE* h = FirstHouse(); h && !theirs; h = NextHouse(h))
      if ((mask & (1u << h->team)) && (h->FLAGS & HF_COMPLETE) && (h->FLAGS & HF_TAKEOVER)) theirs = h;
  }
  ASSERT_TRUE(theirs) << "the computer teams completed a house that may be taken over";
  const int32_t loser = theirs->team;
  OPPN* taker = CreateChar(Me, ctFixer, x, y);
  ASSERT_TRUE(taker);
  taker->targetSite = theirs;
  TakeOverHouse(taker);
  ASSERT_EQ(theirs->team, Me);
  EXPECT_EQ(TeamRecords[loser].HousesLost, 1);
  OPPN* back = nullptr;
  for (int32_t day = 0; day < 60 && !back; day++) {
    RunDays(1);
    back = raider();
  }
  ASSERT_TRUE(back) << "no raid within 60 days of the loss";
  EXPECT_EQ(back->teamno, loser) << "the team that lost the house raids back";
}

// The same start and seed give the same game, and another seed another one.
TEST(ComputerTeamsLockstep, TheSameSeedPlaysTheSameGame) {
  std::vector<uint64_t> prints;
  for (uint32_t seed : {99u, 99u, 100u}) {
    StartChapterGame(21, seed);
    RunDays(40);
    prints.push_back(Fingerprint());
  }
  EXPECT_EQ(prints[0], prints[1]);
  EXPECT_NE(prints[0], prints[2]);
}

// A real raid: with the let kinds open to take-overs, a computer team that
// has lost a house sends a Fixer through the fence and the door of the
// player's diner, and the diner becomes that team's.
TEST(ComputerTeamsTakeOver, ARaidTakesThePlayersDinerOver) {
  const uint32_t mask = StartChapterGame(21, 77);
  HOUSE* target = CreateTeamHouse(HK_DINER1, Me);
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->FLAGS & HF_TAKEOVER) << "a let kind may be taken over";
  for (int32_t t = 1; t < TeamCount; t++)
    if (mask & (1u << t)) TeamRecords[t].HousesLost = 1;
  for (int32_t day = 0; day < 120 && target->team == Me; day++) RunDays(1);
  ASSERT_NE(target->team, Me);
  EXPECT_TRUE(mask & (1u << target->team));
  EXPECT_TRUE(target->FLAGS2 & 0x100) << "marked as taken over";
  EXPECT_EQ(TeamRecords[Me].HousesLost, 1);
  EXPECT_EQ(TeamRecords[target->team].HousesTaken, 1);
}

// Beacons: a free beacon is carried by a computer team's free man onto its
// estate where something happened lately, and the estate counts it for the
// team; once both its days are more than 360 days old another man takes it
// back to the police station, where it is nobody's again.
TEST(ComputerTeamsBeacons, AManSetsAFreeBeaconOnTheEstateAndLaterTakesItBack) {
  const uint32_t mask = StartChapterGame(21, 31);
  int32_t team = 0;
  for (int32_t t = 1; t < TeamCount && !team; t++)
    if (mask & (1u << t)) team = t;
  ASSERT_TRUE(team);
  ASSERT_TRUE(PoliceHQ);
  RunDays(3);
  HOUSE* hq = TeamRecords[team].HQ;
  ASSERT_TRUE(hq);
  const int32_t block = hq->hblk;
  ASSERT_GE(block, 0);
  HBlk& blk = HBlkList[block];
  ASSERT_EQ(blk.Beacons, 0);
  ASSERT_NE(blk.TeamHouses[team], 0);
  int32_t entry = -1;
  for (int32_t i = PoliceListSize - 1; i >= 0 && entry < 0; i--)
    if (!PoliceList[i].Officer && !PoliceList[i].Target) entry = i;
  ASSERT_GE(entry, 0);
  int32_t x = 0, y = 0;
  HouseDoorPosn(hq, &x, &y, 0);
  OPPN* b = CreateChar(0, ctBeacon, x + 24, y + 24);
  ASSERT_TRUE(b);
  StartTask(b, 0, ActListAt(alBeacon));
  b->policeindex = entry;
  PoliceRecord& r = PoliceList[entry];
  r.Target = b;
  r.HBlkIndex = -1;
  // Something happened on the estate yesterday; other blocks had nothing.
  for (int32_t k = 0; k < HBlkCount; k++) HBlkList[k].LastEvent = 0;
  blk.LastEvent = GameTime - 1;
  aiTeam = team;
  int32_t delay = 60;
  AIHandlePolice(delay);
  OPPN* carrier = nullptr;
  for (OPPN* o = TeamRecords[team].ManList; o; o = o->nextteam)
    if (o->targetOppn.get() == b) carrier = o;
  ASSERT_TRUE(carrier);
  EXPECT_EQ(carrier->subactionLoop.get(), ActListAt(alBeaconDeliver));
  EXPECT_EQ(carrier->taskcount, block);
  r.Since = r.ArrestDay = GameTime;
  for (int32_t day = 0; day < 60 && !blk.TeamBeacons[team]; day++) RunDays(1);
  ASSERT_EQ(blk.TeamBeacons[team], 1) << "set down on the estate";
  EXPECT_EQ(blk.Beacons, 1);
  EXPECT_EQ(r.PayingTeam, team);
  EXPECT_EQ(r.HBlkIndex, block);
  EXPECT_EQ(b->teamno, team);

  // Not yet a year old: it stays.
  AIHandlePolice(delay);
  for (OPPN* o = TeamRecords[team].ManList; o; o = o->nextteam)
    EXPECT_NE(o->subactionLoop.get(), ActListAt(alBeaconReturn));
  r.Since = r.ArrestDay = GameTime - 361;
  aiTeam = team;
  AIHandlePolice(delay);
  OPPN* back = nullptr;
  for (OPPN* o = TeamRecords[team].ManList; o; o = o->nextteam)
    if (o->targetOppn.get() == b && o->subactionLoop.get() == ActListAt(alBeaconReturn)) back = o;
  ASSERT_TRUE(back);
  EXPECT_EQ(back->targetSite.get(), PoliceHQ);
  for (int32_t day = 0; day < 90 && b->teamno != 0; day++) RunDays(1);
  EXPECT_EQ(b->teamno, 0) << "left at the police station";
  EXPECT_EQ(blk.Beacons, 0);
  EXPECT_EQ(r.Level, 0);
}

// A long game on the fourth chapter: the flames, debris and shrapnel of the
// computer teams' fights all end, so the object pool never runs down to the
// records kept back for effects.
TEST(ComputerTeamsLongRun, SixHundredDaysOnTheFourthChapterLeaveThePoolRoom) {
  StartChapterGame(FirstMission[3], 4242);
  int32_t least = OppnFreeCount;
  for (const int32_t end = GameTime + 600; GameTime < end;) {
    GameTick();
    least = std::min(least, OppnFreeCount);
  }
  EXPECT_GT(least, 32);
}

}  // namespace

// The council's tasks day by day, the network game's last computer, the
// campaign's level-complete step, the counts and failures a death brings, and
// objectives that hold their state.
#include <gtest/gtest.h>

#include "sim/sat_cases.h"

#include <vector>

#include "game/council_tasks.h"
#include "game/game_state.h"
#include "game/kills.h"
#include "game/mission_end.h"
#include "game/team_money.h"
#include "game_fixture.h"
#include "net/commands.h"
#include "net/end_game_reasons.h"
#include "net/lockstep.h"
#include "platform/mode_stack.h"
#include "service_calls.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "media/work_screen.h"
#include "ui/game_messages.h"
#include "ui/text_ids.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/tenant_class_ids.h"

namespace {

constexpr int32_t Me = 1;
constexpr int32_t NoMission = 54;  // past the campaign: no objectives complete

// A house list between its two sentinels.
struct Houses {
  HOUSE* head = nullptr;
  HOUSE* tail = nullptr;
  // Links two fresh houses as head and tail and makes them the game's list. With both ends
  // present, Add can insert before the tail without treating an empty list as special. Calling it
  // again starts a new empty list, and the houses of the old one are no longer reached from
  // pHouseList.
  void Init() {
    head = AllocHouse();
    tail = AllocHouse();
    head->next = tail;
    tail->prev = head;
    pHouseList = head;
  }
  // Inserts just before the tail sentinel, so list order is the order of the calls;
  // TheLastAbodeInListOrderDecides depends on that.
  HOUSE* Add(int32_t kind, int32_t team, bool complete = true) {
    HOUSE* h = AllocHouse();
    h->id = ++BufferID;
    h->kind = kind;
    h->team = team;
    h->prev = tail->prev;
    h->next = tail;
    tail->prev->next = h;
    tail->prev = h;
    // A ring of one: the house is its own neighbour on both sides, so a walk round the ring ends
    // where it began.
    h->ringnext = h->ringprev = h;
    if (complete) {
      h->FLAGS |= HF_COMPLETE;
      AddHouseToTeam(h);
    }
    return h;
  }
};

class MissionEnd : public ::testing::Test {
 protected:
  // Besides running before each test, this is called again by the table tests to give a case its
  // own world. Anything a case needs, such as LevelNo, fNetworkGame or TeamOrder, therefore has to
  // be set after the call.
  void SetUp() override {
    FreshGame(Me, 1, NoMission);
    LevelNo = NoMission;
    MakeTeamLists();
    houses_.Init();
    hq_ = houses_.Add(HK_HOMEBASE1, Me);
    hq_->doorx = 5;
    hq_->doory = 5;
    TeamRecords[Me].HQ = hq_;
    // The cell where the tests expect a task's marker to appear and to which it later walks off.
    // Positions are cell * 16 + 8, the middle of the cell, so this one gives x = 6 * 16 + 8 = 104
    // and y = 7 * 16 + 8 = 120.
    TubeList[0].cellx = 6;
    TubeList[0].celly = 7;
    calls_.travelPoint = 0;
    ModeDepth = 0;
    // Leaves gmExitGame on top of the stack. Tests that push gmScrollMap above it can then tell
    // from the top entry whether the pushed mode was taken off.
    for (int32_t m : {gmExit2Dos, gmMainMenu, gmEndGame, gmExitGame}) ModeStack[ModeDepth++] = m;
    CurrMode = gmScrollMap;
    EndGameReason = ReasonNone;
    SavedModeChanged = 0;
    fTaskWarning = 0;
    // The kill test compares these counts with exactly 0 or 1, so counts left by an earlier case
    // would break it.
    for (int32_t& k : MissionCharKills) k = 0;
    // No screen in this world: no map view to save when the end redraws it
    // (a screen test earlier in the process may have left one).
    MapViewW = MapViewH = 0;
  }
  // Both are globals that outlive the fixture; left set, they would carry a network game or a
  // finished game into the next test.
  void TearDown() override {
    fNetworkGame = 0;
    EndGameReason = ReasonNone;
  }
  // The visit of a kind on a day.
  void Visit(int32_t kind, int32_t day) {
    // CheckMissionEnd looks at the kind held in MissionNum and then moves MissionNum on, so it is
    // set anew for each visit. A visit of kind 2 leaves it at 3, unless the network win ends the
    // visit before the tasks are looked at.
    GameTime = day;
    MissionNum = kind;
    CheckMissionEnd();
  }
  // Texts posted (or shown) since the last call.
  std::vector<int32_t> Texts() {
    std::vector<int32_t> t;
    for (const PostedMessage& m : calls_.messages) t.push_back(m.msg.text);
    // Emptying the record here means that checks on a message's kind, argument or delay must come
    // before the call to Texts().
    calls_.messages.clear();
    return t;
  }
  // Whether the stream holds the end of the team's game for the reason.
  static bool EndQueued(int32_t team, int32_t reason) {
    std::vector<uint16_t> w = MasterWords();
    // The command takes three words: command, team, reason. The bound is written as i + 2 < size
    // because size() - 2 would wrap round to a huge number for a stream of fewer than two words.
    for (size_t i = 0; i + 2 < w.size(); i++)
      if (w[i] == cmdEndGameForPlayer && w[i + 1] == team && w[i + 2] == reason) return true;
    return false;
  }
  // Puts the task in the state that makes the next visit offer it. The change is made in a local
  // copy and takes effect when PutCouncilTask stores it.
  static void Ask(int32_t team, int32_t kind) {
    CouncilTask t = GetCouncilTask(team, kind);
    t.OfferTime = OfferAsked;
    PutCouncilTask(team, kind, t);
  }
  // Takes a plain function pointer, so a lambda passed here cannot capture; it can use constants
  // and globals such as CouncilTasks, but no local of the test. It does not touch
  // CouncilTaskCount, which tests that set a Deadline by hand must raise themselves.
  static void Change(int32_t team, int32_t kind, void (*f)(CouncilTask&)) {
    CouncilTask t = GetCouncilTask(team, kind);
    f(t);
    PutCouncilTask(team, kind, t);
  }

  ServiceCalls calls_;
  Houses houses_;
  HOUSE* hq_ = nullptr;
};

TEST_F(MissionEnd, ATaskIsOfferedOnlyWhenTheMissionAsksAndEndsDoneWithItsMarkerSentAway) {
  // Without Ask there is no offer, but the turn still passes from kind 2 to kind 3.
  Visit(2, 100);
  EXPECT_EQ(GetCouncilTask(Me, 2).Deadline, 0) << "never asked for";
  EXPECT_EQ(MissionNum, 3);

  Ask(Me, 2);
  Visit(2, 100);
  CouncilTask t = GetCouncilTask(Me, 2);
  EXPECT_EQ(t.OfferTime, 100);
  // With no other task running, the time allowed counts from the day of the offer.
  // ATaskOfferedWhileAnotherRunsEndsAfterIt covers the longer deadline.
  EXPECT_EQ(t.Deadline, 100 + CouncilTasks[2].TimeAllowed);
  EXPECT_EQ(TeamRecords[Me].CouncilTaskCount, 1);
  ASSERT_EQ(calls_.messages.size(), 1u);
  EXPECT_EQ(calls_.messages[0].msg.text, TXT_TASK_OFFER_FIRST + 3);
  EXPECT_EQ(calls_.messages[0].msg.kind, 13u);
  EXPECT_EQ(calls_.messages[0].msg.arg, 2);
  EXPECT_EQ(calls_.messages[0].delay, 10);
  Texts();
  // Kept as a pointer because finishing the task sets MarkerOppn to 0, after which the task no
  // longer leads to the character whose destination is checked below.
  OPPN* marker = TaskMarkerOppn(t);
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->teamno, Me);
  EXPECT_EQ(marker->oldtentype, TC_COUSINA);
  EXPECT_EQ(marker->xpos, 6 * 16 + 8);
  EXPECT_EQ(marker->ypos, 7 * 16 + 8);

  // Not enough yet; then the count is reached.
  Change(Me, 2, [](CouncilTask& c) { c.DoneCount = CouncilTasks[2].RequiredCount - 1; });
  // One short of the required count, the visit leaves the deadline standing and posts nothing;
  // reaching the count exactly is enough to finish the task on day 110.
  Visit(2, 105);
  EXPECT_NE(GetCouncilTask(Me, 2).Deadline, 0);
  EXPECT_TRUE(Texts().empty());
  Change(Me, 2, [](CouncilTask& c) { c.DoneCount = CouncilTasks[2].RequiredCount; });
  Visit(2, 110);
  // t is a copy taken at the offer, so it has to be read again to see what the visit changed.
  t = GetCouncilTask(Me, 2);
  EXPECT_EQ(t.Deadline, 0);
  EXPECT_EQ(t.DoneTime, 110);
  EXPECT_EQ(t.MarkerOppn, 0u);
  EXPECT_EQ(TeamRecords[Me].CouncilTaskCount, 0);
  EXPECT_EQ(Texts(), std::vector<int32_t>{TXT_TASK_OFFER_FIRST + 4});
  EXPECT_EQ(marker->DestnX, 6 * 16 + 8) << "the marker walks off to the travel point";
  EXPECT_EQ(marker->DestnY, 7 * 16 + 8);

  // Done: not offered again unless asked once more.
  Visit(2, 110 + 2000);
  EXPECT_EQ(GetCouncilTask(Me, 2).Deadline, 0);
}

// Follows one task of kind 3 from its offer through a list of visits. A missed deadline does not
// end the game at once: the team is told on day due, is still in on due + 9 and is out on due +
// 10. Losing the marker moves the deadline to the day of the visit that notices it, so with the
// marker killed at due - 200 the end comes at due - 190.
TEST_F(MissionEnd, DeadlineTable) {
  struct Step {
    int32_t day;
    bool killMarker;
    int32_t deadline;  // after the visit; -1 the offer's
    std::vector<int32_t> texts;
    bool ended;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Worked out from the task table, so the steps stay correct if the time allowed is changed
  // there.
  const int32_t offer = 50, due = offer + CouncilTasks[3].TimeAllowed;
  const int32_t deadlineText = TXT_TASK_OFFER_FIRST + 8;
  const Case cases[] = {
      {"the deadline passes with the marker: it is sent off, the team fails ten days on",
       {{due, false, due, {deadlineText}, false}, {due + 5, false, due, {}, false}, {due + 9, false, due, {}, false},
        {due + 10, false, 0, {}, true}}},
      {"the marker killed long before: the deadline comes forward, the team fails at the second visit after",
       {{due - 200, true, due - 200, {TXT_TASK_MARKER_LOST}, false}, {due - 195, false, due - 200, {}, false},
        {due - 190, false, 0, {}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Ask(Me, 3);
    Visit(3, offer);
    ASSERT_EQ(GetCouncilTask(Me, 3).Deadline, due);
    // Drops the offer's message, which would otherwise show up among the texts of the first step.
    Texts();
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.day);
      // Done before the visit, so that this same day's visit finds the marker dead and brings the
      // deadline forward.
      if (s.killMarker) KillCharacter(TaskMarkerOppn(GetCouncilTask(Me, 3)));
      Visit(3, s.day);
      EXPECT_EQ(GetCouncilTask(Me, 3).Deadline, s.deadline);
      EXPECT_EQ(Texts(), s.texts);
      EXPECT_EQ(EndQueued(Me, ReasonCouncilTaskFailed), s.ended);
    }
    EXPECT_EQ(TeamRecords[Me].CouncilTaskCount, 0);
  }
}

TEST_F(MissionEnd, TheFirstKindCountsEachTakenOverHouseOfTheTeamOnce) {
  HOUSE* taken[3];
  for (HOUSE*& h : taken) {
    h = houses_.Add(HK_DINER1, Me);
    // The mark of a house taken over. Of the other two houses, own lacks it and rivals has it but
    // belongs to team 2, so neither may count.
    h->FLAGS2 |= 0x100;
  }
  HOUSE* own = houses_.Add(HK_DINER2, Me);
  HOUSE* rivals = houses_.Add(HK_DINER2, 2);
  rivals->FLAGS2 |= 0x100;
  Ask(Me, 1);
  Visit(1, 10);
  OPPN* marker = TaskMarkerOppn(GetCouncilTask(Me, 1));
  ASSERT_TRUE(marker);
  // The count depends on the house the marker stands in, so it is put indoors once here and the
  // loop then just changes currSite.
  marker->sqf_inhouse = 1;
  const struct {
    HOUSE* house;
    int32_t count;
  } visits[] = {{taken[0], 1}, {taken[0], 1}, {own, 1}, {rivals, 1}, {taken[1], 2}};
  // The visits fall on days 15, 20, 25, 30 and 35, with counts 1, 1, 1, 1 and 2. The third
  // taken-over house, on day 40, completes the task, so DoneTime must be 40.
  int32_t day = 10;
  for (const auto& v : visits) {
    marker->currSite = v.house;
    Visit(1, day += 5);
    EXPECT_EQ(GetCouncilTask(Me, 1).DoneCount, v.count);
  }
  // A counted house carries this mark, which tells a repeat visit from a first one; the house that
  // did not count stays without it.
  EXPECT_TRUE(taken[0]->FLAGS2 & 0x800);
  EXPECT_FALSE(own->FLAGS2 & 0x800);
  marker->currSite = taken[2];
  Visit(1, day += 5);
  EXPECT_EQ(GetCouncilTask(Me, 1).Deadline, 0) << "three houses seen";
  EXPECT_EQ(GetCouncilTask(Me, 1).DoneTime, day);
}

TEST_F(MissionEnd, OnlyTheFirstOfTwoOverdueTeamsIsHandledPerVisit) {
  // Team 2 must be an active human team, and the team lists are built again so that they include
  // it.
  TeamInfo[2].Active = 1;
  TeamInfo[2].Computer = 0;
  MakeTeamLists();
  for (int32_t team : {Me, 2}) {
    // On day 112 both teams are past 100 + 10, the day a missed deadline ends the game. The first
    // visit ends Me and leaves team 2's deadline at 100; the visit on day 117 then ends team 2.
    Change(team, 3, [](CouncilTask& c) { c.Deadline = 100; });
    TeamRecords[team].CouncilTaskCount = 1;
  }
  Visit(3, 112);
  EXPECT_TRUE(EndQueued(Me, ReasonCouncilTaskFailed));
  EXPECT_FALSE(EndQueued(2, ReasonCouncilTaskFailed));
  EXPECT_EQ(GetCouncilTask(2, 3).Deadline, 100);
  Visit(3, 117);
  EXPECT_TRUE(EndQueued(2, ReasonCouncilTaskFailed));
  EXPECT_EQ(GetCouncilTask(2, 3).Deadline, 0);
}

TEST_F(MissionEnd, ATeamWithThreeActiveTasksGetsNoOffer) {
  // Two running tasks still leave room for a third; with three, the request brings no deadline
  // even though the task was asked for.
  for (int32_t active : {2, 3}) {
    SetUp();
    TeamRecords[Me].CouncilTaskCount = active;
    Ask(Me, 4);
    Visit(4, 5000);
    EXPECT_EQ(GetCouncilTask(Me, 4).Deadline != 0, active < 3) << active << " active";
  }
}

TEST_F(MissionEnd, ATaskOfferedWhileAnotherRunsEndsAfterIt) {
  Change(Me, 2, [](CouncilTask& c) { c.Deadline = 1000; });
  TeamRecords[Me].CouncilTaskCount = 1;
  Ask(Me, 4);
  Visit(4, 400);
  // The running task has 1000 - 400 = 600 days left on the day of the offer, and these are added
  // to the new task's own allowance, so the two periods follow each other.
  EXPECT_EQ(GetCouncilTask(Me, 4).Deadline, 400 + CouncilTasks[4].TimeAllowed + 600);
}

TEST_F(MissionEnd, TheWarningFlagRisesInTheTasksLastDays) {
  Ask(Me, 2);
  Visit(2, 100);  // offered: a marker
  const int32_t due = GetCouncilTask(Me, 2).Deadline;
  // With exactly WarningTime days left the flag is still down; it rises one day later, when fewer
  // than that remain.
  Visit(2, due - CouncilTasks[2].WarningTime);
  EXPECT_EQ(fTaskWarning, 0);
  Visit(2, due - CouncilTasks[2].WarningTime + 1);
  EXPECT_EQ(fTaskWarning, 1);
}

TEST_F(MissionEnd, TheLastComputerOfANetworkGameWinsOnceARivalIsKnockedOut) {
  fNetworkGame = 1;
  // One computer left is not enough to win: the first visit finds no team knocked out, ends
  // nothing and goes on to the tasks as usual.
  NumNodes = 1;
  PopUpDelay = -1;
  ModeStack[ModeDepth++] = gmScrollMap;
  CurrMode = gmMainMenu;
  Visit(2, 100);
  EXPECT_EQ(EndGameReason, ReasonNone) << "nobody knocked out";
  EXPECT_EQ(MissionNum, 3);
  // Overdue by more than ten days at the next visit, so looking at the tasks would end this team's
  // game. The deadline still being 90 afterwards shows that the win was settled first.
  Change(Me, 2, [](CouncilTask& c) { c.Deadline = 90; });
  TeamRecords[Me].CouncilTaskCount = 1;
  TeamRecords[3].Status |= 0x2;
  ModeStack[ModeDepth++] = gmScrollMap;
  Visit(2, 200);
  EXPECT_EQ(EndGameReason, ReasonWon);
  EXPECT_EQ(SavedModeChanged, 1);
  EXPECT_EQ(MissionNum, 2) << "no task looked at that day";
  EXPECT_EQ(GetCouncilTask(Me, 2).Deadline, 90);
}

TEST_F(MissionEnd, TheCampaignMovesToTheLevelCompleteScreenAndStillRunsTheTasks) {
  // SetUp leaves a level number past the campaign, where no objectives complete. In this world
  // three gangsters are enough to complete level 24.
  LevelNo = 24;
  for (int32_t i = 0; i < 3; i++) CreateChar(Me, ctGangster, 10, 10);
  ModeStack[ModeDepth++] = gmScrollMap;
  CurrMode = gmMainMenu;
  Ask(Me, 2);
  Visit(2, 10);
  EXPECT_EQ(CurrMode, gmLevelComplete);
  // The scroll map pushed above has been taken off again, leaving SetUp's top entry.
  EXPECT_EQ(ModeStack[ModeDepth - 1], gmExitGame);
  EXPECT_EQ(SavedModeChanged, 1);
  EXPECT_NE(GetCouncilTask(Me, 2).Deadline, 0) << "the task still offered that day";
}

TEST_F(MissionEnd, KillsAreCountedAndSomeEndTheMission) {
  struct Case {
    const char* name;
    int32_t level;
    int32_t killerTeam, killerType;
    int32_t victimTeam, victimType;
    uint32_t victimFlags, victimFlags2;
    bool network;
    bool counted, failed;
    int32_t text;
    // The mission flag to watch and how much it should rise; flag 0 means that none is checked.
    int32_t flag, flagCount;
  };
  const int32_t rival = 2;
  const Case cases[] = {
      {"a rival killed where killing is forbidden", 6, Me, ctWorker, rival, ctWorker, 0, 0, false, true, true,
       TXT_NO_KILLING_6, 0, 0},
      {"the same in the later mission", 29, Me, ctGangster, rival, ctFixer, 0, 0, false, true, true, TXT_NO_KILLING_29,
       0, 0},
      {"the same in a network game: only counted", 6, Me, ctWorker, rival, ctWorker, 0, 0, true, true, false, 0, 0, 0},
      {"a rival kills the player's man: nothing", 6, rival, ctGangster, Me, ctWorker, 0, 0, false, false, false, 0, 0, 0},
      {"the council's man: nothing", 6, Me, ctGangster, 0, ctWorker, 0, 0, false, false, false, 0, 0, 0},
      {"gangster by gangster is counted for the mission", 22, Me, ctGangster, rival, ctGangster, 0, 0, false, true,
       false, 0, 134, 1},
      {"a worker does not count for it", 22, Me, ctWorker, rival, ctGangster, 0, 0, false, true, false, 0, 134, 0},
      {"a marked fixer by a gangster", 40, Me, ctGangster, rival, ctFixer, 0x200000, 0, false, true, false, 0, 133, 1},
      {"an unmarked fixer", 40, Me, ctGangster, rival, ctFixer, 0, 0, false, true, false, 0, 133, 0},
      {"a protected cousin", 12, Me, ctGangster, 3, ctCousin, 0, 0, false, true, true, TXT_COUSINS_PROTECTED, 0, 0},
      {"a protected cousin later", 22, Me, ctGangster, 3, ctCousin, 0, 0, false, true, true, TXT_BLUES_PROTECTED, 0, 0},
      {"a protected cousin late", 44, Me, ctGangster, 3, ctCousin, 0, 0, false, true, true, TXT_COUSINS_PROTECTED_LATE, 0,
       0},
      {"a cousin no mission protects", 30, Me, ctGangster, 3, ctCousin, 0, 0, false, true, false, 0, 0, 0},
      {"a person the mission needs", 30, Me, ctGangster, rival, ctWorker, 0, 0x2000000, false, true, true, 0, 0, 0},
      {"a person needed alive", 30, Me, ctGangster, rival, ctWorker, 0, 0x3000000, false, true, true, TXT_NEEDED_ALIVE,
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LevelNo = c.level;
    fNetworkGame = c.network;
    // Makes slot n play team n, so the team numbers in the table hold for rules about slots and
    // for rules about designated teams alike.
    for (int32_t s = 0; s < 5; s++) TeamOrder[s] = s;
    OPPN* killer = CreateChar(c.killerTeam, c.killerType, 20, 20);
    OPPN* victim = CreateChar(c.victimTeam, c.victimType, 30, 30);
    victim->flags |= c.victimFlags;
    victim->flags2 |= c.victimFlags2;
    // The flag is compared by its rise, so its starting value does not matter.
    const int32_t flagBefore = Flags[c.flag];
    PersonKilled(killer, victim);
    EXPECT_EQ(MissionCharKills[c.victimType], c.counted ? 1 : 0);
    EXPECT_EQ(EndQueued(Me, ReasonMissionFailed), c.failed);
    // A failure need not bring a text: a victim marked 0x2000000 ends the mission without one,
    // while 0x3000000 ends it with TXT_NEEDED_ALIVE.
    EXPECT_EQ(Texts(), c.text ? std::vector<int32_t>{c.text} : std::vector<int32_t>{});
    if (c.flag) EXPECT_EQ(Flags[c.flag] - flagBefore, c.flagCount);
    fNetworkGame = 0;
  }
  // A missing killer or victim must be accepted; there is nothing to compare, so the check is that
  // both calls return.
  PersonKilled(nullptr, CreateChar(2, ctWorker, 1, 1));
  PersonKilled(CreateChar(Me, ctWorker, 1, 1), nullptr);
}

// The objectives with state of their own.
class Objectives : public MissionEnd {};

TEST_F(Objectives, TheFirstMissionEndsOnlyThroughItsTenantsGrowth) {
  LevelNo = 0;
  HOUSE* d = houses_.Add(HK_DINER1, Me);
  d->FLAGS |= HF_LOWCLASS;
  d->OccupantType = 5;
  d->GrowthCounter = 5;
  EXPECT_EQ(CheckObjectives(Me, 1), 0);
  // Three goals already hold while the result is 0. Raising GrowthCounter from 5 to 6 is the one
  // change that turns the result to 1.
  EXPECT_EQ(std::vector<int32_t>(ObjectiveFlags, ObjectiveFlags + 4), (std::vector<int32_t>{1, 1, 1, 0}));
  d->GrowthCounter = 6;
  EXPECT_EQ(CheckObjectives(Me, 1), 1);
}

// Mission 12: the abode and three houses damaged, then five days held out
// from the third; the briefing's line for the hold-out ticks on the fifth day.
TEST_F(Objectives, MissionTwelveTicksItsHoldOutOnTheFifthDay) {
  LevelNo = 12;
  houses_.Add(HK_HOOKER, Me);
  MissCount[0] = 3;
  GameTime = 200;
  for (int32_t days : {0, 4, 5, 9}) {
    SCOPED_TRACE(days);
    // Sets the day the third house fell to the given number of days ago: after 4 days the hold-out
    // is still open, after 5 it is done.
    TimeOfCompletion = GameTime - days;
    const int32_t done = CheckObjectives(Me, 0);
    EXPECT_EQ(done, days >= 5);
    EXPECT_EQ(std::vector<int32_t>(ObjectiveFlags, ObjectiveFlags + 3), (std::vector<int32_t>{1, 1, days >= 5}));
  }
  MissCount[0] = 2;  // two houses only: no hold-out counts
  TimeOfCompletion = GameTime - 9;
  EXPECT_EQ(CheckObjectives(Me, 0), 0);
  EXPECT_EQ(ObjectiveFlags[2], 0);
  MissCount[0] = 0;
}

// The second argument of CheckObjectives tells a display call (0) from the housekeeping call (1).
// Both work out ObjectiveFlags, but here the housekeeping call alone stores what it saw in
// Flags[139], so a goal seen on the display is not yet remembered.
TEST_F(Objectives, AMarkSeenDuringHousekeepingStaysAndTheDisplayChangesNothing) {
  LevelNo = 13;
  for (int32_t s = 0; s < 5; s++) TeamOrder[s] = s;
  HOUSE* k = houses_.Add(HK_KNOCK3, 3);
  OPPN* out = CreateChar(3, ctTenantM, 40, 40);
  k->tenantOppn = out;
  out->flags |= 0x800;
  EXPECT_EQ(CheckObjectives(Me, 0), 0);
  EXPECT_EQ(ObjectiveFlags[2], 1);
  EXPECT_EQ(Flags[139], 0) << "the display call keeps the game's flags";
  CheckObjectives(Me, 1);
  EXPECT_NE(Flags[139], 0);
  // The sight itself is gone now; ObjectiveFlags[2] can stay 1 because the housekeeping call
  // stored it in Flags[139].
  out->flags &= ~0x800u;
  // These two changes to the house meet what was still open, so the result turns to 1.
  k->DeathCounts[ctWorker] = 1;
  k->FLAGS2 |= 0x400000;
  EXPECT_EQ(CheckObjectives(Me, 0), 1);
  EXPECT_EQ(ObjectiveFlags[2], 1);
}

TEST_F(Objectives, TheBonusIsPaidOnlyByTheHousekeepingCall) {
  LevelNo = 27;
  for (int32_t s = 0; s < 5; s++) TeamOrder[s] = s;
  CreateChar(3, ctCousin, 10, 10)->flags2 |= 0x40;
  houses_.Add(HK_SABOTR, Me)->AbodeMarks[1] = 1;
  const int32_t cash = TeamRecords[Me].Cash;
  // The display call reports the mission complete but leaves the cash alone; the same state seen
  // by the housekeeping call pays 30000.
  EXPECT_EQ(CheckObjectives(Me, 0), 1);
  EXPECT_EQ(TeamRecords[Me].Cash, cash);
  EXPECT_EQ(CheckObjectives(Me, 1), 1);
  EXPECT_EQ(TeamRecords[Me].Cash, cash + 30000);
}

TEST_F(Objectives, TwoMarkedAbodesCountTwice) {
  LevelNo = 30;
  for (int32_t s = 0; s < 5; s++) TeamOrder[s] = s;
  for (int32_t i = 0; i < 3; i++) CreateChar(Me, ctGangster, 10, 10);
  houses_.Add(HK_FILMS3, 4);
  houses_.Add(HK_HOOKER, Me)->AbodeMarks[1] = 1;
  EXPECT_EQ(CheckObjectives(Me, 0), 0);
  houses_.Add(HK_HOOKER, Me)->AbodeMarks[1] = 1;
  EXPECT_EQ(CheckObjectives(Me, 0), 1);
  // The result is 1 while this entry is still 0, so the result is not simply all entries of
  // ObjectiveFlags taken together.
  EXPECT_EQ(ObjectiveFlags[2], 0);
}

TEST_F(Objectives, TheLastAbodeInListOrderDecides) {
  LevelNo = 52;
  for (int32_t k : {HK_HOODS, HK_GHOST, HK_HOOKER, HK_SABOTR}) {
    HOUSE* h = houses_.Add(k, Me);
    h->FLAGS |= 0x10;
    h->AbodeMarks[0] = h->AbodeMarks[1] = 1;
  }
  EXPECT_EQ(CheckObjectives(Me, 0), 1);
  // Added last, it comes after the four fully marked abodes. Its missing second mark turns the
  // second goal off, although another abode of the same kind has both marks.
  HOUSE* last = houses_.Add(HK_HOODS, Me);
  last->FLAGS |= 0x10;
  last->AbodeMarks[0] = 1;
  EXPECT_EQ(CheckObjectives(Me, 0), 0);
  EXPECT_EQ(ObjectiveFlags[0], 1);
  EXPECT_EQ(ObjectiveFlags[1], 0);
}

TEST_F(Objectives, ATaskDoneBeforeTheMissionBeganDoesNotCount) {
  LevelNo = 37;
  for (int32_t k : {HK_HORSE2, HK_FILMS2, HK_HOTEL3}) houses_.Add(k, Me);
  MissionStartTime = 500;
  GameTime = 600;
  Flags[135] = 1;
  // Offered on day 100 and done on day 200, both before the mission's start on day 500. Days 520
  // and 560 lie within the mission, and the same task then counts.
  Change(Me, 4, [](CouncilTask& c) {
    c.OfferTime = 100;
    c.DoneTime = 200;
  });
  EXPECT_EQ(CheckObjectives(Me, 0), 0);
  EXPECT_EQ(ObjectiveFlags[0], 0);
  Change(Me, 4, [](CouncilTask& c) {
    c.OfferTime = 520;
    c.DoneTime = 560;
  });
  EXPECT_EQ(CheckObjectives(Me, 0), 1);
}

// Mission 47's keepers: the goal holds with two of the Reds' abode keepers
// locked up, or with every one of them when they have fewer (none at all
// included), and not while one of two is still free.
TEST_F(Objectives, TheRedsKeepersAreLockedUpWithTwoOrWithAllOfThem) {
  struct Case {
    const char* what;
    int32_t abodes, locked;
    bool holds;
  } cases[] = {
      {"the only keeper locked up", 1, 1, true},
      {"two of three locked up", 3, 2, true},
      {"one of two locked up", 2, 1, false},
      {"no abode, nobody to lock up", 0, 0, true},
      {"the only keeper free", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the house list again, not the whole world. Keepers from earlier cases still exist as
    // characters, but no house in the new list has them as tenant.
    houses_.Init();
    LevelNo = 47;
    for (int32_t s = 0; s < 5; s++) TeamOrder[s] = s;
    for (int32_t i = 0; i < c.abodes; i++) {
      HOUSE* h = houses_.Add(HK_HOODS, 2);
      h->FLAGS |= 0x10;
      OPPN* keeper = CreateChar(2, ctHoods, 40, 40);
      h->tenantOppn = keeper;
      // Locks up the first keepers in list order. The number needed is the smaller of two and the
      // number of abodes: 1 of 1 and 2 of 3 hold, 1 of 2 does not, and 0 of 0 does.
      if (i < c.locked) keeper->flags |= 0x800;
    }
    CheckObjectives(Me, 0);
    EXPECT_EQ(ObjectiveFlags[1], c.holds ? 1 : 0);
  }
}

TEST_F(Objectives, PastTheCampaignNothingHolds) {
  LevelNo = NoMission;
  // A value left from another mission; the call must clear it, not just return 0.
  ObjectiveFlags[3] = 1;
  EXPECT_EQ(CheckObjectives(Me, 1), 0);
  for (int32_t f : ObjectiveFlags) EXPECT_EQ(f, 0);
}

}  // namespace

namespace {

TEST_F(MissionEnd, LosingAHouseTheMissionProtectsFailsItInALocalGame) {
  struct Case {
    const char* name;
    int32_t level, kind, team, tenantclass;
    uint32_t flags2;
    int32_t takenBy;  // HouseDestroyed, or the team that took it over
    bool network, failed;
    int32_t text;
  };
  // Many cases differ from a neighbour in one field, which shows what decides. In level 13 the
  // undertaker's takeover fails with TC_COUSINA and not with TC_LEVEL1A. A house marked 0x2000000
  // is lost when destroyed or taken by Me, but not when team 3 takes it, whereas the cousin's
  // undertaker counts as lost even when a rival takes it.
  const Case cases[] = {
      {"the rival's undertaker destroyed", 12, HK_UNDER3, 3, TC_LEVEL1A, 0, HouseDestroyed, false, true,
       TXT_HOUSE_NOT_TO_TOUCH},
      {"taken over while the cousin lives there", 13, HK_UNDER3, 3, TC_COUSINA, 0, Me, false, true,
       TXT_HOUSE_NOT_TO_TOUCH},
      {"taken over with another tenant", 13, HK_UNDER3, 3, TC_LEVEL1A, 0, Me, false, false, 0},
      {"another team's undertaker", 12, HK_UNDER3, 2, TC_LEVEL1A, 0, HouseDestroyed, false, false, 0},
      {"the cousins' booze shop destroyed", 49, HK_BOOZE3, 3, TC_COUSINA, 0, HouseDestroyed, false, true,
       TXT_COUSINS_BOOZE_SHOP},
      {"a mission-critical house destroyed", 30, HK_DINER1, 2, TC_LEVEL1A, 0x2000000, HouseDestroyed, false, true, 0},
      {"a mission-critical house taken over", 30, HK_DINER1, 2, TC_LEVEL1A, 0x2000000, Me, false, true, 0},
      {"a mission-critical house taken over by a rival", 30, HK_DINER1, 2, TC_LEVEL1A, 0x2000000, 3, false, false, 0},
      {"the cousin's undertaker taken over by a rival", 12, HK_UNDER3, 3, TC_COUSINA, 0, 2, false, true,
       TXT_HOUSE_NOT_TO_TOUCH},
      {"the same in a network game", 30, HK_DINER1, 2, TC_LEVEL1A, 0x2000000, HouseDestroyed, true, false, 0},
      {"an ordinary house", 30, HK_DINER1, 2, TC_LEVEL1A, 0, HouseDestroyed, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (int32_t s = 0; s < 5; s++) TeamOrder[s] = s;
    LevelNo = c.level;
    fNetworkGame = c.network;
    HOUSE* h = houses_.Add(c.kind, c.team);
    h->tenantclass = c.tenantclass;
    h->FLAGS2 |= c.flags2;
    // The returned value must agree with the queued end of the game; the text is checked apart,
    // since the 0x2000000 cases fail without one.
    EXPECT_EQ(MissionHouseLost(h, c.takenBy), c.failed);
    EXPECT_EQ(EndQueued(Me, ReasonMissionFailed), c.failed);
    EXPECT_EQ(Texts(), c.text ? std::vector<int32_t>{c.text} : std::vector<int32_t>{});
    fNetworkGame = 0;
  }
}

}  // namespace

namespace {

// Mission 12: a house of designated team 1 (slot 2) beaten down by one of the
// player's Gangsters pays 2000 and is counted for the objective; nothing else is.
TEST_F(MissionEnd, MissionTwelveCountsTheFirstTeamsHousesBeatenDown) {
  struct Case {
    const char* name;
    int32_t level, houseTeam, attackerType;
    bool network;
    int32_t counted;
  };
  const Case cases[] = {
      {"slot 2's house", 12, 2, ctGangster, false, 1},
      {"slot 3's house", 12, 3, ctGangster, false, 0},
      {"by a worker", 12, 2, ctWorker, false, 0},
      {"another mission", 11, 2, ctGangster, false, 0},
      {"a network game", 12, 2, ctGangster, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (int32_t s = 0; s < 5; s++) TeamOrder[s] = s;
    LevelNo = c.level;
    fNetworkGame = c.network;
    HOUSE* h = houses_.Add(HK_DINER1, c.houseTeam);
    h->maxhtk = 10000;
    h->HTK = 4000;
    OPPN* g = CreateChar(Me, c.attackerType, 20, 20);
    // The attacker's current site is the house it is beating down.
    g->currSite = h;
    g->subactionList = nullptr;
    const int32_t cash = TeamRecords[Me].Cash;
    MissCount[0] = 0;
    GameTime = 77;
    // Differs from GameTime, so the two being equal afterwards proves that the call stored the
    // day; in the cases that do not count it must stay 0.
    TimeOfCompletion = 0;
    bool again = false;
    SatRepHouseDestroy(g, again);
    EXPECT_EQ(MissCount[0], c.counted);
    EXPECT_EQ(TeamRecords[Me].Cash - cash, 2000 * c.counted);
    EXPECT_EQ(TimeOfCompletion == GameTime, c.counted == 1);
    fNetworkGame = 0;
  }
}

}  // namespace

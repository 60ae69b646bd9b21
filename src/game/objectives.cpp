// Each campaign mission's objectives: which are met, and whether the mission
// is complete. Some missions also arm a council task, count its progress,
// reward the player or pay a bonus here.
#include <cstdint>

#include "sim/tool_ids.h"
#include "game/council_tasks.h"
#include "game/game_state.h"
#include "game/mission_end.h"
#include "game/mission_tables.h"
#include "game/team_money.h"
#include "media/sound_ids.h"
#include "media/sprite_numbers.h"
#include "sim/char_types.h"
#include "sim/product_ids.h"
#include "ui/game_messages.h"
#include "ui/text_ids.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "world/oppn.h"
#include "world/world_setup.h"
#include "world/chain_walks.h"

// Holds the result of the latest CheckObjectives call only. What an index means depends on the
// mission, so the flags are to be read together with the LevelNo they were worked out for.
int32_t ObjectiveFlags[ObjectiveFlagCount];

namespace {

constexpr int32_t RewardPicture = spr::Id(spr::BankObj10 + 3, 0);  // the reward message's picture (OBJ13)
constexpr int32_t TaskArmDelay = 31;        // days into the mission before its council task is asked for

// Carried through one evaluation: who is judged, whether side effects are allowed, and how many
// tests have held so far. The missions compare count with the number they need. Set adds one for
// each call that holds, whatever flag it names, and it never clears a flag.
struct Test {
  int32_t team;
  int32_t apply;
  int32_t count = 0;
  void Set(int32_t flag, bool holds) {
    if (!holds) return;
    ObjectiveFlags[flag] = 1;
    count++;
  }
};

// Turns a team slot into a team number. An unusable entry becomes team 0, so the result can always
// index the team tables.
int32_t Slot(int32_t n) { return TeamOrder[n] >= 0 && TeamOrder[n] < TeamCount ? TeamOrder[n] : 0; }
// A rival the mission's timed arrivals bring in later is not gone before it
// came, unless it was put out of the game already.
bool ArrivalPending(int32_t n) {
  // Looks from the row at StartTriggers to the end of the section. An arrival due today still
  // counts as pending: with a row for day 15, the answer is true up to and including day 15 and
  // false from day 16.
  const int32_t day = GameTime - MissionStartTime;
  for (int32_t i = StartTriggers;; i += TriggerRowWords) {
    const int32_t* row = TriggerRowAt(i);
    if (!row) return false;
    if (row[TrgSlot] == n && row[TrgDay] >= day) return true;
  }
}
bool SlotGone(int32_t n) {
  // An inactive team counts as gone at once when bit 0x1 of its Status is set; without that bit it
  // must also have no arrival left to come. Dropping the second part would let a mission be won
  // before its late rival appears.
  return !TeamInfo[Slot(n)].Active && ((TeamRecords[Slot(n)].Status & 0x1) || !ArrivalPending(n));
}
const TeamData& Team(int32_t t) { return TeamRecords[t >= 0 && t < TeamCount ? t : 0]; }
// The last team record holds reference figures rather than a playing team's. Missions compare the
// running totals with it to see what has been gained since.
const TeamData& Baseline() { return TeamRecords[TeamRecordCount - 1]; }
// The number of complete houses of the kind. Many callers pass it on as a bool, where one or more
// is enough.
int32_t H(int32_t team, int32_t kind) { return Team(team).KindComplete[kind]; }
int32_t People(int32_t team, int32_t type) { return Team(team).PeopleCount[type]; }

template <class F>
void ForHouses(F f) {
  // Without a house list the walk does nothing, so sums stay 0 and searches find nothing. The next
  // house is read after f returns, so f must not remove the house it is given.
  if (!pHouseList) return;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) f(h);
}
template <class F>
void ForMen(int32_t team, F f) {
  for (OPPN* o = Team(team).ManList.get(); o; o = o->nextteam.get()) f(o);
}
// Some complete house of the team and kind passes the test.
template <class F>
bool AnyComplete(int32_t team, int32_t kind, F f) {
  // FindTeamHouse continues from the house passed as its last argument, and null starts the
  // search. The walk stops at the first house that passes, so a callback that wants to see all of
  // them has to return false.
  for (HOUSE* h = FindTeamHouse(team, kind, nullptr); h; h = FindTeamHouse(team, kind, h))
    if (f(h)) return true;
  return false;
}
bool HasGadget(const HOUSE* h, int32_t type) { return h->GadgetCondition[type] != 0; }
int32_t Deaths(const HOUSE* h) {
  int32_t n = 0;
  for (uint8_t d : h->DeathCounts) n += d;
  return n;
}
int32_t CemeteryDeaths(int32_t team) {
  int32_t n = 0;
  // Adds up all of the team's cemeteries and does not ask whether they are complete, unlike the
  // tests built on AnyComplete.
  ForHouses([&](HOUSE* h) { if (h->team == team && h->kind == HK_CEMETERY) n += Deaths(h); });
  return n;
}
bool Mark(int32_t team, int32_t kind, int32_t mark) {
  return AnyComplete(team, kind, [&](HOUSE* h) { return h->AbodeMarks[mark] != 0; });
}
// The person of a house out of it is inside another house.
bool OccupantInOtherHouse(const HOUSE* h) {
  // The tenant may no longer exist, and then the answer is false. Being outdoors or in the house h
  // itself does not count either.
  const OPPN* p = h->tenantOppn.get();
  return p && p->sqf_inhouse && p->currSite && p->currSite.get() != h;
}

// The rent test: over the team's houses of the kinds, the last one's income is
// paid and their takings add up to at least that.
bool RentCollected(int32_t team, std::initializer_list<int32_t> kinds) {
  int32_t income = 0;
  int64_t takings = 0;
  ForHouses([&](HOUSE* h) {
    if (h->team != team) return;
    for (int32_t k : kinds) {
      if (h->kind != k) continue;
      // Rent is overwritten and takings are summed. With rents of 300 and then 200 and takings of
      // 150 and 60, the test is 210 >= 200 and holds.
      income = h->rent;
      takings += h->RentTakings;
    }
  });
  // The first half keeps a team without any such house from passing with 0 >= 0.
  return income >= 1 && takings >= income;
}

// Police posts watching for the player: with apply, a beacon is added while
// fewer than `beacons` records have one. The number of the player's watching posts.
int32_t WatchingPosts(const Test& t, int32_t beacons) {
  int32_t withBeacon = 0, watching = 0;
  for (int32_t i = 0; PoliceList && i < PoliceListSize; i++) {
    const PoliceRecord& r = PoliceList[i];
    // Beacons are counted over the records of every team, while a watching post must be paid by
    // the player and stand at level 2.
    if (r.Target) withBeacon++;
    if (r.Officer && r.PayingTeam == MyTeam && r.Level == 2) watching++;
  }
  // Sends at most one beacon for each applying call, so a shortage of two is made up over several
  // checks. A dry run with apply at 0 only counts.
  if (t.apply && withBeacon < beacons) StartChar(1, MyTeam, ctBeacon, TeamRecords[0].HQ, nullptr, TypesOwnTool);
  return watching;
}

// Holds as long as no house breaks the rule, so it is also true when the player has no low-class
// house with an occupant of type 8.
bool NoLowBribes() {
  bool ok = true;
  ForHouses([&](HOUSE* h) {
    if (h->team == MyTeam && (h->FLAGS & HF_LOWCLASS) && h->OccupantType == 8 && h->BribeLevel < 10) ok = false;
  });
  return ok;
}

int32_t ObjectCount(int32_t team, int32_t type) {
  int32_t n = 0;
  // The number of objects sits in the upper four bits of the byte: 0x23 counts as 2. The lower
  // bits are dropped, and one house can add 15 at most.
  ForHouses([&](HOUSE* h) { if (h->team == team) n += h->ObjectBytes[type] >> 4; });
  return n;
}

bool CousinMarked(int32_t slot) {
  bool found = false;
  // Only cousins who are still on the team's list of men are seen. Mission 50 therefore keeps a
  // positive answer in a game flag.
  ForMen(Slot(slot), [&](OPPN* o) { found |= o->oppntype == ctCousin && (o->flags2 & 0x40); });
  return found;
}

void PayBonus(const Test& t, int32_t amount) {
  // A negative charge pays the player. Nothing here records the payment, so each applying check of
  // a finished mission pays, unlike Reward, which its flag limits to one time.
  if (t.apply) ChargeMoney(-amount, MyTeam, SpendNone);
}

// Missions 26 and 51: two gangsters join once the walk's four objectives hold.
void Reward(const Test& t, int32_t flag) {
  // The flag is set before the gangsters are sent, so later checks stop here and they come once.
  // Callers must run this right after their first four tests, because any further test that holds
  // would also raise count to 4.
  if (t.count < 4 || !t.apply || Flags[flag]) return;
  Flags[flag] = 1;
  StartChar(2, MyTeam, ctGangster, TeamRecords[0].HQ, TeamRecords[MyTeam].HQ, TOOL_GUZI);
  AddMessage(0, 0, MyTeam, 0, 0, TXT_REWARD_GANGSTERS, SND_FANFAR, RewardPicture, 20);
  // Starts the waiting time that mission 26 measures before it counts as complete.
  TimeOfCompletion = GameTime;
}

// The house where the task's marker is: the one it is inside, its home, or the marker house.
HOUSE* MarkerPlace(const CouncilTask& task) {
  // A marker person takes precedence over a marker house. Outdoors the person's home stands in for
  // the place. The result can be null, so the caller has to check it.
  if (OPPN* p = TaskMarkerOppn(task)) return p->sqf_inhouse ? p->currSite.get() : p->owner.get();
  return TaskMarkerHouse(task);
}

// Missions 25, 37 and 46: arm the council task, count the marker's stay, and
// report the task done (flag doneFlag, `after` days past its completion).
void TaskSteps(Test& t, int32_t gameFlag, int32_t kind, bool needOffer, bool (*counts)(const Test&, HOUSE*),
               int32_t after, int32_t doneFlag, int32_t soonFlag) {
  // Works on a local copy of the task, so every change needs a PutCouncilTask to take effect.
  // Calls go through stages: first ask for the task once the delay has passed, then count the
  // marker's stay, and finally report the completion.
  CouncilTask task = GetCouncilTask(t.team, kind);
  if (!Flags[gameFlag]) {
    if (GameTime - MissionStartTime >= TaskArmDelay && t.apply) {
      Flags[gameFlag] = 1;
      task.OfferTime = OfferAsked;
      PutCouncilTask(t.team, kind, task);
    }
    // Nothing is counted in the check that arms the task, nor in any check before it.
    return;
  }
  if (needOffer && !(task.OfferTime > MissionStartTime)) return;
  HOUSE* h = MarkerPlace(task);
  if (h && t.apply && counts(t, h)) {
    task.DoneCount++;
    // The deadline moves along with each counted step, so time the marker spends in the right
    // place does not use up the time allowed. A deadline of 0 means none is running and must stay
    // 0, as the completion test below relies on it.
    if (task.Deadline) task.Deadline++;
    PutCouncilTask(t.team, kind, task);
  }
  // Done in this mission: asked for, offered after the mission began and completed since.
  if (task.Deadline == 0 && task.OfferTime > MissionStartTime && task.DoneTime >= task.OfferTime) {
    if (soonFlag >= 0) t.Set(soonFlag, true);
    // The comparison is strict: with after at 15 and a completion on day 40, the flag comes on day
    // 56, not on day 55. The soon flag needs no waiting.
    if (GameTime - task.DoneTime > after) t.Set(doneFlag, true);
  }
}

// Sets the flags for the current LevelNo and returns nonzero when enough of them hold. The order
// inside a case can matter, since Reward reads the count so far and the task callbacks read flags
// set just before. Tests on me follow the team passed in, while those on MyTeam look at the
// player's team whichever team was passed.
int32_t Objectives(Test& t) {
  const int32_t me = t.team;
  switch (LevelNo) {
    case 0: {
      bool done = false;
      // Used as a plain walk: the callback returns false so that every diner is visited. The three
      // flags may come from different diners, but done needs one low-class diner with occupant
      // type 5 and a GrowthCounter above 5.
      AnyComplete(me, HK_DINER1, [&](HOUSE* h) {
        ObjectiveFlags[0] = 1;
        if (h->FLAGS & HF_LOWCLASS) ObjectiveFlags[1] = 1;
        if (h->OccupantType == 5) ObjectiveFlags[2] = 1;
        done |= (h->FLAGS & HF_LOWCLASS) && h->OccupantType == 5 && h->GrowthCounter > 5;
        return false;
      });
      return done;
    }
    case 1:
      t.Set(0, Team(me).EstateCount > 1);
      t.Set(1, H(me, HK_CEMENT) >= 1);
      t.Set(2, H(me, HK_GADGET) >= 1);
      return t.count >= 3;
    case 2:
      t.Set(0, H(me, HK_DINER2) >= 1);
      t.Set(1, RentCollected(me, {HK_DINER2, HK_DINER3}));
      t.Set(2, People(me, ctFixer) >= 1);
      return t.count >= 3;
    case 3: {
      t.Set(0, H(me, HK_DINER1));
      t.Set(1, H(me, HK_BOOZE1));
      // A house has one occupant type, so flags 2 and 3 together need two different houses, in
      // either of the two kinds.
      auto occupied = [&](int32_t type) {
        auto has = [&](HOUSE* h) { return h->OccupantType == type; };
        return AnyComplete(me, HK_DINER1, has) || AnyComplete(me, HK_BOOZE1, has);
      };
      t.Set(2, occupied(5));
      t.Set(3, occupied(0));
      t.Set(4, ObjectCount(me, PROD_PINETREE1) + ObjectCount(me, PROD_APPLETREE1) >= 2);
      return t.count >= 5;
    }
    case 4:
      // Once the Status bit is set, SlotGone is true exactly when the team is inactive. The line
      // therefore asks for a rival that carries the bit and is still active.
      t.Set(0, !SlotGone(2) && (Team(Slot(2)).Status & 0x1));
      t.Set(1, People(me, ctGangster) >= 1);
      return t.count >= 2;
    case 5:
    case 33:
      t.Set(0, SlotGone(2));
      return t.count >= 1;
    case 6: {
      t.Set(0, H(me, HK_HOSPITAL));
      bool whole = true;
      ForMen(me, [&](OPPN* o) {
        // One man of the types from Worker to Gangster below his full htk is enough to fail this;
        // other types are ignored.
        if (o->oppntype >= ctWorker && o->oppntype <= ctGangster && o->htk < CharTypes[o->oppntype].maxHtk) whole = false;
      });
      t.Set(1, whole);
      bool better = Team(me).Cadets[1] != 0;
      ForHouses([&](HOUSE* h) { better |= h->team == MyTeam && h->OccupantType == 1; });
      t.Set(2, better);
      t.Set(3, H(me, HK_BOOZE1));
      t.Set(4, H(me, HK_BOOZE2));
      t.Set(5, RentCollected(me, {HK_DINER2, HK_DINER3, HK_BOOZE2, HK_BOOZE3}));
      return t.count >= 6;
    }
    case 7:
      // The total has to be 3 or more and has to have grown past the reference. A total of 5
      // against 4 passes here, whereas mission 14 wants a gain of three and would see only 5 - 4 =
      // 1.
      t.Set(0, Team(me).HousesTaken >= 3 && Team(me).HousesTaken > Baseline().HousesTaken);
      t.Set(1, Team(me).HousesSoldMarked >= 3 && Team(me).HousesSoldMarked > Baseline().HousesSoldMarked);
      return t.count >= 2;
    case 8:
      t.Set(0, WatchingPosts(t, 2) >= 2);
      t.Set(1, NoLowBribes());
      t.Set(2, Team(Slot(3)).TakingsTotal >= 10000);
      return t.count >= 3;
    case 9:
      t.Set(0, H(me, HK_HOODS));
      t.Set(1, Mark(MyTeam, HK_HOODS, 1));
      t.Set(2, Mark(MyTeam, HK_HOODS, 0));
      t.Set(3, Flags[86] != 0);
      return t.count >= 4;
    case 10:
    case 41:
    case 20:
    case 28:
      t.Set(0, SlotGone(3));
      return t.count >= 1;
    case 11:
      // The sizes of a house kind are added up, so two diners of any size will do, alike or
      // different.
      t.Set(0, H(me, HK_DINER1) + H(me, HK_DINER2) + H(me, HK_DINER3) >= 2);
      t.Set(1, H(me, HK_KNOCK1) + H(me, HK_KNOCK2) + H(me, HK_KNOCK3));
      t.Set(2, H(me, HK_QUACK1) + H(me, HK_QUACK2) + H(me, HK_QUACK3));
      t.Set(3, H(me, HK_BOOZE1) + H(me, HK_BOOZE2) + H(me, HK_BOOZE3));
      return t.count >= 4;
    case 12: {
      t.Set(0, H(me, HK_HOOKER));
      t.Set(1, MissCount[0] >= 3);
      // The briefing's last line, the five days held out, ticks with the win.
      const bool held = t.count >= 2 && GameTime - TimeOfCompletion >= 5;
      // Written directly instead of through Set, because this flag follows from the result and is
      // not one of the two tests counted for it.
      if (held) ObjectiveFlags[2] = 1;
      return held;
    }
    case 13: {
      HOUSE* h = FindTeamHouse(Slot(3), HK_KNOCK3, nullptr);
      // All three objectives concern this one house of the rival, so without it no flag is set.
      if (!h) return 0;
      t.Set(0, h->DeathCounts[ctWorker] != 0);
      t.Set(1, (h->FLAGS2 & 0x600000) != 0);
      const OPPN* out = h->tenantOppn.get();
      const bool locked = Flags[139] || (out && (out->flags & 0x800));
      // Remembers that the tenant was seen with flag 0x800. The objective then stays met even if
      // the tenant later loses that flag or leaves the house.
      if (locked && t.apply) Flags[139] = 1;
      t.Set(2, locked);
      return t.count >= 3;
    }
    case 14:
      t.Set(0, People(me, ctGangster) >= 3);
      t.Set(1, Team(me).HousesTaken - Baseline().HousesTaken >= 3);
      t.Set(2, Team(me).HousesSoldMarked - Baseline().HousesSoldMarked >= 3);
      t.Set(3, CemeteryDeaths(MyTeam) >= 3);
      return t.count >= 4;
    case 15:
      t.Set(0, H(me, HK_HOSPITAL));
      t.Set(1, Flags[90] != 0);
      t.Set(2, SlotGone(2));
      return t.count >= 3;
    case 16:
      t.Set(0, WatchingPosts(t, 2) >= 2);
      t.Set(1, ObjectCount(MyTeam, PROD_DOGKENNEL) >= 3);
      return t.count >= 2;
    case 17: {
      t.Set(0, H(me, HK_NUTTER) >= 2);
      int32_t deaths = 0;
      // Deaths in the houses of all other teams are added together; they need not belong to one
      // rival.
      ForHouses([&](HOUSE* h) { if (h->team != MyTeam) deaths += Deaths(h); });
      t.Set(1, deaths >= 5);
      return t.count >= 2;
    }
    case 18:
      t.Set(0, NoLowBribes());
      t.Set(1, Team(Slot(3)).TakingsTotal >= 10000);
      return t.count >= 2;
    case 19:
      t.Set(0, H(me, HK_CEMETERY));
      t.Set(1, CemeteryDeaths(MyTeam) >= 7);
      return t.count >= 2;
    case 21:
      t.Set(0, People(me, ctGangster) >= 1);
      t.Set(1, H(me, HK_HOTEL2) || H(me, HK_HOTEL3));
      t.Set(2, H(me, HK_BOOZE3));
      t.Set(3, H(me, HK_UNDER2) || H(me, HK_UNDER3));
      return t.count >= 4;
    case 22:
      t.Set(0, Flags[134] >= 3);
      return t.count >= 1;
    case 23:
      t.Set(0, Team(me).HousesTaken - Baseline().HousesTaken >= 3);
      t.Set(1, Team(me).HousesSoldMarked - Baseline().HousesSoldMarked >= 3);
      return t.count >= 2;
    case 24:
      t.Set(0, People(me, ctGangster) >= 3);
      return t.count >= 1;
    case 25:
      t.Set(1, H(me, HK_KNOCK3));
      TaskSteps(t, 126, 2, true,
                [](const Test&, HOUSE* h) { return h->kind == HK_KNOCK3 && (h->FLAGS & HF_COMPLETE) != 0; }, 15, 0, 2);
      return t.count >= 3;
    case 26:
    case 51: {
      const int32_t kind = LevelNo == 26 ? HK_HOTEL3 : HK_SPEAK3;
      const int32_t g[3] = {LevelNo == 26 ? PROD_TELEPHONE : PROD_BURGLARALARM, LevelNo == 26 ? PROD_TRAPDOOR : PROD_STEELDOOR,
                            LevelNo == 26 ? PROD_BURGLARALARM : PROD_TRAPDOOR};
      t.Set(0, FindTeamHouse(MyTeam, kind, nullptr) != nullptr);
      // Each gadget is looked for separately, so the three may be spread over several complete
      // houses of the kind.
      for (int32_t i = 0; i < 3; i++) t.Set(1 + i, AnyComplete(MyTeam, kind, [&](HOUSE* h) { return HasGadget(h, g[i]); }));
      // Has to stay before the fifth test of mission 51, so that the reward depends on the four
      // house tests and not on the rival being gone.
      Reward(t, LevelNo == 26 ? 128 : 129);
      if (LevelNo == 26) return t.count >= 4 && GameTime - TimeOfCompletion >= 11;
      t.Set(4, SlotGone(3));
      return t.count >= 5;
    }
    case 27: {
      t.Set(0, CousinMarked(3));
      t.Set(1, H(me, HK_SABOTR));
      t.Set(2, Mark(MyTeam, HK_SABOTR, 1));
      const bool done = t.count >= 3;
      if (done) PayBonus(t, 30000);
      return done;
    }
    case 29:
      t.Set(0, H(me, HK_HOTEL3));
      t.Set(1, H(me, HK_FILMS3));
      t.Set(2, H(me, HK_PAPER3));
      return t.count >= 3;
    case 30: {
      t.Set(0, People(me, ctGangster) >= 3);
      for (HOUSE* h = FindTeamHouse(MyTeam, HK_HOOKER, nullptr); h; h = FindTeamHouse(MyTeam, HK_HOOKER, h))
        if (h->AbodeMarks[1]) t.Set(1, true);
      // Met by the absence of the house, so it also holds if the rival never had one.
      t.Set(2, FindTeamHouse(Slot(4), HK_FILMS3, nullptr) == nullptr);
      const bool done = t.count >= 3;
      if (done) PayBonus(t, 100000);
      return done;
    }
    case 31:
      t.Set(0, H(me, HK_GHOST));
      t.Set(1, SlotGone(3));
      return t.count >= 2;
    case 32:
      t.Set(0, Team(Slot(0)).TakingsMission >= 10000);
      t.Set(1, WatchingPosts(t, 3) >= 3);
      return t.count >= 2;
    case 34:
      t.Set(0, Team(Slot(4)).TakingsTotal >= 20000);
      t.Set(1, People(me, ctGangster) >= 4);
      return t.count >= 2;
    case 35: {
      HOUSE* h = FindTeamHouse(Slot(4), HK_KNOCK2, nullptr);
      // Holds when the rival has no such house at all, or when its tenant is away inside another
      // house while flag 0x40000000 is set on it.
      t.Set(0, !h || ((h->FLAGS & 0x40000000) && OccupantInOtherHouse(h)));
      t.Set(1, Mark(MyTeam, HK_SABOTR, 1));
      const bool done = t.count >= 2;
      if (done) PayBonus(t, 50000);
      return done;
    }
    case 36:
      t.Set(0, SlotGone(4));
      return t.count >= 1;
    case 37: {
      t.Set(1, H(me, HK_HORSE2) || H(me, HK_HORSE3));
      t.Set(2, H(me, HK_FILMS2) || H(me, HK_FILMS3));
      t.Set(3, H(me, HK_HOTEL3));
      // Runs after flags 1 to 3 are worked out, because the callback reads them: a day of the
      // marker's stay counts only while all three hold.
      TaskSteps(t, 135, 4, false,
                [](const Test&, HOUSE*) { return ObjectiveFlags[1] && ObjectiveFlags[2] && ObjectiveFlags[3]; }, 30, 0, -1);
      const bool done = t.count >= 4;
      if (done) PayBonus(t, 30000);
      return done;
    }
    case 38:
      t.Set(0, H(me, HK_PRIEST));
      t.Set(1, Mark(MyTeam, HK_PRIEST, 1));
      return t.count >= 2;
    case 39:
      t.Set(0, H(me, HK_PRISON));
      t.Set(1, Mark(MyTeam, HK_PRIEST, 0));
      return t.count >= 2;
    case 40:
      t.Set(0, H(me, HK_HORSE3));
      t.Set(1, H(me, HK_FILMS3));
      t.Set(2, H(me, HK_SPEAK3));
      t.Set(3, Flags[132] != 0);
      t.Set(4, Flags[133] >= 3);
      t.Set(5, Flags[141] >= 3);
      return t.count >= 6;
    case 42:
      t.Set(0, Team(Slot(0)).TakingsTotal >= 12000);
      t.Set(1, SlotGone(4));
      return t.count >= 2;
    case 43:
      t.Set(0, H(me, HK_FILMS3));
      t.Set(1, H(me, HK_KNOCK3));
      t.Set(2, H(me, HK_HOTEL3));
      t.Set(3, H(me, HK_HORSE3));
      t.Set(4, Team(me).VisitIncome > Baseline().VisitIncome);
      return t.count >= 5;
    case 44: {
      // The game flag is read before the lines below can set it, so this objective is ticked on a
      // later check than the one that saw the tenant away.
      t.Set(0, Flags[130] != 0);
      if (!Flags[130] && t.apply &&
          AnyComplete(3, HK_KNOCK3, [](HOUSE* h) { return (h->FLAGS & 0x40000000) && OccupantInOtherHouse(h); }))
        Flags[130] = 1;
      t.Set(1, Flags[141] != 0);
      return t.count >= 2;
    }
    case 45:
      t.Set(0, SlotGone(3));
      t.Set(1, Team(Slot(2)).TakingsTotal >= 10000);
      return t.count >= 2;
    case 46: {
      // The gadgets are read from the one house found here, not from any house of the kind as in
      // mission 26. The callback further down relies on flags 0, 1 and 3 being set first.
      if (HOUSE* h = FindTeamHouse(Slot(1), HK_SPEAK3, nullptr)) {
        t.Set(0, true);
        t.Set(1, HasGadget(h, PROD_GENERATOR));
        t.Set(2, HasGadget(h, PROD_TELEPHONE));
      }
      t.Set(3, Team(Slot(0)).TakingsMission >= 10000);
      TaskSteps(t, 127, 3, true,
                [](const Test&, HOUSE* h) {
                  return (h->FLAGS & HF_COMPLETE) && ObjectiveFlags[0] && ObjectiveFlags[1] && ObjectiveFlags[3];
                },
                3, 4, -1);
      return t.count >= 5;
    }
    case 47: {
      int32_t counted = 0, marked = 0, prisons = 0;
      ForHouses([&](HOUSE* h) {
        // Complete prisons of every team count towards the two, not only the player's own.
        if (h->kind == HK_PRISON && (h->FLAGS & HF_COMPLETE)) prisons++;
        if (h->team != Slot(2) || (h->FLAGS & 0x4010) != 0x4010) return;
        counted++;
        if (h->tenantOppn && (h->tenantOppn->flags & 0x800)) marked++;
      });
      t.Set(0, prisons >= 2);
      // Two marked tenants are enough, and with fewer houses all of them must be marked. With one
      // house, 1 == 1 holds; with none, 0 == 0 holds as well.
      t.Set(1, marked >= 2 || marked == counted);
      HOUSE* paper = FindTeamHouse(Slot(1), HK_PAPER3, nullptr);
      t.Set(2, H(me, HK_PAPER3) || (paper && (paper->FLAGS2 & 0x100)));
      return t.count >= 3;
    }
    case 48:
      t.Set(0, SlotGone(2));
      return t.count >= 1;
    case 49: {
      int32_t total = 0;
      ForMen(me, [&](OPPN* o) {
        if (o->oppntype != ctGangster) return;
        // One gangster with flag 0x800 spoils the whole test. With three men of whom the second is
        // flagged, total goes 1, -999, -998, so the later ones cannot bring it back above 0.
        if (o->flags & 0x800) total = -1000;
        total++;
      });
      t.Set(0, total > 0);
      auto let = [&](int32_t g) {
        bool any = false;
        ForHouses([&](HOUSE* h) {
          // Both bits of 0x4002 have to be set on the house. The two gadgets are asked for in
          // separate walks and may be in different houses.
          any |= h->team == MyTeam && (h->FLAGS & 0x4002) == 0x4002 && HasGadget(h, g);
        });
        return any;
      };
      t.Set(1, let(PROD_STEELDOOR));
      t.Set(2, let(PROD_TELEPHONE));
      return t.count >= 3;
    }
    case 50: {
      const bool cousin = CousinMarked(3) || Flags[136];
      // Keeps the objective met after the marked cousin has left the rival's list of men.
      if (cousin && t.apply) Flags[136] = 1;
      t.Set(0, cousin);
      t.Set(1, Mark(MyTeam, HK_SABOTR, 0));
      t.Set(2, CemeteryDeaths(MyTeam) >= 3);
      t.Set(3, Flags[142] >= 3);
      t.Set(4, FindTeamHouse(Slot(3), HK_GADGET, nullptr) == nullptr);
      t.Set(5, FindTeamHouse(Slot(3), HK_CEMENT, nullptr) == nullptr);
      return t.count >= 6;
    }
    case 52: {
      bool kinds[4] = {};
      const int32_t abodes[4] = {HK_HOODS, HK_GHOST, HK_HOOKER, HK_SABOTR};
      bool last = false;
      ForHouses([&](HOUSE* h) {
        if (h->team != MyTeam || (h->FLAGS & 0x4010) != 0x4010) return;
        for (int32_t i = 0; i < 4; i++)
          if (h->kind == abodes[i]) kinds[i] = true;
        // Overwritten by each house that gets this far, so the last one in the walk decides flag
        // 1, and it needs both marks.
        last = h->AbodeMarks[0] && h->AbodeMarks[1];
      });
      t.Set(0, kinds[0] && kinds[1] && kinds[2] && kinds[3]);
      t.Set(1, last);
      return t.count >= 2;
    }
    case 53:
      // Looks at the Status bits alone and not at SlotGone, so neither Active nor a pending
      // arrival plays a part. All three rivals need the bit.
      t.Set(0, (Team(Slot(2)).Status & 1) && (Team(Slot(3)).Status & 1) && (Team(Slot(4)).Status & 1));
      return t.count >= 1;
    default:
      return 0;
  }
}

}  // namespace

int32_t CheckObjectives(int32_t team, int32_t apply) {
  // Cleared before the range check, so a refused call leaves no flags from an earlier one. The
  // demo missions, 54 and up, are refused here and never count as complete.
  for (int32_t& f : ObjectiveFlags) f = 0;
  if (LevelNo < 0 || LevelNo > 53 || team < 0 || team >= TeamCount) return 0;
  Test t{team, apply};
  return Objectives(t) ? 1 : 0;
}

/*
 * Advances the game logic in sub-ticks. Each call of Housekeeping runs GameSpeed of them, and each
 * one runs the objects, then the event EventCounter points at, then one condition slot.
 * IntervalCount measures the day in sub-ticks; when it is full, GameTime moves on and the event
 * table starts again from its top. CheckConditions walks its slots through CondCheckCount,
 * independently of the day, and keeps their state in Flags, where a negative value retires a slot.
 */
#include "game/housekeeping.h"

#include <cstdio>

#include "game/computer_teams.h"
#include "game/council_events.h"
#include "game/game_state.h"
#include "game/house_events.h"
#include "game/house_work.h"
#include "game/mission_end.h"
#include "game/mission_tables.h"
#include "media/sound_ids.h"
#include "net/command_log.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/end_game_reasons.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "sim/characters.h"
#include "sim/scheduler.h"
#include "ui/game_messages.h"
#include "ui/screen_state.h"
#include "ui/ui_state.h"
#include "world/consistency_checks.h"
#include "world/fences_tenants.h"
#include "world/house.h"
#include "world/hblk_list.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "world/chain_walks.h"
#include "ui/text_ids.h"
#include "world/map_view_hooks.h"

namespace {

void ZombiesAndArrivals() {
  Chk_Zombies();
  ScheduledArrivals();
}

void TeamsLeftAndCounts() {
  Chk_TeamsLeft();
  CheckPeopleCounts();
}

using Event = void (*)();
// The position in the table is the event number, so reordering it changes which sub-tick of the
// day does what. RunHousekeepingEvent checks the number but not the entry, so every place must be
// filled.
constexpr Event Events[HousekeepingEventCount] = {
    UpdateHouses,        ProgressHouseWork,  UpdateProduction,       Chk_TaxPolice,    Chk_BlockEdgeWorks,
    ProgressBuildingTiles, Chk_Resources,    Chk_Fatigue,            Chk_BlockVergeWorks, Chk_HseState,
    Chk_Residents,       ZombiesAndArrivals, UpdateTimedHouseStates, Chk_UndesOutings, TeamsLeftAndCounts,
    ProgressBuildingTiles, RunAIToken,       Chk_CouncilRepairs,     CheckMissionEnd,  Chk_Complaints,
};

void SubTick(bool last) {
  LoopCounter += 1;
  IntervalCount += 1;
  // A day of 50 sub-ticks spends its first 20 on the events; for the other 30 EventCounter is past
  // the table and no event runs until it is set back to 0 here.
  if (IntervalCount >= SubTicksPerDay()) {
    IntervalCount = 0;
    GameTime += 1;
    EventCounter = 0;
    CashShownDirty = 1;
    if (CurrOppn) CurrOppn->sqf_update = 1;
  }
  fDrawTick = last;
  ProcessNME();

  WhereText = "Housekeeping";
  CrashAction = EventCounter;
  int32_t event = EventCounter;
  int32_t start = InternalClock;
  RunHousekeepingEvent(event);
  EventCounter += 1;
  int32_t took = InternalClock - start;
  if (took > 1) {
    char line[64];
    std::snprintf(line, sizeof line, "Event=%i took %i 60ths", int(event), int(took));
    LogCommand(-999, nullptr, nullptr, line);
  }

  WhereText = "Checking conditions";
  CrashAction = -1;
  CheckConditions();
  CalcBrazierLevels();
  WhereText = nullptr;
}

// Bankruptcy of team t, checked in its condition slot: the result is the
// slot's new value (-1 retires it).
int32_t CheckBankruptcy(int32_t t, int32_t v) {
  // Holds 0 while the team is solvent, otherwise the day of the warning plus 1. A warning on day
  // 10 stores 11, and the game ends at the first check from day 131 on, as 131 - 10 is 121. Cash
  // above -2000 at a check in between starts the count afresh.
  int32_t& since = Flags[FlagBankruptSince + t];
  if (TeamInfo[t].Computer || TeamRecords[t].Cash > BankruptCash) {
    since = 0;
  } else if (since) {
    // The first day is stored plus 1, so that a bankruptcy from day 0 on is
    // told about once, like any other.
    if (GameTime - (since - 1) >= BankruptDays) {
      // Only the server issues the command, but the slot is retired either way, so the request is
      // not repeated.
      if (IsServer()) {
        AddCommandWord(cmdEndGameForPlayer);
        AddCommandWord(uint16_t(t));
        AddCommandWord(ReasonBankrupt);
        SendCommands();
      }
      v = -1;
    }
  } else {
    AddMessage(2, 0, t, 0, 0, TXT_BANKRUPT_WARNING, SND_TENTO5, 0, 0);
    since = GameTime + 1;
    SetNormalSpeed();
  }
  return v;
}

}  // namespace

int32_t SubTicksPerDay() {
  int32_t ticks = TicksPerSync;
  // Without a positive TicksPerSync the day falls back to GTU sub-ticks, which also avoids a
  // division by zero.
  return ticks > 0 ? GTU / ticks : GTU;
}

void RunHousekeepingEvent(int32_t n) {
  if (n >= 0 && n < HousekeepingEventCount) Events[n]();
}

void Housekeeping() {
  if (fInGameStep) return;
  fInGameStep = 1;
  SyncCount += 1;
  for (int32_t i = 0; i < GameSpeed; i++) SubTick(i == GameSpeed - 1);
  fInGameStep = 0;
}

void CheckConditions() {
  int32_t s = CondCheckCount;
  if (s < FlagFirstCondSlot || s > FlagLastCondSlot) s = FlagFirstCondSlot;
  int32_t v = Flags[s];
  if (v >= 0) {
    if (s == 143) {
      int32_t me = MyTeam;
      if (me >= 0 && me < TeamCount && TeamRecords[me].KindComplete[HK_POLICE]) {
        Flags[0] = 1;
        v = -1;
      }
    } else if (s >= 145) {
      // Slots from 145 on belong to the teams in order: slot 147 checks team 2.
      v = CheckBankruptcy(s - 145, v);
    }
    Flags[s] = v;
  }
  CondCheckCount = s == FlagLastCondSlot ? FlagFirstCondSlot : s + 1;
}

void SetNormalSpeed() {
  GameSpeed = 1;
  CashShownDirty = 1;
}

void ScheduledArrivals() {
  if (fNetworkGame) return;
  int32_t day = GameTime - MissionStartTime;
  for (int32_t i = StartTriggers;; i += TriggerRowWords) {
    const int32_t* row = TriggerRowAt(i);
    if (!row) return;
    // Only an exact match fires, so a row whose day has passed is not made up for later.
    if (row[TrgDay] != day) continue;
    int32_t slot = row[TrgSlot];
    if (slot < 0 || slot > 4) continue;
    int32_t team = TeamOrder[slot];
    if (team < 0 || team >= TeamCount) continue;
    const int32_t* men = &row[TrgMen];
    bool newGang = !TeamInfo[team].Active && (men[0] || men[1] || men[2] || men[3]);
    OPPN* p = CreateCharacter(team, ActionList(newGang ? ActRole::NewGang : ActRole::Reinforcement), 0, 0);
    if (p) p->taskcount = i;
  }
}

void UpdateTimedHouseStates() {
  if (!pHouseList) return;
  bool raided = false;  // at most one raid a day
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    if (h->FLAGS2 & 0x200) {
      // A ReleaseDay of 0 sets no end, so the state then stays until something else clears it.
      if (h->ReleaseDay && GameTime >= h->ReleaseDay) {
        h->FLAGS2 &= ~0x200u;
        h->ReleaseDay = 0;
        SetHouseSign(h, h->fence);
      }
    } else if ((h->FLAGS & 0x4002) == 0x4002) {
      if (h->FLAGS2 & 0x200000) {
        if (h->team == MyTeam) MapView.AddRecentEvent(h);
      } else if (h->PoliceInterest > 100000 && !raided) {
        // The first house in list order above the limit takes the day's raid; the others wait for
        // another day.
        StartPoliceRaid(h);
        raided = true;
      }
    }
  }
}

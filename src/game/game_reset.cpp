/*
 * Allocates the team records, delivery buffers, names and men targets from the arena, and resets
 * the game's globals when a map loads. InitTeamRecords has to run first, because the reset writes
 * into the records it creates. ResetGameVariables clears the state of the running map, then stops
 * early for a world loaded from a slot. Otherwise it refills each team through InitTeamData,
 * either from scratch or with money and tax carried over, and rebuilds the limits and lists that
 * depend on which teams are active.
 */
#include "game/game_reset.h"

#include <cstring>

#include "game/computer_teams.h"
#include "game/game_state.h"
#include "game/mission_tables.h"
#include "game/team_money.h"
#include "net/end_game_reasons.h"
#include "net/lockstep.h"
#include "net/relay.h"
#include "platform/debug_log.h"
#include "platform/errors.h"
#include "ui/game_messages.h"
#include "ui/map_view.h"
#include "ui/screen_state.h"
#include "ui/ui_state.h"
#include "world/arena.h"
#include "world/consistency_checks.h"
#include "world/house_kinds.h"
#include "world/pools.h"
#include "world/saved_slots.h"
#include "world/team_ids.h"
#include "world/world_setup.h"

const int32_t* AIMenTargetTable;

void InitTeamRecords() {
  TeamRecords = ArenaNew<TeamData>(TeamRecordCount, "TeamData buffer");
  for (int32_t t = 0; t < TeamCount; t++) {
    TeamDeliveryBuffers[t] = ArenaNew<uint8_t>(DeliveryRingBytes, "Team delivery buffer");
    char* name = ArenaNew<char>(TeamNameSize, "Team names");
    StrCopy(name, TeamNameSize, TeamRowNames[t]);
    TeamInfo[t].name = name;
  }
  static constexpr int32_t targets[AIMenTargetPairs * 2] = {2, 4, 2, 4, 2, 6, 2, 6};
  auto* table = ArenaNew<int32_t>(AIMenTargetPairs * 2, "AI men targets");
  std::memcpy(table, targets, sizeof targets);
  AIMenTargetTable = table;
}

void InitTeamData(int32_t team) {
  TeamData& d = TeamRecords[team];
  // The wipe also sets AIOrdinal to 0, which looks like a held place; the scan below therefore
  // leaves out the team itself.
  std::memset(&d, 0, sizeof d);
  d.Cash = DifficultyWord(1);
  d.Loan = 0;
  d.StartTime = GameTime;
  for (int32_t c = 0; c < CadetTypeCount; c++) d.Cadets[c] = CadetTypes[c].start;
  d.FreeBlockPurchases = 1;
  d.TeamStress = 0;
  d.TaxDueDate = GameTime + 1800;
  d.TaxPerHouse = 50;
  d.TaxPerMan = 15;
  d.TaxPerAbode = 100;
  d.TaxPerEstateArea = 5;
  for (auto& task : d.TeamCouncilTasks) {
    int32_t unset = -9999;
    std::memcpy(task, &unset, 4);
  }
  InitAITeam(team);
  // The team's place among the computer teams: the first place no other
  // active computer team holds. A reset of every team marks all places
  // unset first, so teams set up in team order take 0, 1, 2.
  bool held[AIMenTargetPairs] = {};
  for (int32_t t = TEAM_GREEN; t < TeamCount; t++) {
    int32_t o = TeamRecords[t].AIOrdinal;
    if (t != team && TeamInfo[t].Active && TeamInfo[t].Computer && o >= 0 && o < AIMenTargetPairs) held[o] = true;
  }
  // With places 0 and 2 held, n stops at 1. The loop ends at the last place without testing it, so
  // n stays a valid index of the target pairs.
  int32_t n = 0;
  while (n < AIMenTargetPairs - 1 && held[n]) n++;
  d.AIOrdinal = n;
  d.AIMenTargets = AIMenTargetTable ? AIMenTargetTable + 2 * n : nullptr;
}

// The next chapter keeps each team's money and tax; a team starts it with at
// least 60000 more cash than it owes.
// Before every team is set up again: no team holds a computer-team place.
static void ClearComputerPlaces() {
  // -1 fails the o >= 0 test in InitTeamData, so an ordinal left from the previous map cannot
  // block a place.
  for (int32_t t = 0; t < TeamCount; t++) TeamRecords[t].AIOrdinal = -1;
}

// Active and Computer are settled before the records are refilled, because InitTeamData reads them
// when it hands out places. A mask of 0x0C keeps slots 2 and 3 and drops slot 4; a team that joins
// here becomes a computer team.
static void CarryTeamsIntoChapter() {
  for (int32_t slot = 2; slot <= 4; slot++) {
    int32_t t = TeamOrder[slot];
    if (t < 0 || t >= TeamCount) continue;
    if (!(pMissionDef->TeamMask & (1u << slot))) {
      TeamInfo[t].Active = 0;
    } else if (!TeamInfo[t].Active) {
      TeamInfo[t].Active = 1;
      TeamInfo[t].Computer = 1;
    }
  }
  ClearComputerPlaces();
  for (int32_t t = 0; t < TeamCount; t++) {
    // InitTeamData wipes the record, so the copy must come first. Whatever is not copied back,
    // such as the cadets, starts from its default.
    TeamData kept = TeamRecords[t];
    InitTeamData(t);
    TeamData& d = TeamRecords[t];
    d.Cash = kept.Cash;
    d.Loan = kept.Loan;
    d.TaxPerHouse = kept.TaxPerHouse;
    d.TaxPerMan = kept.TaxPerMan;
    d.TaxPerAbode = kept.TaxPerAbode;
    d.TaxPerEstateArea = kept.TaxPerEstateArea;
    d.TaxDueDate = kept.TaxDueDate;
    d.TaxOwed = kept.TaxOwed;
    d.TaxInterest = kept.TaxInterest;
    // Cash 20000 with a loan of 50000 is 30000 short of even, so cash becomes 110000. The 64-bit
    // sums avoid overflow before clamping.
    if (int64_t(d.Cash) - d.Loan < 60000) d.Cash = ClampMoney(int64_t(d.Loan) + 60000);
  }
  ErrLog("ERR.TXT", "Game = %i, Due = %i", GameTime, TeamRecords[MyTeam].TaxDueDate);
}

static void StartNewGameState() {
  CurrDirn = 1;
  BoxPosn = 2;
  GadgetOffset = 0;
  CurrObject = 1;
  CurrHouseNo = HK_KNOCK1;
  CurrHouseSet = 2;
  // The clock must be zero before InitTeamData, which dates StartTime and the first tax from
  // GameTime.
  GameTime = LoopCounter = IntervalCount = EventCounter = 0;
  SyncCount = 0;
  std::memset(Flags, 0, sizeof Flags);
  Flags[17] = Flags[95] = -1;
  if (Difficulty >= 1) Flags[97] = -1;
  if (Difficulty >= 2) Flags[98] = -1;
  ClearComputerPlaces();
  for (int32_t t = 0; t < TeamCount; t++) InitTeamData(t);
  std::memset(ActAnnounced, 0, sizeof ActAnnounced);
}

// Per-kind limits: a kind's world limit grows with the active teams, its
// per-team limit is shared between the human teams.
static void SetKindLimits() {
  int32_t a = 0, h = 0;
  for (int32_t t = TEAM_GREEN; t < TeamCount; t++) {
    if (!TeamInfo[t].Active) continue;
    a++;
    if (!TeamInfo[t].Computer) h++;
  }
  for (int32_t k = 0; k < HouseKindCount; k++) {
    int32_t b = HouseKinds[k].teamlimit;
    // A base limit of 3 with four active teams, two of them human, gives 6 for the world and (3 +
    // 2 - 1) / 2 = 2 per team. Without humans the team value is 2, and it never falls below 1.
    TeamLists.KindLimitWorld[k] = int8_t(b + a - 1);
    int32_t team = b + h - 1;
    if (h > 1) team /= h;
    TeamLists.KindLimitTeam[k] = int8_t(team < 1 ? 1 : team);
  }
}

void ResetGameVariables(int32_t newGame) {
  // What other screens and the command stream keep only for the running map.
  EndGameReason = ReasonNone;
  fMissionSaved = 0;
  QueuedCode = 0;
  ScrollOffsetX = ScrollOffsetY = 0;
  fGamePaused = 0;
  ClearSelection();
  ResetMapAnims();
  for (auto& h : SyncSeedHistory) h = 0;
  MessSent = MessRcd = MessChk = 0;
  ResetMessageRing(newGame);

  SetMissionTables();
  GameSpeed = 1;
  ClearPeopleCountReports();
  ClearRecentEvents();
  fSettingUp = 0;

  if (LoadFromSlot) {
    fGameRestored = 1;
    return;
  }
  BufferID = 0;
  BufferIDLocal = 32768;
  if (newGame)
    StartNewGameState();
  else
    CarryTeamsIntoChapter();
  OutsideWorkTime = 0;
  NumSelected = 0;
  CondCheckCount = FlagFirstCondSlot;
  ShownCash = TeamRecords[MyTeam].Cash;
  CurrComplaint = ComplaintCycle = NumStatsSoFar = MissionNum = 0;
  // The limits live inside TeamLists, so the wipe has to come before SetKindLimits.
  std::memset(&TeamLists, 0, sizeof TeamLists);
  SetKindLimits();
  MakeTeamLists();
  SetResearchMenus();
}

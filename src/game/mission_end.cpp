// The end of a mission: objectives met, the network game's last computer,
// the council's timed tasks, and what a death changes.
#include "game/mission_end.h"

#include <cstring>

#include "game/council_tasks.h"
#include "game/game_state.h"
#include "game/kills.h"
#include "media/sound_ids.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/end_game_reasons.h"
#include "net/lockstep.h"
#include "platform/mode_stack.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/mov.h"
#include "sim/programs.h"
#include "sim/script_data.h"
#include "sim/tasks.h"
#include "sim/undes_acts.h"
#include "ui/game_messages.h"
#include "ui/name_tables.h"
#include "ui/screen_state.h"
#include "ui/text_ids.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/tenant_class_ids.h"

// The row index is the task kind. Row 0 has no texts, and OfferTask turns kind 0 down. The others
// use three consecutive text ids each, starting at TXT_TASK_OFFER_FIRST + 3 * (kind - 1), so kind
// 4 starts at + 9.
const CouncilTaskKind CouncilTasks[CouncilTaskKinds] = {
    {1440, 720, 720, 120, 0, 0, 0},
    {1440, 720, -3, 120, TXT_TASK_OFFER_FIRST, TXT_TASK_OFFER_FIRST + 1, TXT_TASK_OFFER_FIRST + 2},
    {1440, 720, 360, 120, TXT_TASK_OFFER_FIRST + 3, TXT_TASK_OFFER_FIRST + 4, TXT_TASK_OFFER_FIRST + 5},
    {1440, 1800, 30, 120, TXT_TASK_OFFER_FIRST + 6, TXT_TASK_OFFER_FIRST + 7, TXT_TASK_OFFER_FIRST + 8},
    {3600, 2520, 30, 120, TXT_TASK_OFFER_FIRST + 9, TXT_TASK_OFFER_FIRST + 10, TXT_TASK_OFFER_FIRST + 11},
};

// Raised when the local team's task under check has less than its WarningTime left, and lowered
// when one of that team's tasks succeeds.
int32_t fTaskWarning;

namespace {

// A marker is stored as a tag plus a pool index, with 0 for none: person 5 is 0x4005 and house 5
// is 0x6005. A person's index must stay below 0x2000, or it would read as a house.
constexpr uint32_t TagOppn = 0x4000, TagHouse = 0x6000;
constexpr int32_t Kind1Visits = 3;  // houses taken over that the first kind's marker must visit
constexpr int32_t MostActiveTasks = 3;
constexpr int32_t FailureDelay = 10;  // days past the deadline before the team's game ends

// The marker people's names, per kind.
struct MarkerName {
  const char* forename;
  const char* surname;
};
constexpr MarkerName MarkerNames[CouncilTaskKinds] = {
    {nullptr, nullptr}, {"Cora", nullptr}, {"Hilda", nullptr}, {"Ida", "Cook"}, {"Effie", "Bishop"}};

bool TeamOk(int32_t team) { return team >= 0 && team < TeamCount; }

void QueueEndGame(int32_t team, uint16_t reason) {
  AddCommandWord(cmdEndGameForPlayer);
  AddCommandWord(uint16_t(team));
  AddCommandWord(reason);
  SendCommands();
}

// The longest time still left on the team's other active tasks of kinds 1..4.
int32_t LongestTimeLeft(int32_t team, int32_t except) {
  // Starting from 0 keeps an overdue task from shortening the new one: a deadline of day 500 gives
  // 200 when seen on day 300, and nothing when seen on day 510.
  int32_t most = 0;
  for (int32_t k = 1; k < CouncilTaskKinds; k++) {
    if (k == except) continue;
    const CouncilTask t = GetCouncilTask(team, k);
    if (t.Deadline && t.Deadline - GameTime > most) most = t.Deadline - GameTime;
  }
  return most;
}

// Offers the kind's task to the team: false when it cannot be made today.
bool OfferTask(int32_t team, int32_t kind, CouncilTask& task) {
  // Every step that can fail comes before the first write to the task, so after a false the caller
  // can store it unchanged and try again when this kind's turn returns.
  if (kind < 1 || kind >= CouncilTaskKinds || task.OfferTime != OfferAsked) return false;
  HOUSE* hq = TeamRecords[team].HQ;
  if (!hq) return false;
  const int32_t tp = NearestTravelPoint(team, hq->doorx, hq->doory, nullptr);
  if (tp < 0 || tp >= MaxTubeSites) return false;
  OPPN* p = CreateChar(team, ctCousin, TubeList[tp].cellx * 16 + 8, TubeList[tp].celly * 16 + 8);
  if (!p) return false;
  const MarkerName& n = MarkerNames[kind];
  FindNameIndex(n.forename, n.surname, &p->forename, &p->surname);
  p->oldtentype = TC_COUSINA;
  StartTask(p, tkWork, ActListAt(alGoHome));
  const CouncilTaskKind& row = CouncilTasks[kind];
  task.OfferTime = GameTime;
  // The longest time left on the other tasks is added, so tasks running side by side do not
  // compete for the same days: 700 days allowed with 200 left elsewhere give 900.
  task.Deadline = GameTime + row.TimeAllowed + LongestTimeLeft(team, kind);
  task.DoneCount = 0;
  task.fMarkerLost = 0;
  task.MarkerOppn = TagOppn + OppnIndex(p);
  task.MarkerHouse = 0;
  TeamRecords[team].CouncilTaskCount++;
  if (GameMsg* m = AddMessage(13, 0, team, 0, 0, row.OfferText, SND_TENTO5, 0, 10)) m->arg = kind;
  return true;
}

// The house the first kind's marker is at: its house, or the one it is inside.
HOUSE* VisitedHouse(const CouncilTask& task) {
  if (HOUSE* h = TaskMarkerHouse(task)) return h;
  OPPN* p = TaskMarkerOppn(task);
  return p && p->sqf_inhouse ? p->currSite.get() : nullptr;
}

// A marker whose tag no longer names a live person or house is lost.
void DropDeadMarkers(CouncilTask& task) {
  // The flag keeps the loss on record after the tag is cleared; CheckMissionEnd chooses the
  // deadline message by it.
  if (task.MarkerOppn && !TaskMarkerOppn(task)) task.MarkerOppn = 0, task.fMarkerLost = 1;
  if (task.MarkerHouse && !TaskMarkerHouse(task)) task.MarkerHouse = 0, task.fMarkerLost = 1;
}

bool TaskSucceeds(int32_t team, int32_t kind, CouncilTask& task) {
  // With no marker left the task cannot be met, so its deadline is brought forward to today. Lost
  // on day 400 with a deadline of day 650, it is announced in the same check and can end the game
  // from day 410.
  if (!task.MarkerOppn && !task.MarkerHouse) {
    if (task.Deadline > GameTime) task.Deadline = GameTime;
    return false;
  }
  if (kind == 1) {
    HOUSE* h = VisitedHouse(task);
    // Bit 0x800 marks a house already counted, so a marker that stays or comes back adds nothing.
    if (h && (h->FLAGS2 & 0x100) && !(h->FLAGS2 & 0x800) && h->team == team) {
      h->FLAGS2 |= 0x800;
      task.DoneCount++;
    }
    // The marker is cleared only once the count is met, and if that fails the success is held back
    // for a later check.
    return task.DoneCount >= Kind1Visits && ClearObjectiveMarker(task);
  }
  return kind >= 2 && task.DoneCount >= CouncilTasks[kind].RequiredCount && ClearObjectiveMarker(task);
}

// The network game's last computer wins once a rival is knocked out.
bool LastComputerWins() {
  // EndGameReason also stops a second win from being declared. When JumpToMode fails no reason is
  // recorded, so the next check tries again.
  if (NumNodes != 1 || PopUpDelay >= 0 || EndGameReason != ReasonNone) return false;
  for (int32_t t = 1; t < TeamCount; t++) {
    if (!(TeamRecords[t].Status & 0x2)) continue;
    if (!JumpToMode(gmScrollMap)) return false;
    PullMode();
    SavedModeChanged = 1;
    EndGameReason = ReasonWon;
    return true;
  }
  return false;
}

}  // namespace

CouncilTask GetCouncilTask(int32_t team, int32_t kind) {
  // The caller gets a copy, so changes last only when handed to PutCouncilTask. A team or kind out
  // of range gives a zeroed task, which reads as having no deadline and no marker.
  CouncilTask t{};
  if (TeamOk(team) && kind >= 0 && kind < CouncilTaskKinds) std::memcpy(&t, TeamRecords[team].TeamCouncilTasks[kind], sizeof t);
  return t;
}

void PutCouncilTask(int32_t team, int32_t kind, const CouncilTask& task) {
  if (TeamOk(team) && kind >= 0 && kind < CouncilTaskKinds) std::memcpy(TeamRecords[team].TeamCouncilTasks[kind], &task, sizeof task);
}

OPPN* TaskMarkerOppn(const CouncilTask& task) {
  if (task.MarkerOppn < TagOppn || task.MarkerOppn >= TagHouse || !OppnArea) return nullptr;
  const uint32_t i = task.MarkerOppn - TagOppn;
  OPPN* p = OppnAt(i);
  // The slot may have been freed or reused since the tag was stored, so it must be in use and hold
  // a cousin with an id before the pointer is given out.
  return p && SlotUsed(OppnArea->FreeMap, i) && p->id && p->oppntype == ctCousin ? p : nullptr;
}

HOUSE* TaskMarkerHouse(const CouncilTask& task) {
  if (task.MarkerHouse < TagHouse || !HouseArea) return nullptr;
  const uint32_t i = task.MarkerHouse - TagHouse;
  HOUSE* h = HouseAt(i);
  return h && SlotUsed(HouseArea->FreeMap, i) && h->id ? h : nullptr;
}

void MarkerMovesIn(const OPPN* p, const HOUSE* h) {
  if (!p || !h || !TeamOk(p->teamno)) return;
  const uint32_t who = TagOppn + OppnIndex(p), where = TagHouse + HouseIndex(h);
  for (int32_t k = 0; k < CouncilTaskKinds; k++) {
    CouncilTask t = GetCouncilTask(p->teamno, k);
    // The tag is swapped from person to house, so the task no longer depends on the person's slot
    // and DropDeadMarkers goes by the house from now on.
    if (t.MarkerOppn != who) continue;
    t.MarkerOppn = 0;
    t.MarkerHouse = where;
    PutCouncilTask(p->teamno, k, t);
  }
}

// Sends the marker away and returns 1, or returns 0 when nobody could be removed. A stale person
// tag is cleared all the same, while a house tag stays when RemoveTenant fails, so that the
// removal can be tried again.
int32_t ClearObjectiveMarker(CouncilTask& task) {
  if (task.MarkerOppn) {
    OPPN* p = TaskMarkerOppn(task);
    task.MarkerOppn = 0;
    if (!p) return 0;
    if (HOUSE* home = p->owner) RemoveTenant(home, nullptr, 1);
    p->flags &= ~0x80u;
    StartTask(p, tkWork, ActListAt(alWalkVanish));
    const int32_t tp = NearestTravelPoint(0, p->blkxpos, p->blkypos, nullptr);
    if (tp >= 0 && tp < MaxTubeSites) {
      // Adding 8 aims at the middle of a 16-unit cell: cell 10 gives 168. Without a travel point
      // the walk starts with no new destination set here.
      p->DestnX = TubeList[tp].cellx * 16 + 8;
      p->DestnY = TubeList[tp].celly * 16 + 8;
    }
    return 1;
  }
  if (task.MarkerHouse) {
    HOUSE* h = TaskMarkerHouse(task);
    if (!h || !RemoveTenant(h, nullptr, 1)) return 0;
    task.MarkerHouse = 0;
    task.MarkerOppn = 0;
    return 1;
  }
  return 0;
}

// Handles one task kind per call, for the human teams. MissionNum holds that kind and moves on at
// the end, so a kind comes round every fifth full pass. The task is worked on as a copy, which is
// why each path through the loop stores it before leaving.
void CheckMissionEnd() {
  if (!fNetworkGame) {
    if (CheckObjectives(MyTeam, 1)) {
      if (JumpToMode(gmScrollMap)) {
        PullMode();
        PushMode(gmLevelComplete);
      }
      SavedModeChanged = 1;
    }
  } else if (LastComputerWins()) {
    return;
  }
  const int32_t kind = MissionNum >= 0 && MissionNum < CouncilTaskKinds ? MissionNum : 0;
  const CouncilTaskKind& row = CouncilTasks[kind];
  bool mine = false;
  const TeamListEntry& humans = TeamLists.HumanTeams;
  for (int32_t i = 0; i < humans.Count && i < 5; i++) {
    const int32_t team = humans.Team[i];
    if (team < 1 || team >= TeamCount) continue;
    TeamData& d = TeamRecords[team];
    CouncilTask task = GetCouncilTask(team, kind);
    if (task.Deadline == 0) {
      // A deadline of 0 means that no task of this kind is running. CouncilTaskCount rises in
      // OfferTask and falls below on success or failure, which holds a team to three tasks at
      // once.
      if (d.CouncilTaskCount < MostActiveTasks && GameTime - task.OfferTime >= row.LeastBetweenOffers &&
          OfferTask(team, kind, task)) {
        mine |= team == MyTeam;
      }
      PutCouncilTask(team, kind, task);
      continue;
    }
    DropDeadMarkers(task);
    if (task.Deadline - GameTime < row.WarningTime && team == MyTeam) fTaskWarning = 1;
    // Success is tested before the time is, so a task met on its last day, or overdue with its
    // marker still present, counts as done.
    if (TaskSucceeds(team, kind, task)) {
      task.Deadline = 0;
      task.DoneTime = GameTime;
      d.CouncilTaskCount--;
      if (GameMsg* m = AddMessage(14, 0, team, 0, 0, row.SuccessText, SND_FANFAR, 0, 1)) m->arg = kind;
      if (team == MyTeam) fTaskWarning = 0, mine = true;
      PutCouncilTask(team, kind, task);
      continue;
    }
    if (task.Deadline - GameTime > 0) {
      PutCouncilTask(team, kind, task);
      continue;
    }
    if (task.Deadline == GameTime) {
      const int32_t text = task.fMarkerLost ? TXT_TASK_MARKER_LOST : row.DeadlineText;
      AddMessage(13, 0, team, 0, 0, text, SND_TENTO5, 0, 1);
    }
    // An overdue marker is sent away first; the game ends only in a later check, with no marker
    // left and at least ten days gone. A deadline of day 700 allows that from day 710.
    if (task.MarkerOppn || task.MarkerHouse) {
      ClearObjectiveMarker(task);
    } else if (task.Deadline - GameTime < -(FailureDelay - 1)) {
      if (IsServer()) QueueEndGame(team, ReasonCouncilTaskFailed);
      task.Deadline = 0;
      d.CouncilTaskCount--;
      mine |= team == MyTeam;
    }
    PutCouncilTask(team, kind, task);
    break;
  }
  if (mine) RedrawGameScreenAndButtons();
  MissionNum = (kind + 1) % CouncilTaskKinds;
}

namespace {

// The missions in which slot 3's cousins are under protection, and the text that says so.
int32_t ProtectedCousinText() {
  // Levels outside these ranges, such as 20 or 45, give 0, which LocalKillRules takes as no
  // protection.
  if (LevelNo >= 11 && LevelNo <= 19) return TXT_COUSINS_PROTECTED;
  if (LevelNo >= 21 && LevelNo <= 27) return TXT_BLUES_PROTECTED;
  if ((LevelNo >= 43 && LevelNo <= 44) || (LevelNo >= 49 && LevelNo <= 50)) return TXT_COUSINS_PROTECTED_LATE;
  return 0;
}

// A text of 0 ends the game without a message. The command is sent without asking whether this is
// the server, because the callers act only outside network games.
void FailMission(int32_t text) {
  if (text) ShowMessageNow(0, 0, MyTeam, 0, 0, text, SND_TENTO5, 0, nullptr);
  QueueEndGame(MyTeam, ReasonMissionFailed);
}

// The mission-specific conditions on a kill by the local player.
void LocalKillRules(OPPN* killer, OPPN* victim, int32_t vteam) {
  // On these two levels every kill that gets this far fails the mission. Returning keeps the rules
  // below from queueing a second end of game.
  if (LevelNo == 6 || LevelNo == 29) {
    FailMission(LevelNo == 6 ? TXT_NO_KILLING_6 : TXT_NO_KILLING_29);
    return;
  }
  if (LevelNo == 22 && victim->oppntype == ctGangster && killer->oppntype == ctGangster) Flags[134]++;
  if (LevelNo == 40 && victim->oppntype == ctFixer && (victim->flags & 0x200000) && killer->oppntype == ctGangster)
    Flags[133]++;
  if (victim->oppntype == ctCousin && vteam == TeamOrder[3]) {
    if (const int32_t text = ProtectedCousinText()) {
      FailMission(text);
      return;
    }
  }
  // Bit 0x2000000 makes this victim's death fail the mission; bit 0x1000000 only decides whether a
  // text explains it.
  if (victim->flags2 & 0x2000000) FailMission(victim->flags2 & 0x1000000 ? TXT_NEEDED_ALIVE : 0);
}

void RaiseSpirit(OPPN* victim) {
  // Shifting by 4 turns a position into its cell, so 168 becomes 10. A spirit rises only from a
  // cell with bit 0x10 set, and none appears when the pool has no spare character.
  if (!(ColdAt(victim->xpos >> 4, victim->ypos >> 4) & 0x10) || (victim->flags2 & 0x400000)) return;
  OPPN* s = AllocOppnSpare();
  if (!s) return;
  InsertOppn(OppnList, s, victim->xpos, victim->ypos);
  s->destOppn = victim;
  s->main_prg = PrgId::Spirit_prg;
  InitMov(s, SpiritMov);
}

}  // namespace

int32_t MissionTeam(int32_t n) {
  if (n < 1 || n > 3) return -1;
  // MissionTeam(2) reads TeamOrder[3], the same slot whose cousins LocalKillRules protects.
  const int32_t t = TeamOrder[n + 1];
  return TeamOk(t) ? t : -1;
}

bool MissionHouseLost(HOUSE* h, int32_t takenBy) {
  if (!h || fNetworkGame) return false;
  const bool takenOver = takenBy != HouseDestroyed;
  // -1 means that no rule applies, while 0 is a real loss without a text, so the test further down
  // must be for negative values and not for zero.
  int32_t text = -1;
  // The first matching rule decides. On levels 11 to 13 destroying the house always fails the
  // mission, but a takeover does so only with a TC_COUSINA tenant. The booze shop rule covers
  // destruction alone, and a house with bit 0x2000000 is lost when destroyed by anyone or taken by
  // the local team.
  if (LevelNo >= 11 && LevelNo <= 13 && h->kind == HK_UNDER3 && h->team == MissionTeam(2) &&
      (!takenOver || h->tenantclass == TC_COUSINA))
    text = TXT_HOUSE_NOT_TO_TOUCH;
  else if (!takenOver && LevelNo >= 49 && LevelNo <= 50 && h->kind == HK_BOOZE3 && h->tenantclass == TC_COUSINA &&
           !Flags[136])
    text = TXT_COUSINS_BOOZE_SHOP;
  else if ((h->FLAGS2 & 0x2000000) && (!takenOver || takenBy == MyTeam))
    text = 0;
  if (text < 0) return false;
  FailMission(text);
  return true;
}

void PersonKilled(OPPN* killer, OPPN* victim) {
  if (!killer || !victim) return;
  // A possessed man is judged by the team the ghost took him from.
  const int32_t vteam = TeamBeforePossession(victim);
  // Victims of the local team and of team 0 are neither counted nor judged. The tally by character
  // type is also kept in network games, the mission rules are not.
  if (killer->teamno == MyTeam && vteam != MyTeam && vteam != 0) {
    if (victim->oppntype >= 0 && victim->oppntype < CharTypeCount) MissionCharKills[victim->oppntype]++;
    if (!fNetworkGame) LocalKillRules(killer, victim, vteam);
  }
  // This runs whichever team killed, and also after a kill that has just failed the mission.
  RaiseSpirit(victim);
}

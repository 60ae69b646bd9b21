// The modes that start and end a game and a mission, and the set-up of each
// campaign mission's special houses and highlights.
#include <cstring>
#include <chrono>
#include <thread>

#include "sim/tool_ids.h"
#include "game/computer_teams.h"
#include "game/game_modes.h"
#include "game/game_state.h"
#include "game/mission_setup.h"
#include "game/mission_tables.h"
#include "game/placed_objects.h"
#include "game/team_money.h"
#include "media/colour_tables.h"
#include "media/object_drawing.h"
#include "media/sound.h"
#include "media/sprite_numbers.h"
#include "media/spool.h"
#include "media/work_screen.h"
#include "net/command_log.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "net/net_game_setup.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/errors.h"
#include "platform/mode_stack.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/tasks.h"
#include "ui/buttons.h"
#include "ui/frame_pacing.h"
#include "ui/hover_hints.h"
#include "ui/modal_exit.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/panel_gadgets.h"
#include "ui/name_tables.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/house_plot.h"
#include "world/fences_tenants.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/saved_slots.h"
#include "world/world_setup.h"

// When set, StartGame leaves out the map intro and the briefing.
int32_t fSkipTitle;

namespace {

constexpr int32_t StripX = 247, StripY = 491, StripW = 312, StripH = 50;
// InternalClock ticks after which ExitGame stops waiting for the other machines.
constexpr int32_t ExitWaitTicks = 1800;
constexpr uint32_t MissionHighlight = 0x2008000;  // FLAGS2: a house of the mission
constexpr uint32_t PersonHighlight = 0x3000000;   // flags2 of its person out
constexpr int32_t TenantClassGang = 10;           // a gang's own people live there
constexpr int32_t TenantClassEmpty = 14;
constexpr uint32_t GangsterGroupedWait = 0x800;   // flags: a grouped gangster waiting for its time

void SavePanelStrip() {
  if (!StatusIconSave || !WorkScreen) return;
  for (int32_t j = 0; j < StripH; j++)
    std::memcpy(StatusIconSave + j * StripW * 2, WorkScreen + (StripY + j) * ScreenWidth + StripX, StripW * 2);
}

void ClearWorkScreen() {
  if (WorkScreen) std::memset(WorkScreen, 0, size_t(ScreenWidth) * ScreenHeight * 2);
}

void SendTeamCommand(uint16_t code) {
  AddCommandWord(code);
  AddCommandWord(uint16_t(MyTeam.load()));
  SendCommands();
}

HOUSE* TeamHQ(int32_t team) { return team >= 0 && team < TeamCount ? TeamRecords[team].HQ.get() : nullptr; }

// Marks the house and its person together, so the two stay in step. A null house is allowed, which
// lets callers pass on the result of a search that found nothing.
void Highlight(HOUSE* h, bool on) {
  if (!h) return;
  if (on)
    h->FLAGS2 |= MissionHighlight;
  else
    h->FLAGS2 &= ~MissionHighlight;
  if (OPPN* p = h->tenantOppn.get()) {
    if (on)
      p->flags2 |= PersonHighlight;
    else
      p->flags2 &= ~PersonHighlight;
  }
}

void HQHighlight(int32_t team, bool on) { Highlight(TeamHQ(team), on); }

// Gives a house fixed occupant names.
void FixedNames(HOUSE* h, const char* forename, const char* surname) {
  if (!h) return;
  FindNameIndex(forename, surname, &h->forename, &h->surname);
}

int32_t LivingGangsters(int32_t team, OPPN** first = nullptr) {
  int32_t n = 0;
  if (first) *first = nullptr;
  for (OPPN* o = TeamRecords[team].ManList.get(); o; o = o->nextteam.get())
    if (o->oppntype == ctGangster) {
      if (first && !*first) *first = o;
      n++;
    }
  return n;
}

// Raises the team's gangsters at the house to `count` when fewer live.
void RaiseGangsters(int32_t team, HOUSE* h, int32_t count) {
  // Tops up but takes nobody away: with 4 present and a count of 6 two are started, with 7 present
  // none.
  const int32_t have = LivingGangsters(team);
  if (have < count) StartChar(count - have, team, ctGangster, h, nullptr, TOOL_HANDS);
}

// The team's first house of a kind: gangsters raised, protected, highlighted.
void GuardedHouse(int32_t team, int32_t kind, int32_t gangsters, bool onlyWhenNone) {
  HOUSE* h = FindTeamHouse(team, kind, nullptr);
  if (!h) return;
  // With onlyWhenNone set, a team that still has a gangster gets no more; otherwise the number is
  // brought up to the count. Protection and highlight are given in both cases.
  if (!onlyWhenNone || LivingGangsters(team) == 0) RaiseGangsters(team, h, gangsters);
  ProtectAdd(h);
  Highlight(h, true);
}

// One leader for the team's living gangsters; the others follow it.
void GroupGangsters(int32_t team) {
  // An existing leader is kept if a gangster already follows one; failing that the first gangster
  // in the list leads. Followers hang in a chain through worker, so A, B and C without a leader
  // become A leading, with A to B to C as the chain.
  OPPN* leader = nullptr;
  OPPN* first = nullptr;
  for (OPPN* o = TeamRecords[team].ManList.get(); o; o = o->nextteam.get()) {
    if (o->oppntype != ctGangster) continue;
    if (!first) first = o;
    if (o->leader.get()) {
      leader = o->leader.get();
      break;
    }
  }
  if (!leader) leader = first;
  if (!leader) return;
  // New followers go on the end of the chain. Starting at the leader instead would cut off those
  // already in it.
  OPPN* tail = leader;
  while (tail->worker.get()) tail = tail->worker.get();
  for (OPPN* o = TeamRecords[team].ManList.get(); o; o = o->nextteam.get()) {
    if (o->oppntype != ctGangster) continue;
    if (o != leader && !o->leader.get()) {
      o->leader = leader;
      tail->worker = o;
      o->worker = nullptr;
      tail = o;
    }
    // Shortens a long wait in steps of 200 until at most 400 loops remain: 1000 left becomes 400,
    // and 450 becomes 250.
    if (o->flags & GangsterGroupedWait)
      while (o->activitycount - LoopCounter > 400) o->activitycount -= 200;
  }
}

// Every gangster of the team stops taking orders and starts the mission on
// its way to prison: the jail list serves the sentence, lets him go and gives
// him his order flags back.
void LockUpGangsters(int32_t team) {
  for (OPPN* o = TeamRecords[team].ManList.get(); o; o = o->nextteam.get()) {
    if (o->oppntype != ctGangster || !o->htk) continue;
    o->flags &= ~0x80u;
    StartTask(o, 0, ActListAt(alPrison));
  }
}

// Two gangsters of the team come out of the police station's door; with
// nobody to escort they walk home.
void GangstersFromPolice(int32_t team) {
  if (!PoliceHQ) return;
  int32_t x = 0, y = 0;
  HouseDoorPosn(PoliceHQ, &x, &y, 0);
  for (int32_t i = 0; i < 2; i++) {
    OPPN* p = CreateChar(team, ctGangster, x, y);
    if (!p) return;
    StartTask(p, 0, ActListAt(alEscort));
    // Their destination is the very door they come out of.
    p->DestnX = x;
    p->DestnY = y;
    p->destSite = PoliceHQ;
  }
}

bool HasCompleted(int32_t team, int32_t kind) { return FindTeamHouse(team, kind, nullptr) != nullptr; }

// A mission house that must exist: made when the team has none complete.
void RequiredHouse(int32_t team, int32_t kind, int32_t block, const char* fatal, const char* forename,
                   const char* surname) {
  // A team that already has the house keeps it as it stands: its names, protection and highlight
  // are not touched.
  if (HasCompleted(team, kind)) return;
  HOUSE* h = CreateMissionHouse(kind, team, block, 2, 2, 0);
  if (!h) FatalError(fatal, 0);
  AddTenant(h, TenantClassGang, 1);  // let as the map's own mission houses are
  FixedNames(h, forename, surname);
  ProtectAdd(h);
  Highlight(h, true);
}

// Claims an unowned block for the team; false when someone owns it.
bool ClaimFreeBlock(int32_t team, int32_t block) {
  // Also refuses a block number the map does not have, so the caller then skips the houses meant
  // for it.
  if (block < 0 || block >= HBlkCount || HBlkList[block].Owner != -1) return false;
  ClaimHBlk(block, team, 0);
  return true;
}

// Highlights last from one mission to the next, so one level switches them on and a later one off:
// level 6 marks the headquarters of t3 and level 7 clears it. A level that is not listed leaves
// the marks alone. Level 21 also runs the steps of 22 and 23.
void FirstSwitch(int32_t level, int32_t t2, int32_t t3, int32_t hq) {
  const int32_t me = MyTeam;
  switch (level) {
    case 6: HQHighlight(t3, true); break;
    case 7: HQHighlight(t3, false); break;
    case 11:
      CreateMissionHouse(HK_CEMENT, me, hq, 2, 2, 0);
      HQHighlight(t2, true);
      HQHighlight(t3, true);
      break;
    case 15: HQHighlight(t2, false); break;
    case 20: HQHighlight(t3, false); break;
    case 21:
      CreateMissionHouse(HK_DINER1, me, hq, 2, 2, 0);
      CreateMissionHouse(HK_BOOZE1, me, hq, 2, 2, 0);
      [[fallthrough]];
    case 22:
    case 23:
      GuardedHouse(t3, HK_DINER3, 1, true);
      HQHighlight(t3, true);
      break;
    case 24:
      Highlight(FindTeamHouse(t3, HK_DINER3, nullptr), false);
      HQHighlight(t3, true);
      break;
    case 25: HQHighlight(t3, false); break;
    case 29: CreateMissionHouse(HK_HOSPITAL, me, hq, 2, 2, 0); break;
    case 37: CreateMissionHouse(HK_CEMENT, me, hq, 2, 2, 0); break;
    case 45: Highlight(FindTeamHouse(t3, HK_KNOCK3, nullptr), true); break;
    default: break;
  }
}

void SecondSwitch(int32_t level, int32_t t2, int32_t t3, int32_t t4) {
  switch (level) {
    case 11:
      // The flags are cleared at level 11 alone; levels 12 to 15 share just the guarded house and
      // the highlight below.
      for (int32_t i = 82; i <= 86; i++) Flags[i] = 0;
      [[fallthrough]];
    case 12:
    case 13:
    case 14:
    case 15:
      GuardedHouse(t3, HK_UNDER3, 6, false);
      HQHighlight(t3, true);
      break;
    case 21:
    case 22:
    case 23: GroupGangsters(t3); break;
    case 29:
      // The block must be claimed before houses are put in it. If someone already owns it, its
      // houses are left out.
      if (ClaimFreeBlock(t4, 0)) {
        CreateMissionHouse(HK_FILMS3, t4, 0, 2, 2, 0);
        CreateMissionHouse(HK_GHOST, t4, 0, 2, 2, 0);
      }
      if (ClaimFreeBlock(t4, 7)) CreateMissionHouse(HK_STEEL, t4, 7, 2, 2, 0);
      if (ClaimFreeBlock(t4, 8))
        if (HOUSE* h = CreateMissionHouse(HK_KNOCK2, t4, 8, 2, 2, 0)) {
          AddTenant(h, TenantClassGang, 1);  // let as the map's own mission houses are
          FixedNames(h, "Nicky", "Slick");
        }
      FixedNames(TeamHQ(t4), "Duke", "Malone");
      HQHighlight(t4, true);
      break;
    case 31: FixedNames(TeamHQ(t3), "Fats", "Capone"); break;
    case 36: HQHighlight(t4, false); break;
    case 37:
      FixedNames(TeamHQ(t4), "Duke", "Malone");
      FixedNames(TeamHQ(t3), "Fats", "Capone");
      break;
    case 38: LockUpGangsters(MyTeam); break;
    case 43:
      RequiredHouse(t3, HK_KNOCK3, 8, "Unable to Create MARLO's house", "Lefty", "Romano");
      FixedNames(TeamHQ(t2), "Bugsy", "Kelly");
      break;
    case 44:
      Flags[130] = 0;
      Flags[141] = 0;
      Highlight(FindTeamHouse(t3, HK_KNOCK3, nullptr), false);
      break;
    case 49: {
      if (HOUSE* hq2 = TeamHQ(t2)) {
        FixedNames(hq2, "Bugsy", "Kelly");
        hq2->FLAGS2 |= PersonHighlight;
      }
      // Must be read before RequiredHouse, since after that call the house exists in either case.
      // Only a newly made house gets the extra marking of its person.
      const bool had = HasCompleted(t3, HK_HORSE3);
      RequiredHouse(t3, HK_HORSE3, 5, "Unable to Create QT's house", "Curly", "Rossi");
      if (!had)
        if (HOUSE* h = FindTeamHouse(t3, HK_HORSE3, nullptr))
          if (OPPN* p = h->tenantOppn.get()) p->flags2 |= PersonHighlight;
      FixedNames(TeamHQ(t4), "Duke", "Malone");
      LockUpGangsters(MyTeam);
      break;
    }
    case 50: Highlight(FindTeamHouse(t3, HK_HORSE3, nullptr), false); break;
    case 53: HQHighlight(t2, false); break;
    default: break;
  }
}

void ThirdSwitch(int32_t level, int32_t t3, int32_t t4) {
  // These levels search for the headquarters by kind and tenant class through SetHouseHighlight,
  // while HQHighlight above takes the team's recorded HQ.
  switch (level) {
    case 37:
    case 39:
    case 40:
      SetHouseHighlight(HK_HOMEBASE1, t3, 1);
      SetHouseHighlight(HK_HOMEBASE1, t4, 1);
      break;
    case 38:
      SetHouseHighlight(HK_HOMEBASE1, t3, 1);
      SetHouseHighlight(HK_BOOZE3, t3, 0);
      SetHouseHighlight(HK_HOMEBASE1, t4, 1);
      break;
    case 41:
      SetHouseHighlight(HK_HOMEBASE1, t3, 0);
      SetHouseHighlight(HK_HOMEBASE1, t4, 1);
      break;
    case 42: SetHouseHighlight(HK_HOMEBASE1, t4, 0); break;
    case 49: GangstersFromPolice(MyTeam); break;
    default: break;
  }
}

}  // namespace

HOUSE* SetHouseHighlight(int32_t kind, int32_t team, int32_t on) {
  // Passes over houses let to other tenant classes and settles on the first that is empty or holds
  // a gang's own people. Returns null, with nothing changed, when there is none.
  HOUSE* h = FindTeamHouse(team, kind, nullptr);
  while (h && h->tenantclass != TenantClassEmpty && h->tenantclass != TenantClassGang)
    h = FindTeamHouse(team, kind, h);
  if (h) Highlight(h, on != 0);
  return h;
}

HOUSE* CreateMissionHouse(int32_t kind, int32_t team, int32_t block, int32_t mx, int32_t my, int32_t tenant) {
  if (team < 0 || team >= TeamCount || !TeamInfo[team].Active) return nullptr;
  if (kind < 0 || kind >= HouseKindCount) return nullptr;
  const HouseKind& k = HouseKinds[kind];
  // Works in the shared BuildPlot, so whatever plot it held before is overwritten.
  HousePlot& plot = BuildPlot;
  plot.kind = kind;
  plot.placed = 1;
  plot.second = 1;
  plot.footw = k.footw;
  plot.footh = k.footh;
  plot.cornerdx = mx;
  plot.cornerdy = my;
  // The size is one less than the cells covered: a footprint of 3 with margins of 2 spans 7 cells
  // and gives 6.
  plot.sizex = k.footw + 2 * mx - 1;
  plot.sizey = k.footh + 2 * my - 1;
  // Another block, or -1, means the plot does not fit where the mission wants it, and nothing is
  // built. Callers have to expect a null house.
  if (FindBuildSite(team, block, plot) != block) return nullptr;
  HOUSE* h = CreateHouse(&plot, -1, team);
  if (!h) return nullptr;
  CompleteHouse(h);
  if (tenant) {
    // The kind's own tenant class supplies both the name and the tenant; with tenant 0 the house
    // is left unlet here.
    const int32_t c = k.lettenant;
    PickRandomName(TenantClasses[c].NameSet, &h->forename, &h->surname);
    AddTenant(h, c, 0);
  }
  PaintHouseGround(h);
  if (k.kflags2 & (HF2_LEVEL2 | HF2_LEVEL3)) h->FLAGS2 |= HF2_UPGRADED;
  return h;
}

void StartGame() {
  const int32_t restoring = LoadFromSlot;
  ClearWorkScreen();
  RedrawGameScreen();
  SavePanelStrip();

  OpenLogFiles();
  fOutOfSyncSent = 0;
  // The modes are pushed in the reverse of their running order, as the last one pushed runs first:
  // mission start, autosave, restart, map intro, briefing, then the map itself, and at the end the
  // exit and the end of the game. Each hands over to the one beneath it by pulling itself.
  PullMode();
  PushMode(gmEndGame);
  PushMode(gmExitGame);
  PushMode(gmScrollMap);

  LoadLanguageSFX(MyTeam);
  LoadMap(LevelNo, 1);
  ErrLog("ERR.TXT", "Map %s loaded for mission %d", MapFileName, LevelNo);
  SetupGameButtons();
  SetPanelGadgets(0, 0, 0);
  RedrawButtons();
  fScreenFadeDue = 1;
  if (MousePointer) MouseSetShape(MousePointer, PointerShapeOf(spr::PointerSprite));

  if (!fSkipTitle && !fNetworkGame && !fDemo) {
    PushMode(gmBriefing);
    PushMode(gmMapIntro);
    ClearWorkScreen();
    SaveRect(0, 0, ScreenWidth, ScreenHeight);
  }
  PushMode(gmReStartMission);
  // Lies under the mission start, so the autosave is written after the mission's houses and
  // highlights are in place.
  PushMode(gmSaveStart);
  // A restored game skips this, because StartMission would clear its kill and mission counts and
  // take a new starting copy of the team's record.
  if (!restoring) PushMode(gmStartMission);

  fGameActive = 1;
  SendTeamCommand(cmdSignalReady);
}

void ExitGame() {
  if (fNetworkGame) {
    RedrawGameScreen();
    SetRadarMode(RadarType);
    SetPanelGadgets(0, 0, 0);
  }
  const int32_t t0 = InternalClock;
  fRedrawMap = 1;
  bool serverChangeAsked = false;
  while (!ModeChanged) {
    // A server with other machines in the game asks once for another to take over, while the
    // pull-out request below is sent again on each pass.
    if (!serverChangeAsked && NumNodes > 1 && IsServer()) {
      serverChangeAsked = true;
      SendTeamCommand(cmdChangeServer);
    }
    SendTeamCommand(cmdReqPullout);
    if (fNetworkGame) {
      UpdateGame(1);
      Display();
    } else {
      SyncStep(1);
    }
    const bool takenOver = !IsServer() && TeamInfo[MyTeam].Computer;
    // Leaving needs no server change under way, and either no other machine or this team already
    // run by the computer under another server. The tick limit ends the wait if that does not come
    // about.
    if (NewServer < 0 && (NumNodes < 2 || takenOver)) break;
    if (InternalClock - t0 > ExitWaitTicks) break;
  }
  fGameActive = 0;
  fGamePaused = 0;
  if (MousePointer) {
    MousePointer.load()->shapeOverride = nullptr;
    MousePointer.load()->animatedFrame = nullptr;
  }
  EndMouseDrag();
  CloseLogFiles();
  StopCurrentSound();
  PullMode();
}

void EndGame() {
  ClearButtonLists();
  ClearFadeFlag();
  FreeMapData();
  // This mode is pulled before gmShowEndGame is pushed; the other way round, the pull would take
  // the new mode away.
  PullMode();
  LeaveNetGame();
  CloseSpoolFlic();
  // The spool thread closes its file; a thread that never does holds nobody up for long.
  const auto spoolLimit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (bCloseSpoolFile && std::chrono::steady_clock::now() < spoolLimit) std::this_thread::yield();
  if (EndGameReason) PushMode(gmShowEndGame);
  FreeMusicTrack();
}

void StartMission() {
  MissionStartTime = GameTime;
  std::memset(MissionCharKills, 0, sizeof MissionCharKills);
  // The copy keeps the team's counts; the men and houses it named may go in
  // play, so it names none.
  TeamData& start = TeamRecords[TeamRecordCount - 1];
  // The last team record serves as the picture of the team at the start. It is taken before the
  // switches below, so houses they give the team are not in its counts.
  start = TeamRecords[MyTeam];
  start.HQ = start.ProtectList = nullptr;
  start.Helicopter = start.HelicopterCargo = start.ManList = nullptr;
  TimeOfCompletion = 0;
  std::memset(MissCount, 0, sizeof MissCount);
  CemeteryDeaths = 0;
  for (int32_t t = 0; t < TeamCount; t++) TeamRecords[t].TakingsMission = 0;

  // Campaign missions alone get this set-up. The three switches run one after another and a level
  // may appear in several: 37 gets a house, then names, then highlights.
  if (!fNetworkGame && !fDemo) {
    const int32_t t2 = TeamOrder[2], t3 = TeamOrder[3], t4 = TeamOrder[4];
    const int32_t hq = TeamRecords[MyTeam].HQBlock;
    FirstSwitch(LevelNo, t2, t3, hq);
    SecondSwitch(LevelNo, t2, t3, t4);
    ThirdSwitch(LevelNo, t3, t4);
  }
  PullMode();
}

void SaveStart() {
  if (!fNetworkGame && !fDemo) {
    // Network games and demos make no autosave, but the mode still has to be pulled below.
    MakeSlotHeader(AutoSaveSlot);
    fMissionSaved = WriteSlot(AutoSaveSlot);
  }
  PullMode();
}

void ReStartMission() {
  // Also runs for a restored game, so triggers, research menus and music are set from LevelNo each
  // time.
  StartTriggers = FindTriggerSection(LevelNo);
  SetResearchMenus();
  // Track 11 is passed over: level 10 plays track 10 and level 11 plays track 12.
  MusicTrackNo = LevelNo < 11 ? LevelNo : LevelNo + 1;
  PlayMusicTrack(0, 1);
  PullMode();
}

/*
 * Connects the platform, interface and world layers to the game's own functions through setters
 * and function variables. InstallGameHooks makes the connections in one pass, and the small static
 * functions above it adapt game state to the form a hook expects. They read shared flags such as
 * fNetworkGame and bNewSpoolFile when they are called, not when they are installed, so the hooks
 * can be set before a game exists.
 */
#include "app/game_hooks.h"

#include "app/mode_table.h"
#include "app/startup.h"
#include "game/game_state.h"
#include "media/spool.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/end_game_reasons.h"
#include "net/lockstep.h"
#include "net/network.h"
#include "platform/clock.h"
#include "platform/file_thread.h"
#include "platform/window_proc.h"
#include "ui/input.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/present_frame.h"
#include "world/houses.h"
#include "world/map_view_hooks.h"

// A single-player game in the background stands still; a network game runs on.
static bool TickStandsStill() { return fSuspended && !fNetworkGame; }

static void PointerDuringLoad() {
  if (MousePointerObject* pointer = MousePointer) MouseUpdate(pointer);
}

static bool NetworkGameRuns() { return fNetworkGame != 0; }

static bool SpoolIdle() { return !bNewSpoolFile && !bCloseSpoolFile; }

static void ResetSpoolRequests() {
  bNewSpoolFile = 0;
  bCloseSpoolFile = 0;
}

// A key or either pointer button pressed: each source is read (and so
// consumed) even when another was pressed.
static bool KeyOrButtonPressed() {
  bool pressed = GetKey() != 0;
  if (MousePointerObject* p = MousePointer) {
    pressed = MouseGetButton(p, 0)->count != 0 || pressed;
    pressed = MouseGetButton(p, 1)->count != 0 || pressed;
  }
  return pressed;
}

// The end-of-game command goes out from the server alone, while KillTeamHoldings runs on whichever
// machine calls this.
static void EndTeamOnHeadquartersLost(int32_t team) {
  if (IsServer()) {
    AddCommandWord(cmdEndGameForPlayer);
    AddCommandWord(uint16_t(team));
    AddCommandWord(ReasonHeadquartersDestroyed);
    SendCommands();
  }
  KillTeamHoldings(team);
}

static void AddHouseAnim(MapAnimKind kind, int32_t x, int32_t y, int32_t team) {
  // Any kind other than completed or burning falls through to the destroyed list.
  const int32_t* list = kind == MAP_ANIM_COMPLETED ? MapAnimCompleted : kind == MAP_ANIM_BURNING ? MapAnimBurning : MapAnimDestroyed;
  AddMapAnim(list, x, y, team);
}

void InstallGameHooks() {
  InstallModeTable();
  SetTickClients({TickStandsStill, SetPointerPicture, NetworkTick, PointerDuringLoad});
  SetFileThreadWork({RefillSpoolBuffer, SpoolIdle, ResetSpoolRequests});
  SetModalFlicHooks({PresentFrame, KeyOrButtonPressed});
  HeadquartersLost = EndTeamOnHeadquartersLost;
  QuitHandler = ShutdownGame;
  RunsWhileInactive = NetworkGameRuns;
  ShowRebuiltFrame = PresentFrame;
  // The assignment replaces the whole MapView, and the initialisers must keep the order in which
  // its type declares the members.
  MapView = {.FlashMapMarker = FlashMapMarker,
             .AddMapAnim = AddHouseAnim,
             .AddRecentEvent = AddRecentEvent,
             .CentreOnHouse = CentreOnHouse,
             .ResetMapUi = ResetMapUi,
             .CalcMapLimits = CalcMapLimits,
             .ScreenToMap = ScreenToMap};
}

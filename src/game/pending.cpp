// Placeholder bodies for functions that later work fills in.
#include "game/game_modes.h"
#include "game/game_state.h"
#include "game/housekeeping.h"
#include "net/lockstep.h"
#include "platform/debug_log.h"
#include "platform/mode_stack.h"
#include "world/house.h"
#include "world/map_file.h"
#include "media/sound.h"
#include "media/sprite_numbers.h"
#include "ui/buttons.h"
#include "ui/mouse_pointer.h"

// Until the game flow lands, a game start loads the mission's map, starts
// this computer's own lockstep, loads the team's voices, starts the mission's
// music and plays on the map view; leaving the map view
// goes back to the menu. The map stays until the end.
void StartGame() {
  LoadMap(LevelNo, 1);
  ErrLog("ERR.TXT", "Map %s loaded for mission %d", MapFileName, LevelNo);
  StartLocalLockstep();
  LoadLanguageSFX();
  MusicTrackNo = LevelNo + (LevelNo >= 11 ? 1 : 0);
  PlayMusicTrack(nullptr, 1);
  fGameActive = 1;
  SetupGameButtons();
  RedrawButtons();
  MouseSetShape(MousePointer, PointerShapeOf(spr::PointerSprite));
  PullMode();
  PushMode(gmScrollMap);
}

// Mode handlers not built yet leave their mode at once.
void ExitGame() { PullMode(); }
void EndGame() { PullMode(); }
void StartMission() { PullMode(); }
void SaveStart() { PullMode(); }
void ReStartMission() { PullMode(); }


#include "game/computer_teams.h"
#include "game/council_events.h"
#include "game/house_events.h"
#include "game/house_work.h"
#include "game/mission_end.h"

void InitAITeam(int32_t) {}
void RunAIToken() {}
void CheckMissionEnd() {}

#include "world/services_pending.h"

void CreditMaterial(int32_t, int32_t) {}

#include "game/kills.h"

void PersonKilled(OPPN*, OPPN*) {}
void CountTeamAttack(int32_t) {}

int32_t ObjectiveFlags[ObjectiveFlagCount];


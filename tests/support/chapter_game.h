// Whole games for the game tests: a campaign mission started on its
// generated chapter map as the front end starts one, the main loop's game
// step, and a finished house put down on a block in the standard corner plot.
#pragma once
#include <cstdint>
#include <cstdio>

#include "game/computer_teams.h"
#include "game/game_fixture.h"
#include "game/game_modes.h"
#include "game/game_state.h"
#include "game/mission_tables.h"
#include "media/colour_tables.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "support/corner_plot.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/saved_slots.h"
#include "world/team_info.h"
#include "world/world_setup.h"
#include "world/world_state.h"

// A new game of the mission: team `me` the player, the mission's other slots
// (or teams 2 to 4 when it names none) run by the computer. Returns the teams
// the map's set-up left in the game under the computer. Difficulty 1 is Medium.
inline uint32_t StartChapterGame(int32_t mission, uint32_t seed, int32_t me = 1, int32_t difficulty = 1) {
  FreeMapData();
  uint32_t mask = 0;
  for (int32_t s = 2; s < 5; s++)
    if (MissionDefs[mission].TeamMask & (1u << s)) mask |= 1u << s;
  if (!mask) mask = 0x1c;
  FreshGame(me, difficulty, mission, mask);
  std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
  ReadKVFile();
  if (!ColourTables) ColourTables = static_cast<uint16_t*>(MemAlloc(ColourTablesSize, "game colour tables"));
  PixelFormat = 2;
  LoadFromSlot = 0;
  LevelNo = mission;
  RndSeed = seed;
  LoadMap(mission, 1);
  MyTeam = me;
  InternalClock = 0;
  fGameActive = 1;
  fGamePaused = fGameHalted = 0;
  fSettingUp = 0;
  fAIOff = 0;
  ErrorCode = 0;
  ErrorValue = 0;
  ErrorText = nullptr;
  uint32_t playing = 0;
  for (int32_t t = 1; t < TeamCount; t++)
    if (TeamInfo[t].Active && TeamInfo[t].Computer) playing |= 1u << t;
  return playing;
}

// The mission's own houses and men and its timed arrivals, set up as the
// mission's start mode sets them up over the game's modes; the map view
// current after.
inline void RunMissionStart(int32_t mission) {
  ModeDepth = 0;
  for (int32_t m : {gmExit2Dos, gmMainMenu, gmEndGame, gmExitGame, gmScrollMap}) ModeStack[ModeDepth++] = m;
  CurrMode = gmStartMission;
  StartMission();
  CurrMode = gmScrollMap;
  ModeDepth--;
  StartTriggers = FindTriggerSection(mission);
}

// One clock tick and the main loop's game step.
inline void GameTick() {
  InternalClock += 1;
  NetworkTick();
  UpdateGame(0);
}

// A complete house of the team in the block's far corner.
inline HOUSE* BuildCompleteHouse(int32_t kind, int32_t block, int32_t team) {
  HousePlot p = CornerPlot(kind, block);
  fSettingUp = 1;
  HOUSE* h = CreateHouse(&p, -1, team);
  fSettingUp = 0;
  if (h && !(h->FLAGS & HF_COMPLETE)) CompleteHouse(h);
  return h;
}

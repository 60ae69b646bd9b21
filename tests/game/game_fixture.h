// A fresh single-computer game for the game-logic tests: arena, pools, team
// records, command rings, the reset of a new game's map load, and the
// lockstep driver's start state.
#pragma once
#include <cstring>

#include "game/game_reset.h"
#include "game/game_state.h"
#include "game/game_tables.h"
#include "net/command_rings.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "platform/random.h"
#include "support/object_world.h"
#include "world/hblk_list.h"
#include "world/houses.h"
#include "world/saved_slots.h"

// Team myTeam human; the council and the teams of computerMask run by the computer.
inline void FreshGame(int32_t myTeam = 1, int32_t difficulty = 1, int32_t levelNo = 0, uint32_t computerMask = 0) {
  FreshObjectWorld();
  InitNetBuffers();
  pHouseList = nullptr;
  HBlkList = nullptr;
  HBlkCount = 0;
  MyTeam = myTeam;
  for (int32_t t = 0; t < TeamCount; t++) {
    bool computer = t == 0 || (computerMask & (1u << t));
    TeamInfo[t].Active = t == myTeam || computer;
    TeamInfo[t].Computer = t != myTeam;
  }
  LevelNo = levelNo;
  Difficulty = difficulty;
  fDemo = 0;
  fNetworkGame = 0;
  LoadFromSlot = 0;
  fInGameStep = 0;
  GameSpeed = 1;
  CheatMask = 0;
  ResetGameVariables(1);
  StartLocalLockstep();
  SyncCount = 0;
}

// Codes of the commands committed to the master stream and not read yet.
inline std::vector<uint16_t> MasterWords() {
  std::vector<uint16_t> w;
  for (uint32_t p = NetTeam[0].R; p != NetTeam[0].E; p++) w.push_back(RingOf(0)[RingIndex(p)]);
  return w;
}

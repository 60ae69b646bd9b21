// Mode handlers of the game flow.
#pragma once
#include <cstdint>

struct HOUSE;

// gmStartGame: loads the map and stacks the modes of the game.
void StartGame();
// gmExitGame: leaves the game that is running.
void ExitGame();
// gmEndGame: the game's end, with its end-of-game screen when there is a reason.
void EndGame();
// gmStartMission: the special houses, men and highlights of the mission.
void StartMission();
// gmSaveStart: the start of the mission goes to its slot.
void SaveStart();
// gmReStartMission: the mission's timed arrivals and its music.
void ReStartMission();
// A complete house of the kind for the team in the block, or null.
HOUSE* CreateMissionHouse(int32_t kind, int32_t team, int32_t block, int32_t mx, int32_t my, int32_t tenant);

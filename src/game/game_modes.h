// Mode handlers of the game flow.
#pragma once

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

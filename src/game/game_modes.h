// Mode handlers of the game flow.
#pragma once

void StartGame();
void ExitGame();
void EndGame();
void StartMission();
void SaveStart();
void ReStartMission();

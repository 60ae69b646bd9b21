// Mode handlers of the saved-game slots.
#pragma once

void AutoLoad();
void LoadGame();
void SaveGame();

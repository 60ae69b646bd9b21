// Mode handlers of the saved-game slots.
#pragma once

// gmAutoLoad: loads the game saved on leaving.
void AutoLoad();
// gmLoadGame: the load screen.
void LoadGame();
// gmSaveGame: the save screen.
void SaveGame();

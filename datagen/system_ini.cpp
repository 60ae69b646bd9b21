// SETTINGS/SYSTEM.INI: the player's options, all twelve keys.
#include "writers.h"

void WriteSystemIni(const fs::path& root) {
  WriteOut(root, "SETTINGS/SYSTEM.INI",
           CrLfText({
               "[FLAGS]",
               "AutoScroll=Yes",
               "UndesFlics=Yes",
               "ScrollSpeed=3",
               "MusicVolume=128",
               "PauseWait=No",
               "CDFlics=Yes",  // chapter two locked until the first chapter is won
               "IgnoreHelpMessages=No",
               "IgnoreHints=No",
               "IgnoreHelpBox=No",
               "PlayerName=Player",
               "GameName=Brickfeud",
               "DisplayAnims=2",
           }));
}

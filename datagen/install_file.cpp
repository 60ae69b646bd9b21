// SETTINGS/INSTALL.DAT: every path relative to the installation root.
#include "writers.h"

void WriteInstallFile(const fs::path& root) {
  WriteOut(root, "SETTINGS/INSTALL.DAT",
           CrLfText({
               "[PATHS]",
               "Installation=Full",
               "MainPath=.",
               "CDPath=.",
               "GFXPath=.",
               "InstallPath=.",
               "Language=0",
           }));
  fs::create_directories(root / "SAVEGAME");
}

// SETTINGS/INSTALL.DAT: every path relative to the installation root.
#include <string>

#include "writers.h"

// The language is written as a plain number: 2 gives Language=2.
void WriteInstallFile(const fs::path& root, int language) {
  WriteOut(root, "SETTINGS/INSTALL.DAT",
           CrLfText({
               "[PATHS]",
               "Installation=Full",
               "MainPath=.",
               "CDPath=.",
               "GFXPath=.",
               "InstallPath=.",
               "Language=" + std::to_string(language),
           }));
  // Makes the folder empty; one that already exists is left as it is.
  fs::create_directories(root / "SAVEGAME");
}

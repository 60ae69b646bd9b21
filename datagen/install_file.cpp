// SETTINGS/INSTALL.DAT: every path relative to the installation root.
#include <string>

#include "art_words.h"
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
               "Language=" + std::to_string(ArtLanguage()),
           }));
  fs::create_directories(root / "SAVEGAME");
}

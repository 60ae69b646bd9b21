// The installation file "SETTINGS\INSTALL.DAT" and the folders built from it.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t DirSize = 200;  // every path and directory buffer

// The game's folder, the CD's, the graphics folder and the installation folder.
extern char MainPath[DirSize], CDPath[DirSize], GFXPath[DirSize], InstallPath[DirSize];
extern char SettingsDir[DirSize];  // MainPath + "settings\"
extern char SaveGameDir[DirSize];  // MainPath + "savegame\"
extern char DataDir[DirSize];      // GFXPath + "data\"
extern char PalettesDir[DirSize];  // GFXPath + "palettes\"
extern char SfxDir[DirSize];       // GFXPath + "sfx\"
extern char LangSfxDir[DirSize];   // GFXPath + "sfx\" + speech folder + "\"
extern char GfxDir[DirSize];       // GFXPath + "gfx\"
extern char FlicsDir[DirSize];     // CDPath + "flics\"

extern int32_t Language;  // 0 .. 6, index of LanguageTable

// Reads INSTALL.DAT and builds the directory buffers; every failure is fatal.
void InitPaths();

// The path of a picture file of the graphics, film or data folder for the
// current language: its copy in the folder's language subfolder (gfx\GER\)
// when the data set holds one, else the file in the folder itself.
std::string LanguageFilePath(const char* directory, const char* file);

/*
 * Reads the installation file and builds from its three base paths the folder names other code
 * prefixes to file names. Each base path is made to end in a separator, so folders are joined by
 * plain concatenation. InitPaths must run before anything uses these buffers or LanguageFilePath,
 * which compares against them and depends on Language.
 */
#include "platform/install_paths.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "platform/errors.h"
#include "platform/language_table.h"
#include "platform/paths.h"
#include "platform/settings_file.h"

char MainPath[DirSize], CDPath[DirSize], GFXPath[DirSize], InstallPath[DirSize];
char SettingsDir[DirSize], SaveGameDir[DirSize], DataDir[DirSize], PalettesDir[DirSize];
char SfxDir[DirSize], LangSfxDir[DirSize], GfxDir[DirSize], FlicsDir[DirSize];
int32_t Language;

// The longest folder name appended to a path ("settings\", "savegame\",
// "palettes\"): a path must leave room for it in a directory buffer.
constexpr size_t LongestFolder = 9;

// The installation file is written with the data set: a key it lacks or a
// value it cannot take is named with the file and what to do.
[[noreturn]] static void InstallFatal(IniFile* ini, const char* key, const char* why = nullptr) {
  IniClose(ini);
  MsgCopy("Error reading INSTALL.DAT for ");
  MsgAppend(key);
  MsgAppend(": SETTINGS/INSTALL.DAT ");
  MsgAppend(why ? why : "lacks it or holds a value the game cannot take");
  MsgAppend("; ");
  MsgAppend(DataSetAdvice);
  FatalError(ErrorMsg, 0);
}

static void ReadPath(IniFile* ini, const char* key, char* out) {
  if (!IniGetString(ini, key, out, DirSize)) InstallFatal(ini, key);
  size_t n = std::strlen(out);
  // A drive letter means nothing here.
  if (n >= 2 && std::isalpha(uint8_t(out[0])) && out[1] == ':') InstallFatal(ini, key);
  bool ends = n > 0 && (out[n - 1] == '\\' || out[n - 1] == '/');
  // Leaves room for the separator, the longest folder and the closing null. With 200-byte buffers
  // a path may have 190 characters if it ends in a separator and 189 if not; this also keeps the
  // strcat below within out.
  if (n + (ends ? 0 : 1) + LongestFolder > size_t(DirSize - 1)) InstallFatal(ini, key);
  if (!ends) std::strcat(out, "\\");
}

static void Join(char* out, const char* path, const char* folder) {
  std::snprintf(out, DirSize, "%s%s", path, folder);
}

void InitPaths() {
  IniFile ini;
  if (!IniOpen(&ini, "SETTINGS\\", "INSTALL.DAT"))
    FatalError(
        "Unable to locate INSTALL.DAT file: the game looks for SETTINGS/INSTALL.DAT in its working folder; start it "
        "in its data folder (tools/play does)",
        0);
  if (!IniFindSection(&ini, "PATHS")) InstallFatal(&ini, "PATHS");
  char unused[DirSize];
  // The value is discarded; only a missing key matters, and it is fatal.
  if (!IniGetString(&ini, "Installation", unused, DirSize)) InstallFatal(&ini, "Installation");
  ReadPath(&ini, "MainPath", MainPath);
  ReadPath(&ini, "CDPath", CDPath);
  ReadPath(&ini, "GFXPath", GFXPath);
  if (!IniGetString(&ini, "InstallPath", InstallPath, DirSize)) InstallFatal(&ini, "InstallPath");
  int32_t lang;
  // Read into a local first, so Language changes only once the value has passed the range check.
  if (!IniGetNumber(&ini, "Language", &lang)) InstallFatal(&ini, "Language");
  if (lang < 0 || lang > 6) {
    char why[64];
    std::snprintf(why, sizeof why, "gives %d, and a language is 0 to 6", int(lang));
    InstallFatal(&ini, "Language", why);
  }
  Language = lang;
  IniClose(&ini);

  Join(SettingsDir, MainPath, "settings\\");
  Join(SaveGameDir, MainPath, "savegame\\");
  Join(DataDir, GFXPath, "data\\");
  Join(PalettesDir, GFXPath, "palettes\\");
  Join(SfxDir, GFXPath, "sfx\\");
  Join(LangSfxDir, GFXPath, "sfx\\");
  Join(GfxDir, GFXPath, "gfx\\");
  Join(FlicsDir, CDPath, "flics\\");
}

// Language 0, an empty directory and folders other than the three compared give the plain path.
// The folders are compared by their text, so a caller must pass the name exactly as InitPaths
// built it.
std::string LanguageFilePath(const char* directory, const char* file) {
  const std::string plain = std::string(directory) + file;
  if (Language <= 0 || Language >= LanguageCount || !*directory) return plain;
  if (std::strcmp(directory, GfxDir) != 0 && std::strcmp(directory, FlicsDir) != 0 && std::strcmp(directory, DataDir) != 0)
    return plain;
  const std::string own = std::string(directory) + LanguageTable[Language].textCode + "\\" + file;
  // The path is resolved only for this test, and the caller gets it unresolved. A folder of that
  // name does not count as a copy.
  struct stat st;
  return ::stat(ResolvePath(own).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? own : plain;
}

// Every settings reader on one input: INSTALL.DAT, SYSTEM.INI, KV.INI (in
// both its forms) and the engine's own item and edit operations.
#include <cstdio>
#include <cstring>

#include "fuzz_support.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/scramble.h"
#include "platform/settings_file.h"
#include "platform/user_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp("settings");
  return 0;
}

// Takes the bytes as settings text and runs each section name through lookups, reads, overwrites,
// insertions and a deletion. The edits pile up: a later section is searched in the text that
// earlier ones have already changed.
static void EngineOperations(const uint8_t* data, size_t size) {
  IniFile ini;
  if (!IniOpenText(&ini, "FUZZ.INI", reinterpret_cast<const char*>(data), int32_t(size))) return;
  const char* sections[] = {"FLAGS", "PATHS", "GLOBAL", "S", ""};
  const char* keys[] = {"A", "Key", "MusicVolume", "PlayerName", "", "Values"};
  for (const char* s : sections) {
    IniFindSection(&ini, s);
    for (const char* k : keys) {
      int32_t v;
      // Room for 8 characters and the end mark, so longer values meet the size limit.
      char text[9];
      if (IniFindKey(&ini, k))
        while (IniReadNumber(&ini, &v)) {
        }
      IniGetString(&ini, k, text, sizeof text);
      IniReadBool(&ini, k);
      // The reads and writes name no key and work from where the last search left the file, so the
      // key is found again before each kind of write.
      if (IniFindKey(&ini, k)) {
        IniWriteNumber(&ini, 0x1234);
        IniWriteNumber(&ini, -7);
      }
      if (IniFindKey(&ini, k)) IniWriteString(&ini, "replacement text");
      while (IniReadLine(&ini, text, sizeof text)) {
      }
    }
    IniSetNumber(&ini, "New", 255, 8, 16);
    IniSetString(&ini, "Name", "value", 4);
    IniDeleteKey(&ini, "A");
  }
  IniAddSection(&ini, "ADDED");
  IniDeleteSection(&ini, "S");
  ini.flags = 0;  // nothing to write back
  IniClose(&ini);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The same bytes stand in for each settings file in turn, and each reader has its own FuzzRun,
  // so a fatal error in one does not keep the next from running.
  FuzzWrite("SETTINGS/INSTALL.DAT", data, size);
  FuzzRun([] { InitPaths(); });
  // InitPaths may have set these folders from the input or ended early; fixing them here makes the
  // later readers open the files written below.
  std::snprintf(SettingsDir, DirSize, "SETTINGS\\");
  std::snprintf(DataDir, DirSize, "DATA\\");
  FuzzWrite("SETTINGS/SYSTEM.INI", data, size);
  FuzzRun([] { ReadSystemINI(); });
  FuzzRun([] { WriteSystemINI(); });
  FuzzWrite("DATA/KV.INI", data, size);
  FuzzRun([] { ReadKVFile(); });
  if (size && data[0] == ';') {
    // The input is const, so a copy is scrambled; this gives the reader the same text in its other
    // form.
    std::string scrambled(reinterpret_cast<const char*>(data), size);
    ScrambleBytes(scrambled.data(), size, 0);
    FuzzWrite("DATA/KV.INI", reinterpret_cast<const uint8_t*>(scrambled.data()), size);
    FuzzRun([] { ReadKVFile(); });
  }
  EngineOperations(data, size);
  return 0;
}

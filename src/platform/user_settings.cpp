#include "platform/user_settings.h"

#include <cstdio>

#include "game/game_state.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "platform/settings_file.h"

int32_t fAutoScroll, fUndesFlics, fCDFlics;
std::atomic<int32_t> fPauseWait{0};  // read by the network tick
int32_t fIgnoreHelpMess, fIgnoreHints, fIgnoreHelpBox;
int32_t ScrollSpeed, MusicVolume, DisplayAnims;
char PlayerName[9];
char GameName[15];

static int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

[[noreturn]] static void SettingsFatal(IniFile* ini, const char* name) {
  IniClose(ini);
  MsgCopy("Error during reading variables for ");
  MsgAppend(name);
  FatalError(ErrorMsg, 0);
}

static int32_t NeedNumber(IniFile* ini, const char* key) {
  int32_t v;
  if (!IniGetNumber(ini, key, &v)) SettingsFatal(ini, key);
  return v;
}

static void NeedString(IniFile* ini, const char* key, char* out, int32_t size) {
  if (!IniGetString(ini, key, out, size)) SettingsFatal(ini, key);
}

void ReadSystemINI() {
  CheatMask = 0;
  IniFile ini;
  if (!IniOpen(&ini, SettingsDir, "SYSTEM.INI")) FatalError("Unable to locate SYSTEM.INI file", 0);
  if (!IniFindSection(&ini, "FLAGS")) SettingsFatal(&ini, "FLAGS");
  fAutoScroll = IniReadBool(&ini, "AutoScroll");
  fUndesFlics = IniReadBool(&ini, "UndesFlics");
  ScrollSpeed = Clamp(NeedNumber(&ini, "ScrollSpeed"), 1, 5);
  MusicVolume = Clamp(NeedNumber(&ini, "MusicVolume"), 0, 255);
  fPauseWait = IniReadBool(&ini, "PauseWait");
  fCDFlics = IniReadBool(&ini, "CDFlics");
  fIgnoreHelpMess = IniReadBool(&ini, "IgnoreHelpMessages");
  fIgnoreHints = IniReadBool(&ini, "IgnoreHints");
  fIgnoreHelpBox = IniReadBool(&ini, "IgnoreHelpBox");
  NeedString(&ini, "PlayerName", PlayerName, sizeof PlayerName);
  NeedString(&ini, "GameName", GameName, sizeof GameName);
  DisplayAnims = Clamp(NeedNumber(&ini, "DisplayAnims"), 0, 2);
  IniClose(&ini);
}

static void WriteNumberKey(IniFile* ini, const char* key, int32_t value) {
  if (IniFindKey(ini, key)) IniWriteNumber(ini, value);
}

static void WriteTextKey(IniFile* ini, const char* key, const char* text) {
  if (IniFindKey(ini, key)) IniWriteString(ini, text);
}

// At exit a failure is reported on stderr and in the error log, and the
// exit goes on.
static int32_t WriteFailed() {
  std::fprintf(stderr, "Unable to modify SYSTEM.INI file\n");
  WriteErrorLog("Unable to modify SYSTEM.INI file", 0);
  return 0;
}

int32_t WriteSystemINI() {
  IniFile ini;
  if (!IniOpen(&ini, SettingsDir, "SYSTEM.INI")) return WriteFailed();
  if (IniFindSection(&ini, "FLAGS")) {
    IniWriteBool(&ini, "AutoScroll", fAutoScroll);
    IniWriteBool(&ini, "UndesFlics", fUndesFlics);
    WriteNumberKey(&ini, "ScrollSpeed", ScrollSpeed);
    WriteNumberKey(&ini, "MusicVolume", MusicVolume);
    IniWriteBool(&ini, "PauseWait", fPauseWait);
    IniWriteBool(&ini, "CDFlics", fCDFlics);
    IniWriteBool(&ini, "IgnoreHelpMessages", fIgnoreHelpMess);
    IniWriteBool(&ini, "IgnoreHints", fIgnoreHints);
    IniWriteBool(&ini, "IgnoreHelpBox", fIgnoreHelpBox);
    WriteTextKey(&ini, "GameName", GameName);
    WriteTextKey(&ini, "PlayerName", PlayerName);
    WriteNumberKey(&ini, "DisplayAnims", DisplayAnims);
  }
  if (!IniClose(&ini)) return WriteFailed();
  return 1;
}

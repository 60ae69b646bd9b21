/*
 * Moves the player's settings between the FLAGS section of SYSTEM.INI and the global variables
 * that hold them while the program runs. Reading is strict about numbers and texts, where a
 * missing key is fatal, and lenient about switches, which fall back to No with a log entry.
 * Writing opens the file afresh, changes only the values of keys it already has, and reports a
 * failure instead of stopping.
 */
#include "platform/user_settings.h"

#include <strings.h>

#include <cstdio>
#include <string>

#include "platform/debug_log.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "platform/paths.h"
#include "platform/settings_file.h"

int32_t fAutoScroll, fUndesFlics, fCDFlics;
std::atomic<int32_t> fPauseWait{0};  // read by the network tick
int32_t fIgnoreHelpMess, fIgnoreHints, fIgnoreHelpBox;
int32_t ScrollSpeed, MusicVolume, DisplayAnims;
char PlayerName[9];
char GameName[15];
uint32_t CheatMask = 0;

static int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

[[noreturn]] static void SettingsFatal(IniFile* ini, const char* name) {
  // Closed first, because FatalError does not come back to free the buffer.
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

// The player's settings are the game's own writing: a value out of its range
// is taken in at the nearest end, and the debug log says so.
static std::string SettingsPath() { return ShownPath(std::string(SettingsDir) + "SYSTEM.INI"); }

// Peeks at the item as written, for the log, and then reads it as a number. ScrollSpeed=9 is
// logged and becomes 5; "3a" reads as 3, which is in range, but is logged too because it is not
// all digits.
static int32_t NeedSetting(IniFile* ini, const char* key, int32_t lo, int32_t hi) {
  char text[40] = "";
  const bool found = IniFindKey(ini, key) && IniPeekItem(ini, text, sizeof text);
  const int32_t v = NeedNumber(ini, key);
  const int32_t c = Clamp(v, lo, hi);
  bool number = found && text[0];
  for (const char* p = text[0] == '-' ? text + 1 : text; *p && number; p++) number = *p >= '0' && *p <= '9';
  if (c != v || !number)
    ErrLog("ERR.TXT", "%s [FLAGS] %s=%s is outside %d to %d: %d is used", SettingsPath().c_str(), key, text, lo, hi,
           c);
  return c;
}

// A missing key leaves text empty, so it is logged like a wrong word and gives 0.
static int32_t ReadSettingBool(IniFile* ini, const char* key) {
  char text[40] = "";
  if (IniFindKey(ini, key)) IniPeekItem(ini, text, sizeof text);
  const int32_t v = IniReadBool(ini, key);
  if (!v && strcasecmp(text, "NO") != 0)
    ErrLog("ERR.TXT", "%s [FLAGS] %s=%s is neither Yes nor No: No is used", SettingsPath().c_str(), key, text);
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
  fAutoScroll = ReadSettingBool(&ini, "AutoScroll");
  fUndesFlics = ReadSettingBool(&ini, "UndesFlics");
  ScrollSpeed = NeedSetting(&ini, "ScrollSpeed", 1, 5);
  MusicVolume = NeedSetting(&ini, "MusicVolume", 0, 255);
  fPauseWait = ReadSettingBool(&ini, "PauseWait");
  fCDFlics = ReadSettingBool(&ini, "CDFlics");
  fIgnoreHelpMess = ReadSettingBool(&ini, "IgnoreHelpMessages");
  fIgnoreHints = ReadSettingBool(&ini, "IgnoreHints");
  fIgnoreHelpBox = ReadSettingBool(&ini, "IgnoreHelpBox");
  NeedString(&ini, "PlayerName", PlayerName, sizeof PlayerName);
  NeedString(&ini, "GameName", GameName, sizeof GameName);
  DisplayAnims = NeedSetting(&ini, "DisplayAnims", 0, 2);
  IniClose(&ini);
}

// The test is needed: a failed IniFindKey leaves the pointers on the key found before, and the
// write would then overwrite that key's value.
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
  // Without a FLAGS section nothing is edited, so IniClose writes nothing and the call still
  // returns 1.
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
  // The file is written only here, so this result tells whether the save worked.
  if (!IniClose(&ini)) return WriteFailed();
  return 1;
}

// The user settings file "SYSTEM.INI" (section FLAGS in SettingsDir): read
// at start-up, written back at exit.
#pragma once
#include <atomic>
#include <cstdint>

// The FLAGS switches: edge scrolling, undesirables' films, films from the CD.
extern int32_t fAutoScroll, fUndesFlics, fCDFlics;
extern std::atomic<int32_t> fPauseWait;  // read by the network tick
// Help messages, hover hints and help boxes switched off.
extern int32_t fIgnoreHelpMess, fIgnoreHints, fIgnoreHelpBox;
extern int32_t ScrollSpeed;   // 1 .. 5
extern int32_t MusicVolume;   // 0 .. 255, the master volume
extern int32_t DisplayAnims;  // 0 .. 2
extern char PlayerName[9];    // at most 8 characters
extern char GameName[15];     // at most 14 characters
// The cheats on: cleared when the settings are read, set by the SetCheat command.
extern uint32_t CheatMask;

// Reads SYSTEM.INI; a missing file or required key is fatal.
void ReadSystemINI();
// Exit routine: writes the current values into the keys the file has.
// Never fatal: a failure is reported on stderr and in the error log and gives 0.
int32_t WriteSystemINI();

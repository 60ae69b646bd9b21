// The command log (refused commands) and the network log (every word read).
#pragma once
#include <cstdint>

struct OPPN;
struct HOUSE;

// Both logs are written only while this is set; nothing in play sets it.
extern int32_t fLogging;

// Creates LOGFILE.TXT and NETFILE.TXT in the current folder (a game starts).
void OpenLogFiles();
// Writes the closing lines and closes both logs.
void CloseLogFiles();
// One entry for a refused command (or a note of another subsystem, code -999).
void LogCommand(int32_t code, const OPPN* character, const HOUSE* house, const char* text);
// Writes one word read from the master stream to the network log.
void NetLogWord(uint16_t word);
// The next word read starts a new line (after every variable-length command).
void ResetNetLogCounter();

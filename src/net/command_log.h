// The command log (refused commands) and the network log (every word read).
#pragma once
#include <cstdint>

struct OPPN;
struct HOUSE;

extern int32_t fLogging;  // the logs are written

// Opens the command and network logs when logging is on; CloseLogFiles closes them.
void OpenLogFiles();
void CloseLogFiles();
// One entry for a refused command (or a note of another subsystem, code -999).
void LogCommand(int32_t code, const OPPN* character, const HOUSE* house, const char* text);
// Writes one word read from the master stream to the network log.
void NetLogWord(uint16_t word);
// The next word read starts a new line (after every variable-length command).
void ResetNetLogCounter();

// The debug log (which writes nothing) and dumps of memory blocks.
#pragma once
#include <cstdint>
#include <cstdio>

// Progress and debug lines go here and nowhere else. The log writes nothing
// unless the environment variable BRICKFEUD_DEBUG_LOG is set when it is
// opened; its lines then go to standard error.
void ErrLogOpen(const char* file);
// Writes one formatted line to the debug log.
void ErrLog(const char* file, const char* format, ...);

// Writes length bytes of the block to a new file as lines of up to 16 bytes:
// " %02X" per byte (one more blank after every 4th), two blanks, then the
// bytes as characters between apostrophes ("@" for 0, "?" outside 32..127),
// CR LF. Nothing happens when the file cannot be created.
void HexDumpToFile(const void* block, const char* file, int32_t length);

// The low 16 bits of the value, low byte first.
void WriteWordToFile(int32_t value, std::FILE* stream);

// Called by CloseSoundSystem after the sound system is closed.
void CloseSoundHook();

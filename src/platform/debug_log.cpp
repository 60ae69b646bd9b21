/*
 * Writes optional debug lines to standard error and dumps memory or 16-bit values to files; ErrLog
 * drops its lines until ErrLogOpen has found the environment variable.
 */
#include "platform/debug_log.h"

#include <cstdarg>
#include <cstdlib>

// The debug log writes nothing, unless BRICKFEUD_DEBUG_LOG is set when it is
// opened: its lines then go to standard error.
static bool DebugLogOn;

void ErrLogOpen(const char*) { DebugLogOn = std::getenv("BRICKFEUD_DEBUG_LOG") != nullptr; }

void ErrLog(const char*, const char* format, ...) {
  if (!DebugLogOn) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}
void CloseSoundHook() {}

void HexDumpToFile(const void* block, const char* file, int32_t length) {
  // Binary mode keeps the CR LF written below unchanged on every platform; an existing file is
  // overwritten.
  std::FILE* f = std::fopen(file, "wb");
  if (!f) return;
  auto bytes = static_cast<const uint8_t*>(block);
  for (int32_t start = 0; start < length; start += 16) {
    // The last row may be short: length 20 gives rows of 16 and 4 bytes, without padding.
    int32_t n = length - start < 16 ? length - start : 16;
    for (int32_t i = 0; i < n; i++) {
      std::fprintf(f, " %02X", bytes[start + i]);
      if (i % 4 == 3) std::fputc(' ', f);
    }
    std::fputs("  '", f);
    for (int32_t i = 0; i < n; i++) {
      uint8_t b = bytes[start + i];
      std::fputc(b == 0 ? '@' : (b >= 32 && b <= 127) ? b : '?', f);
    }
    std::fputs("'\r\n", f);
  }
  std::fclose(f);
}

// 0x12345 is written as 45 23; the stream stays open for the caller.
void WriteWordToFile(int32_t value, std::FILE* stream) {
  std::fputc(value & 0xff, stream);
  std::fputc((value >> 8) & 0xff, stream);
}

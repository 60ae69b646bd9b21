/*
 * Saves 16-bit screen pixels as 24-bit BMP files. Both public calls clear ScreenshotError and hand
 * WriteBmp a first pixel, a pitch in pixels and a size, one from the locked primary surface, the
 * other from the work screen. WriteBmp takes a new file from CreateNext, and on failure records
 * the reason and removes the partial file.
 */
#include "media/screenshots.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "media/colour_tables.h"
#include "media/work_screen.h"
#include "platform/install_paths.h"
#include "platform/paths.h"

int32_t ScreenshotCounter;
char ScreenshotError[160];

std::string ScreenshotDir() { return std::string(MainPath) + "SCREENSHOTS\\"; }

namespace {

constexpr int32_t LastNumber = 99999;

void Put32(uint8_t* p, uint32_t v) {
  for (int k = 0; k < 4; k++) p[k] = uint8_t(v >> (8 * k));
}

// Creates the next file that does not exist yet; null when none can be made.
std::FILE* CreateNext(std::string* made) {
  const std::string dir = ResolvePath(ScreenshotDir());
  ::mkdir(dir.c_str(), 0777);
  while (ScreenshotCounter <= LastNumber) {
    char name[16];
    std::snprintf(name, sizeof name, "PIC%05i.BMP", int(ScreenshotCounter));
    // Counted up before the open, so a number is spent even if the open fails. With PIC00007.BMP
    // on disk and the counter at 7, mode "x" gives EEXIST and the loop tries 8.
    ScreenshotCounter++;
    std::FILE* f = OpenGameFile(ScreenshotDir() + name, "wbx");
    *made = std::string("SCREENSHOTS/") + name;
    if (f) return f;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// The blue, green and red bytes of a display pixel.
void ToBgr(uint16_t p, uint8_t* out) {
  // Format 1 has five green bits, any other six: 0xFFFF gives 248, 252, 248 in the second case.
  if (PixelFormat == 1) {
    out[2] = uint8_t(((p >> 10) & 31) * 8);
    out[1] = uint8_t(((p >> 5) & 31) * 8);
  } else {
    out[2] = uint8_t(((p >> 11) & 31) * 8);
    out[1] = uint8_t(((p >> 5) & 63) * 4);
  }
  out[0] = uint8_t((p & 31) * 8);
}

// Writes a w x h picture whose row y starts at rows + y * pitch pixels; a
// file that could not be written whole is removed.
bool WriteBmp(const uint16_t* rows, int32_t pitch, int32_t w, int32_t h) {
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  std::string name;
  std::FILE* f = CreateNext(&name);
  if (!f) {
    std::snprintf(ScreenshotError, sizeof ScreenshotError, "The screenshot could not be made in SCREENSHOTS/ (%s)",
                  std::strerror(errno));
    return false;
  }
  uint8_t head[54] = {'B', 'M'};
  Put32(head + 2, uint32_t(54 + w * h * 3));
  Put32(head + 10, 54);
  Put32(head + 14, 40);
  Put32(head + 18, uint32_t(w));
  Put32(head + 22, uint32_t(h));
  head[26] = 1;
  head[28] = 24;
  bool ok = std::fwrite(head, 1, sizeof head, f) == sizeof head;
  std::vector<uint8_t> line(size_t(w) * 3);
  // A BMP with a positive height stores its bottom row first.
  for (int32_t y = h - 1; y >= 0 && ok; y--) {
    const uint16_t* src = rows + size_t(y) * size_t(pitch);
    for (int32_t x = 0; x < w; x++) ToBgr(src[x], &line[size_t(x) * 3]);
    ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
  }
  // Kept before fclose, which can change errno and hide why a write failed.
  const int why = errno;
  // fclose flushes buffered bytes, so its failure also means an incomplete file.
  if (std::fclose(f) != 0) ok = false;
  if (ok) return true;
  std::snprintf(ScreenshotError, sizeof ScreenshotError, "The screenshot %s could not be written (%s)", name.c_str(),
                std::strerror(why ? why : errno));
  // Dropping 12 characters removes "SCREENSHOTS/" and leaves the bare file name.
  std::remove(ResolvePath(ScreenshotDir() + name.substr(12)).c_str());
  return false;
}

}  // namespace

bool SaveScreenshot() {
  ScreenshotError[0] = 0;
  // A lock the caller already holds is left in place; only one taken here is released.
  const bool locked = LockedSurface != nullptr;
  if (!locked) LockPrimarySurface();
  if (!LockedSurface) return true;  // no picture to take
  const bool ok = WriteBmp(LockedSurface, LockedPitchPixels, ScreenWidth, ScreenHeight);
  if (!locked) UnlockPrimarySurface();
  return ok;
}

bool SaveViewScreenshot() {
  ScreenshotError[0] = 0;
  int32_t x = MapViewX, y = MapViewY, w = MapViewW, h = MapViewH;
  // A view reaching outside the screen makes no file and counts as success, with the error text
  // empty.
  if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > ScreenWidth || y + h > ScreenHeight) return true;
  return WriteBmp(WorkScreen + size_t(y) * ScreenWidth + x, ScreenWidth, w, h);
}

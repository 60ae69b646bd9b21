// The two one-frame animations the sprite load keeps for the in-game screen:
// FLICS/STATUS.FLC and GFX/ANIMWIND.FLC, in the player's FLC dialect (a
// 128-byte header, frame 1 at 128 with a palette and a BYTE_RUN chunk, then an
// empty ring frame that oframe2 points at).
#include <string>
#include <vector>

#include "palettes.h"
#include "writers.h"

namespace fs = std::filesystem;

namespace {

void Put16(std::string& s, size_t at, int v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char((v >> 8) & 0xFF);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int k = 0; k < 4; k++) s[at + size_t(k)] = char((v >> (8 * k)) & 0xFF);
}

std::string Chunk(int type, const std::string& data) {
  std::string c(6, '\0');
  Put32(c, 0, uint32_t(6 + data.size()));
  Put16(c, 4, type);
  return c + data;
}

std::string Frame(const std::vector<std::string>& chunks) {
  std::string f(16, '\0');
  size_t size = 16;
  for (const auto& c : chunks) size += c.size();
  Put32(f, 0, uint32_t(size));
  Put16(f, 4, 0xF1FA);
  Put16(f, 6, int(chunks.size()));
  for (const auto& c : chunks) f += c;
  return f;
}

// 256 colours in one packet: skip 0, count 0 (= 256), no pad for an even count.
std::string PaletteChunk(const Palette& p) {
  std::string d(4, '\0');
  Put16(d, 0, 1);
  d += std::string(reinterpret_cast<const char*>(p.rgb), 768);
  return Chunk(4, d);
}

// BYTE_RUN: each row a packet count, then literal runs of up to 127 bytes.
std::string ByteRun(const std::vector<uint8_t>& px, int w, int h) {
  std::string d;
  for (int y = 0; y < h; y++) {
    std::string row;
    int packets = 0;
    for (int x = 0; x < w;) {
      int n = std::min(127, w - x);
      row += char(-n);
      for (int k = 0; k < n; k++) row += char(px[size_t(y) * w + x + k]);
      x += n;
      packets++;
    }
    d += char(packets);
    d += row;
  }
  return Chunk(15, d);
}

void WriteFlic(const fs::path& root, const char* relative, int w, int h, const std::vector<uint8_t>& px) {
  std::string file(128, '\0');
  Put16(file, 4, 0xAF12);
  Put16(file, 6, 1);
  Put16(file, 8, w);
  Put16(file, 10, h);
  Put16(file, 12, 8);
  Put32(file, 80, 128);
  file += Frame({PaletteChunk(BasePalette()), ByteRun(px, w, h)});
  Put32(file, 84, uint32_t(file.size()));  // the ring frame
  file += Frame({});
  Put32(file, 0, uint32_t(file.size()));
  WriteOut(root, relative, file);
}

std::vector<uint8_t> Panel(int w, int h, int shade) {
  std::vector<uint8_t> px(size_t(w) * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
      px[size_t(y) * w + x] = uint8_t(edge ? GreyFirst + 12 : GreyFirst + shade + ((x + y) / 8) % 2);
    }
  return px;
}

}  // namespace

void WritePanelAnimations(const fs::path& root) {
  WriteFlic(root, "FLICS/STATUS.FLC", 312, 32, Panel(312, 32, 4));
  WriteFlic(root, "GFX/ANIMWIND.FLC", 140, 140, Panel(140, 140, 2));
}

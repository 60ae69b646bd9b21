// Small map files built in tests, written in the map file format directly.
#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/memory.h"

// The fields are meant to be edited freely, and Bytes writes whatever they hold when it is called.
// Nothing checks sizes, so mapd and eord must keep w * h entries to agree with the dimensions
// written.
struct MapFixture {
  int w, h;
  // The constructor builds the brushes from this default, so changing it later resizes BLKS but
  // leaves the brushes alone.
  int tiles = 4;                          // BLKS tiles
  std::vector<uint16_t> mapd;             // w x h
  std::vector<uint8_t> eord;              // w x h
  std::vector<std::vector<uint16_t>> brushes;  // {w, h, tiles...}
  std::vector<uint16_t> spfx;             // raw words; empty: just the end word
  std::vector<std::pair<std::string, std::vector<uint8_t>>> extra;  // extra chunks first

  MapFixture(int w_, int h_) : w(w_), h(h_), mapd(size_t(w_) * h_, 1), eord(size_t(w_) * h_, 1) {
    for (int b = 0; b < 16; b++) {
      int bw = b == 7 ? 20 : 2, bh = 2;
      std::vector<uint16_t> r{uint16_t(bw), uint16_t(bh)};
      // Tile numbers run from 1 to tiles - 1, leaving out 0: with 4 tiles, brush 2 holds 3, 1, 2,
      // 3.
      for (int i = 0; i < bw * bh; i++) r.push_back(uint16_t(1 + (i + b) % (tiles - 1)));
      brushes.push_back(r);
    }
  }
  uint8_t& Code(int x, int y) { return eord[size_t(y) * w + x]; }
  // A block frame (code 6) with interior code 4.
  void Block(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++)
        Code(x, y) = (x == x0 || x == x1 || y == y0 || y == y1) ? 6 : 4;
  }
  // SPFX column: x, then (y, code) pairs, then 0xFFFF.
  void Column(int x, std::vector<std::pair<int, int>> entries) {
    // Column(5, {{2, 9}}) appends 5, 2, 9, 0xFFFF. Bytes adds one more 0xFFFF after the last
    // column to end the list.
    spfx.push_back(uint16_t(x));
    for (auto& e : entries) {
      spfx.push_back(uint16_t(e.first));
      spfx.push_back(uint16_t(e.second));
    }
    spfx.push_back(0xFFFF);
  }

  // Chunk and file lengths are big-endian, while the words inside the chunks go through Le16,
  // which keeps just the low 16 bits.
  static void Be32(std::vector<uint8_t>& o, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) o.push_back(uint8_t(v >> s));
  }
  static void Le16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
  }
  // The tag needs at least four characters. The length leaves out the pad byte: 3 data bytes are
  // stored with length 3 but take 12 bytes in all.
  static void Chunk(std::vector<uint8_t>& o, const std::string& tag, const std::vector<uint8_t>& d) {
    o.insert(o.end(), tag.begin(), tag.begin() + 4);
    Be32(o, uint32_t(d.size()));
    o.insert(o.end(), d.begin(), d.end());
    if (d.size() & 1) o.push_back(0);
  }
  std::vector<uint8_t> Brsh() const {
    std::vector<uint8_t> d;
    for (auto& b : brushes)
      for (uint16_t v : b) Le16(d, v);
    // A brush of size 0 by 0 ends the list.
    Le16(d, 0);
    Le16(d, 0);
    return d;
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> body{'P', 'B', 'M', ' '};
    for (auto& e : extra) Chunk(body, e.first, e.second);
    std::vector<uint8_t> cmap(768);
    // Three equal bytes per colour make a grey ramp from 0 to 255.
    for (int i = 0; i < 768; i++) cmap[i] = uint8_t(i / 3);
    Chunk(body, "CMAP", cmap);
    Chunk(body, "BLKS", std::vector<uint8_t>(size_t(tiles) * 256, 7));
    Chunk(body, "BRSH", Brsh());
    std::vector<uint8_t> md;
    Le16(md, uint32_t(w));
    Le16(md, uint32_t(h));
    for (uint16_t t : mapd) Le16(md, t);
    Chunk(body, "MAPD", md);
    Chunk(body, "EORD", eord);
    std::vector<uint8_t> sp;
    for (uint16_t v : spfx) Le16(sp, v);
    Le16(sp, 0xFFFF);
    Chunk(body, "SPFX", sp);
    std::vector<uint8_t> file{'F', 'O', 'R', 'M'};
    // The length counts the PBM tag and the chunks, not the 8 bytes of FORM and the length itself.
    Be32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
  }
};

// A whole-file buffer as LoadFile returns it: the length in the 4 bytes before the data.
inline uint8_t* FileImage(const std::vector<uint8_t>& bytes) {
  auto* b = static_cast<uint8_t*>(MemAlloc(bytes.size() + 4, "test map"));
  uint32_t n = uint32_t(bytes.size());
  std::memcpy(b, &n, 4);
  // The data pointer of an empty vector may be null, which memcpy must not be given.
  if (!bytes.empty()) std::memcpy(b + 4, bytes.data(), bytes.size());
  return b + 4;
}

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

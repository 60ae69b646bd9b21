// Sprite files made in memory for tests: sprites from their header values and
// rows, and the whole file in a LoadFile buffer (its length in the 4 bytes
// before the data; free it with FreeFile).
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/memory.h"

inline std::vector<uint8_t> SpriteBytes(int xoff, int yoff, int w, int h, const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> s(8);
  int16_t hdr[4] = {int16_t(xoff), int16_t(yoff), int16_t(w), int16_t(h)};
  std::memcpy(s.data(), hdr, 8);
  s.insert(s.end(), rows.begin(), rows.end());
  return s;
}

// The container: count, offsets (an empty sprite is an empty entry), palette offset.
inline std::vector<uint8_t> SpriteFileBytes(const std::vector<std::vector<uint8_t>>& sprites,
                                            const std::vector<uint8_t>& palette = {}) {
  std::vector<uint8_t> f(4 + 4 * sprites.size() + 4);
  uint32_t n = uint32_t(sprites.size());
  std::memcpy(f.data(), &n, 4);
  for (size_t i = 0; i < sprites.size(); i++) {
    if (sprites[i].empty()) continue;
    uint32_t off = uint32_t(f.size());
    std::memcpy(&f[4 + 4 * i], &off, 4);
    f.insert(f.end(), sprites[i].begin(), sprites[i].end());
  }
  if (!palette.empty()) {
    uint32_t off = uint32_t(f.size());
    std::memcpy(&f[4 + 4 * sprites.size()], &off, 4);
    f.insert(f.end(), palette.begin(), palette.end());
  }
  return f;
}

inline uint8_t* FileBuffer(const std::vector<uint8_t>& bytes) {
  auto* b = static_cast<uint8_t*>(MemAlloc(bytes.size() + 4, "test sprite file"));
  uint32_t n = uint32_t(bytes.size());
  std::memcpy(b, &n, 4);
  std::memcpy(b + 4, bytes.data(), bytes.size());
  return b + 4;
}

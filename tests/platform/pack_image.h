// Test-side packed-file images: built and taken apart here, independently
// of the generator, so damaged directories can be made on purpose.
#pragma once
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scramble.h"

struct PackEntry {
  std::string name;
  uint32_t offset;
};

inline std::string FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void PutFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// The directory of an image as stored: count, then count + 1 entries.
inline std::vector<PackEntry> PackDirectory(const std::string& image, uint32_t* countOut = nullptr) {
  std::string head = image.substr(0, 4);
  ScrambleBytes(head.data(), 4, 0);
  uint32_t n = Le32(reinterpret_cast<const uint8_t*>(head.data()));
  if (countOut) *countOut = n;
  std::string dir = image.substr(4, size_t(17) * (n + 1));
  ScrambleBytes(dir.data(), dir.size(), 4);
  std::vector<PackEntry> out;
  for (uint32_t i = 0; i <= n; i++) {
    const char* e = dir.data() + size_t(17) * i;
    out.push_back({std::string(e, strnlen(e, 13)), Le32(reinterpret_cast<const uint8_t*>(e + 13))});
  }
  return out;
}

// Writes a count and raw 17-byte entries (name bytes as given, up to 13) over the image's header.
inline void SetPackHeader(std::string& image, uint32_t count, const std::vector<std::string>& names,
                          const std::vector<uint32_t>& offsets) {
  std::string head(4 + 17 * offsets.size(), '\0');
  for (int i = 0; i < 4; i++) head[size_t(i)] = char(count >> (8 * i));
  for (size_t i = 0; i < offsets.size(); i++) {
    char* e = head.data() + 4 + 17 * i;
    if (i < names.size()) std::memcpy(e, names[i].data(), std::min<size_t>(13, names[i].size()));
    for (int b = 0; b < 4; b++) e[13 + b] = char(offsets[i] >> (8 * b));
  }
  ScrambleBytes(head.data(), head.size(), 0);
  if (image.size() < head.size()) image.resize(head.size());
  image.replace(0, head.size(), head);
}

// A sound image of members in the given order (the caller sorts them).
inline std::string MakePack(const std::vector<std::pair<std::string, std::string>>& members) {
  size_t header = 4 + 17 * (members.size() + 1);
  std::vector<std::string> names;
  std::vector<uint32_t> offsets;
  std::string body;
  for (const auto& [name, bytes] : members) {
    names.push_back(name);
    offsets.push_back(uint32_t(header + body.size()));
    body += bytes;
  }
  offsets.push_back(uint32_t(header + body.size()));
  std::string image(header, '\0');
  SetPackHeader(image, uint32_t(members.size()), names, offsets);
  return image + body;
}

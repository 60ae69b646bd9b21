// The packed-file format: u32 N, N + 1 entries of {char name[13], u32
// offset}, both scrambled by file position, then the members. Entries are
// sorted by name compared in lower case; the last entry holds the end offset.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/scramble.h"
#include "writers.h"

static std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = char(std::tolower(uint8_t(c)));
  return out;
}

static void PutU32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) out[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
}

std::string PackedFileImage(std::vector<PackedMember> members) {
  std::sort(members.begin(), members.end(),
            [](const PackedMember& a, const PackedMember& b) { return Lower(a.name) < Lower(b.name); });
  for (size_t i = 0; i < members.size(); i++) {
    if (members[i].name.empty() || members[i].name.size() > 12)
      throw std::runtime_error("bad packed member name '" + members[i].name + "'");
    if (i > 0 && Lower(members[i - 1].name) == Lower(members[i].name))
      throw std::runtime_error("packed member twice: " + members[i].name);
  }
  const size_t n = members.size();
  const size_t header = 4 + 17 * (n + 1);
  std::string out(header, '\0');
  PutU32(out, 0, uint32_t(n));
  uint32_t offset = uint32_t(header);
  for (size_t i = 0; i <= n; i++) {
    size_t at = 4 + 17 * i;
    if (i < n) std::copy(members[i].name.begin(), members[i].name.end(), out.begin() + long(at));
    PutU32(out, at + 13, offset);
    if (i < n) offset += uint32_t(members[i].bytes.size());
  }
  ScrambleBytes(out.data(), header, 0);
  for (const PackedMember& m : members) out += m.bytes;
  return out;
}

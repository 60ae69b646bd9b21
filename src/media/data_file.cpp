/*
 * Loads a whole file into one block that starts with its length, and frees it again from the data
 * pointer alone. The path is built from the folder and name, then resolved against the disk
 * without regard to case.
 */
#include "media/data_file.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "platform/memory.h"

namespace fs = std::filesystem;

// Each path component is matched without regard to letter case.
static std::string ResolvePath(const std::string& path) {
  // Resolving starts at the working directory and empty parts are skipped, so a leading slash has
  // no effect.
  fs::path at = ".";
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    fs::path exact = at / part;
    std::error_code ec;
    // An exact name wins. If nothing matches, the name stays as given and the open fails later.
    if (!fs::exists(exact, ec)) {
      for (const auto& e : fs::directory_iterator(at, ec)) {
        if (strcasecmp(e.path().filename().c_str(), part.c_str()) == 0) {
          exact = e.path();
          break;
        }
      }
    }
    at = exact;
  }
  return at.string();
}

uint8_t* LoadDataFile(DataFolder folder, const char* name) {
  std::string path = folder == DataFolder::Data ? "data/" : folder == DataFolder::Gfx ? "gfx/" : "flics/";
  path += name;
  if (!path.empty() && path.back() == '.') path += "FLC";
  std::string real = ResolvePath(path);
  std::FILE* f = std::fopen(real.c_str(), "rb");
  if (!f) {
    MsgCopy("Unable to open ");
    MsgAppend(path.c_str());
    FatalError(ErrorMsg, 0);
  }
  std::fseek(f, 0, SEEK_END);
  long len = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  if (len < 0) len = 0;
  // The caller gets the address 4 bytes in, and FreeDataFile steps back to read the length, so
  // only that very pointer may be freed.
  auto* buf = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(len) + 4, name));
  uint32_t n = static_cast<uint32_t>(len);
  std::memcpy(buf, &n, 4);
  size_t got = std::fread(buf + 4, 1, static_cast<size_t>(len), f);
  std::fclose(f);
  (void)got;
  return buf + 4;
}

void FreeDataFile(uint8_t* data) {
  if (!data) return;
  uint32_t n;
  std::memcpy(&n, data - 4, 4);
  MemFree(data - 4, static_cast<size_t>(n) + 4);
}

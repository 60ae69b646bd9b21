/*
 * Rewrites a game path into the spelling found on disk, one component at a time. ResolvePath
 * builds the result from the left and passes it to MatchEntry as the folder to search, so each
 * lookup happens inside the folder already matched. ShownPath and OpenGameFile both start from
 * that result.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>

static bool SameLetters(const char* a, const char* b) {
  for (; *a && *b; a++, b++)
    if (std::tolower(uint8_t(*a)) != std::tolower(uint8_t(*b))) return false;
  // The loop stops at the end of the shorter name, so names of unequal length fail here: "MEN"
  // does not match "MEN.SPR".
  return *a == *b;
}

static bool Exists(const std::string& p) {
  struct stat st;
  // lstat does not follow links, so a dangling link still counts as existing.
  return ::lstat(p.c_str(), &st) == 0;
}

// The entry of folder dir that names part, the exact spelling first.
static std::string MatchEntry(const std::string& dir, const std::string& part) {
  std::string exact = dir.empty() ? part : (dir == "/" ? "/" + part : dir + "/" + part);
  if (part == "." || part == ".." || Exists(exact)) return part;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return part;
  std::string found = part;
  while (dirent* e = ::readdir(d)) {
    if (SameLetters(e->d_name, part.c_str())) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::string ShownPath(const std::string& path) {
  std::string p = ResolvePath(path);
  while (p.rfind("./", 0) == 0) p.erase(0, 2);
  for (size_t at; (at = p.find("/./")) != std::string::npos;) p.erase(at, 2);
  for (size_t at; (at = p.find("//")) != std::string::npos;) p.erase(at, 1);
  return p;
}

std::string ResolvePath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  std::string out;
  size_t i = 0;
  if (!p.empty() && p[0] == '/') {
    out = "/";
    i = 1;
  }
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string part = p.substr(i, j - i);
    // Doubled separators leave empty parts, which are skipped: "a//b" gives "a/b".
    if (!part.empty()) {
      std::string name = MatchEntry(out, part);
      if (out.empty())
        out = name;
      else if (out == "/")
        out += name;
      else
        out += "/" + name;
    }
    if (j == p.size()) {
      // Puts back the trailing slash that the split dropped.
      if (!p.empty() && p.back() == '/' && !out.empty() && out.back() != '/') out += '/';
      break;
    }
    i = j + 1;
  }
  return out;
}

std::FILE* OpenGameFile(const std::string& path, const char* mode) {
  return std::fopen(ResolvePath(path).c_str(), mode);
}

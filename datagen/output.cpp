/*
 * Puts generated bytes on disk under a root folder and joins text lines with CR LF.
 */
#include <fstream>
#include <stdexcept>

#include "writers.h"

void WriteOut(const fs::path& root, const std::string& relative, const std::string& bytes) {
  fs::path file = root / relative;
  fs::create_directories(file.parent_path());
  fs::path temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
  }
  // Renamed after the inner block has closed the stream; a write that throws leaves the final name
  // untouched.
  fs::rename(temp, file);
}

std::string CrLfText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// DATA/TEXT.ENG, the English text file: a comment line, then one line per
// entry in number order, written plain (first byte ";").
#include <map>
#include <stdexcept>
#include <string>

#include "text_english.h"
#include "writers.h"

namespace {

// A line the reader takes back as the text: no raw ";" (it splits
// alternatives), no "&" at the end (it joins lines), and a leading byte that
// would make a comment or be skipped as a mark is not allowed.
std::string EntryLine(int32_t id, const std::string& text) {
  auto fail = [id](const char* why) { throw std::runtime_error("text " + std::to_string(id) + ": " + why); };
  if (text.find_first_of("\r\n") != std::string::npos) fail("holds a line end");
  if (text.empty()) return ".";
  if (text.find(';') != std::string::npos) fail("holds a \";\"");
  if (text.back() == '&') fail("ends in \"&\"");
  const char first = text[0];
  if (std::string(".|*#-").find(first) != std::string::npos) fail("begins with a mark byte");
  if (first == ' ' || first == '\t') return "." + text;
  return text;
}

}  // namespace

void WriteTextFile(const fs::path& root) {
  std::map<int32_t, std::string> texts;
  for (const EnglishText& t : EnglishTexts()) {
    if (t.id < 0 || t.id >= TXT_COUNT) throw std::runtime_error("text id " + std::to_string(t.id) + " out of range");
    if (!texts.emplace(t.id, t.text).second) throw std::runtime_error("text " + std::to_string(t.id) + " given twice");
  }
  std::string file = "; Brickfeud 2: the English texts, one entry per line from entry 0.\r\n";
  for (int32_t id = 0; id < TXT_COUNT; id++) {
    auto it = texts.find(id);
    file += EntryLine(id, it == texts.end() ? std::string() : it->second) + "\r\n";
  }
  WriteOut(root, "DATA/TEXT.ENG", file);
}

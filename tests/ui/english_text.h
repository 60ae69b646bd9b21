// The data set's English texts for the screen tests: read from the generated
// file into a table of the test's own, which stands in for the game's message
// table from Install to Restore.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "support/paths.h"
#include "ui/language_text.h"

class EnglishText {
 public:
  // Reads and splits the text file; false when it cannot be opened.
  bool Read() {
    std::FILE* f = std::fopen((GameDataDir() / "DATA" / "TEXT.ENG").c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) file_.insert(file_.end(), buf, buf + n);
    std::fclose(f);
    ReadLanguageText(file_.data(), int32_t(file_.size()), table_.data(), "TEXT.ENG");
    return true;
  }
  // The table becomes the game's message table.
  void Install() {
    saved_ = MessageTable;
    MessageTable = table_.data();
  }
  // The game's message table as it was before Install.
  void Restore() { MessageTable = saved_; }

 private:
  std::vector<uint8_t> file_;
  std::vector<const char*> table_ = std::vector<const char*>(MessageTableEntries);
  const char** saved_ = nullptr;
};

// The data set's text files of all seven languages, each read and split into
// a table of its own, for tests that check what every language says.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/paths.h"
#include "ui/language_text.h"

// One language's text file, split into its numbered entries.
class LanguageFile {
 public:
  explicit LanguageFile(const std::string& ext) : ext_(ext) {
    std::FILE* f = std::fopen((GameDataDir() / "DATA" / ("TEXT." + ext)).c_str(), "rb");
    if (!f) return;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) file_.insert(file_.end(), buf, buf + n);
    std::fclose(f);
    read_ = ReadLanguageText(file_.data(), int32_t(file_.size()), table_.data(), ext.c_str()) > 0;
  }
  bool Read() const { return read_; }
  const std::string& Ext() const { return ext_; }
  // The table as the game's MessageTable holds it.
  const char** Table() { return table_.data(); }
  // Entry n, empty when the file does not hold it.
  std::string Entry(int32_t n) const {
    return n >= 0 && n < MessageTableEntries && table_[size_t(n)] ? table_[size_t(n)] : "";
  }

 private:
  std::string ext_;
  std::vector<uint8_t> file_;
  std::vector<const char*> table_ = std::vector<const char*>(MessageTableEntries);
  bool read_ = false;
};

// The language's texts in the game's MessageTable while it lives, the table
// before it back after.
class GameTextsIn {
 public:
  explicit GameTextsIn(const std::string& ext) : file_(ext) {
    if (file_.Read()) MessageTable = file_.Table();
  }
  ~GameTextsIn() { MessageTable = saved_; }
  GameTextsIn(const GameTextsIn&) = delete;
  GameTextsIn& operator=(const GameTextsIn&) = delete;
  bool Read() const { return file_.Read(); }

 private:
  const char** saved_ = MessageTable;
  LanguageFile file_;
};

// The file name endings of the seven languages.
inline const std::vector<std::string>& LanguageExts() {
  static const std::vector<std::string> exts = {"ENG", "FRE", "GER", "ITA", "SPA", "POR", "TAI"};
  return exts;
}

// DATA/TEXT.ENG and the six translated text files: a comment line, then one
// line per entry in number order, written plain (first byte ";"). The other
// languages take each entry's English apart at its markup tokens and put
// together the translations of the pieces, in the language's code page. A
// piece with no translation leaves its entry empty (the text tests list it).
#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>

#include "text_english.h"
#include "text_translations.h"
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

struct Language {
  const char* code;
  const char* codePage;
  const char* name;
};

const Language Languages[TranslatedLanguages] = {
    {"FRE", "CP1252", "French"},  {"GER", "CP1252", "German"},     {"ITA", "CP1252", "Italian"},
    {"SPA", "CP1252", "Spanish"}, {"POR", "CP1252", "Portuguese"}, {"TAI", "BIG5", "Chinese"},
};

// UTF-8 to the code page; a character the code page lacks stops the generator.
std::string Convert(const std::string& utf8, const char* codePage) {
  iconv_t cd = iconv_open(codePage, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no converter to ") + codePage);
  std::string out(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* o = out.data();
  size_t oLeft = out.size();
  const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) throw std::runtime_error("\"" + utf8 + "\" does not fit " + codePage);
  out.resize(out.size() - oLeft);
  return out;
}

// True when the piece holds words: a letter outside the "{...}" escapes.
bool HasWords(const std::string& piece) {
  int depth = 0;
  for (char c : piece) {
    if (c == '{') depth++;
    else if (c == '}') depth = depth > 0 ? depth - 1 : 0;
    else if (depth == 0 && std::isalpha(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// The entry in language l (0 French .. 5 Chinese), UTF-8; false when a piece
// has no translation.
bool Translate(const std::string& english, int l, const std::map<std::string, const Translation*>& rows,
               std::string& out) {
  static const std::regex Markup(R"(\[[A-Z]+\]|\{S[0-9]\})");
  out.clear();
  auto piece = [&](const std::string& p) {
    if (!HasWords(p)) {
      out += p;
      return true;
    }
    auto it = rows.find(p);
    if (it == rows.end() || !it->second->text[l]) return false;
    out += it->second->text[l];
    return true;
  };
  size_t at = 0;
  for (std::sregex_iterator m(english.begin(), english.end(), Markup), end; m != end; ++m) {
    if (!piece(english.substr(at, size_t(m->position()) - at))) return false;
    out += m->str();
    at = size_t(m->position() + m->length());
  }
  return piece(english.substr(at));
}

std::string FileImage(const std::map<int32_t, std::string>& texts, const std::string& heading) {
  std::string file = "; Brickfeud 2: " + heading + ", one entry per line from entry 0.\r\n";
  for (int32_t id = 0; id < TXT_COUNT; id++) {
    auto it = texts.find(id);
    file += EntryLine(id, it == texts.end() ? std::string() : it->second) + "\r\n";
  }
  return file;
}

std::vector<Translation> AllTranslations() {
  std::vector<Translation> t;
  GameTranslations(t);
  MissionTranslations(t);
  FrontEndTranslations(t);
  BlockNameTranslations(t);
  return t;
}

}  // namespace

void WriteTextFile(const fs::path& root) {
  std::map<int32_t, std::string> texts;
  for (const EnglishText& t : EnglishTexts()) {
    if (t.id < 0 || t.id >= TXT_COUNT) throw std::runtime_error("text id " + std::to_string(t.id) + " out of range");
    if (!texts.emplace(t.id, t.text).second) throw std::runtime_error("text " + std::to_string(t.id) + " given twice");
  }
  WriteOut(root, "DATA/TEXT.ENG", FileImage(texts, "the English texts"));

  const std::vector<Translation> table = AllTranslations();
  std::map<std::string, const Translation*> rows;
  for (const Translation& t : table)
    if (!rows.emplace(t.english, &t).second) throw std::runtime_error(std::string("translated twice: ") + t.english);
  for (int l = 0; l < TranslatedLanguages; l++) {
    std::map<int32_t, std::string> own;
    for (const auto& [id, english] : texts) {
      // A row keyed "#id" translates that entry alone, where the same English
      // reads otherwise in another language ("No" before a name, not as an answer).
      const auto alone = rows.find("#" + std::to_string(id));
      std::string utf8;
      if (alone != rows.end() && alone->second->text[l])
        own.emplace(id, Convert(alone->second->text[l], Languages[l].codePage));
      else if (Translate(english, l, rows, utf8))
        own.emplace(id, Convert(utf8, Languages[l].codePage));
    }
    WriteOut(root, std::string("DATA/TEXT.") + Languages[l].code,
             FileImage(own, std::string("the ") + Languages[l].name + " texts"));
  }
}

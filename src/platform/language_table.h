// The languages the game can be installed in, indexed by Language.
#pragma once
#include <cstdint>

// A language: the codes of its files, its code page and its texts' form.
struct LanguageDef {
  const char* textCode;    // appended to "TEXT."
  const char* speechCode;  // name of the language's speech folder
  char currency;           // stands for every "$" of a text
  int32_t fDoubleByte;     // two bytes per character from 128 on
};

// The languages the game knows.
constexpr int32_t LanguageCount = 7;
extern const LanguageDef LanguageTable[LanguageCount];

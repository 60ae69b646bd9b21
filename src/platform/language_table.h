// The languages the game can be installed in, indexed by Language.
#pragma once
#include <cstdint>

struct LanguageDef {
  const char* textCode;    // appended to "TEXT."
  const char* speechCode;  // name of the language's speech folder
  char currency;           // stands for every "$" of a text
  int32_t fDoubleByte;     // two bytes per character from 128 on
};

constexpr int32_t LanguageCount = 7;
extern const LanguageDef LanguageTable[LanguageCount];

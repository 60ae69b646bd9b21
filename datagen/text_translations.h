// Our own translations of the English texts into the other six languages.
// A row is keyed by a piece of English: a whole entry, or the words between
// the markup tokens ("[CEN]", "[CR]", "{S0}" ...) of a composed one. Texts are
// UTF-8 here; the writer converts them to each language's code page.
#pragma once
#include <string>
#include <vector>

// The languages after English, in the order of the language numbers 1 .. 6.
constexpr int TranslatedLanguages = 6;

// One English piece and its six translations (French, German, Italian,
// Spanish, Portuguese, Traditional Chinese).
struct Translation {
  const char* english;
  const char* text[TranslatedLanguages];
};

// The rows, in parts (text_tr_*.cpp).
void GameTranslations(std::vector<Translation>& t);
void MissionTranslations(std::vector<Translation>& t);
void FrontEndTranslations(std::vector<Translation>& t);
void BlockNameTranslations(std::vector<Translation>& t);

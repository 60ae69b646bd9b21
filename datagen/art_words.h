// The words drawn into the pictures, in the language the data set is written
// for: the screen titles, the button captions, the team pictures' labels.
#pragma once
#include <string>
#include <vector>

// The language the pictures are drawn for (0 English .. 6 Chinese).
void SetArtLanguage(int language);
// The language the pictures are drawn for.
int ArtLanguage();
// An English picture word in the picture language, in capitals, UTF-8.
std::string ArtWord(const std::string& english);
// The words that had no translation so far (drawn in English).
const std::vector<std::string>& UntranslatedArtWords();
// Names the untranslated words on stderr, if any.
void ReportUntranslatedArtWords();

// The language text file.
#pragma once

// Loads the text of the current language and reopens its speech file.
void LoadLanguageText();

#include <cstdint>
// The language's text is double-byte (set with the text).
extern int32_t fDoubleByteText;

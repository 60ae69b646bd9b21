// The language text file.
#pragma once

// Loads the text of the current language and reopens its speech file.
void LoadLanguageText();

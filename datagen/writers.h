// One writer per kind of output; each writes below the installation root.
#pragma once
#include <filesystem>

void WritePalettes(const std::filesystem::path& root);
// DATA/LEV01.DAT .. LEV07.DAT: the seven chapter maps.
void WriteMaps(const std::filesystem::path& root);

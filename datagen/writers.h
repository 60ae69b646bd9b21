// One writer per kind of output; each writes below the installation root.
#pragma once
#include <filesystem>

void WritePalettes(const std::filesystem::path& root);

// The chapter records of the missions.
#pragma once
#include <cstdint>

// The four sprite files of the current chapter: the first object sprite file,
// its shadow file, the second object sprite file and its shadow file.
const char* const* CurrentLevelSpriteFiles();
// The map file of a mission's chapter (the first chapter's for a mission out of range).
const char* ChapterMapName(int32_t mission);
// Text id of the current chapter's first block name.
int32_t ChapterFirstBlockText();

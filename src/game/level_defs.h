// The chapter records of the missions.
#pragma once

// The four sprite files of the current chapter: the first object sprite file,
// its shadow file, the second object sprite file and its shadow file.
const char* const* CurrentLevelSpriteFiles();

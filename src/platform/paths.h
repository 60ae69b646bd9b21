// The one path resolver for every file the game opens.
//
// Game paths are written with "\" separators and in any letter case
// ("SETTINGS\", "settings\"). The resolver turns "\" into "/" and matches
// each component of the path against the folder's entries without regard
// to letter case; a component that matches nothing is kept as written, so
// a file about to be created gets the spelling the game gives it.
#pragma once
#include <cstdio>
#include <string>

// The path on disk of a game path.
std::string ResolvePath(const std::string& path);

// A game path as a message shows it to the player: resolved, with "/", and
// without a leading "./" (a path below the data folder, "DATA/MEN.SPR").
std::string ShownPath(const std::string& path);

// fopen on the resolved path.
std::FILE* OpenGameFile(const std::string& path, const char* mode);

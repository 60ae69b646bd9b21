// Where the build put the game, the generator and the generated data set.
#pragma once
#include <filesystem>
#include <string>

inline std::filesystem::path GameDataDir() { return BF_GAMEDATA; }
inline std::string GameBinary() { return BF_GAME_BINARY; }
inline std::string DatagenBinary() { return BF_DATAGEN_BINARY; }

// A fresh empty folder below the system's temporary folder.
std::filesystem::path FreshTempDir(const std::string& tag);

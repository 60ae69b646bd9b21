// Where the build put the game, the generator and the generated data set, and
// the temporary folders of the tests.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

// The generated installation tree.
inline std::filesystem::path GameDataDir() { return BF_GAMEDATA; }
// The game program.
inline std::string GameBinary() { return BF_GAME_BINARY; }
// The data-set generator.
inline std::string DatagenBinary() { return BF_DATAGEN_BINARY; }

// A fresh empty folder below the system's temporary folder, removed with all
// it holds when its holder goes, or when the process that made it exits
// before that (a test that ends the process). Reads as the folder's path.
class TempDir {
 public:
  // No folder; removes nothing.
  TempDir() = default;
  // Makes the folder, named for the tag, the process and a count.
  explicit TempDir(const std::string& tag);
  // Removes the folder and all below it.
  ~TempDir();
  // The folder goes with the holder it is moved to.
  TempDir(TempDir&& other) noexcept;
  // Removes this holder's folder and takes the other's.
  TempDir& operator=(TempDir&& other) noexcept;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's path; not of a temporary holder, whose folder is gone at once.
  const std::filesystem::path& path() const& { return path_; }
  const std::filesystem::path& path() const&& = delete;
  // Reads as the folder's path where a path is asked for.
  operator const std::filesystem::path&() const& { return path_; }
  operator const std::filesystem::path&() const&& = delete;
  // A path below the folder.
  std::filesystem::path operator/(const std::filesystem::path& p) const& { return path_ / p; }
  std::filesystem::path operator/(const std::filesystem::path& p) const&& = delete;
  // The folder's path as text.
  std::string string() const& { return path_.string(); }
  // The folder's path as a C string.
  const char* c_str() const& { return path_.c_str(); }

 private:
  void Remove();
  std::filesystem::path path_;
  pid_t owner_ = 0;  // the process that made it; a forked child leaves it alone
};

// A fresh empty temporary folder (see TempDir).
inline TempDir FreshTempDir(const std::string& tag) { return TempDir(tag); }

// The installation's folders as the process had them, put back when the
// holder goes: a test (or a start of the program) that reads INSTALL.DAT in
// a folder of its own leaves paths relative to that folder behind.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/install_paths.h"

class KeptInstallPaths {
 public:
  KeptInstallPaths() {
    for (int32_t i = 0; i < Count; i++) std::memcpy(kept_[i], Dirs()[i], DirSize);
    language_ = Language;
  }
  ~KeptInstallPaths() {
    for (int32_t i = 0; i < Count; i++) std::memcpy(Dirs()[i], kept_[i], DirSize);
    Language = language_;
  }
  KeptInstallPaths(const KeptInstallPaths&) = delete;
  KeptInstallPaths& operator=(const KeptInstallPaths&) = delete;

 private:
  static constexpr int32_t Count = 12;
  static char* const* Dirs() {
    static char* const dirs[Count] = {MainPath, CDPath,     GFXPath,     InstallPath, SettingsDir, SaveGameDir,
                                      DataDir,  PalettesDir, SfxDir,     LangSfxDir,  GfxDir,      FlicsDir};
    return dirs;
  }
  char kept_[Count][DirSize];
  int32_t language_;
};

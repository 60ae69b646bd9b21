// A world test with a save folder of its own (SaveGameDir) and the Workers'
// walking values; the character types and the folder are put back at the end.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/walker_world.h"
#include "world/saved_slots.h"

class SlotFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(savedTypes_, CharTypes, sizeof savedTypes_);
    SetWalkerType();
    dir_ = std::filesystem::temp_directory_path() /
           ("bf_slots_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::snprintf(SaveGameDir, sizeof SaveGameDir, "%s/", dir_.c_str());
  }
  void TearDown() override {
    FreeMapData();
    std::memcpy(CharTypes, savedTypes_, sizeof savedTypes_);
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path SlotFile(int32_t slot) const { return dir_ / ("SLOT" + std::to_string(slot) + ".DAT"); }

  std::filesystem::path dir_;
  CharType savedTypes_[CharTypeCount];
};

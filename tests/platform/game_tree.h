// A copy of the generated installation tree as the working folder, as the
// game runs in it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pack_image.h"
#include "support/paths.h"

// The tree's copy, made the working folder for the test and removed after it.
class GameTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = FreshTempDir("tree");
    for (const char* part : {"SETTINGS", "DATA"})
      std::filesystem::copy(GameDataDir() / part, root / part, std::filesystem::copy_options::recursive);
    saved = std::filesystem::current_path();
    std::filesystem::current_path(root);
  }
  void TearDown() override { std::filesystem::current_path(saved); }

  // The bytes of a file of the tree.
  std::string Read(const std::string& rel) const { return FileBytes(root / rel); }
  // Writes a file of the tree anew.
  void Write(const std::string& rel, const std::string& text) const { PutFile(root / rel, text); }
  // Replaces the first occurrence of from; the test fails when it is absent.
  void Edit(const std::string& rel, const std::string& from, const std::string& to) const {
    std::string text = Read(rel);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    Write(rel, text);
  }

  TempDir root;                // the copy
  std::filesystem::path saved;  // the working folder before the test
};

// The tests' entry: the game's hooks into the platform layer are in place
// before any test runs, as the start-up puts them.
#include <gtest/gtest.h>

#include "app/game_hooks.h"

int main(int argc, char** argv) {
  InstallGameHooks();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

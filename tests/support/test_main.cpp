// The tests' entry: the game's hooks into the platform layer are in place
// before any test runs, as the start-up puts them, and SDL uses its dummy
// video and audio drivers unless told otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/game_hooks.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  InstallGameHooks();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

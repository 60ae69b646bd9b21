/*
 * Times the copy of a patterned work screen to the display, which is opened on the first call and
 * reused afterwards.
 */
#include "support/full_copy.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "host/video.h"
#include "host/window.h"
#include "media/colour_tables.h"
#include "media/display.h"
#include "media/work_screen.h"
#include "platform/install_paths.h"
#include "world/arena.h"

namespace {
HostWindowHandle Window;
}  // namespace

void StartDisplay() {
  static bool started = false;
  if (started) return;
  started = true;
  // The final 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_Init(SDL_INIT_VIDEO);
  Window.window = SDL_CreateWindow("Brickfeud 2", 0, 0, 800, 600, 0);
  std::filesystem::current_path(BF_GAMEDATA);
  InitPaths();
  fFullScreen = 0;
  gcSetMode(800, 600, 16, 0);
  if (!gcInit(&Window)) std::abort();
  ArenaInit();
  InitScreenBuffers();
  // Takes the product's upper 16 bits: pixel 1 gets 0x9E37, pixel 2 0x3C6E.
  for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = uint16_t(i * 2654435761u >> 16);
}

void BM_FullCopy(benchmark::State& state) {
  // Runs before the timed loop, so set-up stays out of the figure.
  StartDisplay();
  for (auto _ : state) {
    fUpdateAll = 1;
    LockPrimaryForCopies();
    PresentUpdateRects();
    LockedSurface = nullptr;
  }
}

#include "host/window.h"

#include <SDL.h>

#include <cstdio>

#include "host/window_system.h"

static HostWindowHandle Window;


HostWindowHandle* HostWindow() { return Window.window ? &Window : nullptr; }

bool HostCreateWindow(const char* title, int32_t width, int32_t height) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // Our own handlers turn SIGTERM, SIGINT and SIGHUP into a quit (host/events.cpp).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Where GL would be drawn on the processor anyway, SDL's software
    // renderer presents the picture straight into the window's pixels and no
    // GL driver is loaded (a software GL stack alone costs more memory than
    // the whole game). The environment's SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION still choose otherwise.
    if (HostGlIsSoftware()) {
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "Unable to start SDL video: %s\n", SDL_GetError());
      return false;
    }
  }
  if (!Window.window)
    Window.window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     width, height, SDL_WINDOW_HIDDEN);
  if (!Window.window) std::fprintf(stderr, "Unable to create the window: %s\n", SDL_GetError());
  if (Window.window) HostWatchDisplay(Window.window);
  return Window.window != nullptr;
}

void HostShowWindow() {
  if (!Window.window) return;
  SDL_ShowWindow(Window.window);
  SDL_RaiseWindow(Window.window);
  SDL_StartTextInput();
}

void HostMinimiseWindow() {
  if (Window.window && !HostDisplayGone()) SDL_MinimizeWindow(Window.window);
}

void HostSetCursorVisible(bool visible) {
  if (SDL_WasInit(SDL_INIT_VIDEO) && !HostDisplayGone()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void HostQuit() {
  if (HostDisplayGone()) {
    // The window and SDL's video live on the lost display (SDL_Quit would
    // wait on it for ever): they go with the process.
    Window.window = nullptr;
    return;
  }
  if (Window.window) SDL_DestroyWindow(Window.window);
  Window.window = nullptr;
  SDL_Quit();
}

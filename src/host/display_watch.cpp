// The X display going away under the game (its desktop session ended): Xlib
// is told to treat the connection as dead instead of ending the process, and
// the game ends the normal way, its next message being Quit.
#include "host/window.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>

#include "host/events.h"

static std::atomic<bool> DisplayGone{false};

bool HostDisplayGone() { return DisplayGone.load(); }

void (*HostDisplayLostHook)();

#ifdef BF_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

int OnDisplayLost(Display* display) {
  static bool told;
  if (!told) std::fprintf(stderr, "The display %s has gone: the game ends.\n", DisplayString(display));
  told = true;
  return 0;
}

// Xlib's caller would go on with a reply it never got: the hook ends the
// game from here and does not return.
void OnDisplayLostExit(Display*, void*) {
  DisplayGone.store(true);
  HostPostQuit();
  if (HostDisplayLostHook) HostDisplayLostHook();
}

}  // namespace

void HostWatchDisplay(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorHandler(OnDisplayLost);
  XSetIOErrorExitHandler(info.info.x11.display, OnDisplayLostExit, nullptr);
}
#else
void HostWatchDisplay(SDL_Window*) {}
#endif

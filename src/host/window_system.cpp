/*
 * Talks to Xlib directly about the window that SDL made. X11Handles pulls the display and window
 * id out of SDL; the size query and the placement both start there and give up when SDL runs on
 * another driver. Built without X11, those two report false, and the software GL test goes by the
 * environment alone.
 */
#include "host/window_system.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BF_HAVE_X11)
#define BF_X11 1
#endif

#ifdef BF_X11
static bool X11Handles(SDL_Window* window, Display** dpy, ::Window* xw) {
  if (!window) return false;
  SDL_SysWMinfo info;
  // SDL fills the structure only when it carries the caller's SDL version.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *dpy = info.info.x11.display;
  *xw = info.info.x11.window;
  return *dpy != nullptr && *xw != 0;
}
#endif

bool HostGlIsSoftware() {
  const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (always && *always && std::strcmp(always, "0") != 0) return true;
#ifdef BF_X11
  // A driver other than x11 puts the window elsewhere, so the X server has no say.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::strcmp(driver, "x11") != 0) return false;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  int op = 0, event = 0, error = 0;
  const bool direct =
      XQueryExtension(d, "DRI3", &op, &event, &error) || XQueryExtension(d, "DRI2", &op, &event, &error);
  XCloseDisplay(d);
  return !direct;
#else
  return false;
#endif
}

bool HostRealWindowSize(SDL_Window* window, int32_t* w, int32_t* h) {
#ifdef BF_X11
  Display* dpy;
  ::Window xw;
  if (!X11Handles(window, &dpy, &xw)) return false;
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, xw, &a)) return false;
  *w = a.width;
  *h = a.height;
  return true;
#else
  (void)window, (void)w, (void)h;
  return false;
#endif
}

bool HostPlaceWindowDirectly(SDL_Window* window, int32_t x, int32_t y, int32_t w, int32_t h,
                             int32_t waitMs) {
#ifdef BF_X11
  Display* dpy;
  ::Window xw;
  if (!X11Handles(window, &dpy, &xw) || w <= 0 || h <= 0) return false;
  XMoveResizeWindow(dpy, xw, x, y, unsigned(w), unsigned(h));
  XSync(dpy, False);
  // The server may apply the request late, so the size is polled: a waitMs of 25 tests at 0, 10,
  // 20 and 30 ms, and 0 tests once.
  for (int32_t waited = 0;; waited += 10) {
    int32_t rw = 0, rh = 0;
    if (HostRealWindowSize(window, &rw, &rh) && rw == w && rh == h) return true;
    if (waited >= waitMs) return false;
    SDL_Delay(10);
  }
#else
  (void)window, (void)x, (void)y, (void)w, (void)h, (void)waitMs;
  return false;
#endif
}

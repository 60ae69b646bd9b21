// What the window system itself says about the game window, below SDL.
// SDL takes a full-screen request as met at once and reports the desktop's
// size, even when nothing (no window manager) ever resizes the window.
#pragma once
#include <cstdint>

struct SDL_Window;

// The window's real size in pixels; false when the window system cannot say.
bool HostRealWindowSize(SDL_Window* window, int32_t* w, int32_t* h);
// Asks the window system to put the window at x, y with size w x h, and
// waits up to waitMs for it to happen; true once the real size is w x h.
bool HostPlaceWindowDirectly(SDL_Window* window, int32_t x, int32_t y, int32_t w, int32_t h,
                             int32_t waitMs);
// True when GL on the display a window goes to would be drawn on the
// processor: asked for (LIBGL_ALWAYS_SOFTWARE), or an X server without direct
// rendering (a virtual or remote display). Asked before SDL's video starts.
bool HostGlIsSoftware();

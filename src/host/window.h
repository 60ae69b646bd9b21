// The game window.
#pragma once

struct SDL_Window;

struct HostWindowHandle {
  SDL_Window* window;
};

// The game window on SDL2 and the system cursor.
#pragma once
#include <cstdint>

struct SDL_Window;

// The game window.
struct HostWindowHandle {
  SDL_Window* window = nullptr;
};

// The game window, or null before it exists.
HostWindowHandle* HostWindow();

// Starts SDL video and events (once) and makes the window, hidden; false on failure.
bool HostCreateWindow(const char* title, int32_t width, int32_t height);
// Shows the window, raises it, gives it the keyboard focus and starts text input.
void HostShowWindow();
// Minimises the window.
void HostMinimiseWindow();
// Shows or hides the system cursor.
void HostSetCursorVisible(bool visible);
// Destroys the window and shuts SDL down.
void HostQuit();

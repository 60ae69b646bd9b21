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
// When the window's X display goes away, one line says so on standard error
// and the next message is Quit (the game's normal end) instead of the
// process ending inside Xlib.
void HostWatchDisplay(SDL_Window* window);
// The display has gone: nothing is drawn or released on it any more.
bool HostDisplayGone();
// Called on the thread whose X call found the display gone; it should end
// the program and not return (when it returns, Xlib's caller goes on).
extern void (*HostDisplayLostHook)();
// Shows the window, raises it, gives it the keyboard focus and starts text input.
void HostShowWindow();
// Minimises the window.
void HostMinimiseWindow();
// Shows or hides the system cursor.
void HostSetCursorVisible(bool visible);
// Destroys the window and shuts SDL down.
void HostQuit();

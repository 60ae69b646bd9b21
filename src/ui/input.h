// Input state shared with the command executor.
#pragma once
#include <cstdint>

// Clears the pause, the pointer's animated frame and every pending button press and release.
void ResetInput();
void EndMouseDrag();
void SetButtonStateById(uint32_t code, int32_t on);

// Key readers and the map view's keys.
int32_t GetKey();
// Reads one key and handles the global hot keys; returns the keys it did not use.
int32_t ReadKeyWithHotkeys(int32_t modal);
// The arrow keys scroll the map view; returns the other keys.
int32_t HandleScrollKeys(int32_t key);
// The map view's shortcut keys; returns the other keys.
int32_t MapKeyShortcuts(int32_t key);
// One poll of the mouse: the key, or the input code of a button event.
int32_t CheckMouse(int32_t key);
// Key codes of the arrow keys.
constexpr int32_t KeyUp = 328, KeyLeft = 331, KeyRight = 333, KeyDown = 336;
constexpr int32_t KeyEsc = 27;

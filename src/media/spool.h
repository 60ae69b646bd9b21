// What the file I/O thread and the window procedure use of film spooling.
#pragma once
#include <atomic>
#include <cstdint>

// Play flags of the spooler and the modal player.
constexpr int32_t SpoolFilmOnce = 0x10;     // a film that ends is not started again
constexpr int32_t SpoolCentre = 0x200;      // film: a zero x or y becomes a centred one
constexpr int32_t SpoolClearFirst = 0x400;  // modal: the screen is cleared to colour 0 first
constexpr int32_t SpoolNoSkip = 0x1000;     // modal: keys and buttons do not end it

extern std::atomic<int32_t> bNewSpoolFile, bCloseSpoolFile;
extern std::atomic<int32_t> bSpoolReady;
// Set on deactivation: a running modal film ends.
extern int32_t fStopModalFlic;

// On the file thread: tops up the spool buffer of the playing film.
void RefillSpoolBuffer();

// Closes the spooled film and releases what it holds.
void CloseSpoolFlic();
// Stops any spooled animation and starts spooling this one.
void InitSpoolFlic(const char* directory, const char* name, int32_t flags, int32_t x, int32_t y);
// Shows the next frame when the buffer is ready (callers give count 1).
void UpdateSpoolFlic(int32_t, int32_t count, int32_t);
// Plays one spooled animation on the screen until it ends, a key or button
// ends it (unless SpoolNoSkip) or the application is left.
void PlayFlicModal(const char* directory, const char* name, int32_t flags, int32_t x, int32_t y);
extern std::atomic<int32_t> fFlicEnded;  // played through once, or the film ended

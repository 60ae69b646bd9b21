// What the file I/O thread and the window procedure use of film spooling.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> bNewSpoolFile, bCloseSpoolFile;
extern std::atomic<int32_t> bSpoolReady;
// Set on deactivation: a running modal film ends.
extern int32_t fStopModalFlic;

// On the file thread: tops up the spool buffer of the playing film.
void RefillSpoolBuffer();

// Closes the spooled film and releases what it holds.
void CloseSpoolFlic();

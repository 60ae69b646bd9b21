// Screenshots: 24-bit BMP files "PIC%05i.BMP" in the installation's
// "SCREENSHOTS\" folder, numbered from the first number not yet taken, so an
// earlier picture is never overwritten.
#pragma once
#include <cstdint>
#include <string>

// The number tried first for the next screenshot; 0 at start-up.
extern int32_t ScreenshotCounter;

// Why the last screenshot failed ("" after a success).
extern char ScreenshotError[160];
// Writes the whole display (read from the locked primary) to the next file;
// false, with the reason in ScreenshotError, when it could not be written.
bool SaveScreenshot();
// Writes the map view, read from the work screen, to the next file; false as above.
bool SaveViewScreenshot();
// The folder screenshots go to (MainPath + "SCREENSHOTS\").
std::string ScreenshotDir();

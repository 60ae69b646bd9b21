// Whole-file reading for the sprite loads. A stand-in with LoadFile's buffer
// layout (the length in the 4 bytes before the data) until the packed-file
// loader is in; then these become LoadFile and FreeFile.
#pragma once
#include <cstdint>

enum class DataFolder { Data, Gfx, Flics };

// Reads a whole file; a name ending in "." gets "FLC". A missing file is fatal.
uint8_t* LoadDataFile(DataFolder folder, const char* name);
void FreeDataFile(uint8_t* data);

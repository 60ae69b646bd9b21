// What both fuzz targets share: a working folder of their own and fatal
// errors turned into exceptions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct FuzzFatal {};

// Makes and enters a fresh working folder; installs the throwing handler.
void FuzzSetUp(const char* tag);
// Writes the bytes to a file below the working folder.
void FuzzWrite(const std::string& rel, const uint8_t* data, size_t size);
// The bytes in a buffer laid out as LoadFile leaves it (the length in the 4
// bytes before the data); free it with FuzzFreeBuffer.
uint8_t* FuzzBuffer(const uint8_t* data, size_t size);
void FuzzFreeBuffer(uint8_t* file);
// The arena, the screen buffers and the colour tables (RGB565, from the
// palettes of the generator's output named by BF_FUZZ_DATA), and the print
// state of a full-screen print without depth tests.
void FuzzScreenSetUp();
// Runs f; a fatal error ends it early.
template <class F>
void FuzzRun(F&& f) {
  try {
    f();
  } catch (const FuzzFatal&) {
  }
}

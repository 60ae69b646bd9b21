// A small AVI writer: one 8-bit RLE video stream (the first frame whole, the
// others as changes to the frame before) with its palette and one 16-bit
// mono PCM sound stream, interleaved, with an index.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The AVI file of the pictures (w x h indexes each, top row first) at fps
// frames a second, with the palette (768 bytes) and the sound (22050 Hz).
std::string EncodeAvi(int32_t w, int32_t h, int32_t fps, const std::vector<std::vector<uint8_t>>& pictures,
                      const uint8_t* palette, const std::vector<int16_t>& sound);

// The FLC writer of the data set, in the game player's own dialect: a
// 128-byte header, frame 1 at 128 (a palette and a BYTE_RUN chunk), then one
// DELTA_FLC frame per change and the ring frame back to the loop's first
// picture; oframe2 names the frame the loop starts from (frame 2, or the
// ring frame of a one-frame animation, unless a lead-in is played once). Palette
// packets of an odd colour count carry a pad byte; every BYTE_RUN row starts
// with its exact packet count.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One 8-bit picture of the animation, w x h indexes.
using FlicPicture = std::vector<uint8_t>;

// A palette change before a frame: colours first .. first + rgb.size() / 3 - 1.
struct FlicPaletteChange {
  int32_t frame;  // 0-based index of the frame that carries it
  int32_t first;
  std::vector<uint8_t> rgb;
};

// The file bytes of an animation of the pictures (at least one) with the
// 256-colour palette (768 bytes) in its first frame. With a lead-in, the
// pictures before index leadIn are shown once and the loop runs from
// pictures[leadIn] (the ring frame brings back pictures[leadIn - 1]).
std::string EncodeFlic(int32_t w, int32_t h, const std::vector<FlicPicture>& pictures, const uint8_t* palette,
                       const std::vector<FlicPaletteChange>& changes = {}, int32_t leadIn = 1);

// The chunk encoders, each a whole chunk with its 6-byte head.
std::string FlicChunk(int32_t type, const std::string& data);
std::string FlicPaletteChunk(int32_t first, const std::vector<uint8_t>& rgb);
std::string FlicByteRunChunk(const FlicPicture& px, int32_t w, int32_t h);
std::string FlicCopyChunk(const FlicPicture& px, int32_t w, int32_t h);
std::string FlicDeltaChunk(const FlicPicture& before, const FlicPicture& after, int32_t w, int32_t h);
// A frame of the chunks with its 16-byte head.
std::string FlicFrame(const std::vector<std::string>& chunks);

// FLIC animations drawn into the work screen.
#pragma once
#include <cstdint>

// Draws the first frame of a loaded FLIC at (x, y) through colour-table slot
// `table` (51 when negative); `frames` plays another buffer with this header.
void StartFlic(uint8_t* header, int32_t x, int32_t y, int32_t flags, int32_t table, uint8_t* frames);

constexpr int32_t FlicHeaderSize = 128;
// Decodes `count` frames at the animation's place; a null header does nothing.
void PlayFlicFrames(uint8_t* header, int32_t, int32_t count, int32_t);
// Frames without the ring frame.
int32_t FlicFrames(const uint8_t* header);
// The frame last decoded, 0 before the first.
int32_t FlicFrameNo(const uint8_t* header);

// FLIC animations drawn into the work screen.
#pragma once
#include <cstdint>

// Draws the first frame of a loaded FLIC at (x, y) through colour-table slot
// `table` (51 when negative); `frames` plays another buffer with this header.
void StartFlic(uint8_t* header, int32_t x, int32_t y, int32_t flags, int32_t table, uint8_t* frames);

// The game clock, counted in 17 ms timer ticks.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> InternalClock;

// The game clock: one tick every 17 ms.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<uint32_t> InternalClock;

// The 17 ms clock tick.
#pragma once
#include <atomic>
#include <cstdint>

constexpr int32_t TickPeriodMs = 17;

extern std::atomic<int32_t> InternalClock;  // ticks since the clock started
extern std::atomic<int32_t> fStopClock;     // while set the tick neither counts nor runs the network tick
// The animated pointer's list of sprite ids, ended by 0; null when none runs.
extern std::atomic<const int32_t*> PointerAnim;

// Starts the periodic timer that calls TimerCallback every 17 ms. Returns 1.
int32_t StartTimer();
void StopTimer();
// On the timer thread: runs TickUpdate unless a single-player game is suspended.
void TimerCallback();
// The work of one tick.
void TickUpdate();

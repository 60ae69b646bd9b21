// The periodic timer thread and the millisecond clock.
#pragma once
#include <cstdint>

// Calls callback every period_ms milliseconds on a thread of its own, on a
// steady clock; one timer at a time.
void HostTimerStart(int32_t period_ms, void (*callback)());
// Stops the timer and joins its thread (from the timer thread itself it only
// asks it to stop).
void HostTimerStop();

// Milliseconds on a steady clock.
uint32_t timeGetTime();

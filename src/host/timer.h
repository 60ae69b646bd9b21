// The periodic timer thread and the millisecond clock.
#pragma once
#include <cstdint>

// Calls callback every period_ms milliseconds on a thread of its own, on a
// steady clock; one timer at a time.
void HostTimerStart(int32_t period_ms, void (*callback)());
// Stops the timer and joins its thread (from the timer thread itself it only
// asks it to stop).
void HostTimerStop();

// Milliseconds on a steady clock (on the stepped clock while it is on).
uint32_t timeGetTime();

// The stepped clock, for runs that must not wait on real time (the tests'
// unpaced games): while it is on, HostTimerStart starts no thread, ticks come
// only from HostTimerStep and the millisecond clock moves only with them.
void HostTimerSetStepped(bool stepped);
bool HostTimerStepped();
// One tick of the stepped clock: the clock moves on by one period and the
// started timer's callback runs on the calling thread.
void HostTimerStep();
// Waits ms milliseconds; on the stepped clock the clock moves on by that much
// instead, with the ticks that fall due on the way.
void HostSleep(int32_t ms);

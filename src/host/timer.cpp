/*
 * Runs one periodic callback and supplies a millisecond clock, in one of two modes. In real time a
 * thread waits on a condition variable until each deadline, so a stop can wake it early. In
 * stepped mode time moves only through HostTimerStep and HostSleep, and callbacks run inside those
 * calls. Changing mode stops the timer, which must then be started again.
 */
#include "host/timer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using Clock = std::chrono::steady_clock;

static std::thread TimerThread;
static std::mutex TimerMutex;
static std::condition_variable TimerWake;
static bool TimerStopping;

// The stepped clock.
static bool Stepped;
static void (*SteppedCallback)();
static int32_t SteppedPeriod = 17;
static uint32_t SteppedMs;
static uint32_t SteppedSince;  // ms since the last tick

static void TimerLoop(std::chrono::milliseconds period, void (*callback)()) {
  auto next = Clock::now();
  std::unique_lock lock(TimerMutex);
  for (;;) {
    // Counted from the last deadline, not from now, so the callback's own running time adds no
    // drift.
    next += period;
    if (TimerWake.wait_until(lock, next, [] { return TimerStopping; })) return;
    // The callback may call HostTimerStop, which takes this mutex; holding it here would deadlock.
    lock.unlock();
    callback();
    lock.lock();
    // After a long stall start afresh rather than firing a burst of ticks.
    auto now = Clock::now();
    if (now - next > 5 * period) next = now;
  }
}

void HostTimerStart(int32_t period_ms, void (*callback)()) {
  HostTimerStop();
  if (Stepped) {
    SteppedCallback = callback;
    SteppedPeriod = period_ms > 0 ? period_ms : 1;
    SteppedSince = 0;
    return;
  }
  TimerStopping = false;
  TimerThread = std::thread(TimerLoop, std::chrono::milliseconds(period_ms), callback);
}

void HostTimerStop() {
  SteppedCallback = nullptr;
  if (!TimerThread.joinable()) return;
  {
    std::lock_guard lock(TimerMutex);
    TimerStopping = true;
  }
  TimerWake.notify_all();
  // A thread cannot join itself, as would happen when the callback stops its own timer.
  if (TimerThread.get_id() == std::this_thread::get_id())
    TimerThread.detach();
  else
    TimerThread.join();
}

uint32_t timeGetTime() {
  if (Stepped) return SteppedMs;
  static const auto start = Clock::now();
  // Wraps to 0 after 2^32 ms, about 49.7 days; unsigned differences stay right across the wrap.
  return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

void HostTimerSetStepped(bool stepped) {
  if (stepped == Stepped) return;
  HostTimerStop();
  Stepped = stepped;
  SteppedMs = 0;
  SteppedSince = 0;
}

bool HostTimerStepped() { return Stepped; }

void HostTimerStep() {
  // Adds only what is left of the period: 12 ms when 5 of 17 have passed.
  SteppedMs += uint32_t(SteppedPeriod - int32_t(SteppedSince));
  SteppedSince = 0;
  if (void (*callback)() = SteppedCallback) callback();
}

void HostSleep(int32_t ms) {
  if (ms <= 0) return;
  if (!Stepped) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  while (int32_t(SteppedSince) + ms >= SteppedPeriod) {
    // Must precede the step, which zeroes SteppedSince. With period 17 and 5 ms passed, a sleep of
    // 40 ticks after 12 and 29 ms, leaving 11.
    ms -= SteppedPeriod - int32_t(SteppedSince);
    HostTimerStep();
  }
  SteppedSince += uint32_t(ms);
  SteppedMs += uint32_t(ms);
}

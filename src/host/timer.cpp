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

static void TimerLoop(std::chrono::milliseconds period, void (*callback)()) {
  auto next = Clock::now();
  std::unique_lock lock(TimerMutex);
  for (;;) {
    next += period;
    if (TimerWake.wait_until(lock, next, [] { return TimerStopping; })) return;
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
  TimerStopping = false;
  TimerThread = std::thread(TimerLoop, std::chrono::milliseconds(period_ms), callback);
}

void HostTimerStop() {
  if (!TimerThread.joinable()) return;
  {
    std::lock_guard lock(TimerMutex);
    TimerStopping = true;
  }
  TimerWake.notify_all();
  if (TimerThread.get_id() == std::this_thread::get_id())
    TimerThread.detach();
  else
    TimerThread.join();
}

uint32_t timeGetTime() {
  static const auto start = Clock::now();
  return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

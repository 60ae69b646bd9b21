// The 17 ms clock tick.
#pragma once
#include <atomic>
#include <cstdint>

// Milliseconds between two ticks of the timer thread.
constexpr int32_t TickPeriodMs = 17;

extern std::atomic<int32_t> InternalClock;  // ticks since the clock started
extern std::atomic<int32_t> fStopClock;     // while set the tick neither counts nor runs the network tick
// The animated pointer's list of sprite ids, ended by 0; null when none runs.
extern std::atomic<const int32_t*> PointerAnim;

// What the tick drives above the platform, set by the start-up before the
// timer starts; a null entry is skipped.
struct TickClients {
  bool (*standStill)();                // true: the tick does nothing (a suspended single-player game)
  void (*setPointerPicture)(int32_t);  // the animated pointer's next sprite id (0: the list ended)
  void (*networkTick)();               // the network tick
  void (*pointerDuringLoad)();         // moves and draws the pointer while a file load holds the main thread
};
// Sets what the timer thread calls each tick.
void SetTickClients(const TickClients& clients);

// Called while a loop waits for the clock to move on (the frame wait, between
// polls of the pointer): a short sleep.
extern void (*FrameWaitHook)();
// Waits until the clock has moved on by a tick (at most 100 waits, for a
// clock that stands).
void WaitForTick();

// Starts the periodic timer that calls TimerCallback every 17 ms. Returns 1.
int32_t StartTimer();
// Stops the periodic timer (harmless when it is not running).
void StopTimer();
// On the timer thread: runs TickUpdate unless the tick clients say to stand still.
void TimerCallback();
// The work of one tick: the clock, the pointer animation every 4th tick and
// the network tick unless fStopClock; the pointer during a file load.
void TickUpdate();

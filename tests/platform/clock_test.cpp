#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/timer.h"
#include "net/network.h"
#include "platform/window_proc.h"

namespace {

struct TickCase {
  bool stop_clock, suspended, network;
  int32_t advance;  // InternalClock after one callback
};

const TickCase TickCases[] = {
    {false, false, false, 1},
    {true, false, false, 0},   // the clock stands
    {false, true, false, 0},   // a single-player game in the background stands still
    {false, true, true, 1},    // a network game keeps running
    {true, true, true, 0},
};

TEST(TimerCallback, ClockRules) {
  for (const TickCase& c : TickCases) {
    InternalClock = 100;
    fStopClock = c.stop_clock;
    fSuspended = c.suspended;
    fNetworkGame = c.network;
    TimerCallback();
    EXPECT_EQ(InternalClock - 100, c.advance)
        << "stop=" << c.stop_clock << " suspended=" << c.suspended << " network=" << c.network;
  }
  fStopClock = 0;
  fSuspended = 0;
  fNetworkGame = 0;
}

TEST(TimerCallback, PointerAnimationStepsEveryFourthTick) {
  static const int32_t anim[] = {0x2000F, 0x20010, 0};
  fStopClock = 0;
  fSuspended = 0;
  InternalClock = 0;
  PointerAnim = anim;
  for (int i = 0; i < 3; i++) TimerCallback();
  EXPECT_EQ(PointerAnim.load(), anim);
  TimerCallback();  // tick 4
  EXPECT_EQ(PointerAnim.load(), anim + 1);
  for (int i = 0; i < 4; i++) TimerCallback();  // tick 8
  EXPECT_EQ(PointerAnim.load(), anim + 2);
  fStopClock = 1;  // a stopped clock does not step it
  for (int i = 0; i < 8; i++) TimerCallback();
  EXPECT_EQ(PointerAnim.load(), anim + 2);
  fStopClock = 0;
  for (int i = 0; i < 4; i++) TimerCallback();  // tick 12 meets the end of the list
  EXPECT_EQ(PointerAnim.load(), nullptr);
  EXPECT_EQ(InternalClock, 12);
}

TEST(Timer, RunsTheClockUntilStopped) {
  fStopClock = 0;
  fSuspended = 0;
  InternalClock = 0;
  uint32_t start = timeGetTime();
  StartTimer();
  while (InternalClock < 6 && timeGetTime() - start < 10000)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  uint32_t took = timeGetTime() - start;
  StopTimer();
  EXPECT_GE(InternalClock, 6);
  // A tick every 17 ms: the sixth comes no sooner than 6 x 17 ms after the
  // start (less the 1 ms the millisecond clock may round away). A slow
  // machine only makes it later.
  EXPECT_GE(took, 6u * 17u - 1u);
  int32_t stopped = InternalClock;
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(InternalClock, stopped);
  StopTimer();  // a second stop is harmless
}

TEST(Timer, MillisecondClockMovesForward) {
  uint32_t a = timeGetTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(timeGetTime() - a, 20u);
}

}  // namespace

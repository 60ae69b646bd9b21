// The lockstep driver on one computer: markers, steps, pause, halt and overflow.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "net_harness.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

// (step, GameSpeed) of every step the placeholder game step ran.
std::vector<std::pair<int32_t, int32_t>> Steps;
void RecordStep() { Steps.emplace_back(int32_t(SyncCount), GameSpeed); }
void DrawingStep() { Random(1000); }

void Tick(int n = 1) {
  for (int i = 0; i < n; ++i) {
    InternalClock += 1;
    NetworkTick();
  }
}

struct Marker {
  int32_t step;
  uint16_t check;
  uint32_t seed;
};

// The markers in the master stream between two positions.
std::vector<Marker> MarkersBetween(uint32_t from, uint32_t to) {
  std::vector<Marker> out;
  const uint16_t* ring = RingOf(0);
  while (from != to) {
    int32_t len = CommandLengthAt(ring, from, to);
    if (len <= 0) break;
    auto w = [&](uint32_t i) { return ring[RingIndex(from + i)]; };
    if (w(0) == cmdAdvanceSync)
      out.push_back({int32_t(w(1) | (w(2) << 16)), w(3), uint32_t(w(4) | (w(5) << 16))});
    from += uint32_t(len);
  }
  return out;
}

class Lockstep : public ::testing::Test {
 protected:
  void SetUp() override {
    StartLocalGameForTest(1);
    Steps.clear();
    TestGameStep = RecordStep;
  }
  void TearDown() override { TestGameStep = nullptr; }
};

TEST_F(Lockstep, TheServerIssuesAMarkerEveryThreeTicks) {
  Tick(30);
  std::vector<Marker> m = MarkersBetween(0, NetTeam[0].E);
  ASSERT_EQ(m.size(), 10u);
  for (size_t i = 0; i < m.size(); ++i) EXPECT_EQ(m[i].step, int32_t(i) + 2);
  EXPECT_EQ(TimerSyncCount, 11);
  // Nothing has run yet; then one call catches up with every allowed step.
  EXPECT_EQ(SyncCount, 0);
  SyncStep(1);
  EXPECT_EQ(SyncCount, 11);
  EXPECT_EQ(AllowedSyncCount, 11);
  EXPECT_EQ(Steps.size(), 11u);
}

TEST_F(Lockstep, TheFirstStepRunsBeforeAnyMarker) {
  SyncStep(1);
  EXPECT_EQ(SyncCount, 1);
  SyncStep(1);
  EXPECT_EQ(SyncCount, 1) << "no further step without a marker";
}

TEST_F(Lockstep, ACommandRunsBetweenTheStepsOfTheMarkersAroundIt) {
  Tick(1);  // marker of step 2
  Queue({cmdAdjustSpeed, 2});
  Tick(3);  // marker of step 3
  SyncStep(1);
  std::vector<std::pair<int32_t, int32_t>> expect = {{1, 1}, {2, 1}, {3, 2}};
  EXPECT_EQ(Steps, expect);
}

TEST_F(Lockstep, MarkersCarryTheSeedAndTheFingerprintFiveStepsBack) {
  TestGameStep = DrawingStep;  // one draw per step
  for (int i = 0; i < 40; ++i) {
    Tick(3);
    SyncStep(1);
  }
  std::vector<Marker> m = MarkersBetween(0, NetTeam[0].E);
  ASSERT_GE(m.size(), 30u);
  for (const Marker& k : m) {
    if (k.step <= 6) {
      EXPECT_EQ(k.check, 0) << "no check in the first steps of a game, step " << k.step;
    } else {
      EXPECT_NE(k.check, 0) << k.step;
    }
  }
  // Each marker's seed is what the next step starts from; the history keeps the
  // seed reached just before each marker, and the check word is that of five
  // steps back.
  auto after = [](uint32_t seed) { return seed * 13 + 7; };
  for (size_t i = 1; i < m.size(); ++i) {
    if (m[i].step >= int32_t(m.back().step) - 15) {
      EXPECT_EQ(SyncSeedHistory[m[i].step & 15], after(m[i - 1].seed)) << m[i].step;
    }
    if (i >= 6) {
      EXPECT_EQ(m[i].check, uint16_t(after(m[i - 6].seed))) << m[i].step;
    }
  }
  EXPECT_EQ(fInSync, 1);
  EXPECT_EQ(fOutOfSyncSent, 0);
}

TEST_F(Lockstep, AMarkerSendsStepAndSeedLowHalfFirstAndChecksOnceFiveStepsHaveRun) {
  struct Case {
    const char* what;
    int32_t syncCount;
    uint16_t check;
  } cases[] = {
      {"the step five back has run", 69995, 0x1234},
      {"steps still owed", 69994, 0},
  };
  for (const Case& c : cases) {
    StartLocalGameForTest(1);
    SyncCount = c.syncCount;
    TimerSyncCount = 69999;
    AllowedSyncCount = 69999;
    SyncSeedHistory[69995 & 15] = 0xabcd1234;
    RndSeed = 0x87654321;
    uint32_t from = NetTeam[0].E;
    Tick(1);
    ASSERT_EQ(NetTeam[0].E, from + 6) << c.what;
    std::vector<uint16_t> words;
    for (uint32_t p = from; p != from + 6; ++p) words.push_back(RingOf(0)[RingIndex(p)]);
    std::vector<uint16_t> expect = {cmdAdvanceSync, 0x1170, 0x0001, c.check, 0x4321, 0x8765};
    EXPECT_EQ(words, expect) << c.what;
  }
}

TEST_F(Lockstep, PauseStopsTheMarkersButNotTheCommands) {
  Tick(3);
  SyncStep(1);
  int32_t steps = SyncCount;
  Queue({cmdMainPause});
  SyncStep(1);
  ASSERT_EQ(fGamePaused, 1);
  int32_t issued = TimerSyncCount;
  Tick(30);
  EXPECT_EQ(TimerSyncCount, issued);
  Queue({cmdAdjustSpeed, 4});
  SyncStep(1);
  EXPECT_EQ(GameSpeed, 4) << "commands already in the stream still run";
  EXPECT_EQ(SyncCount, steps) << "the world's clock stands still";
  Queue({cmdMainPause});
  SyncStep(1);
  EXPECT_EQ(fGamePaused, 0);
  Tick(3);
  EXPECT_GT(TimerSyncCount, issued);
}

TEST_F(Lockstep, HaltReadinessAndBusyQueuingHoldTheMarkers) {
  struct Case {
    const char* what;
    std::atomic<int32_t>* flag;
    int32_t value;
  } cases[] = {{"halted", &fGameHalted, 1}, {"not all ready", &fAllTeamsReady, 0}};
  for (const Case& c : cases) {
    int32_t before = TimerSyncCount;
    int32_t old = *c.flag;
    *c.flag = c.value;
    Tick(9);
    EXPECT_EQ(TimerSyncCount, before) << c.what;
    *c.flag = old;
    Tick(3);
    EXPECT_GT(TimerSyncCount, before) << c.what;
  }
  // While a command is half queued the tick only counts down.
  AddCommandWord(cmdAdjustSpeed);
  int32_t before = TimerSyncCount, due = TimeTillBroadcast;
  Tick(6);
  EXPECT_EQ(TimerSyncCount, before);
  EXPECT_EQ(TimeTillBroadcast, due - 6);
  AddCommandWord(3);
  SendCommands();
  Tick(1);
  EXPECT_EQ(TimerSyncCount, before + 1);
}

TEST_F(Lockstep, OnlyAWaitingPopUpOfAOneComputerGameWithPauseWaitHoldsTheGame) {
  struct Case {
    int32_t force, pauseWait, nodes;
    bool runs;
  } cases[] = {
      {0, 1, 1, false},  // a pop-up waits in a game on one computer
      {1, 1, 1, true},   // the game's own step
      {0, 0, 1, true},   // PauseWait off
      {0, 1, 2, true},   // a network game keeps running behind the pop-up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "force " << c.force << " PauseWait " << c.pauseWait
                                    << " computers " << c.nodes);
    StartLocalGameForTest(1);
    NumNodes = c.nodes;
    fPauseWait = c.pauseWait;
    Tick(3);
    SyncStep(c.force);
    EXPECT_EQ(SyncCount, c.runs ? 2 : 0);
  }
  fPauseWait = 0;
  NumNodes = 1;
}

TEST_F(Lockstep, ALaggingMainThreadStopsTheStepsUntilItCatchesUp) {
  Tick(3 * 120);
  EXPECT_EQ(TimerSyncCount, 1 + OverflowSteps) << "no more than 100 steps ahead";
  EXPECT_EQ(fOverflow, 1);
  // A pop-up waiting with PauseWait returns early and keeps the overflow.
  fPauseWait = 1;
  SyncStep(0);
  EXPECT_EQ(SyncCount, 0);
  EXPECT_EQ(fOverflow, 1);
  SyncStep(1);
  EXPECT_EQ(SyncCount, 1 + OverflowSteps);
  EXPECT_EQ(fOverflow, 0);
  fPauseWait = 0;
  Tick(3);
  EXPECT_EQ(TimerSyncCount, 2 + OverflowSteps);

  // Too many unread words in the master stream stop the steps as well.
  for (int i = 0; i < 910; ++i) Queue({cmdIgnoreComplaints, uint16_t(i)});
  int32_t issued = TimerSyncCount;
  Tick(9);
  EXPECT_EQ(TimerSyncCount, issued);
  SyncStep(1);
  EXPECT_EQ(fIgnoreComplaints, 909);
  Tick(3);
  EXPECT_EQ(TimerSyncCount, issued + 1);
}

TEST_F(Lockstep, ATickThatFindsTheLastOneRunningReturnsAtOnce) {
  NetTickDepth = 1;
  int32_t recurse = NetTeam[0].Recurse;
  Tick(6);
  EXPECT_EQ(+NetTeam[0].Recurse, recurse + 6);
  EXPECT_EQ(TimerSyncCount, 1);
  EXPECT_EQ(NetTickDepth, 1);
  NetTickDepth = 0;
}

TEST_F(Lockstep, AMarkerThatRaisesNothingStillSetsTheSeed) {
  Tick(3);
  SyncStep(1);
  int32_t allowed = AllowedSyncCount;
  uint32_t entry = SyncSeedHistory[allowed & 15];
  RndSeed = 0x13572468;  // a seed other than the one recorded
  ExecuteAdvanceSync(allowed, 0, 0xdeadbeef);
  EXPECT_EQ(AllowedSyncCount, allowed);
  EXPECT_EQ(SyncSeedHistory[allowed & 15], entry);
  EXPECT_EQ(RndSeed, 0xdeadbeefu);
  // A marker read while steps are still owed records no fingerprint.
  SyncCount = SyncCount - 1;
  ExecuteAdvanceSync(allowed + 1, 0, 1);
  EXPECT_EQ(SyncSeedHistory[(allowed + 1) & 15], 0u);
}

TEST_F(Lockstep, TheTimerThreadAndTheMainThreadShareTheRings) {
  TestGameStep = DrawingStep;
  std::atomic<bool> stop{false};
  std::thread timer([&] {
    while (!stop) {
      InternalClock += 1;
      NetworkTick();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });
  // Every command the main thread queues runs once, in order, between markers
  // whose step numbers follow one another.
  uint32_t scanned = 0;
  int32_t nextValue = 0, lastStep = 1;
  bool inOrder = true;
  auto scan = [&] {
    std::lock_guard guard(NetRingLock());
    uint32_t upTo = NetTeam[0].R;
    const uint16_t* ring = RingOf(0);
    while (scanned != upTo) {
      int32_t len = CommandLengthAt(ring, scanned, upTo);
      ASSERT_GT(len, 0);
      uint16_t code = ring[RingIndex(scanned)];
      uint16_t value = ring[RingIndex(scanned + 1)];
      if (code == cmdAdvanceSync) {
        if (int32_t(value) != lastStep + 1) inOrder = false;
        lastStep = value;
      } else if (code == cmdIgnoreComplaints) {
        if (value != nextValue) inOrder = false;
        nextValue += 1;
      }
      scanned += uint32_t(len);
    }
  };
  for (int i = 0; i < 3000; ++i) {
    Queue({cmdIgnoreComplaints, uint16_t(i)});
    if (i % 8 == 0) {
      SyncStep(1);
      scan();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  // However slowly the timer thread was scheduled, let it issue a few steps.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (TimerSyncCount < 4 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stop = true;
  timer.join();
  SyncStep(1);
  scan();
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(nextValue, 3000);
  EXPECT_EQ(fIgnoreComplaints, 2999);
  EXPECT_GT(lastStep, 2);
  EXPECT_EQ(SyncCount, AllowedSyncCount);
}

}  // namespace

// The key readers and the global hot keys: which keys are used up, and the
// exact command words they queue.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_fixture.h"
#include "host/events.h"
#include "media/sound.h"
#include "net/commands.h"
#include "platform/clock.h"
#include "platform/window_proc.h"
#include "ui/input.h"
#include "ui/keys.h"
#include "ui/ui_state.h"

namespace {

using Words = std::vector<uint16_t>;

// These tests set globals that outlive the fixture, so SetUp gives each one the same start, a
// single node with the game panel on and no key waiting, and TearDown puts speed, cheats and panel
// back for the tests that follow.
class HotKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshGame();
    NumNodes = 1;
    fGamePanel = 1;
    CheatRequest = 0;
    PendingKey = 0;
  }
  void TearDown() override {
    fGamePanel = 0;
    CheatMask = 0;
    CheatRequest = 0;
    GameSpeed = 1;
  }
  // The key read with the hot keys: what comes back, and the words it queued.
  std::pair<int32_t, Words> Press(int32_t key, int32_t modal = 0) {
    // The new words are found by taking a copy of the queue before the read and cutting that many
    // words off the front afterwards: 3 words before and 5 after leave the 2 this key queued. This
    // holds only while the read appends to the queue and takes nothing out.
    const Words before = MasterWords();
    PendingKey = key;
    const int32_t back = ReadKeyWithHotkeys(modal);
    Words after = MasterWords();
    after.erase(after.begin(), after.begin() + std::ptrdiff_t(before.size()));
    return {back, after};
  }
};

TEST_F(HotKeys, KeysAndTheWordsTheyQueue) {
  // A back of 0 means the key was used up; otherwise the key itself comes back for the screen.
  // Speed words carry the new speed and not the step, so '+' at 8 queues 16. A cheat request
  // travels as two words, low half first: 0x12345 becomes 0x2345, 0x1.
  struct Case {
    int32_t key;
    int32_t speed, nodes;
    uint32_t cheats, request;
    int32_t panel, modal;
    int32_t back;
    Words words;
  } cases[] = {
      {'x', 1, 1, 0, 0, 1, 0, 'x', {}},
      {keyPageUp, 1, 1, 0, 0, 1, 0, 0, {cmdAdjustSpeed, 2}},
      {'+', 8, 1, 0, 0, 1, 0, 0, {cmdAdjustSpeed, 16}},
      {'=', 16, 1, 0, 0, 1, 0, 0, {}},                    // 16 is the top without the cheat
      {'+', 16, 1, 0x1, 0, 1, 0, 0, {cmdAdjustSpeed, 32}},
      {'+', 64, 1, 0x1, 0, 1, 0, 0, {}},
      {'+', 1, 2, 0, 0, 1, 0, 0, {}},                     // a network game needs the cheat
      {'+', 1, 2, 0x1, 0, 1, 0, 0, {cmdAdjustSpeed, 2}},
      {'-', 4, 1, 0, 0, 1, 0, 0, {cmdAdjustSpeed, 1}},
      {keyPageDown, 1, 1, 0, 0, 1, 0, 0, {}},
      {'_', 2, 2, 0, 0, 1, 0, 0, {cmdAdjustSpeed, 1}},
      {'p', 1, 1, 0, 0, 1, 0, 0, {cmdMainPause}},
      {'p', 1, 1, 0, 0, 0, 0, 0, {}},
      {'c', 1, 1, 0, 0x12345, 1, 0, 0, {cmdSetCheat, 0x2345, 0x1}},
      {'c', 1, 1, 0x4, 0x12345, 1, 0, 0, {cmdSetCheat, 0, 0}},  // cheats in force: off again
      {'c', 1, 1, 0, 0, 1, 0, 0, {}},
      {keyAltC, 1, 1, 0x2000, 0, 1, 0, 0, {cmdIgnoreComplaints, 1}},
      {keyAltC, 1, 1, 0, 0, 1, 0, 0, {}},
      {keyAltT, 1, 1, 0x8000, 0, 1, 0, 0, {cmdChangeTeam, 1}},
      {keyAltT, 1, 2, 0x8000, 0, 1, 0, 0, {}},
      {keyEnter, 1, 1, 0, 0, 1, 1, keyEnter, {}},  // the pop-up loop gets Enter and Esc
      {keyEsc, 1, 1, 0, 0, 1, 1, keyEsc, {}},
      {keyEnter, 1, 1, 0, 0, 1, 0, 0, {}},         // no button 541 in the lists: used up anyway
      {keyDelete, 1, 1, 0, 0, 1, 0, 0, {}},
      {keyAltF12, 1, 1, 0, 0, 1, 0, 0, {}},
      {keyCtrlF1 + 1, 1, 1, 0, 0, 1, 0, 0, {}},        // nothing selected and nobody in the group
      {keyShiftF1 + 2, 1, 1, 0, 0, 1, 0, 0, {}},
      {keyF12, 1, 1, 0, 0, 1, 0, 0, {}},
      {keyUp, 1, 1, 0, 0, 1, 0, keyUp, {}},        // the map view's own keys pass
      {'d', 1, 1, 0, 0, 1, 0, 'd', {}},
  };
  for (const Case& c : cases) {
    GameSpeed = c.speed;
    NumNodes = c.nodes;
    CheatMask = c.cheats;
    CheatRequest = c.request;
    fGamePanel = c.panel;
    // With the clock at 77 and the last input at 0, the check below shows that a key stamps the
    // input time even when it queues nothing or is passed on.
    InternalClock = 77;
    LastInputTime = 0;
    const auto [back, words] = Press(c.key, c.modal);
    EXPECT_EQ(back, c.back) << "key " << c.key;
    EXPECT_EQ(words, c.words) << "key " << c.key << " speed " << c.speed << " cheats " << c.cheats;
    EXPECT_EQ(LastInputTime, 77) << "key " << c.key;
  }
  InternalClock = 0;
}

// The second pair of presses proves the switches work both ways, and it also leaves sound and
// music as the test found them.
TEST_F(HotKeys, SoundAndMusicSwitchesToggle) {
  const int32_t sound = fSfxOn, music = fMusicEnabled;
  EXPECT_EQ(Press(keyAltF10).first, 0);
  EXPECT_EQ(fSfxOn, !sound);
  EXPECT_EQ(Press(keyAltF11).first, 0);
  EXPECT_EQ(fMusicEnabled, !music);
  Press(keyAltF10), Press(keyAltF11);
  EXPECT_EQ(fSfxOn, sound);
  EXPECT_EQ(fMusicEnabled, music);
}

// SetUp has cleared PendingKey, so the read finds nothing, returns 0 and must not move the time
// from 5 to 9.
TEST_F(HotKeys, NoKeyLeavesTheInputTimeAlone) {
  LastInputTime = 5;
  InternalClock = 9;
  EXPECT_EQ(ReadKeyWithHotkeys(0), 0);
  EXPECT_EQ(LastInputTime, 5);
  InternalClock = 0;
}

// Both characters arrive before the first read, so one waiting slot that is overwritten would lose
// the 'a'. The third read returns 0 once both are taken.
TEST(KeyReaders, TwoKeysBeforeAReadAreBothSeenInOrder) {
  WindowProc(WindowMessage{MsgKind::Char, VKey::Other, 'a', 0, 0});
  WindowProc(WindowMessage{MsgKind::Char, VKey::Other, 'b', 0, 0});
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(GetKey(), 'b');
  EXPECT_EQ(GetKey(), 0);
}

// Input counts only from SkipAllowedTime on: at 99 the key is refused yet still taken, and at 100
// the button press is accepted. The last call, still at 100, returns false because the press is
// gone, so reaching the time is not enough by itself.
TEST(KeyReaders, InputOrTimeoutSwallowsEarlyInput) {
  SkipAllowedTime = 100;
  InternalClock = 99;
  PendingKey = 'q';
  EXPECT_FALSE(InputOrTimeout());
  EXPECT_EQ(PendingKey, 0);  // used up even when too early
  ButtonPressCount[1] = 1;
  InternalClock = 100;
  EXPECT_TRUE(InputOrTimeout());
  // The unary plus hands the macro a plain value instead of the counter itself.
  EXPECT_EQ(+ButtonPressCount[1], 0);
  EXPECT_FALSE(InputOrTimeout());
  InternalClock = 0;
  SkipAllowedTime = 0;
}

TEST(KeyReaders, FlushInputEmptiesKeyAndCounts) {
  PendingKey = 'z';
  ButtonPressCount[0] = 2, ButtonReleaseCount[1] = 3;
  FlushInput();
  EXPECT_EQ(PendingKey, 0);
  EXPECT_EQ(+ButtonPressCount[0], 0);
  EXPECT_EQ(+ButtonReleaseCount[1], 0);
}

}  // namespace

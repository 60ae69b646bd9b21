// The panel screens on the generated walker map: the data set's English
// texts, the player's team, a frame wait that only moves the clock on, a
// mouse pointer and a message ring of the test's own.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "english_text.h"
#include "media/sprite_fixture.h"
#include "net/net_team.h"
#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "platform/user_settings.h"
#include "support/walker_world.h"
#include "ui/game_messages.h"
#include "ui/mouse_pointer.h"
#include "ui/panel_layout.h"
#include "ui/ui_state.h"
#include "world/map_file.h"

class PanelScreenTest : public SpriteTest {
 public:
  static constexpr int32_t Me = 1;  // the player's team

 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    ASSERT_TRUE(text_.Read());
    text_.Install();
    LoadWalkerMap(11);
    NewRegionLists();  // the map's load emptied the arena
    MyTeam = Me;
    fGameActive = 1;
    fGamePaused = fGameHalted = 0;
    savedWait_ = FrameWaitHook;
    FrameWaitHook = [] { InternalClock++; };
    StatusText[0] = 0;
    MousePointer = MousePointerInit();
    savedRing_ = MessageRing;
    MessageRing = ring_;
    MsgRead = MsgOldest = MsgWrite = 0;
  }
  void TearDown() override {
    MessageRing = savedRing_;
    MousePointerDelete(MousePointer);
    MousePointer = nullptr;
    FrameWaitHook = savedWait_;
    text_.Restore();
    ModeDepth = 0;
    CurrMode = gmMainMenu;
    ModeChanged = 0;
    CurrHouse = nullptr;
    CheatMask = 0;
    FreeMapData();
    SpriteTest::TearDown();
  }
  // Opens the mode over the map view with its panel layout.
  void Open(int32_t mode) {
    ModeDepth = 0;
    CurrMode = gmMainMenu;
    PushMode(gmScrollMap);
    PushMode(mode);
    ModeChanged = 0;
    SetPanelLayout(ModeTable[mode].PanelWidth);
  }
  // The words f queued.
  static std::vector<uint16_t> WordsOf(const std::function<void()>& f) {
    const uint32_t from = NetTeam[Me].W;
    f();
    std::vector<uint16_t> w;
    for (uint32_t p = from; p != NetTeam[Me].W; p++) w.push_back(RingOf(Me)[RingIndex(p)]);
    return w;
  }

  EnglishText text_;
  void (*savedWait_)() = nullptr;
  GameMsg ring_[MessageRingCount] = {};
  GameMsg* savedRing_ = nullptr;
};

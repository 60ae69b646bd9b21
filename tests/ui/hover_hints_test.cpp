// The hover frame and the hint countdown.
#include <gtest/gtest.h>

#include <memory>

#include "media/colour_tables.h"
#include "media/screen_fixture.h"
#include "platform/clock.h"
#include "platform/user_settings.h"
#include "ui/buttons.h"
#include "ui/game_events.h"
#include "ui/help_boxes.h"
#include "ui/hover_hints.h"
#include "ui/mouse_pointer.h"
#include "ui/text_ids.h"
#include "ui/ui_state.h"

namespace {

class HoverHint : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    pointer_ = std::make_unique<MousePointerObject>();
    MousePointer = pointer_.get();
    HighlightedButton = HintButton = nullptr;
    HintDelay = 0;
    fIgnoreHelpBox = 0;
    button_ = BUTTON{};
    button_.x = 300, button_.y = 457, button_.w = 34, button_.h = 25;
    button_.hx = 3, button_.hy = 1, button_.hw = 32, button_.hh = 26;
    button_.code = 533;
    button_.enabled = button_.visible = 1;
  }
  void TearDown() override {
    MousePointer = nullptr;
    HighlightedButton = HintButton = nullptr;
    HintDelay = 0;
    ScreenTest::TearDown();
  }
  std::unique_ptr<MousePointerObject> pointer_;
  BUTTON button_;
};

TEST_F(HoverHint, TheHoveredButtonIsFramedAndItsHintCountsDown) {
  MousePointer.load()->hovered = &button_;
  UpdateCount = 0;
  UpdateHoverHint();
  EXPECT_EQ(HighlightedButton, &button_);
  EXPECT_EQ(WorkScreen[(458) * ScreenWidth + 303], ColourTables[31]) << "the highlight frame";
  EXPECT_EQ(UpdateCount, 1);
  EXPECT_EQ(HintButton, &button_);
  EXPECT_EQ(HintDelay, 20);
  for (int i = 0; i < 19; i++) UpdateHoverHint();
  EXPECT_EQ(HintDelay, 1);
  UpdateHoverHint();
  EXPECT_EQ(HintDelay, -12) << "the hint is shown";
  UpdateHoverHint();
  EXPECT_EQ(HintDelay, -13) << "and keeps counting below zero while the pointer stays";
  // Another button right after a hint: its hint comes on the next frame.
  BUTTON other = button_;
  other.code = 534;
  MousePointer.load()->hovered = &other;
  UpdateHoverHint();
  EXPECT_EQ(HintDelay, 1);
  // A button without hints (the map view) never counts down; the negative delay recovers.
  BUTTON view = button_;
  view.flags = BF_NOHINT;
  view.code = 528;
  MousePointer.load()->hovered = &view;
  HintDelay = -3;
  UpdateHoverHint();
  EXPECT_EQ(HintButton, nullptr);
  EXPECT_EQ(HintDelay, -2);
  // A help slot whose hold time has passed is emptied.
  HelpSlots[1].text = "x";
  HelpSlots[1].holdUntil = 10;
  InternalClock = 10;
  UpdateHoverHint();
  EXPECT_EQ(HelpSlots[1].text, nullptr);
  InternalClock = 0;
}

}  // namespace

namespace {

TEST_F(HoverHint, AHoverHintGoesWhenThePointerLeavesItsButtonAndAHeldRemarkStays) {
  for (HelpSlot& s : HelpSlots) s = HelpSlot{};
  BUTTON view = button_;
  view.flags = BF_NOHINT;
  view.code = 528;
  BUTTON other = button_;
  other.code = 534;
  struct Case {
    const char* what;
    BUTTON* next;  // what the pointer moves to after the hint is up
    bool held;     // the box holds a remark shown for a while instead
    bool stays;
  };
  const Case cases[] = {
      {"onto the map view", &view, false, false},
      {"off every button", nullptr, false, false},
      {"onto another button", &other, false, false},
      {"a held remark, off every button", nullptr, true, true},
  };
  for (const Case& c : cases) {
    HighlightedButton = HintButton = nullptr;
    HintDelay = 0;
    HelpSlots[1] = HelpSlot{};
    MousePointer.load()->hovered = &button_;
    for (int i = 0; i < 21 && HintDelay >= 0; i++) UpdateHoverHint();
    ASSERT_EQ(HintDelay, -12) << c.what;
    ASSERT_NE(HelpSlots[1].text, nullptr) << c.what << ": the hint is up";
    if (c.held) {
      InternalClock = 100;
      HelpSlots[1].holdUntil = 200;
    }
    MousePointer.load()->hovered = c.next;
    UpdateHoverHint();
    EXPECT_EQ(HelpSlots[1].text != nullptr, c.stays) << c.what;
    InternalClock = 0;
  }
  for (HelpSlot& s : HelpSlots) s = HelpSlot{};
}

// A refusal at the pointer stays a remark's time and then goes, also where no
// hover hint takes its place (the pointer on the map view or on no button).
TEST_F(HoverHint, ARefusalAtThePointerStaysItsTimeAndThenGoes) {
  BUTTON view = button_;
  view.flags = BF_NOHINT;
  view.code = 528;
  for (BUTTON* under : {&view, static_cast<BUTTON*>(nullptr)}) {
    for (HelpSlot& s : HelpSlots) s = HelpSlot{};
    HighlightedButton = HintButton = nullptr;
    MousePointer.load()->hovered = under;
    MousePointer.load()->x = 320, MousePointer.load()->y = 200;
    InternalClock = 1000;
    PointerMessage(TXT_CANNOT_AFFORD);
    ASSERT_NE(HelpSlots[1].text, nullptr);
    struct Case {
      int32_t after;  // ticks since the refusal
      bool shown;
    };
    for (const Case& c : {Case{1, true}, Case{HelpHoldTicks - 1, true}, Case{HelpHoldTicks, false}, Case{HelpHoldTicks * 5, false}}) {
      InternalClock = 1000 + c.after;
      UpdateHoverHint();
      EXPECT_EQ(HelpSlots[1].text != nullptr, c.shown) << c.after << " ticks after, over " << (under ? "the map" : "nothing");
    }
  }
  InternalClock = 0;
  for (HelpSlot& s : HelpSlots) s = HelpSlot{};
}

}  // namespace

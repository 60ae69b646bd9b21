// The options screens' music volume slider as a player sets it: the knob
// jumps to a click on the track and follows a drag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "play_steps.h"
#include "platform/user_settings.h"

namespace {

// The pointer may stand a pixel off where it was put (the window's scale):
// a pixel of the track is this much volume.
constexpr int32_t PixelOfVolume = 3;

// The volume a knob at x of the track stands for, as the screen reckons it.
int32_t VolumeAt(const ScreenRect& track, int32_t x) {
  const int32_t v = ((x - track.x - 4) * 255) / (track.w - 18);
  return v < 0 ? 0 : v > 255 ? 255 : v;
}

TEST(VolumeSliderPlay, TheKnobJumpsToAClickOnTheTrackAndFollowsADrag) {
  struct Screen {
    const char* name;
    std::function<void(Player&)> open;
  };
  const Screen screens[] = {
      {"the main menu's options",
       [](Player& p) {
         ASSERT_TRUE(play::ToMainMenu(p));
         ASSERT_TRUE(p.ClickButton(mcOptions));
         ASSERT_TRUE(p.WaitForMode(gmChangeOpts));
       }},
      {"the options of a game",
       [](Player& p) {
         play::StartCampaign(p);
         if (testing::Test::HasFatalFailure()) return;
         ASSERT_TRUE(p.ClickButton(play::OptionsPage));
         ASSERT_TRUE(p.WaitForMode(gmInGameOpts));
       }},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    PlayGame({}, [&](Player& p) {
      s.open(p);
      if (testing::Test::HasFatalFailure()) return;
      ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(mcMusicVolume).has_value(); }, 100, "the slider"));
      const ScreenRect track = *p.ButtonRect(mcMusicVolume);
      // Clicks at a quarter, at the far end and near the start of the track,
      // each away from where the knob stands.
      for (const int32_t x : {track.x + track.w / 4, track.x + track.w - 6, track.x + 12}) {
        SCOPED_TRACE(x - track.x);
        const int32_t want = VolumeAt(track, x);
        ASSERT_GT(std::abs(want - MusicVolume), 20) << "the knob is there already";
        p.QuickClick(x, track.cy());
        p.Frames(3);
        EXPECT_NEAR(MusicVolume, want, PixelOfVolume) << "the knob did not jump to the click";
      }
      // A drag from the knob's place to the middle leaves it in the middle.
      const int32_t from = track.x + 12, to = track.x + track.w / 2;
      p.Drag(from, track.cy(), to, track.cy());
      p.Frames(2);
      EXPECT_NEAR(MusicVolume, VolumeAt(track, to), PixelOfVolume);
    });
  }
}

}  // namespace

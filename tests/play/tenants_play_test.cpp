// The tenants' list as a player reads it once a house is let.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "play_steps.h"
#include "ui/panel_layout.h"

namespace {

// The mood the list prints for a house: its stress as a share of the whole range.
std::string MoodText(const HOUSE* h) { return std::to_string((std::clamp(h->StressTotal, -1000, 1000) + 1000) / 20) + "%"; }

// The let diner's row shows its tenants' mood under the mood face, and the
// figure follows the mood as the days go by.
TEST(TenantsPlay, TheListShowsALetHousesMoodUnderItsFace) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    HOUSE* diner = nullptr;
    play::LetTheFirstDiner(p, &diner);
    ASSERT_TRUE(diner);
    ASSERT_TRUE(diner->FLAGS & 0x80) << "the diner is let";
    ASSERT_TRUE(p.ClickButton(play::Back));
    ASSERT_TRUE(p.WaitFor([&] { return p.Mode() == gmScrollMap || p.Mode() == gmViewTenants; }, 60, "the house closed"));
    if (p.Mode() != gmViewTenants) {
      ASSERT_TRUE(p.ClickButton(play::TenantsPage));
      ASSERT_TRUE(p.WaitForMode(gmViewTenants));
    }
    const int32_t faceX = PanelTextLeft + 132;  // the first row's mood face
    for (int32_t round = 0; round < 2; round++) {
      SCOPED_TRACE(round);
      p.TakeOverprints();
      std::string mood;
      ASSERT_TRUE(p.WaitFor(
          [&] {
            mood = MoodText(diner);
            return p.Shows(mood);
          },
          20, "the diner's mood figure"));
      const std::optional<ScreenRect> at = p.WhereIs(mood);
      ASSERT_TRUE(at);
      EXPECT_LE(std::abs(at->cx() - faceX), 2) << mood << " centred under the face";
      for (const auto& [a, b] : p.TakeOverprints())
        EXPECT_TRUE(a.text.find('%') == std::string::npos && b.text.find('%') == std::string::npos)
            << "printed over: " << a.text << " / " << b.text;
      if (round == 0) ASSERT_TRUE(p.WaitDays(6));
    }
  });
}

}  // namespace

// The tenants' list as a player reads it once a house is let.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "media/work_screen.h"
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

// Whether the face drawn round (x, y) smiles: the middle of its mouth lies
// lower than the mouth's ends; nothing when no face is there.
std::optional<bool> FaceSmiles(const Picture& pic, int32_t x, int32_t y, std::string* why) {
  auto yellow = [&](int32_t px, int32_t py) {
    const uint32_t c = pic.at(px, py);
    return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 170 && (c & 0xFF) < 120;
  };
  auto dark = [&](int32_t px, int32_t py) {
    const uint32_t c = pic.at(px, py);
    return (c >> 16 & 0xFF) < 70 && (c >> 8 & 0xFF) < 70 && (c & 0xFF) < 70;
  };
  int32_t x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
  for (int32_t py = y - 15; py <= y + 15; py++)
    for (int32_t px = x - 15; px <= x + 15; px++)
      if (yellow(px, py)) x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
  if (x1 < 0) return std::nullopt;
  const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // The first dark row below the face's middle in a column: its mouth there.
  auto mouth = [&](int32_t px) {
    for (int32_t py = cy + 1; py < y1; py++)
      if (dark(px, py)) return py;
    return -1;
  };
  const int32_t middle = mouth(cx), left = mouth(cx - 3), right = mouth(cx + 3);
  *why = "mouth rows " + std::to_string(left) + " " + std::to_string(middle) + " " + std::to_string(right);
  return middle > left && middle > right;
}

// The face beside the figure smiles while the tenants' stress is under half
// its range and frowns from there on: a diner dragged out for a big garden
// keeps its tenants easy, one on the least plot strains them.
TEST(TenantsPlay, TheFaceSmilesOnlyWhileTheStressIsUnderHalf) {
  struct Case {
    const char* name;
    bool bigGarden;
    bool easy;  // the stress awaited: under half, else half or more
  };
  for (const Case& c : {Case{"a big garden", true, true}, Case{"the least plot", false, false}}) {
    SCOPED_TRACE(c.name);
    PlayGame({}, [&](Player& p) {
      play::StartCampaign(p);
      HOUSE* diner = nullptr;
      play::LetTheFirstDiner(p, &diner, c.bigGarden);
      ASSERT_TRUE(diner);
      auto half = [&] { return (std::clamp(diner->StressTotal, -1000, 1000) + 1000) / 20 >= 50; };
      ASSERT_TRUE(p.WaitFor([&] { return half() != c.easy; }, 600, c.easy ? "stress under half" : "stress at half or more"));
      ASSERT_TRUE(p.ClickButton(play::Back));
      ASSERT_TRUE(p.WaitFor([&] { return p.Mode() == gmScrollMap || p.Mode() == gmViewTenants; }, 60, "the house closed"));
      if (p.Mode() != gmViewTenants) {
        ASSERT_TRUE(p.ClickButton(play::TenantsPage));
        ASSERT_TRUE(p.WaitForMode(gmViewTenants));
      }
      p.Frames(5);  // the list drawn over the house's screen
      const int32_t faceX = PanelTextLeft + 132;
      ASSERT_TRUE(p.WaitFor(
          [&] {
            const std::optional<ScreenRect> at = p.WhereIs(MoodText(diner));
            return at && std::abs(at->cx() - faceX) <= 2;
          },
          40, "the stress figure under the face"));
      ASSERT_EQ(half(), !c.easy) << "the stress moved across half";
      std::string why;
      const Picture screen = p.Screen();
      const std::optional<bool> smiles = FaceSmiles(screen, faceX, PanelY + 2 + 14, &why);
      if (!smiles) screen.SavePpm(std::string("/tmp/house_scratch/face_") + (c.easy ? "easy" : "strained") + ".ppm");
      ASSERT_TRUE(smiles.has_value()) << "the face beside the figure";
      EXPECT_EQ(*smiles, c.easy) << MoodText(diner) << ": " << why;
    });
  }
}

}  // namespace

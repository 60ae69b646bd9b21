// What a let house's data screen tells the player about his house and its
// tenants, read as a player reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/game_tables.h"
#include "game/house_values.h"
#include "media/work_screen.h"
#include "play_steps.h"
#include "sim/house_work.h"
#include "ui/help_boxes.h"
#include "ui/panel_layout.h"

namespace {

enum HouseDataButton : int32_t { RaiseFirst = 576, Repair = 557 };

// The stress figure the panel prints for a stress total.
int32_t StressFigure(int32_t stress) { return (std::clamp(stress, -1000, 1000) + 1000) / 20; }

// The days the house's countdown counts: its strength over what it loses a day.
int32_t DaysLeft(const HOUSE* h) {
  const int32_t loss = h->ExtraDamage + h->AgeDecayToday + h->FloodDamageToday +
                       ((h->FLAGS & HF_COMPLETE) ? h->StressDamageToday : 0);
  return std::min(loss ? h->HTK / loss : 99999, 999);
}

// A diner on the least plot is let as the estate agent leaves it: its garden
// is too small for the tenants to grow, so a change of what they raise is
// refused; the refusal names the stress figure the change needs, and the
// panel's own figure, under its label, stands at or above it.
TEST(HouseDataPlay, ARefusedChangeNamesTheStressItNeeds) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    HOUSE* diner = nullptr;
    play::LetTheFirstDiner(p, &diner, false);
    ASSERT_TRUE(diner && (diner->FLAGS & 0x80)) << "the diner is let";
    const TenantClass& c = TenantClasses[diner->tenantclass];
    ASSERT_TRUE(p.WaitFor([&] { return diner->StressTotal >= c.GrowthStress; }, 600,
                          "the tenants of a least plot too strained to grow"));
    const std::string needed = "under " + std::to_string(StressFigure(c.GrowthStress)) + "%";
    const std::string figure = std::to_string(StressFigure(diner->StressTotal)) + "%";
    ASSERT_TRUE(p.WaitForText(figure, 40)) << p.TextDump();
    const std::optional<ScreenRect> at = p.WhereIs(figure), label = p.WhereIs("Stress");
    ASSERT_TRUE(at && label) << "the figure is labelled as the stress it is\n" << p.TextDump();
    EXPECT_LE(std::abs(label->cy() - at->cy()), 2) << "the label stands on the figure's line";
    ASSERT_TRUE(p.ClickArea(RaiseFirst + 1));  // raise tenants instead of the rent
    ASSERT_TRUE(p.WaitFor([&] { return play::ShowsWrapped(p, "too unhappy to change"); }, 60, "the refusal"));
    EXPECT_TRUE(play::ShowsWrapped(p, needed)) << "the refusal says what stress the change needs\n" << p.TextDump();
    p.Key(SDLK_RETURN);
    EXPECT_TRUE(p.WaitFor([&] { return !play::ShowsWrapped(p, "too unhappy to change"); }, 60, "the refusal closed"));
    EXPECT_EQ(diner->OccupantType, OccRentedOut) << "nothing was changed";
  });
}

// The first diner just let: its builder still stands on the plot, outside,
// and the notice says where he is. Once the house wears down, the repair
// button's hint tells what the number at the panel's right edge counts, and
// that number is the days the house has left at the rate it loses strength.
TEST(HouseDataPlay, TheNoticesAndHintsSayWhereTheMenAreAndWhatTheCountdownCounts) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    HOUSE* diner = nullptr;
    play::LetTheFirstDiner(p, &diner, false);
    ASSERT_TRUE(diner);
    ASSERT_TRUE(p.WaitFor([&] { return HouseOccupancy(diner) == 1; }, 200, "a worker of the house outside it"));
    EXPECT_TRUE(p.WaitFor([&] { return p.Shows("Workers on the plot"); }, 40, "the notice of the men on the plot"))
        << p.TextDump();
    EXPECT_FALSE(p.Shows("inside")) << p.TextDump();

    const int32_t edge = PanelX + PanelW - 12;
    std::optional<ShownText> count;
    ASSERT_TRUE(p.WaitFor(
        [&] {
          for (const ShownText& t : p.Texts())
            if (std::abs(t.rect.cx() - edge) <= 2 && t.rect.y >= 420 && t.rect.y <= 440) count = t;
          return count.has_value();
        },
        3000, "the countdown at the panel's right edge"));
    EXPECT_EQ(std::atoi(count->text.c_str()), DaysLeft(diner)) << count->text;

    const std::optional<ScreenRect> repair = p.ButtonRect(Repair);
    ASSERT_TRUE(repair);
    p.MoveTo(repair->cx(), repair->cy());
    EXPECT_TRUE(p.WaitFor(
        [&] { return HelpSlots[1].given && std::string(HelpSlots[1].given).find("days before it falls") != std::string::npos; },
        120, "the repair button's hint"))
        << (HelpSlots[1].given ? HelpSlots[1].given : "(no hint)");
  });
}

}  // namespace

// A diner left to wear: it catches fire and the message says what puts it
// out; let and left to wear, its tenants say it is falling down well before
// they leave; left empty a year, cockroaches move in, and the paid repair
// clears them for good, so that the diner can be let.
#include <gtest/gtest.h>

#include <optional>

#include "game/team_money.h"
#include "play_steps.h"
#include "sim/programs.h"
#include "world/chain_walks.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "world/tenant_class_ids.h"

namespace {

// The panel buttons and pop-up answers the player presses.
enum : int32_t { Repair = 557, Yes = 763, Back = 565, Complaints = 546 };

// The house opened with a click on the map; ends on its data screen.
void OpenFromTheMap(Player& p, const HOUSE* h) {
  ASSERT_TRUE(p.WaitForMode(gmScrollMap));
  ASSERT_TRUE(play::ClickCell(p, h->cornerx, h->cornery));
  ASSERT_TRUE(p.WaitForMode(gmHouseData));
}

// Repair pressed on the open house and its question answered Yes; the
// question holds the words.
void RepairWithYes(Player& p, const std::string& question) {
  ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(Repair).has_value(); }, 60, "the Repair button"));
  ASSERT_TRUE(p.ClickButton(Repair));
  ASSERT_TRUE(p.WaitForText(question));
  ASSERT_TRUE(p.ClickButton(Yes));
  ASSERT_TRUE(p.WaitForText("Repairs done"));
}

// The house opened and repaired when it is worn; back on the map view.
void KeepInRepair(Player& p, const HOUSE* h) {
  OpenFromTheMap(p, h);
  ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(Repair).has_value(); }, 60, "the Repair button"));
  ASSERT_TRUE(p.ClickButton(Repair));
  ASSERT_TRUE(p.WaitFor([&] { return p.Shows("Repair the house for") || p.Shows("Nothing to repair."); }, 100,
                        "the repair's question"));
  if (p.Shows("Nothing to repair.")) {
    p.Key(SDLK_ESCAPE);
  } else {
    ASSERT_TRUE(p.ClickButton(Yes));
    ASSERT_TRUE(p.WaitForText("Repairs done"));
  }
  ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(Back).has_value(); }, 100, "Back"));
  ASSERT_TRUE(p.ClickButton(Back));
}

// The flames burning on the house.
int32_t FlamesOn(const HOUSE* h) {
  int32_t n = 0;
  for (OPPN* o = FirstObject(); o; o = NextObject(o))
    if (o->main_prg == PrgId::Flames_prg && o->destSite.get() == h) n++;
  return n;
}

TEST(HouseWearPlay, AWornDinerCatchesFireAndTheRepairPutsItOut) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p, 1, 1);
    HOUSE* diner = nullptr;
    play::BuildTheFirstDiner(p, &diner);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // Left alone it wears down to four tenths and burns; the message says
    // what to do about it.
    ASSERT_TRUE(p.WaitFor([&] { return p.Shows("is on fire"); }, 400000, "the fire's message"));
    EXPECT_GT(FlamesOn(diner), 0);
    EXPECT_TRUE(play::ShowsWrapped(p, "repair it before it burns down")) << p.TextDump();
    p.Key(SDLK_ESCAPE);

    // The house's Repair puts it out.
    OpenFromTheMap(p, diner);
    RepairWithYes(p, "Repair the house for");
    ASSERT_TRUE(p.WaitDays(2));
    EXPECT_EQ(FlamesOn(diner), 0);
  });
}

TEST(HouseWearPlay, ALetDinerLeftToWearSaysItIsFallingDownWellBeforeItsTenantsLeave) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p, 1, 1);
    HOUSE* diner = nullptr;
    // Bought on its least plot, whose small size strains the tenants most.
    play::LetTheFirstDiner(p, &diner, false);
    ASSERT_TRUE(diner);
    ASSERT_LT(diner->tenantclass, TC_EMPTY) << "the diner is let";
    // Back from the house to the tenants' list, and from there to the map.
    ASSERT_TRUE(p.ClickButton(Back));
    ASSERT_TRUE(p.WaitForMode(gmViewTenants));
    ASSERT_TRUE(p.ClickButton(Back));
    ASSERT_TRUE(p.WaitForMode(gmScrollMap));

    // Left unrepaired it wears below four tenths, where it catches fire (the
    // message closed as it comes) and its tenants may first say it is falling
    // down: the complaints button on the top bar shows what they say.
    int32_t weak = -1;  // the day the diner fell below four tenths
    auto fire = [&] { return p.Shows("is on fire"); };
    for (int32_t round = 0; round < 3; round++) {
      ASSERT_TRUE(p.WaitFor(
          [&] {
            if (weak < 0 && diner->HTK * 10 < diner->maxhtk * 4) weak = p.Day();
            return diner->ComplaintKind > 0 || diner->tenantclass >= TC_EMPTY || fire();
          },
          600000, "a complaint or the tenants gone"));
      if (!fire()) break;
      p.Key(SDLK_ESCAPE);
      ASSERT_TRUE(p.WaitFor([&] { return !fire(); }, 100, "the fire's message closed"));
    }
    ASSERT_LT(diner->tenantclass, TC_EMPTY) << "the tenants left on day " << p.Day() << " without a word";
    ASSERT_GT(diner->ComplaintKind, 0);
    ASSERT_TRUE(p.ClickArea(Complaints));
    ASSERT_TRUE(p.WaitForText("The tenants say the house is falling down.")) << p.TextDump();
    ASSERT_GE(weak, 0) << "a complaint before the diner fell below four tenths";
    std::printf("below four tenths on day %d, the complaint on day %d\n", weak, p.Day());
    p.Key(SDLK_ESCAPE);

    // Still unrepaired, the tenants leave; the warning came in time to act on it.
    ASSERT_TRUE(p.WaitFor([&] { return diner->tenantclass >= TC_EMPTY; }, 200000, "the tenants gone"));
    std::printf("the tenants left on day %d\n", p.Day());
    EXPECT_GE(p.Day() - weak, 20) << "days from four tenths to the tenants' leaving";
  });
}

// On Hard a let diner wears fast: the burning diner opens from the map like
// any house, and its repair reaches it while it stands.
TEST(HouseWearPlay, OnHardTheBurningLetDinerOpensFromTheMapAndTheRepairPutsItOut) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p, 1, 2);
    HOUSE* diner = nullptr;
    play::LetTheFirstDiner(p, &diner);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Back through the tenants' list to the map.
    for (int32_t i = 0; i < 3 && p.Mode() != gmScrollMap; i++) {
      ASSERT_TRUE(p.ClickButton(Back));
      p.Frames(5);
    }

    ASSERT_TRUE(p.WaitFor([&] { return p.Shows("is on fire"); }, 400000, "the fire's message"));
    ASSERT_GT(FlamesOn(diner), 0);
    p.Key(SDLK_ESCAPE);

    OpenFromTheMap(p, diner);
    ASSERT_LT(diner->STATE, HS_DESTROYED) << "the diner burned down before its repair was asked for";
    const int32_t burning = diner->HTK;
    RepairWithYes(p, "Repair the house for");
    ASSERT_TRUE(p.WaitDays(2));
    EXPECT_LT(diner->STATE, HS_DESTROYED);
    EXPECT_GT(diner->HTK, burning) << "of " << diner->maxhtk;
    EXPECT_EQ(FlamesOn(diner), 0) << "strength " << diner->HTK << " of " << diner->maxhtk;
  });
}

// The game goes on while the repair's question is up: a diner that burns
// down before the answer takes no repair, and the player is told why.
TEST(HouseWearPlay, ARepairAnsweredAfterTheDinerBurnedDownTellsThePlayerWhy) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p, 1, 2);
    HOUSE* diner = nullptr;
    play::BuildTheFirstDiner(p, &diner);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(p.WaitFor([&] { return p.Shows("is on fire"); }, 400000, "the fire's message"));
    p.Key(SDLK_ESCAPE);

    OpenFromTheMap(p, diner);
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(Repair).has_value(); }, 60, "the Repair button"));
    ASSERT_TRUE(p.ClickButton(Repair));
    ASSERT_TRUE(p.WaitForText("Repair the house for"));
    // Its last strength goes while the question waits.
    diner->HTK = 1;
    ASSERT_TRUE(p.WaitFor([&] { return diner->STATE >= HS_DESTROYED; }, 20000, "the diner burned down"));
    ASSERT_TRUE(p.ClickButton(Yes));
    EXPECT_TRUE(p.WaitFor([&] { return play::ShowsWrapped(p, "Your order came too late: that house is no longer standing."); },
                          2000, "the refused repair's message"))
        << p.TextDump();
  });
}

TEST(HouseWearPlay, TheRepairClearsTheCockroachesAndTheDinerCanBeLet) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p, 1, 1);
    HOUSE* diner = nullptr;
    play::BuildTheFirstDiner(p, &diner);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const int32_t built = p.Day();

    // A year on, still empty and kept standing: cockroaches have moved in.
    for (int32_t i = 0; i < 3; i++) {
      ASSERT_TRUE(p.WaitDays(100));
      KeepInRepair(p, diner);
    }
    ASSERT_TRUE(p.WaitFor([&] { return p.Day() - built > 362; }, 400000, "a year gone by"));
    ASSERT_EQ(diner->tenantclass, TC_COCKROACH) << "cockroaches in the diner " << p.Day() - built << " days in";
    OpenFromTheMap(p, diner);

    // The paid repair clears them, and they stay away.
    RepairWithYes(p, "Repair and clear the pests");
    ASSERT_TRUE(p.WaitDays(3));
    EXPECT_NE(diner->tenantclass, TC_COCKROACH) << "cockroaches back " << p.Day() - built << " days in";
    ASSERT_TRUE(p.ClickButton(Back));

    // And the diner can be let.
    play::LetFromTheTenantsList(p);
    EXPECT_TRUE(diner->FLAGS & HF_LOWCLASS) << "the diner let";
  });
}

// The player's fixer picked and sent onto the burning diner with a right
// click goes in, repairs it and the fire goes out.
TEST(HouseWearPlay, AFixerSentOntoTheBurningDinerRepairsItAndPutsTheFireOut) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    HOUSE* diner = nullptr;
    OPPN* fixer = nullptr;
    play::BuildTheDinerAndTrainAFixer(p, &diner, &fixer);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // Left alone the diner wears down and burns.
    ASSERT_TRUE(p.WaitFor([&] { return p.Shows("is on fire"); }, 400000, "the fire's message"));
    ASSERT_GT(FlamesOn(diner), 0);
    p.Key(SDLK_ESCAPE);
    const int32_t burning = diner->HTK;

    // The fixer picked and sent onto the diner with a right click.
    ASSERT_TRUE(play::PickOnTheMap(p, fixer));
    const std::optional<ScreenRect> house = p.CellOnScreen(diner->cornerx, diner->cornery);
    ASSERT_TRUE(house);
    p.RightClick(house->cx(), house->cy());
    ASSERT_TRUE(p.WaitFor([&] { return fixer->destSite.get() == diner || fixer->currSite.get() == diner; }, 20,
                          "the fixer on his way to the diner"));
    EXPECT_TRUE(p.WaitFor([&] { return FlamesOn(diner) == 0; }, 6000, "the fire out"))
        << "strength " << diner->HTK << " of " << diner->maxhtk << ", flames " << FlamesOn(diner);
    EXPECT_GT(diner->HTK, burning);
    EXPECT_NE(diner->STATE, HS_DESTROYED);
  });
}

}  // namespace

// A diner left to wear: it catches fire and the message says what puts it
// out; left empty a year, cockroaches move in, and the paid repair clears
// them for good, so that the diner can be let.
#include <gtest/gtest.h>

#include "play_steps.h"
#include "sim/programs.h"
#include "world/chain_walks.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "world/tenant_class_ids.h"

namespace {

// The panel buttons and pop-up answers the player presses.
enum : int32_t { Repair = 557, Yes = 763, Back = 565 };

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

}  // namespace

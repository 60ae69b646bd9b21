// A game saved under a name the player types in the in-game options, left
// for the main menu and loaded again from the load screen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/team_money.h"
#include "play_steps.h"
#include "sim/combat.h"
#include "ui/text_layout.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/saved_slots.h"

namespace {

struct World {
  int32_t day, cash;
  std::vector<std::array<int32_t, 4>> houses;  // the player's: kind, far corner, state
};
World Now() {
  World w{GameTime, GetTeamCash(MyTeam), {}};
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
    if (h->team == MyTeam) w.houses.push_back({h->kind, h->farx, h->fary, h->STATE});
  return w;
}

// The second slot's row clicked on the Load screen: past the screens before
// the map, the world is as saved and goes on.
void LoadTheSecondSlotAndGoOn(Player& p, const World& saved) {
  ASSERT_TRUE(p.ClickButton(mcSlotFirst + 1));
  ASSERT_TRUE(p.WaitFor([] { return CurrMode == gmScrollMap || CurrMode == gmBriefing || CurrMode == gmMapIntro; },
                        3000, "the game again"))
      << p.TextDump();
  while (p.Mode() != gmScrollMap) {
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(mcContinue).has_value() || p.Mode() == gmScrollMap; }, 3000,
                          "Continue"));
    if (p.Mode() != gmScrollMap) p.ClickButton(mcContinue);
  }
  const World loaded = Now();
  EXPECT_EQ(loaded.day, saved.day);
  EXPECT_EQ(loaded.cash, saved.cash);
  EXPECT_EQ(loaded.houses, saved.houses);
  ASSERT_TRUE(p.WaitDays(2)) << "the loaded game goes on";
}

TEST(SavedGamePlay, SavedUnderATypedNameAndLoadedTheSameWorldGoesOn) {
  const std::string name = "Diner Plan 2";
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    const std::string startDate = DateText(SlotHeader[AutoSaveSlot].gameTime);
    // A diner's site bought by the estate's edge, so that the world holds more than it started with.
    ASSERT_TRUE(play::BuyDinerSite(p));
    ASSERT_TRUE(p.WaitDays(35));  // into the next month: today's date is not the start's
    ASSERT_TRUE(p.ClickButton(play::OptionsPage));
    ASSERT_TRUE(p.WaitForMode(gmInGameOpts));
    const World saved = Now();
    ASSERT_EQ(saved.houses.size(), 2u) << "the headquarters and the diner's site";
    ASSERT_TRUE(p.ClickButton(mcSaveGame));
    ASSERT_TRUE(p.WaitForMode(gmSaveGame));
    // The mission start's row shows its own date, not today's.
    ASSERT_TRUE(p.WaitForText("The start of the mission"));
    EXPECT_TRUE(p.Shows(startDate)) << p.TextDump();
    EXPECT_FALSE(p.Shows(DateText(saved.day))) << p.TextDump();
    // The second slot: its seed name wiped with Backspace, the name typed, Enter.
    ASSERT_TRUE(p.ClickButton(mcSlotFirst + 1));
    for (int32_t i = 0; i < 12; i++) p.Key(SDLK_BACKSPACE);
    p.Type(name);
    ASSERT_TRUE(p.WaitForText(name + "_", 10)) << "the typed name shows with its cursor";
    p.Key(SDLK_RETURN);
    ASSERT_TRUE(p.WaitForMode(gmInGameOpts)) << "saved, the options show again";
    // Left for the main menu.
    ASSERT_TRUE(p.ClickButton(mcLeaveGame));
    p.Key(SDLK_y);
    ASSERT_TRUE(p.WaitForMode(gmMainMenu));
    // The slot loaded.
    ASSERT_TRUE(p.ClickButton(mcLoadGame));
    ASSERT_TRUE(p.WaitForMode(gmLoadGame));
    ASSERT_TRUE(p.WaitForText(name));
    // Its row dates it to the day it was saved, as the top bar counted it: year, month, day.
    EXPECT_TRUE(p.Shows(DateText(saved.day))) << DateText(saved.day) << "\n" << p.TextDump();
    LoadTheSecondSlotAndGoOn(p, saved);
  });
}

// The game saved after the man who headed the team's list at the mission
// start has died and his place in the pool is free again: the slot lists as
// the player named it, loads from the Load screen, and the game goes on.
TEST(SavedGamePlay, SavedAfterTheFirstManOfTheMissionDiedLoadsAndGoesOn) {
  const std::string name = "After the fire";
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    OPPN* first = TeamRecords[MyTeam].ManList.get();
    ASSERT_NE(first, nullptr);
    const uint32_t index = OppnIndex(first);
    KillCharacter(first);
    ASSERT_TRUE(p.WaitFor([&] { return !SlotUsed(OppnArea->FreeMap, index); }, 6000, "the dead man's slot free"));
    ASSERT_NE(TeamRecords[MyTeam].ManList.get(), first);
    ASSERT_TRUE(p.ClickButton(play::OptionsPage));
    ASSERT_TRUE(p.WaitForMode(gmInGameOpts));
    const World saved = Now();
    ASSERT_TRUE(p.ClickButton(mcSaveGame));
    ASSERT_TRUE(p.WaitForMode(gmSaveGame));
    ASSERT_TRUE(p.ClickButton(mcSlotFirst + 1));
    for (int32_t i = 0; i < 12; i++) p.Key(SDLK_BACKSPACE);
    p.Type(name);
    ASSERT_TRUE(p.WaitForText(name + "_", 60));
    p.Key(SDLK_RETURN);
    ASSERT_TRUE(p.WaitForMode(gmInGameOpts)) << p.TextDump();
    ASSERT_TRUE(p.ClickButton(mcLeaveGame));
    p.Key(SDLK_y);
    ASSERT_TRUE(p.WaitForMode(gmMainMenu));
    ASSERT_TRUE(p.ClickButton(mcLoadGame));
    ASSERT_TRUE(p.WaitForMode(gmLoadGame));
    ASSERT_TRUE(p.WaitForText(name)) << p.TextDump();
    EXPECT_FALSE(p.Shows("Damaged")) << p.TextDump();
    LoadTheSecondSlotAndGoOn(p, saved);
  });
}

// Keys that come faster than the pictures (a quick typist, a slow frame) all
// reach the name.
TEST(SavedGamePlay, ANameTypedFasterThanTheScreenDrawsKeepsEveryLetter) {
  const std::string name = "Morning run";
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(p.ClickButton(play::OptionsPage));
    ASSERT_TRUE(p.WaitForMode(gmInGameOpts));
    ASSERT_TRUE(p.ClickButton(mcSaveGame));
    ASSERT_TRUE(p.WaitForMode(gmSaveGame));
    ASSERT_TRUE(p.ClickButton(mcSlotFirst + 2));
    ASSERT_TRUE(p.WaitForText("Game 3_", 10)) << p.TextDump();
    p.TypeQuickly(std::string(7, '\b'), 7);
    p.TypeQuickly(name);
    // The field takes a key a frame: the rest come in the next frames.
    ASSERT_TRUE(p.WaitForText(name + "_", 60)) << p.TextDump();
    p.Key(SDLK_RETURN);
    ASSERT_TRUE(p.WaitForMode(gmInGameOpts));
    EXPECT_STREQ(SlotNames[2], name.c_str());
  });
}

// The name an empty slot offers ("Game 4") is the screen's, not the
// player's: the first letter typed takes its place, while Backspace first
// edits it as it stands.
TEST(SavedGamePlay, TheFirstLetterTypedReplacesTheOfferedName) {
  struct Case {
    int32_t slot;
    std::string keys, saved;
  };
  const Case cases[] = {
      {3, "medium one", "medium one"},
      {4, "\bx", "Game x"},
      {5, "\b\b\b\b\b\b\bNew", "New"},
  };
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(p.ClickButton(play::OptionsPage));
    ASSERT_TRUE(p.WaitForMode(gmInGameOpts));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.keys);
      ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(mcSaveGame).has_value(); }, 300, "the Save button"));
      ASSERT_TRUE(p.ClickButton(mcSaveGame));
      ASSERT_TRUE(p.WaitForMode(gmSaveGame));
      ASSERT_TRUE(p.ClickButton(mcSlotFirst + c.slot));
      ASSERT_TRUE(p.WaitForText("Game " + std::to_string(c.slot + 1) + "_", 10)) << p.TextDump();
      p.Type(c.keys);
      ASSERT_TRUE(p.WaitForText(c.saved + "_", 60)) << p.TextDump();
      p.Key(SDLK_RETURN);
      ASSERT_TRUE(p.WaitForMode(gmInGameOpts));
      EXPECT_STREQ(SlotNames[c.slot], c.saved.c_str());
    }
  });
}

}  // namespace

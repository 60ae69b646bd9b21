// A garden gadget ordered from the factory screen of a saved game loaded from
// the Load screen: the delivery man gives up an order no way reaches, the
// status line says so and the factory shows the gadget in stock again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "play_steps.h"
#include "sim/product_ids.h"
#include "support/chapter_game.h"
#include "ui/buttons.h"
#include "world/map_file.h"
#include "world/saved_slots.h"

namespace {

constexpr int32_t FactoryPage = 545, FirstStripBox = 664, BackButton = 565;
constexpr const char* SlotName = "Shut-in garden";

// The garden cell the order goes to.
struct Pocket {
  int32_t x, y;
};

// A finished house of the player's on the home estate with its far corner
// at the cell, its gate on the side (0 +x, 1 +y, 2 -x, 3 -y).
HOUSE* PutHouse(int32_t kind, int32_t farx, int32_t fary, int32_t gate) {
  HousePlot plot = CornerPlot(kind, TeamRecords[MyTeam].HQ->hblk);
  plot.farx = farx;
  plot.fary = fary;
  plot.doorside = gate;
  fSettingUp = 1;
  HOUSE* h = CreateHouse(&plot, -1, MyTeam);
  fSettingUp = 0;
  if (h && !(h->FLAGS & HF_COMPLETE)) CompleteHouse(h);
  return h;
}

// The saved game the player loads, written by the game's own slot writer
// into the second slot: on the home estate beside the headquarters a gadget
// factory with a pine tree in stock and a diner whose garden has a pocket,
// a cell and the two west of it, shut off by ground nobody may walk on.
// Returns the pocket's order cell.
Pocket WriteTheSave(Player& p) {
  play::StartCampaign(p);
  if (testing::Test::HasFatalFailure()) return {};
  const HBlk& home = play::HomeEstate();
  const HOUSE* hq = TeamRecords[MyTeam].HQ;
  // West of the headquarters' plot, their gates on the estate's edge: the
  // factory in the top corner, the diner at the bottom.
  const int32_t farx = hq->farx - hq->sizex - 1;
  HOUSE* factory = PutHouse(HK_GADGET, home.x0 + 7, home.y0 + 7, 2);
  HOUSE* diner = PutHouse(HK_DINER1, farx, hq->fary, 1);
  EXPECT_TRUE(factory && diner && farx - diner->sizex > home.x0);
  if (!factory || !diner) return {};
  // A garden cell with two more west of it, nothing standing on it (the
  // house's own animations neither), its pocket away from the gate.
  auto garden = [&](int32_t x, int32_t y) {
    return HouseAtMapPos(x * 16, y * 16) == diner && (ColdAt(x, y) & 0x3c) == 0x1c && SpfxAt(x, y) == 0;
  };
  auto clear = [](int32_t x, int32_t y) {
    for (OPPN* o = FirstObject(); o; o = NextObject(o))
      if (o->blkxpos == x && o->blkypos == y) return false;
    return true;
  };
  Pocket c{-1, -1};
  for (int32_t y = diner->fary; y >= diner->fary - diner->sizey && c.x < 0; y--)
    for (int32_t x = diner->farx; x >= diner->farx - diner->sizex + 2 && c.x < 0; x--)
      if (garden(x, y) && garden(x - 1, y) && garden(x - 2, y) && clear(x, y) &&
          (std::abs(diner->doorx - x + 1) > 3 || std::abs(diner->doory - y) > 2))
        c = {x, y};
  EXPECT_GE(c.x, 0) << "a garden cell for the pocket";
  if (c.x < 0) return c;
  for (int32_t y = c.y - 1; y <= c.y + 1; y++)
    for (int32_t x = c.x - 3; x <= c.x + 1; x++)
      if (!(y == c.y && x >= c.x - 2)) Cold[y * MapWidth + x] &= uint8_t(~COLD_FREE);
  for (int32_t y = c.y - 2; y <= c.y + 2; y++)
    for (int32_t x = c.x - 4; x <= c.x + 2; x++)
      if (ColdAt(x, y) & COLD_FREE) Cold[y * MapWidth + x] |= COLD_EDGE;
  TeamRecords[MyTeam].ProductMade[PROD_PINETREE1] = 1;
  std::snprintf(SlotDescription, sizeof SlotDescription, "%s", SlotName);
  EXPECT_TRUE(WriteSlot(1)) << SlotError;
  return c;
}

// The texts the factory prints in its first strip box: the count in stock
// and the line of what is ordered.
std::vector<std::string> FirstStripBoxTexts(const Player& p) {
  std::vector<std::string> out;
  const BUTTON* b = FindMessage(FirstStripBox);
  if (!b) return out;
  const ScreenRect box{b->x, b->y, b->w, b->h};
  for (const ShownText& t : p.Texts())
    if (box.Contains(t.rect.cx(), t.rect.cy())) out.push_back(t.text);
  return out;
}

bool Holds(const std::vector<std::string>& texts, const std::string& words) {
  for (const std::string& t : texts)
    if (t == words) return true;
  return false;
}

TEST(GardenOrderPlay, AnOrderForAShutInGardenCellIsCancelledAndTheTreeIsBackInStock) {
  PlayGame({}, [&](Player& p) {
    const Pocket c = WriteTheSave(p);
    ASSERT_FALSE(testing::Test::HasFailure());
    // Left for the main menu, the game loaded from the Load screen.
    ASSERT_TRUE(p.ClickButton(play::OptionsPage));
    ASSERT_TRUE(p.WaitForMode(gmInGameOpts));
    ASSERT_TRUE(p.ClickButton(mcLeaveGame));
    p.Key(SDLK_y);
    ASSERT_TRUE(p.WaitForMode(gmMainMenu));
    ASSERT_TRUE(p.ClickButton(mcLoadGame));
    ASSERT_TRUE(p.WaitForMode(gmLoadGame));
    ASSERT_TRUE(p.WaitForText(SlotName));
    ASSERT_TRUE(p.ClickButton(mcSlotFirst + 1));
    ASSERT_TRUE(play::OnToTheMap(p));

    // The factory: the pine tree picked from its strip, one in stock.
    ASSERT_TRUE(p.ClickButton(FactoryPage));
    ASSERT_TRUE(p.WaitForMode(gmFactory));
    ASSERT_TRUE(p.ClickArea(FirstStripBox));
    ASSERT_TRUE(p.WaitForText("Pine tree = $"));
    EXPECT_TRUE(Holds(FirstStripBoxTexts(p), "1")) << p.TextDump();
    // Put down on the shut-in cell of the diner's garden.
    ASSERT_TRUE(play::PointAt(p, c.x, c.y));
    p.Frames(2);
    ASSERT_TRUE(play::ClickCell(p, c.x, c.y));
    // The status line names the tree as it goes out: one of the two pines.
    std::string tree;
    ASSERT_TRUE(p.WaitFor(
        [&] {
          for (const char* name : {"Pine tree", "Tall pine tree"})
            if (play::ShowsWrapped(p, std::string(name) + " placed")) tree = name;
          return !tree.empty();
        },
        60, "the order placed"))
        << p.TextDump();
    ASSERT_TRUE(p.WaitFor([&] { return Holds(FirstStripBoxTexts(p), "Ordered: 1"); }, 30, "the order on the strip"));

    // The delivery man cannot get there: the order is given up.
    ASSERT_TRUE(p.ClickButton(BackButton));
    ASSERT_TRUE(p.WaitForMode(gmScrollMap));
    const int32_t placedOn = p.Day();
    ASSERT_TRUE(p.WaitFor([&] { return play::ShowsWrapped(p, tree + " Order cancelled"); }, 12000,
                          "the order cancelled on the status line"))
        << p.TextDump();
    std::printf("the order was given up on day %d after it was placed\n", p.Day() - placedOn);

    // The tree is back in the factory's stock, nothing is ordered.
    ASSERT_TRUE(p.ClickButton(FactoryPage));
    ASSERT_TRUE(p.WaitForMode(gmFactory));
    p.Frames(4);
    const std::vector<std::string> strip = FirstStripBoxTexts(p);
    EXPECT_TRUE(Holds(strip, "1")) << p.TextDump();
    EXPECT_FALSE(Holds(strip, "Ordered: 1")) << p.TextDump();
  });
}

// A thing of the house's own standing on a garden cell (no character, and
// nothing the map's overlay shows) keeps a gadget off that cell: the click
// there is refused at the pointer with the words for a plot that does not
// fit, nothing is ordered and the tree stays in stock.
TEST(GardenOrderPlay, AClickOnAGardenCellWhereAThingOfTheHouseStandsIsRefused) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const HBlk& home = play::HomeEstate();
    const HOUSE* hq = TeamRecords[MyTeam].HQ;
    HOUSE* factory = PutHouse(HK_GADGET, home.x0 + 7, home.y0 + 7, 2);
    HOUSE* diner = PutHouse(HK_DINER1, hq->farx - hq->sizex - 1, hq->fary, 1);
    ASSERT_TRUE(factory && diner);
    // A garden cell of the diner's plot, free on the overlay, where one of
    // the world's objects stands and no character.
    auto standsOn = [](int32_t x, int32_t y, bool character) {
      for (OPPN* o = character ? FirstChar() : FirstObject(); o; o = character ? NextChar(o) : NextObject(o))
        if (!(o->flags & OF_LOCAL) && o->blkxpos == x && o->blkypos == y) return true;
      return false;
    };
    int32_t cx = -1, cy = -1;
    for (int32_t y = diner->fary - diner->sizey; y <= diner->fary + 1 && cx < 0; y++)
      for (int32_t x = diner->farx - diner->sizex; x <= diner->farx + 1 && cx < 0; x++)
        if ((ColdAt(x, y) & 0x3c) == 0x1c && SpfxAt(x, y) == 0 && standsOn(x, y, false) && !standsOn(x, y, true))
          cx = x, cy = y;
    ASSERT_GE(cx, 0) << "a garden cell with a thing of the house on it";
    TeamRecords[MyTeam].ProductMade[PROD_PINETREE1] = 1;
    const int32_t placedBefore = TeamRecords[MyTeam].PlacedObjectCount;

    ASSERT_TRUE(p.ClickButton(FactoryPage));
    ASSERT_TRUE(p.WaitForMode(gmFactory));
    ASSERT_TRUE(p.ClickArea(FirstStripBox));
    ASSERT_TRUE(p.WaitForText("Pine tree = $"));
    ASSERT_TRUE(play::PointAt(p, cx, cy));
    p.Frames(2);
    ASSERT_TRUE(play::ClickCell(p, cx, cy));
    EXPECT_TRUE(p.WaitFor([&] { return play::ShowsWrapped(p, "It does not fit there"); }, 60,
                          "the refusal at the pointer"))
        << p.TextDump();
    p.Frames(30);
    EXPECT_FALSE(play::ShowsWrapped(p, "placed")) << p.TextDump();
    const int32_t placedAfter = TeamRecords[MyTeam].PlacedObjectCount;
    EXPECT_EQ(placedAfter, placedBefore) << "nothing ordered";
    const std::vector<std::string> strip = FirstStripBoxTexts(p);
    EXPECT_TRUE(Holds(strip, "1")) << p.TextDump();
    EXPECT_FALSE(Holds(strip, "Ordered: 1")) << p.TextDump();
  });
}

}  // namespace

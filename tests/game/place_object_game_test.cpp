// Gadgets placed through the game's command on a chapter map: an indoor
// gadget on its house's corner cell (where the factory screen sends it), a
// tree on a garden cell, and the cells the command turns down.
#include <gtest/gtest.h>

#include <string>

#include "net/command_rings.h"
#include "net/commands.h"
#include "sim/product_ids.h"
#include "sim/map_cursor.h"
#include "sim/product_types.h"
#include "platform/mode_stack.h"
#include "ui/english_text.h"
#include "ui/gadget_screens.h"
#include "ui/language_text.h"
#include "ui/input_codes.h"
#include "ui/screen_state.h"
#include "ui/select_box.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "world/chain_walks.h"
#include "world/oppn.h"
#include "ui/ui_state.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "support/chapter_game.h"
#include "support/house_screen.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/map_file.h"
#include "world/pools.h"

namespace {

constexpr int32_t Me = 1;
constexpr int32_t LetKind = 3;  // a small letting house

enum class Cell { Corner, Inside, Garden };

// Mission 11 started afresh, and a complete letting house of the player on
// the first block nobody owns; null when there is none.
HOUSE* LetHouseOnAFreeBlock() {
  StartChapterGame(11, 4711, Me);
  int32_t block = 0;
  while (block < HBlkCount && (HBlkList[block].Owner >= 0 || HBlkList[block].pFirstHouse)) block++;
  return block < HBlkCount ? BuildCompleteHouse(LetKind, block, Me) : nullptr;
}

// A cell of the house: its corner, another of its building's cells with an
// empty overlay, or a free cell of its plot that gadgets may stand on.
bool FindCell(const HOUSE* h, Cell which, int32_t* x, int32_t* y) {
  if (which == Cell::Corner) {
    *x = h->cornerx, *y = h->cornery;
    return true;
  }
  for (int32_t cy = h->fary - h->sizey; cy <= h->fary; cy++)
    for (int32_t cx = h->farx - h->sizex; cx <= h->farx; cx++) {
      const uint8_t c = ColdAt(cx, cy);
      const bool fits = which == Cell::Inside ? (c & COLD_HOUSE) != 0 : (c & 0x3c) == 0x1c;
      if (fits && SpfxAt(cx, cy) == 0) {
        *x = cx, *y = cy;
        return true;
      }
    }
  return false;
}

TEST(PlaceObjectCommand, PlacesAGadgetWhereItFitsAndTurnsDownTheRest) {
  struct Case {
    const char* what;
    int32_t product;
    Cell cell;
    bool placed;
  };
  const Case cases[] = {
      {"an indoor gadget on the house's corner", PROD_COMPUTER, Cell::Corner, true},
      {"an indoor gadget on another cell of the building", PROD_COMPUTER, Cell::Inside, true},
      {"an indoor gadget in the garden", PROD_COMPUTER, Cell::Garden, false},
      {"a tree in the garden", PROD_PINETREE1, Cell::Garden, true},
      {"a tree on the house's corner", PROD_PINETREE1, Cell::Corner, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HOUSE* h = LetHouseOnAFreeBlock();
    ASSERT_TRUE(h && (h->FLAGS & HF_COMPLETE));
    int32_t x = 0, y = 0;
    ASSERT_TRUE(FindCell(h, c.cell, &x, &y));
    const TeamData& d = TeamRecords[Me];
    const int32_t before = d.PlacedObjectCount;
    for (uint16_t w : {uint16_t(cmdPlaceObject), uint16_t(Me), uint16_t(c.product), uint16_t(x), uint16_t(y)})
      AddCommandWord(w);
    SendCommands();
    for (int32_t i = 0; i < 12; i++) GameTick();
    EXPECT_EQ(d.PlacedObjectCount - before, c.placed ? 1 : 0);
    const bool indoor = ProductTypes[c.product].indoor != 0;
    EXPECT_EQ(h->PendingIndoor, c.placed && indoor ? 1 : 0) << "the gadget waits to be fitted in the house";
    if (c.placed && !indoor) EXPECT_NE(SpfxAt(x, y), 0) << "the tree's marker stands on its cell";
  }
}

// The factory screen places the chosen gadget where the map cursor stands:
// the cell the cursor fitted it to, whatever plot the cursor marked before;
// the status line then says the gadget's name and that it was placed.
TEST(PlaceObjectCommand, TheFactoryScreenSendsTheGadgetForTheCellTheCursorFitted) {
  EnglishText text;
  ASSERT_TRUE(text.Read());
  text.Install();
  struct Case {
    const char* what;
    int32_t product;
    Cell cell;
  };
  const Case cases[] = {
      {"a tree in the garden", PROD_PINETREE1, Cell::Garden},
      {"an indoor gadget on the building", PROD_COMPUTER, Cell::Inside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartChapterGame(11, 4711, Me);
    int32_t blocks[2], found = 0;
    for (int32_t b = 0; b < HBlkCount && found < 2; b++)
      if (HBlkList[b].Owner < 0 && !HBlkList[b].pFirstHouse) blocks[found++] = b;
    ASSERT_EQ(found, 2);
    HOUSE* h = BuildCompleteHouse(LetKind, blocks[0], Me);
    HOUSE* factory = BuildCompleteHouse(HK_GADGET, blocks[1], Me);
    ASSERT_TRUE(h && factory);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(FindCell(h, c.cell, &x, &y));
    TeamRecords[Me].ProductMade[c.product] = 2;
    OpenHouseScreen(gmFactory, factory);
    FactoryScreen screen;
    screen.Enter();
    ASSERT_EQ(screen.factory, factory);
    PlayerPlot.farx = factory->farx, PlayerPlot.fary = factory->fary;  // a plot marked before
    CurrObject = c.product;
    PlayerPlot.kind = c.product;
    ASSERT_EQ(CursorFitObject(x, y), 1) << "the cursor fits it at " << x << "," << y;
    const int32_t before = TeamRecords[Me].PlacedObjectCount;
    screen.Handle(LeftPressCode(663));  // the map view under the pointer
    for (int32_t i = 0; i < 12; i++) GameTick();
    EXPECT_EQ(TeamRecords[Me].PlacedObjectCount - before, 1) << "nothing was placed";
    if (ProductTypes[c.product].indoor)
      EXPECT_EQ(h->PendingIndoor, 1) << "the house under the cursor waits for it";
    else
      EXPECT_NE(SpfxAt(x, y), 0) << "the tree stands where the cursor was";
    const std::string said = StatusText, name = GetMessageText(ProductNameText(c.product));
    EXPECT_EQ(said.rfind(name + " ", 0), 0u) << said;
    EXPECT_EQ(said.find("  "), std::string::npos) << "\"" << said << "\"";
    CurrHouse = nullptr;
    CurrObject = -1;
    ModeDepth = 0;
  }
  text.Restore();
}

// The team's standing houses besides its headquarters, and the indoor
// gadgets waiting in them to be fitted.
void CountHouses(int32_t team, int32_t* houses, int32_t* waiting) {
  *houses = *waiting = 0;
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
    if (h->team == team && h->STATE < HS_DESTROYED && !(h->FLAGS & HF_HQ)) {
      *houses += 1;
      *waiting += h->PendingIndoor;
    }
}

// A first-level house left unrepaired falls down at about a year's age and
// the gadget waiting in it goes with it; repaired in the year's second half
// it stands past the year's end with the gadget still waiting.
TEST(PlaceObjectCommand, AnIndoorGadgetWaitsThroughTheYearInARepairedHouse) {
  struct Case {
    const char* what;
    int32_t repairDay;  // -1: never
    int32_t houses, waiting;
  };
  const Case cases[] = {
      {"repaired", 180, 1, 1},
      {"never repaired", -1, 0, 0},
  };
  constexpr int32_t YearsEnd = 360, LastDay = YearsEnd + 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HOUSE* h = LetHouseOnAFreeBlock();
    ASSERT_TRUE(h && (h->FLAGS & HF_COMPLETE));
    auto order = [](std::initializer_list<uint16_t> words) {
      for (uint16_t w : words) AddCommandWord(w);
      SendCommands();
    };
    order({cmdPlaceObject, uint16_t(Me), uint16_t(PROD_COMPUTER), uint16_t(h->cornerx), uint16_t(h->cornery)});
    int32_t houses = 0, waiting = 0;
    bool repaired = false;
    while (GameTime < LastDay && ErrorCode == 0) {
      if (!repaired && c.repairDay >= 0 && GameTime >= c.repairDay) {
        order({cmdRepairFence, 0, uint16_t(HouseIndex(h)), uint16_t(h->id)});
        repaired = true;
      }
      const int32_t day = GameTime;
      GameTick();
      if (GameTime != day && (GameTime == 2 || GameTime == YearsEnd - 30)) {
        CountHouses(Me, &houses, &waiting);
        ASSERT_EQ(houses, 1) << "the house stands on day " << GameTime;
        ASSERT_EQ(waiting, 1) << "the computer waits to be fitted";
      }
    }
    ASSERT_EQ(ErrorCode, 0);
    CountHouses(Me, &houses, &waiting);
    EXPECT_EQ(houses, c.houses) << "day " << GameTime;
    EXPECT_EQ(waiting, c.waiting);
  }
}

// What stands on a garden cell when the command for a tree there runs: a
// thing of the house's own keeps the tree off, as on every computer; the
// marker of a man selected on the cell who has walked on is this
// computer's alone and keeps nothing off, so all computers place the tree.
TEST(PlaceObjectCommand, OnlyWhatEveryComputerHasKeepsAGadgetOffItsCell) {
  enum class On { Nothing, HousesThing, MarkerLeftBehind };
  struct Case {
    const char* what;
    On on;
    bool placed;
  };
  const Case cases[] = {
      {"nothing", On::Nothing, true},
      {"a thing of the house's own", On::HousesThing, false},
      {"the marker of a man selected there who walked on", On::MarkerLeftBehind, true},
  };
  auto standing = [](int32_t x, int32_t y, bool local) {
    int32_t n = 0;
    for (OPPN* o = FirstObject(); o; o = NextObject(o))
      n += o->blkxpos == x && o->blkypos == y && ((o->flags & OF_LOCAL) != 0) == local;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HOUSE* h = LetHouseOnAFreeBlock();
    ASSERT_TRUE(h && (h->FLAGS & HF_COMPLETE));
    // A garden cell free on the overlay, with a thing of the house on it or not.
    int32_t x = -1, y = -1;
    for (int32_t cy = h->fary - h->sizey; cy <= h->fary + 1 && x < 0; cy++)
      for (int32_t cx = h->farx - h->sizex; cx <= h->farx + 1 && x < 0; cx++)
        if ((ColdAt(cx, cy) & 0x3c) == 0x1c && SpfxAt(cx, cy) == 0 &&
            (standing(cx, cy, false) != 0) == (c.on == On::HousesThing))
          x = cx, y = cy;
    ASSERT_GE(x, 0);
    if (c.on == On::MarkerLeftBehind) {
      OPPN* man = CreateChar(Me, ctWorker, x * 16 + 8, y * 16 + 8);
      ASSERT_TRUE(man);
      SelectOppn(man);
      ASSERT_EQ(standing(x, y, true), 1) << "the marker stands with him";
      man->xpos += 64, man->blkxpos = man->xpos >> 4;
      GameTick();
      ASSERT_EQ(standing(x, y, false), 0) << "he walked on";
      ASSERT_EQ(standing(x, y, true), 1) << "the marker is left on the cell";
    }
    const int32_t before = TeamRecords[Me].PlacedObjectCount;
    for (uint16_t w : {uint16_t(cmdPlaceObject), uint16_t(Me), uint16_t(PROD_PINETREE1), uint16_t(x), uint16_t(y)})
      AddCommandWord(w);
    SendCommands();
    for (int32_t i = 0; i < 12; i++) GameTick();
    const int32_t after = TeamRecords[Me].PlacedObjectCount;
    EXPECT_EQ(after - before, c.placed ? 1 : 0);
    ClearSelection(0);
  }
}

}  // namespace

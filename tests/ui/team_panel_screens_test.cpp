// The factory, house gadget, tool shop, abode, world radar, all-men and
// headquarters screens on a generated map: what each switch does with an
// input code, the factory strip, the placement refusals and the graph's scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "panel_screen_fixture.h"
#include "game/game_state.h"
#include "game/house_values.h"
#include "media/colour_tables.h"
#include "media/spool.h"
#include "media/sprite_numbers.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/net_team.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "platform/user_settings.h"
#include "sim/map_cursor.h"
#include "sim/product_types.h"
#include "support/paths.h"
#include "support/walker_world.h"
#include "ui/buttons.h"
#include "ui/frame_pacing.h"
#include "ui/gadget_screens.h"
#include "ui/game_messages.h"
#include "ui/help_boxes.h"
#include "ui/homebase.h"
#include "ui/input_codes.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/mouse_pointer.h"
#include "ui/panel_gadgets.h"
#include "ui/panel_layout.h"
#include "ui/panel_screens.h"
#include "ui/radar.h"
#include "ui/text_layout.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "ui/world_radar.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/chain_walks.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/oppn.h"
#include "sim/characters.h"
#include "sim/char_types.h"
#include "sim/tool_ids.h"
#include "sim/tool_types.h"
#include "sim/undes_acts.h"
#include "game/game_tables.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/tenant_class_ids.h"

namespace {

constexpr int32_t Me = PanelScreenTest::Me;

// The gadget list scrolled to its top.
class TeamScreens : public PanelScreenTest {
 protected:
  void SetUp() override {
    PanelScreenTest::SetUp();
    GadgetOffset = 0;
  }
  static HOUSE* FirstHouse() {
    for (HOUSE* h = pHouseList->next.get(); h && h->next; h = h->next.get())
      if (h->STATE < HS_DESTROYED) return h;
    return nullptr;
  }
  static const char* Refusal() { return HelpSlots[1].given; }
};

int32_t AvailableCount() {
  int32_t n = 0;
  for (int32_t g = 0; g < ProductTypeCount; g++) n += IsGadgetAvailable(g) != 0;
  return n;
}

TEST_F(TeamScreens, FactoryStripShowsFiveAvailableGadgetsFromTheOffset) {
  CheatMask = 0x800;  // every defined gadget is available
  const int32_t n = AvailableCount();
  ASSERT_GE(n, 6);
  int32_t strip[5];
  FactoryStrip(0, strip);
  for (int32_t i = 0; i < 5; i++) EXPECT_EQ(strip[i], NthAvailableGadget(i)) << i;
  FactoryStrip(5, strip);
  EXPECT_EQ(strip[0], NthAvailableGadget(5));
  FactoryStrip(n - 1, strip);
  EXPECT_GE(strip[0], 0);
  for (int32_t i = 1; i < 5; i++) EXPECT_EQ(strip[i], -1) << "past the last available gadget";
  for (int32_t pos = 0; pos < n; pos++) EXPECT_EQ(AvailablePosition(NthAvailableGadget(pos)), pos);
}

TEST_F(TeamScreens, FactorySwitchOrdersOnASecondClickWithin120Ticks) {
  CheatMask = 0x800;
  HOUSE* h = FirstHouse();
  ASSERT_NE(h, nullptr);
  h->kind = HK_GADGET;
  h->team = Me;
  h->ProductionProduct = -1;
  h->GrowthSteps = 0;
  TeamRecords[Me].OrderCount = 0;
  CurrHouse = h;
  Open(gmFactory);
  FactoryScreen s;
  s.Enter();
  const int32_t g0 = NthAvailableGadget(0), g1 = NthAvailableGadget(1);
  const uint16_t hi = uint16_t(HouseIndex(h)), id = uint16_t(h->id);
  struct Case {
    const char* what;
    int32_t code;
    int32_t ticksLater;  // since the previous case
    std::vector<uint16_t> words;
    int32_t selected;
    int32_t offset;
  };
  const std::vector<Case> cases = {
      {"first press selects", LeftPressCode(664), 0, {}, g0, 0},
      {"second press 120 ticks on orders", LeftPressCode(664), 120, {cmdManufacture, hi, id, uint16_t(g0)}, g0, 0},
      {"third press 121 ticks on only selects", LeftPressCode(664), 121, {}, g0, 0},
      {"another gadget selects it", LeftPressCode(665), 1, {}, g1, 0},
      {"make it orders the selected gadget", LeftClickCode(672), 1, {cmdManufacture, hi, id, uint16_t(g1)}, g1, 0},
      {"stop with nothing ordered sends nothing", LeftClickCode(570), 1, {}, g1, 0},
      {"next gadget", keyDown, 1, {}, NthAvailableGadget(2), 0},
      {"previous gadget", LeftClickCode(671), 1, {}, g1, 0},
      {"tab 1 moves the strip by five", LeftClickCode(674), 1, {}, NthAvailableGadget(5), 5},
      {"previous from the strip's first goes back a page", keyUp, 1, {}, NthAvailableGadget(4), 0},
  };
  for (const Case& c : cases) {
    InternalClock += c.ticksLater;
    EXPECT_EQ(WordsOf([&] { s.Handle(c.code); }), c.words) << c.what;
    EXPECT_EQ(s.selected, c.selected) << c.what;
    EXPECT_EQ(CurrObject, c.selected) << c.what;
    EXPECT_EQ(GadgetOffset, c.offset) << c.what;
    EXPECT_EQ(CurrMode, gmFactory) << c.what;
  }
  // With a batch of the selected gadget in production, stop sends it.
  h->ProductionProduct = s.selected;
  h->GrowthSteps = 2;
  EXPECT_EQ(GadgetBatchesOrdered(h, Me, s.selected), 2);
  EXPECT_EQ(WordsOf([&] { s.Handle(LeftClickCode(570)); }),
            (std::vector<uint16_t>{cmdStopManufacture, hi, id, uint16_t(s.selected)}));
  EXPECT_STREQ(StatusText, GetMessageText(87));
  s.Handle(RightPressCode(666));
  EXPECT_EQ(CurrMode, gmScrollMap) << "a right press on the strip leaves";
}

TEST_F(TeamScreens, GadgetPlacementRefusals) {
  std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
  ReadKVFile();
  HOUSE* h = FirstHouse();
  ASSERT_NE(h, nullptr);
  ASSERT_GT(HBlkCount, 0);
  const HBlk& b = HBlkList[0];
  const int32_t bx = (b.x0 + b.x1) / 2, by = (b.y0 + b.y1) / 2;
  const int32_t type = PROD_CURTAIN;
  const int32_t most = ProductTypes[type].values[5];
  ASSERT_GT(most, 0);
  EXPECT_EQ(GadgetPlacementRefusal(type, false, h->farx, h->fary, Me), 181) << "the plot does not fit";
  h->ObjectBytes[type] = uint8_t(((most - 1) << 4) | 1);  // installed and pending reach the most
  EXPECT_EQ(GadgetPlacementRefusal(type, true, h->farx, h->fary, Me), 186);
  h->ObjectBytes[type] = uint8_t((most - 1) << 4);
  EXPECT_EQ(GadgetPlacementRefusal(type, true, h->farx, h->fary, Me), 0);
  HBlkList[0].TeamTubeSite[Me] = 0;
  EXPECT_EQ(GadgetPlacementRefusal(PROD_TUBESITE, true, bx, by, Me), 0);
  HBlkList[0].TeamTubeSite[Me] = 1;
  EXPECT_EQ(GadgetPlacementRefusal(PROD_TUBESITE, true, bx, by, Me), 185);
  const int32_t was = NumTubeSites;
  NumTubeSites = MaxTubeSites;
  EXPECT_EQ(GadgetPlacementRefusal(PROD_TUBESITE, true, bx, by, Me), 183);
  NumTubeSites = was;
  for (int32_t i = 0; i < 50; i++) {
    const int32_t pine = GadgetSentAs(PROD_PINETREE2), apple = GadgetSentAs(PROD_APPLETREE1);
    EXPECT_TRUE(pine == PROD_PINETREE1 || pine == PROD_PINETREE2);
    EXPECT_TRUE(apple >= PROD_APPLETREE1 && apple <= PROD_APPLETREE6);
  }
  EXPECT_EQ(GadgetSentAs(PROD_CURTAIN), PROD_CURTAIN);
  // What stands on a garden cell that fits a tree: a man is in the way, a
  // thing of the world leaves no room (the place-object command refuses
  // both), a marker this computer keeps for itself stands in nobody's way.
  auto anything = [](int32_t x, int32_t y) {
    for (OPPN* o = FirstObject(); o; o = NextObject(o))
      if (o->blkxpos == x && o->blkypos == y) return true;
    return false;
  };
  int32_t gx = -1, gy = -1;
  for (int32_t y = 0; y < MapHeight && gx < 0; y++)
    for (int32_t x = 0; x < MapWidth && gx < 0; x++)
      if ((ColdAt(x, y) & 0x3c) == 0x1c && SpfxAt(x, y) == 0 && !anything(x, y)) gx = x, gy = y;
  ASSERT_GE(gx, 0) << "a garden cell with nothing on it";
  EXPECT_EQ(GadgetPlacementRefusal(PROD_PINETREE1, true, gx, gy, Me), 0) << "nothing there";
  enum class Stands { Man, Thing, OwnMarker };
  const struct {
    const char* what;
    Stands stands;
    int32_t refusal;
  } stands[] = {
      {"a man", Stands::Man, 182},
      {"a thing of the world", Stands::Thing, 181},
      {"a marker of this computer's own", Stands::OwnMarker, 0},
  };
  for (const auto& c : stands) {
    const int32_t px = gx * 16 + 8, py = gy * 16 + 8;
    OPPN* o = nullptr;
    if (c.stands == Stands::Man) {
      o = CreateChar(Me, ctWorker, px, py);
    } else if ((o = c.stands == Stands::Thing ? AllocOppn() : AllocOppnLocal())) {
      InsertOppn(OppnList, o, px, py);
      if (c.stands == Stands::OwnMarker) o->flags |= OF_LOCAL;  // as the game marks its own
    }
    ASSERT_TRUE(o) << c.what;
    EXPECT_EQ(GadgetPlacementRefusal(PROD_PINETREE1, true, gx, gy, Me), c.refusal) << c.what;
    KillOppn(o);
    KillBuffer_prg(o);  // off the list, as its next step takes it
  }
}

TEST_F(TeamScreens, WeaponToolsOpenByExperience) {
  const struct {
    int32_t experience, open;
  } cases[] = {{0, 1}, {55, 1}, {56, 2}, {67, 2}, {68, 3}, {79, 3}, {80, 4}, {200, 4}};
  for (const auto& c : cases) EXPECT_EQ(OpenWeaponTools(c.experience), c.open) << c.experience;
  CheatMask = 0x8;
  EXPECT_EQ(OpenWeaponTools(0), 4);
}

TEST_F(TeamScreens, HouseGadgetListScrollsOverInstalledTypesOnly) {
  HOUSE* h = FirstHouse();
  ASSERT_NE(h, nullptr);
  for (uint8_t& b : h->ObjectBytes) b = 0;
  int32_t installed = 0, firstPending = -1;
  for (int32_t g = 1; g < 30 && installed < 7; g++)
    if (ProductDefined(g)) {
      h->ObjectBytes[g] = 0x10;
      installed++;
    }
  for (int32_t g = 29; g > 0; g--)
    if (ProductDefined(g) && h->ObjectBytes[g] == 0) {
      h->ObjectBytes[g] = 0x02;  // placed, none installed
      firstPending = g;
      break;
    }
  ASSERT_EQ(installed, 7);
  EXPECT_EQ(CountHouseGadgets(h), 7);
  CurrHouse = h;
  Open(gmEditGadgets);
  EditGadgetsScreen s;
  s.Enter();
  EXPECT_FALSE(s.Handle(keyUp)) << "at the top";
  EXPECT_TRUE(s.Handle(keyDown));
  EXPECT_EQ(s.first, 1);
  EXPECT_FALSE(s.Handle(LeftClickCode(641))) << "one step and no further";
  EXPECT_EQ(s.first, 1);
  s.first = 0;
  // A pending-only type is listed but cannot be chosen.
  int32_t slot = -1;
  for (int32_t i = 0; i < 6; i++)
    if (s.ListedType(i) == firstPending) slot = i;
  if (slot >= 0) {
    EXPECT_FALSE(s.Handle(LeftPressCode(632 + slot)));
    EXPECT_EQ(s.selected, -1);
  }
  EXPECT_TRUE(s.Handle(LeftPressCode(632)));
  EXPECT_EQ(s.selected, s.ListedType(0));
  s.Handle(RightPressCode(639));
  EXPECT_EQ(CurrMode, gmScrollMap);
}

TEST_F(TeamScreens, HeadquartersSwitchRefusesOrQueues) {
  TeamData& d = TeamRecords[Me];
  HomebaseScreen s;
  struct Case {
    const char* what;
    int32_t code;
    std::function<void()> before;
    std::vector<uint16_t> words;
    int32_t refusal;  // text at the pointer, 0 none
  };
  const std::vector<Case> cases = {
      {"repay without a loan", LeftClickCode(678), [&] { d.Loan = 0; d.Cash = 100000; }, {}, 229},
      {"repay with little cash", LeftClickCode(678), [&] { d.Loan = 10000; d.Cash = 4999; }, {}, 230},
      {"repay", LeftClickCode(678), [&] { d.Loan = 10000; d.Cash = 5000; }, {cmdRepayLoan, Me}, 0},
      {"tenants to workers with one tenant", LeftClickCode(702), [&] { for (int32_t& c : d.Cadets) c = 0; d.Cadets[0] = 1; }, {}, 260},
      {"bribe without cash", LeftClickCode(589), [&] { d.Cash = 0; }, {}, 265},
      {"worker without cash", LeftClickCode(703), [&] { d.Cash = 0; }, {}, 264},
  };
  for (const Case& c : cases) {
    Open(gmHomebase);
    s.Enter();
    HelpSlots[1].given = nullptr;
    c.before();
    EXPECT_EQ(WordsOf([&] { s.Handle(c.code); }), c.words) << c.what;
    if (c.refusal)
      EXPECT_STREQ(Refusal(), GetMessageText(c.refusal)) << c.what;
  }
  s.Handle(LeftClickCode(681));
  EXPECT_EQ(HomebasePage, 2);
  s.Handle(LeftClickCode(684));
  EXPECT_EQ(StatsKind, 2);
  s.Handle(LeftClickCode(687));
  EXPECT_EQ(fStatsBars, 1);
  s.yearOffset = 0;
  for (int32_t i = 0; i < 30; i++) s.Handle(keyRight);
  EXPECT_EQ(s.yearOffset, 18);
  s.Handle(keyLeft);
  EXPECT_EQ(s.yearOffset, 17);
}

TEST(StatsGraph, ScaleAndColumns) {
  const struct {
    int32_t m, kind, scale;
  } scales[] = {{0, 0, 10}, {10, 0, 10}, {35, 0, 50}, {60, 0, 100}, {150, 0, 200}, {200, 0, 500},
                {20, 2, 100}, {101, 2, 200}, {1500000, 0, 2000000}, {2000000, 0, 5000000}};
  for (const auto& c : scales) EXPECT_EQ(StatsScale(c.m, c.kind), c.scale) << c.m;
  const int32_t width = 256;
  const struct {
    int32_t soFar;
    bool bars;
    int32_t shown, columns, label;
  } cols[] = {{1, false, 1, 9, 9}, {5, true, 5, 9, 9}, {20, false, 20, 20, 20}, {20, true, 20, 21, 21},
              {100, false, 79, 79, 100}, {100, true, 79, 80, 101}};
  for (const auto& c : cols) {
    const StatsColumns g = StatsGraphColumns(c.soFar, width, c.bars);
    EXPECT_EQ(g.shown, c.shown) << c.soFar;
    EXPECT_EQ(g.columns, c.columns) << c.soFar;
    EXPECT_EQ(g.label, c.label) << c.soFar;
    EXPECT_EQ(g.step, width / (c.columns - 1)) << c.soFar;
  }
  EXPECT_EQ(StatsHeight(50, 100), 93);
  EXPECT_EQ(StatsHeight(1 << 20, 1 << 21), 93) << "large scales lose no height to overflow";
  EXPECT_EQ(StatsHeight(-50, 100), -93);
}

}  // namespace

namespace {

// Blocks 0..n-1 owned by the player, of interior area 100 (or area[b]), and the
// map's houses moved so that block b holds one house of built area built[b] (0: none).
void OwnBlocks(const std::vector<int32_t>& built, const std::vector<int32_t>& area = {}) {
  for (int32_t b = 0; b < HBlkCount; b++) HBlkList[b].Owner = -1;
  const int32_t elsewhere = HBlkCount - 1;
  for (HOUSE* h = pHouseList->next.get(); h && h->next; h = h->next.get()) h->hblk = elsewhere;
  HOUSE* h = pHouseList->next.get();
  for (int32_t b = 0; b < int32_t(built.size()); b++) {
    HBlkList[b].Owner = Me;
    HBlkList[b].Area = b < int32_t(area.size()) ? area[b] : 100;
    if (!built[b]) continue;
    while (h && h->next && h->STATE >= HS_DESTROYED) h = h->next.get();
    ASSERT_TRUE(h && h->next) << "the map has too few houses";
    h->hblk = b;
    h->sizex = built[b] - 1;  // (sizex + 1) x (sizey + 1) cells
    h->sizey = 0;
    h = h->next.get();
  }
}

}  // namespace

TEST_F(TeamScreens, WorldRadarBuyVerdicts) {
  ASSERT_GE(HBlkCount, 5);
  GameTime = 1000;
  struct Case {
    const char* what;
    std::vector<int32_t> built;  // per owned block, of 100
    std::vector<int32_t> area;   // the blocks' areas when not 100
    int32_t taxAge;              // GameTime - TaxDueDate
    int32_t verdict, percent, block;
  };
  const Case cases[] = {
      {"no block yet", {}, {}, 0, 0, 0, -1},
      {"three blocks at 79 %", {79, 79, 79}, {}, 0, 1, 79, -1},
      {"three blocks at 80 %", {80, 80, 80}, {}, 0, 0, 80, -1},
      {"three blocks at 80 %, taxes a year late", {80, 80, 80}, {}, 360, 4, 80, -1},
      {"three blocks at 80 %, taxes 359 days late", {80, 80, 80}, {}, 359, 0, 80, -1},
      {"two blocks at 69 %", {69, 69}, {}, 0, 1, 69, -1},
      {"two blocks at 70 %", {70, 70}, {}, 0, 0, 70, -1},
      {"one block half empty", {100, 40}, {}, 0, 2, 70, 1},
      {"the last half-empty block is named", {49, 1000, 49}, {100, 1000, 100}, 0, 2, 91, 2},
      {"a block without a house", {100, 0, 100}, {}, 0, 3, 0, 1},
  };
  for (const Case& c : cases) {
    OwnBlocks(c.built, c.area);
    TeamRecords[Me].TaxDueDate = GameTime - c.taxAge;
    const BlockBuyVerdict v = BlockBuyCheck(Me);
    EXPECT_EQ(v.verdict, c.verdict) << c.what;
    if (c.verdict != 3) EXPECT_EQ(v.percent, c.percent) << c.what;
    if (c.block >= 0) EXPECT_EQ(v.block, c.block) << c.what;
  }
  // The screen: short of cash it refuses, a verdict 0 buys, free purchases skip the check.
  OwnBlocks({50, 50});
  TeamRecords[Me].TaxDueDate = GameTime;
  CurrHBlk = 3;
  HBlkList[CurrHBlk].Price = 5000;
  TeamData& d = TeamRecords[Me];
  Open(gmWorldRadar);
  WorldRadarScreen s;
  const int32_t buy = LeftClickCode(705);
  d.FreeBlockPurchases = 0;
  d.Cash = 4999;
  HelpSlots[1].given = nullptr;
  EXPECT_TRUE(WordsOf([&] { s.Handle(buy); }).empty());
  EXPECT_STREQ(Refusal(), GetMessageText(271));
  d.Cash = 5000;
  EXPECT_TRUE(WordsOf([&] { s.Handle(buy); }).empty()) << "too little built";
  d.FreeBlockPurchases = 1;
  EXPECT_EQ(WordsOf([&] { s.Handle(buy); }), (std::vector<uint16_t>{cmdWorldRadarBuy, Me, 3}));
  d.FreeBlockPurchases = 0;
  OwnBlocks({90, 90});
  EXPECT_EQ(WordsOf([&] { s.Handle(buy); }), (std::vector<uint16_t>{cmdWorldRadarBuy, Me, 3}));
}

TEST_F(TeamScreens, AllMenBandAndClickToggleRows) {
  for (OPPN* o = OppnList->nextchar.get(); o && o->nextchar; o = o->nextchar.get()) o->sqf_selected = 0;
  NumSelected = 0;
  CurrOppn = nullptr;
  std::vector<OPPN*> made;
  for (int32_t i = 0; i < 11; i++) made.push_back(CreateChar(Me, ctWorker, 600 + 16 * i, 600));
  Open(gmAllMen);
  AllMenScreen s;
  OPPN* men[64];
  const int32_t n = ListMen(Me, men, 64);
  ASSERT_GE(n, 11);
  auto selected = [&] {
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < n; i++)
      if (men[i]->sqf_selected) rows.push_back(i);
    return rows;
  };
  // A band from row 2 to row 4 (rows 44 pixels apart from panel y + 12).
  const int32_t top = PanelY + 12;
  s.ToggleRows(PanelX + 10, top + 2 * 44 + 5, 20, 2 * 44);
  EXPECT_EQ(selected(), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(NumSelected, 3);
  EXPECT_EQ(CurrOppn, nullptr) << "several selected";
  // The same band again deselects them; a single pixel toggles one row.
  s.ToggleRows(PanelX + 10, top + 2 * 44 + 5, 20, 2 * 44);
  EXPECT_TRUE(selected().empty());
  s.ToggleRows(PanelX + 100, top + 44 + 10, 1, 1);
  EXPECT_EQ(selected(), (std::vector<int32_t>{1}));
  EXPECT_EQ(CurrOppn, men[1]);
  // A band right of the rows' boxes touches nothing.
  s.ToggleRows(PanelX + 208, top, 30, 9 * 44);
  EXPECT_EQ(selected(), (std::vector<int32_t>{1}));
  // Scrolled down two rows, the first shown row is man 2.
  s.first = 2;
  s.ToggleRows(PanelX, top + 1, 1, 1);
  EXPECT_EQ(selected(), (std::vector<int32_t>{1, 2}));
  // No more than 40 are selected.
  s.first = 0;
  NumSelected = 40;
  s.ToggleRows(PanelX, top + 5 * 44 + 1, 1, 1);
  EXPECT_FALSE(men[5]->sqf_selected);
  NumSelected = 2;
  // Through the switch: a press, a drag and the release make the band.
  MousePointerObject* mp = MousePointer;
  mp->offsetX = 10;
  mp->offsetY = 12 + 6 * 44 + 4;
  s.Handle(LeftPressCode(691));
  mp->offsetY = 12 + 7 * 44 + 4;
  EXPECT_TRUE(s.Handle(LeftClickCode(691)));
  EXPECT_EQ(selected(), (std::vector<int32_t>{1, 2, 6, 7}));
}

TEST_F(TeamScreens, ToolShopSwitch) {
  OPPN* man = CreateChar(Me, ctGangster, 600, 600);
  ASSERT_NE(man, nullptr);
  man->experience = 60;  // knife and pistol open
  man->tool = TOOL_GKNIFE;
  CurrOppn = man;
  Open(gmToolData);
  ToolDataScreen s;
  s.Enter();
  TeamData& d = TeamRecords[Me];
  struct Case {
    const char* what;
    int32_t code;
    int32_t cash;
    int32_t shown;                // the tool shown after
    std::vector<uint16_t> words;  // queued
    int32_t refusal;
  };
  const int32_t pistolPrice = ToolTypes[TOOL_GPISTOL].price;
  const std::vector<Case> cases = {
      {"buy the tool he has", LeftClickCode(603), 100000, TOOL_GKNIFE, {}, 0},
      {"the shotgun is above him", LeftPressCode(595), 100000, TOOL_GKNIFE, {}, 0},
      {"choose the pistol", LeftPressCode(594), 100000, TOOL_GPISTOL, {}, 0},
      {"the pistol without the cash", LeftClickCode(603), pistolPrice - 1, TOOL_GPISTOL, {}, 294},
      {"buy the pistol", LeftClickCode(603), pistolPrice, TOOL_GPISTOL,
       {cmdBuyTool, uint16_t(OppnIndex(man)), uint16_t(man->id), TOOL_GPISTOL}, 0},
  };
  for (const Case& c : cases) {
    d.Cash = c.cash;
    HelpSlots[1].given = nullptr;
    EXPECT_EQ(WordsOf([&] { s.Handle(c.code); }), c.words) << c.what;
    EXPECT_EQ(s.shown, c.shown) << c.what;
    if (c.refusal) EXPECT_STREQ(Refusal(), GetMessageText(c.refusal)) << c.what;
  }
  s.Handle(RightPressCode(593));
  EXPECT_EQ(CurrMode, gmScrollMap);
}

// The tool shop shows every weapon by its picture on its button, open or
// locked; the one shown by its name, its description when it is not the
// man's own, its price and its animation in the view panel.
TEST_F(TeamScreens, TheToolShopShowsEachWeaponItsNameAndItsAnimation) {
  OPPN* man = CreateChar(Me, ctGangster, 600, 600);
  ASSERT_NE(man, nullptr);
  man->experience = 60;  // knife and pistol open, shotgun and machine gun locked
  man->tool = TOOL_GKNIFE;
  CurrOppn = man;
  Open(gmToolData);
  ToolDataScreen s;
  s.Enter();
  ErrorCode = 0;
  auto lit = [](int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t n = 0;
    for (int32_t j = y; j < y + h; j++)
      for (int32_t i = x; i < x + w; i++) n += WorkScreen[j * ScreenWidth + i] != 0;
    return n;
  };
  const int32_t textX = PanelX + 108, nameY = PanelY + 236, lineH = pBodyFont->lineHeight;
  struct Case {
    int32_t press;  // a left press on a weapon's button before drawing, 0 none
    int32_t shown;
    bool described;
  };
  for (const Case& c : {Case{0, TOOL_GKNIFE, false}, Case{LeftPressCode(594), TOOL_GPISTOL, true}}) {
    SCOPED_TRACE(ToolTypes[c.shown].name);
    if (c.press) s.Handle(c.press);
    ASSERT_EQ(s.shown, c.shown);
    std::fill(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight, uint16_t(0));
    s.Draw();
    for (int32_t i = 0; i < 4; i++) {
      const BUTTON* b = FindMessage(593 + i);
      ASSERT_NE(b, nullptr) << "weapon " << i;
      EXPECT_GT(lit(b->x, b->y, b->w, b->h), 150) << "weapon " << i << " has no picture on its button";
    }
    EXPECT_STRNE(GetMessageText(ToolTypes[c.shown].nameText), "");
    EXPECT_GT(lit(textX, nameY, PanelTextWidth - 64, lineH), 20) << "no name";
    EXPECT_EQ(lit(textX, nameY + 2 * lineH, PanelTextWidth - 64, lineH) > 20, c.described) << "the description";
    EXPECT_GT(lit(textX, PanelY + 344, PanelTextWidth - 64, lineH), 20) << "no price";
    ASSERT_NE(ToolTypes[c.shown].panelAnim, nullptr);
    EXPECT_STREQ(SpoolName, ToolTypes[c.shown].panelAnim);
    EXPECT_EQ(ErrorCode, 0u) << (ErrorText ? ErrorText : "");
    for (int32_t k = 0; k < 8 && fSpoolStart && !ErrorCode; k++) UpdateSpoolFlic(0, 1, 0);
    EXPECT_FALSE(fSpoolStart) << "the animation has no first frame";
  }
  CloseSpoolFlic();
  // The man's status strip shows his weapon inside its box, and no weapon without one.
  for (int32_t tool : {int32_t(TOOL_HANDS), int32_t(TOOL_GKNIFE), int32_t(TOOL_GUZI)}) {
    man->tool = tool;
    std::fill(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight, uint16_t(0));
    DrawManStatus(man, 100, 100, 1);
    const int32_t inBox = lit(100 + 59, 100 + 5, 30, 30);
    if (tool == TOOL_HANDS)
      EXPECT_EQ(inBox, 0) << "a picture for no weapon";
    else
      EXPECT_GT(inBox, 30) << ToolTypes[tool].name << " not in the strip";
  }
  CurrOppn = nullptr;
}

// Every button face of every gadget page has its pictures for up, held, on
// and on-and-held, all of one size, so a pressed button looks like itself:
// the factory's tabs among them.
TEST_F(TeamScreens, EveryPageButtonHasAllFourFacesOfOneSize) {
  CurrHouse = FirstHouse();
  ASSERT_NE(CurrHouse, nullptr);
  for (int32_t page : {0, 529, 542, 543, 544, 563, 564, 568, 569, 572, 573, 592, 604, 631, 642, 644, 647, 656, 690,
                       698, 724}) {
    SCOPED_TRACE(page);
    SetPanelGadgets(page, 0, 1);
    int32_t faces = 0;
    for (BUTTON* b = CurrentPageList(); b && b->pointerSprite; b++) {
      if (!b->face || (b->flags & (BF_NOSTATES | BF_SLIDER))) continue;
      faces++;
      const SpriteHeader* up = SpriteOf(int32_t(b->face));
      ASSERT_NE(up, nullptr) << b->code;
      for (int32_t state = 1; state < 4; state++) {
        const SpriteHeader* f = SpriteOf(int32_t(b->face) + state);
        ASSERT_NE(f, nullptr) << b->code << " state " << state;
        EXPECT_TRUE(f->width == up->width && f->height == up->height)
            << "button " << b->code << " state " << state << ": " << f->width << " x " << f->height << ", up "
            << up->width << " x " << up->height;
      }
    }
    if (page) EXPECT_GT(faces, 0);
  }
  CurrHouse = nullptr;
}

// Each abode's screen has a picture of its own behind it, covering the whole
// panel, its two act buttons each wear a face of their own, an undesirable at
// home shows its own animation in the view panel, and each of the abode's
// acts, chosen, is described.
TEST_F(TeamScreens, EachAbodeHasItsPictureAndItsUndesirablesAnimation) {
  HOUSE* abode = FirstHouse();
  ASSERT_NE(abode, nullptr);
  abode->team = Me;
  abode->tenantOppn = nullptr;
  abode->FLAGS2 &= ~0x1u;
  CurrHouse = abode;
  ErrorCode = 0;
  int32_t kinds = 0;
  std::vector<std::vector<uint16_t>> faces;  // every abode's act buttons as drawn
  // Where a box of the screen differs from the colour at (bx, by): the shape
  // of what stands there, whatever its colours.
  auto shape = [](int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t bx, int32_t by) {
    const uint16_t back = WorkScreen[by * ScreenWidth + bx];
    std::vector<bool> on;
    for (int32_t y = y0; y < y0 + h; y++)
      for (int32_t x = x0; x < x0 + w; x++) on.push_back(WorkScreen[y * ScreenWidth + x] != back);
    return on;
  };
  // Each undesirable's figure on its act buttons and in the view panel:
  // told apart by its shape, not only by its colour.
  std::vector<std::vector<bool>> figures, portraits;
  constexpr int32_t VPX = 652, VPY = 454;  // the control panel's view panel
  for (int32_t kind = HK_HOODS; kind <= HK_SABOTR; kind++) {
    SCOPED_TRACE(HouseKinds[kind].name);
    abode->kind = kind;
    Open(gmUndesAbodes);
    UndesAbodeScreen s;
    s.Enter();
    if (s.undes < 0) continue;
    kinds++;
    ASSERT_NE(s.Picture(), nullptr);
    std::fill(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight, uint16_t(0));
    FreePanelPicture();
    DrawPanelPicture(s.Picture());
    EXPECT_EQ(ErrorCode, 0u) << (ErrorText ? ErrorText : "");
    int32_t covered = 0;
    for (int32_t y = PanelY; y < PanelY + PanelH; y++)
      for (int32_t x = PanelX; x < PanelX + PanelW; x++) covered += WorkScreen[y * ScreenWidth + x] != 0;
    EXPECT_GT(covered, PanelW * PanelH * 9 / 10) << "the map shows through the panel";
    ASSERT_EQ(s.State(), 3) << "at home";
    s.Draw();
    // Nothing chosen: a player tells the two acts apart by their buttons alone.
    for (int32_t code : {584, 585}) {
      const BUTTON* b = FindMessage(code);
      ASSERT_NE(b, nullptr) << code;
      ASSERT_EQ(b->w, 126) << code;
      ASSERT_EQ(b->h, 190) << code;
      std::vector<uint16_t> px;
      for (int32_t y = b->y; y < b->y + b->h; y++) {
        const uint16_t* row = WorkScreen + y * ScreenWidth + b->x;
        px.insert(px.end(), row, row + b->w);
      }
      for (size_t i = 0; i < faces.size(); i++) EXPECT_NE(px, faces[i]) << code << " looks like act button " << i;
      faces.push_back(std::move(px));
    }
    {
      // The figure on the first button, above the act's word.
      const BUTTON* b = FindMessage(584);
      const std::vector<bool> figure = shape(b->x + 6, b->y + 32, b->w - 12, b->h - 66, b->x + 6, b->y + 32);
      EXPECT_GT(std::count(figure.begin(), figure.end(), true), 600) << "no figure on the act button";
      for (size_t i = 0; i < figures.size(); i++) EXPECT_TRUE(figure != figures[i]) << "the figure of abode " << i;
      figures.push_back(figure);
    }
    ASSERT_NE(UndesTypes[s.undes].panelPicture, nullptr);
    EXPECT_STREQ(SpoolName, UndesTypes[s.undes].panelPicture);
    EXPECT_EQ(ErrorCode, 0u) << (ErrorText ? ErrorText : "");
    for (int32_t k = 0; k < 8 && fSpoolStart && !ErrorCode; k++) UpdateSpoolFlic(0, 1, 0);
    EXPECT_FALSE(fSpoolStart) << "the animation has no first frame";
    {
      // Between the title and the strip the panel darkens at the bottom.
      const std::vector<bool> portrait = shape(VPX + 2, VPY + 36, 136, 74, VPX + 4, VPY + 40);
      EXPECT_GT(std::count(portrait.begin(), portrait.end(), true), 400) << "no figure in the view panel";
      for (size_t i = 0; i < portraits.size(); i++) EXPECT_TRUE(portrait != portraits[i]) << "the portrait of abode " << i;
      portraits.push_back(portrait);
    }
    // Each of its two acts, chosen, is described above the buttons.
    for (int32_t slot = 0; slot < 2; slot++) {
      const int32_t a = s.ActOf(slot);
      ASSERT_GE(a, 0) << "act " << slot;
      EXPECT_STRNE(GetMessageText(UndesActs[a].abodeText), "") << UndesActs[a].name;
      s.Handle(LeftPressCode(584 + slot));
      std::fill(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight, uint16_t(0));
      s.Draw();
      int32_t lit = 0;
      for (int32_t y = PanelY + 38; y < PanelY + 38 + pBodyFont->lineHeight; y++)
        for (int32_t x = PanelX + 64; x < PanelX + 64 + PanelTextWidth; x++) lit += WorkScreen[y * ScreenWidth + x] != 0;
      EXPECT_GT(lit, 30) << UndesActs[a].name << ": no description shown";
    }
  }
  EXPECT_GE(kinds, 5);
  // What it says of an undesirable out on a job and of one in jail.
  EXPECT_EQ(std::string(GetMessageText(97)).find("home"), std::string::npos) << "one out is said to be at home";
  EXPECT_NE(std::string(GetMessageText(95)).find("jail"), std::string::npos) << "one in jail is said to be out";
  FreePanelPicture();
  CloseSpoolFlic();
  CurrHouse = nullptr;
}

// A character picked shows its type's film in the view panel, drawn as the
// map draws it: each film's figure has a shape of its own (a worker, a fixer
// and a gangster told apart without their colours), stands between the strips
// the panel darkens at the top and the bottom, and moves from frame to frame.
TEST_F(TeamScreens, EachCharactersViewPanelFilmShowsItsOwnFigure) {
  constexpr int32_t VPX = 652, VPY = 454, ManPage = 105;  // the view panel; its page for one character
  constexpr int32_t Top = 13, Bottom = 111;               // the rows darkened under the name and the type
  static OPPN men[CharTypeCount] = {};
  ErrorCode = 0;
  // Where the panel differs from its background: the shape standing there.
  auto shape = [&](int32_t y0, int32_t y1) {
    const uint16_t back = WorkScreen[(VPY + 40) * ScreenWidth + VPX + 4];
    std::vector<bool> on;
    for (int32_t y = VPY + y0; y < VPY + y1; y++)
      for (int32_t x = VPX + 4; x < VPX + 136; x++) on.push_back(WorkScreen[y * ScreenWidth + x] != back);
    return on;
  };
  auto lit = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
  std::vector<std::string> files;
  std::vector<std::vector<bool>> figures;
  for (int32_t t : {ctWorker, ctFixer, ctGangster, ctTenantM, ctTenantF, ctZombie, ctPolice, ctCockroach, ctDog,
                    ctDelivery, ctWaster, ctBeacon, ctBruto, ctPriest, ctSabot, ctGhost, ctHoods, ctHooker}) {
    SCOPED_TRACE(CharTypes[t].name);
    men[t].oppntype = t;
    SetVPmode(ManPage, 0, &men[t], nullptr, nullptr);
    EXPECT_EQ(ErrorCode, 0u) << (ErrorText ? ErrorText : "");
    ASSERT_STREQ(SpoolName, CharTypes[t].fileName);
    for (int32_t k = 0; k < 8 && fSpoolStart && !ErrorCode; k++) UpdateSpoolFlic(0, 1, 0);
    ASSERT_FALSE(fSpoolStart) << "the film has no first frame";
    const std::vector<bool> figure = shape(36, Bottom);  // below the film's title
    EXPECT_GT(lit(figure), 150) << "no figure in the film";
    EXPECT_EQ(lit(shape(Bottom, 136)), 0) << "the figure reaches into the strip darkened at the bottom";
    EXPECT_EQ(lit(shape(2, Top)), 0) << "the figure reaches into the strip darkened at the top";
    for (size_t i = 0; i < figures.size(); i++) EXPECT_TRUE(figure != figures[i]) << "shaped like " << files[i];
    // The next frames: the figure walks (the beacon flashes).
    auto pixels = [&] {
      std::vector<uint16_t> px;
      for (int32_t y = VPY + 36; y < VPY + Bottom; y++)
        px.insert(px.end(), WorkScreen + y * ScreenWidth + VPX, WorkScreen + y * ScreenWidth + VPX + 140);
      return px;
    };
    const std::vector<uint16_t> first = pixels();
    bool moved = false;
    for (int32_t k = 0; k < 3; k++) UpdateSpoolFlic(0, 1, 0), moved = moved || pixels() != first;
    EXPECT_TRUE(moved) << "the figure stands still";
    files.push_back(CharTypes[t].fileName);
    figures.push_back(figure);
  }
  VPObject = nullptr;
  CloseSpoolFlic();
}

// Every act that announces itself tells the team it strikes one thing and
// the team that sent it another, each in words of its own; an act on a house
// names the house's estate.
TEST_F(TeamScreens, EachActsEventMessageTellsTheVictimAndTheSenderApart) {
  HOUSE* h = FirstHouse();
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(h->hblk >= 0 && h->hblk < HBlkCount);
  const std::string estate = GetMessageText(HBlkList[h->hblk].NameText);
  ASSERT_FALSE(estate.empty());
  const int32_t rival = Me == 1 ? 2 : 1;
  const int32_t savedFlics = fUndesFlics, savedAnims = DisplayAnims, savedComputer = TeamInfo[rival].Computer;
  fUndesFlics = 1;
  DisplayAnims = 0;
  TeamInfo[rival].Computer = 0;
  struct Side {
    const char* who;
    int32_t sender, owner;  // the undesirable's team and the house's
  };
  const Side sides[] = {{"struck", rival, Me}, {"sender", Me, rival}};
  for (int32_t a = 0; a < ACT_DELIVER_GOODS; a++) {
    SCOPED_TRACE(UndesActs[a].name);
    ASSERT_NE(UndesActs[a].eventText, 0);
    std::string said[2];
    for (int32_t s = 0; s < 2; s++) {
      SCOPED_TRACE(sides[s].who);
      ResetMessageRing(1);
      h->team = sides[s].owner;
      OPPN* u = CreateChar(sides[s].sender, UndesTypes[UndesActs[a].kind].charType, 600, 600);
      ASSERT_NE(u, nullptr);
      u->actioncode = a;
      PostEventMessage(u, h, nullptr);
      ASSERT_EQ(MsgWrite, 1) << "one message for the player";
      const GameMsg& m = MessageRing[0];
      EXPECT_EQ(m.recipient, Me);
      said[s] = GetMessageText(m.text);
      EXPECT_FALSE(said[s].empty());
      if (said[s].find("{B}") != std::string::npos) {
        const std::string shown = FormatText(said[s].c_str(), 4000, m.arg, 0);
        EXPECT_NE(shown.find(estate), std::string::npos) << shown;
      }
      KillOppn(u);
    }
    EXPECT_NE(said[0], said[1]) << "both teams are told the same";
  }
  h->team = Me;
  fUndesFlics = savedFlics;
  DisplayAnims = savedAnims;
  TeamInfo[rival].Computer = savedComputer;
}

// The pointer over a screen's own buttons finds them, so a press reaches the
// screen: the tool shop's weapons, the abode's acts (open with their uses
// left, without cheats), the factory's strip.
TEST_F(TeamScreens, ThePointerFindsEachScreensOwnButtons) {
  std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
  ReadKVFile();  // the acts' and products' values
  OPPN* man = CreateChar(Me, ctGangster, 600, 600);
  ASSERT_NE(man, nullptr);
  man->experience = 90;
  man->tool = TOOL_GKNIFE;
  HOUSE* h = FirstHouse();
  ASSERT_NE(h, nullptr);
  h->team = Me;
  h->tenantOppn = nullptr;
  h->ActsOrdered[0] = h->ActsOrdered[1] = 0;
  CheatMask = 0x800;  // every gadget open; the acts open by themselves
  struct Case {
    const char* what;
    int32_t mode, kind;
    std::vector<int32_t> buttons;
    std::function<void()> draw;
  };
  ToolDataScreen tools;
  UndesAbodeScreen abode;
  FactoryScreen factory;
  const Case cases[] = {
      {"tool shop", gmToolData, -1, {593, 594, 595, 596}, [&] { tools.Enter(), tools.Draw(); }},
      {"abode", gmUndesAbodes, HK_HOODS, {584, 585}, [&] { abode.Enter(), abode.Draw(); }},
      {"factory", gmFactory, HK_GADGET, {664, 665, 666, 667, 668}, [&] { factory.Enter(), factory.Draw(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.kind >= 0) h->kind = c.kind;
    CurrHouse = h;
    CurrOppn = man;
    Open(c.mode);
    c.draw();
    for (int32_t code : c.buttons) {
      const BUTTON* b = FindMessage(code);
      ASSERT_NE(b, nullptr) << code;
      MousePointerObject* m = MousePointer;
      m->x = b->x + b->w / 2, m->y = b->y + b->h / 2;
      MouseDraw(m);  // finds the button under the pointer
      EXPECT_EQ(MousePointer.load()->hoveredCode, code) << "the pointer over " << code << " finds "
                                                        << MousePointer.load()->hoveredCode;
    }
  }
  CheatMask = 0;
  CurrOppn = nullptr;
  CurrHouse = nullptr;
  FreePanelPicture();
  CloseSpoolFlic();
}

// Each act may be ordered from one abode as often as the act's uses allow:
// the screen counts down what is left, and once they are spent the act's
// button is shut, so the pointer does not find it and the act cannot be
// chosen, while the abode's other act stays open.
TEST_F(TeamScreens, AnAbodeShutsAnActWhoseUsesAreSpent) {
  std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
  ReadKVFile();  // the acts' uses
  HOUSE* abode = FirstHouse();
  ASSERT_NE(abode, nullptr);
  abode->kind = HK_HOODS;
  abode->team = Me;
  abode->tenantOppn = nullptr;
  CheatMask = 0;
  CurrHouse = abode;
  UndesAbodeScreen s;
  const int32_t uses = UndesActs[UndesTypes[HouseKinds[HK_HOODS].undestype].acts[0]].values[1];
  ASSERT_EQ(uses, 3) << "the data's uses of an act";
  for (int32_t ordered = 0; ordered <= uses; ordered++) {
    SCOPED_TRACE(std::to_string(ordered) + " ordered");
    abode->ActsOrdered[0] = uint8_t(ordered);
    abode->ActsOrdered[1] = 0;
    Open(gmUndesAbodes);
    s.Enter();
    s.Draw();
    EXPECT_EQ(s.UsesLeft(0), uses - ordered);
    const bool open = ordered < uses;
    for (int32_t slot = 0; slot < 2; slot++) {
      const BUTTON* b = FindMessage(pbActFirst + slot);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->enabled != 0, slot == 1 || open) << "act " << slot;
      MousePointerObject* m = MousePointer;
      m->x = b->x + b->w / 2, m->y = b->y + b->h / 2;
      MouseDraw(m);
      EXPECT_EQ(MousePointer.load()->hoveredCode == pbActFirst + slot, slot == 1 || open) << "the pointer over act " << slot;
    }
    // The send button gives the order only with an act chosen, from its open button.
    if (open) EXPECT_TRUE(s.Handle(LeftPressCode(pbActFirst)));
    const std::vector<uint16_t> words = WordsOf([&] { s.Handle(LeftClickCode(pbSendUndes)); });
    if (open)
      EXPECT_EQ(words, (std::vector<uint16_t>{cmdCommandUndes, uint16_t(HouseIndex(abode)), uint16_t(abode->id),
                                              uint16_t(s.ActOf(0))}));
    else
      EXPECT_TRUE(words.empty()) << "sent with the act's uses spent";
  }
  CurrHouse = nullptr;
  FreePanelPicture();
  CloseSpoolFlic();
}

// The abode's button that finds its undesirable on the map wears the same
// picture as the man page's find button, not one that promises to call him home.
TEST_F(TeamScreens, TheAbodesFindButtonLooksLikeTheOtherFindButtons) {
  auto picture = [](int32_t code) {
    std::fill(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight, uint16_t(0));
    PrintFrame(spr::Id(spr::BankStatus, spr::PageCaption(code)), 100, 100);
    std::vector<uint16_t> px;
    for (int32_t y = 90; y < 160; y++) px.insert(px.end(), WorkScreen + y * ScreenWidth + 90, WorkScreen + y * ScreenWidth + 160);
    return px;
  };
  ASSERT_GT(spr::PageCaption(582), 0);
  EXPECT_TRUE(picture(582) == picture(531)) << "the abode's find button says something else";
  EXPECT_FALSE(picture(582) == picture(581)) << "the find and send buttons look alike";
}

TEST_F(TeamScreens, AbodeSwitch) {
  HOUSE* abode = FirstHouse();
  ASSERT_NE(abode, nullptr);
  abode->kind = HK_HOODS;
  abode->team = Me;
  abode->tenantOppn = nullptr;
  CurrHouse = abode;
  Open(gmUndesAbodes);
  UndesAbodeScreen s;
  s.Enter();
  ASSERT_GE(s.undes, 0);
  const int32_t send = LeftClickCode(581);
  HelpSlots[1].given = nullptr;
  EXPECT_TRUE(WordsOf([&] { s.Handle(send); }).empty()) << "no act chosen";
  EXPECT_FALSE(s.Handle(LeftClickCode(582)));
  EXPECT_STREQ(Refusal(), GetMessageText(99)) << "nobody out to go to";
  EXPECT_TRUE(s.Handle(LeftPressCode(585)));
  EXPECT_EQ(s.selected, 1);
  EXPECT_FALSE(s.Handle(LeftPressCode(585))) << "the chosen act again";
  OPPN* out = CreateChar(Me, ctHoods, 600, 600);
  abode->tenantOppn = out;
  EXPECT_TRUE(WordsOf([&] { s.Handle(send); }).empty()) << "the undesirable is out";
  EXPECT_EQ(CurrMode, gmUndesAbodes);
  abode->tenantOppn = nullptr;
  EXPECT_EQ(WordsOf([&] { s.Handle(send); }),
            (std::vector<uint16_t>{cmdCommandUndes, uint16_t(HouseIndex(abode)), uint16_t(abode->id), uint16_t(s.ActOf(1))}));
  EXPECT_NE(CurrMode, gmUndesAbodes) << "sent out, the screen closes";
  // Going to the one out: the map view, centred on him.
  Open(gmUndesAbodes);
  s.Enter();
  abode->tenantOppn = out;
  out->flags |= 0x1;
  s.Handle(LeftClickCode(582));
  EXPECT_EQ(CurrMode, gmScrollMap);
  EXPECT_EQ(CurrOppn, out);
  Open(gmUndesAbodes);
  s.Handle(RightPressCode(584));
  EXPECT_EQ(CurrMode, gmScrollMap);
}

// The graph box is dark under the light caption, and every active team's
// line shows on it in its own colour, as lines and as bars.
TEST_F(TeamScreens, StatsGraphShowsEveryTeamOnADarkBox) {
  auto luma = [](uint16_t c) { return ((c >> 11) & 31) * 2 * 3 + ((c >> 5) & 63) * 6 + (c & 31) * 2; };
  Open(gmHomebase);
  const uint16_t* sys = ColourTable(0);
  int32_t active[TeamCount];
  for (int32_t t = 1; t < TeamCount; t++) {
    active[t] = TeamInfo[t].Active;
    TeamInfo[t].Active = 1;
    for (int32_t r = 1; r <= 12; r++) TeamRecords[t].Stats[r][0] = 1000 * t + 300 * r;
  }
  const int32_t savedKind = StatsKind, savedSoFar = NumStatsSoFar;
  StatsKind = 0;
  NumStatsSoFar = 12;
  for (int32_t bars : {0, 1}) {
    std::fill(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight, uint16_t(0));
    DrawStatsGraph(bars);
    const uint16_t box = WorkScreen[126 * ScreenWidth + PanelTextLeft + 4];
    int32_t caption = 0;  // the brightest pixel of the title line
    for (int32_t y = 128; y < 142; y++)
      for (int32_t x = PanelTextLeft; x < PanelTextLeft + PanelTextWidth; x++)
        caption = std::max(caption, luma(WorkScreen[y * ScreenWidth + x]));
    EXPECT_LT(luma(box) * 2, caption) << "the box is not dark under the caption";
    for (int32_t t = 1; t < TeamCount; t++) {
      const uint16_t c = sys[TeamInfo[t].graphColour & 0xFF];
      EXPECT_GT(std::abs(luma(c) - luma(box)), 100) << "team " << t << " hard to see on the box";
      int32_t seen = 0;
      for (int32_t y = 154; y <= 340; y++)
        for (int32_t x = PanelTextLeft + 32; x < PanelTextLeft + PanelTextWidth - 16; x++)
          seen += WorkScreen[y * ScreenWidth + x] == c;
      EXPECT_GT(seen, 10) << "team " << t << (bars ? " bars" : " line");
    }
  }
  StatsKind = savedKind;
  NumStatsSoFar = savedSoFar;
  for (int32_t t = 1; t < TeamCount; t++) TeamInfo[t].Active = active[t];
}

// The page's rent counts the finished houses let for their rent, its income
// every let house: houses turning out people pay no rent.
TEST_F(TeamScreens, HeadquartersRentCountsTheHousesLetForTheirRent) {
  for (HOUSE* h = pHouseList->next.get(); h && h->next; h = h->next.get())
    if (h->team == Me) h->team = Me + 1;
  std::vector<HOUSE*> houses;
  for (HOUSE* h = pHouseList->next.get(); h && h->next && houses.size() < 4; h = h->next.get())
    if (h->STATE < HS_DESTROYED) houses.push_back(h);
  ASSERT_EQ(houses.size(), 4u);
  const struct {
    uint32_t flags;
    int32_t occupant, rent;
  } set[4] = {
      {0x82 | HF_COMPLETE, OccRentedOut, 300},  // let for its rent, finished (its stamp the day it was)
      {0x82 | HF_COMPLETE, 0, 200},             // let, turning out workers
      {0x82 | 0x200, OccRentedOut, 50},         // let, but closed
      {HF_COMPLETE, OccRentedOut, 70},          // not let
  };
  for (int32_t i = 0; i < 4; i++) {
    HOUSE* h = houses[size_t(i)];
    h->team = Me;
    h->FLAGS = set[i].flags;
    h->OccupantType = set[i].occupant;
    h->rent = set[i].rent;
    h->stamp = LoopCounter + 1;
  }
  const HomebaseTakings t = CountHomebaseTakings(Me);
  EXPECT_EQ(t.rent, 300);
  EXPECT_EQ(t.income, 300 + 200 + 50);
}

TEST_F(TeamScreens, HeadquartersMenPageFigures) {
  TeamData& d = TeamRecords[Me];
  HOUSE* hq = d.HQ.get();
  ASSERT_NE(hq, nullptr);
  for (HOUSE* h = pHouseList->next.get(); h && h->next; h = h->next.get())
    if (h->team == Me) h->team = Me + 1;
  // Two workers at home, one out; a fixer inside another house counts as out.
  for (int32_t i = 0; i < 3; i++) {
    OPPN* w = CreateChar(Me, ctWorker, 600, 600);
    if (i < 2) w->sqf_inhouse = 1, w->currSite = hq;
  }
  OPPN* f = CreateChar(Me, ctFixer, 600, 600);
  f->sqf_inhouse = 1;
  HOUSE* houses[4];
  HOUSE* h = pHouseList->next.get();
  for (HOUSE*& x : houses) {
    while (h && h->next && (h == hq || h->STATE >= HS_DESTROYED)) h = h->next.get();
    ASSERT_TRUE(h && h->next);
    x = h;
    h = h->next.get();
  }
  f->currSite = houses[0];
  // Tenants of level 1 (two houses), level 2 (one) and an empty house; what they grow.
  const struct {
    int32_t tenantclass, occupant;
  } set[4] = {{TC_LEVEL1A, 5}, {TC_LEVEL1B, 0}, {TC_LEVEL2A, 5}, {TC_EMPTY, 6}};
  for (int32_t i = 0; i < 4; i++) {
    houses[i]->team = Me;
    houses[i]->tenantclass = set[i].tenantclass;
    houses[i]->OccupantType = set[i].occupant;
  }
  const HomebaseFigures fig = CountHomebaseFigures(hq);
  int32_t out[6] = {}, home[6] = {};
  for (OPPN* o = OppnList->nextchar.get(); o && o->nextchar; o = o->nextchar.get())
    if (o->teamno == Me && o->oppntype >= 0 && o->oppntype < 6) (o->sqf_inhouse && o->currSite.get() == hq ? home : out)[o->oppntype]++;
  EXPECT_EQ(fig.home[ctWorker], home[ctWorker]);
  EXPECT_GE(fig.home[ctWorker], 2);
  EXPECT_EQ(fig.out[ctFixer], out[ctFixer]);
  EXPECT_GE(fig.out[ctFixer], 1) << "inside another house is out";
  EXPECT_EQ(fig.houses[TenantClasses[TC_LEVEL1A].CadetType], 2 + (TenantClasses[TC_LEVEL2A].CadetType == TenantClasses[TC_LEVEL1A].CadetType));
  int32_t occupied = 0;
  for (int32_t c = 0; c < CadetTypeCount; c++) occupied += fig.houses[c];
  EXPECT_EQ(occupied, 3) << "the empty house is not occupied";
  EXPECT_EQ(fig.growing[5], 2 * CadetTypes[5].step);
  EXPECT_EQ(fig.growing[0], CadetTypes[0].step);
  EXPECT_EQ(fig.growing[6], CadetTypes[6].step);
  // A figure flashes only under a limit that is set.
  const struct {
    int32_t limit, held, growing;
    bool over;
  } limits[] = {{0, 50, 50, false}, {100, 50, 50, false}, {100, 60, 41, true}, {1, 0, 1, false}, {1, 1, 1, true}};
  for (const auto& c : limits) EXPECT_EQ(HomebaseOverLimit(c.limit, c.held, c.growing), c.over) << c.limit << " " << c.held;
}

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

#include "english_text.h"
#include "game/game_state.h"
#include "game/team_data.h"
#include "game/team_info.h"
#include "media/colour_tables.h"
#include "media/sprite_fixture.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/net_team.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "sim/map_cursor.h"
#include "sim/product_types.h"
#include "support/paths.h"
#include "support/walker_world.h"
#include "ui/frame_pacing.h"
#include "ui/gadget_screens.h"
#include "ui/game_messages.h"
#include "ui/help_boxes.h"
#include "ui/homebase.h"
#include "ui/input_codes.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/mouse_pointer.h"
#include "ui/panel_layout.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "ui/world_radar.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/oppn.h"
#include "sim/characters.h"
#include "sim/char_types.h"
#include "sim/tool_ids.h"
#include "sim/tool_types.h"
#include "game/game_tables.h"
#include "game/tenant_class_ids.h"

namespace {

constexpr int32_t Me = 1;

void NoFrameWait() { InternalClock++; }

class TeamScreens : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    ASSERT_TRUE(text_.Read());
    text_.Install();
    LoadWalkerMap(11);
    MyTeam = Me;
    fGameActive = 1;
    savedWait_ = FrameWaitHook;
    FrameWaitHook = NoFrameWait;
    StatusText[0] = 0;
    MousePointer = MousePointerInit();
    savedRing_ = MessageRing;
    MessageRing = ring_;
    GadgetOffset = 0;
  }
  void TearDown() override {
    MessageRing = savedRing_;
    MousePointerDelete(MousePointer);
    MousePointer = nullptr;
    FrameWaitHook = savedWait_;
    text_.Restore();
    ModeDepth = 0;
    CurrMode = gmMainMenu;
    ModeChanged = 0;
    CurrHouse = nullptr;
    CheatMask = 0;
    FreeMapData();
    SpriteTest::TearDown();
  }
  // Opens a mode over the map view.
  void Open(int32_t mode) {
    ModeDepth = 0;
    CurrMode = gmMainMenu;
    PushMode(gmScrollMap);
    PushMode(mode);
    ModeChanged = 0;
    SetPanelLayout(ModeTable[mode].PanelWidth);
  }
  // The words queued by f.
  static std::vector<uint16_t> WordsOf(const std::function<void()>& f) {
    const uint32_t from = NetTeam[Me].W;
    f();
    std::vector<uint16_t> w;
    for (uint32_t p = from; p != NetTeam[Me].W; p++) w.push_back(RingOf(Me)[RingIndex(p)]);
    return w;
  }
  static HOUSE* FirstHouse() {
    for (HOUSE* h = pHouseList->next.get(); h && h->next; h = h->next.get())
      if (h->STATE < HS_DESTROYED) return h;
    return nullptr;
  }
  static const char* Refusal() { return HelpSlots[1].given; }
  EnglishText text_;
  void (*savedWait_)() = nullptr;
  GameMsg ring_[MessageRingCount] = {};
  GameMsg* savedRing_ = nullptr;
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

// The estate agent, tenants list, house data, building site and tenant
// choice screens on a generated map: their switches, the placement stages,
// the kind list's stepping and fallback, the tenants list's rows and the
// pictures they draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "panel_screen_fixture.h"
#include "game/game_state.h"
#include "game/game_tables.h"
#include "media/display.h"
#include "media/spool.h"
#include "media/work_screen.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/net_team.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "platform/window_proc.h"
#include "sim/characters.h"
#include "sim/house_work.h"
#include "sim/product_ids.h"
#include "world/map_file.h"
#include "support/walker_world.h"
#include "ui/buttons.h"
#include "ui/frame_pacing.h"
#include "ui/house_screens.h"
#include "ui/input.h"
#include "ui/input_codes.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/panel_gadgets.h"
#include "ui/panel_layout.h"
#include "ui/radar.h"
#include "ui/text_ids.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "sim/map_cursor.h"
#include "world/house_plot.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/team_info.h"

namespace {

constexpr int32_t Me = PanelScreenTest::Me;
constexpr int32_t ViewPanelX = 652, ViewPanelY = 454;  // the control panel's view panel

// The data set's prices, names and tenant classes read; the kinds' buy
// masks and the level put back afterwards.
class HouseScreens : public PanelScreenTest {
 protected:
  // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
  // here before going on. The masks are saved after the data files are read, so TearDown puts back
  // the values the tests started from.
  void SetUp() override {
    PanelScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ReadKVFile();
    InitPaths();
    for (int32_t k = 0; k < HouseKindCount; k++) masks_[k] = HouseKinds[k].buymask;
    savedLevel_ = LevelNo;
  }
  void TearDown() override {
    for (int32_t k = 0; k < HouseKindCount; k++) HouseKinds[k].buymask = masks_[k];
    LevelNo = savedLevel_;
    CheatRequest = 0;
    fCtrlKey = 0;
    PanelScreenTest::TearDown();
  }
  // Only the kinds given belong to the category mask.
  void OnlyInCategory(int32_t mask, std::initializer_list<int32_t> kinds) {
    // The bit is taken from all kinds before it is given to the listed ones. The other bits stay,
    // so one kind can belong to several categories, as the diner does in the fallback test.
    for (int32_t k = 0; k < HouseKindCount; k++) HouseKinds[k].buymask &= ~mask;
    for (int32_t k : kinds) HouseKinds[k].buymask |= mask;
  }
  // The map's first house, standing in for a diner.
  static HOUSE* FirstLetHouse() {
    // The list's first entry is passed over, and a house is returned only if another one follows
    // it. Callers have to check for null. The kind is changed in the live list, not in a copy.
    HOUSE* h = pHouseList ? pHouseList->next.get() : nullptr;
    if (!h || !h->next) return nullptr;
    h->kind = HK_DINER1;
    return h;
  }
  // That house finished, of the player's team and let to a low class.
  static HOUSE* MyLetLowClassHouse() {
    // Completion is held twice, as a flag and as the state, so both are set together to keep the
    // house consistent.
    HOUSE* h = FirstLetHouse();
    if (!h) return nullptr;
    h->team = Me;
    h->FLAGS |= HF_LOWCLASS | HF_COMPLETE;
    h->STATE = HS_COMPLETE;
    h->tenantclass = TC_LEVEL1A;
    return h;
  }
  int32_t masks_[HouseKindCount] = {};
  int32_t savedLevel_ = 0;
};

TEST_F(HouseScreens, KindsStepOverTheKindsOutsideTheCategoryAndStopAtTheListsEnds) {
  OnlyInCategory(8, {HK_DINER1, HK_QUACK1, HK_HOTEL1});
  // Steps count only kinds inside the category. From the diner, 2 steps reach the hotel, and a
  // third finds no further kind and stays there instead of wrapping round. With 0 steps the kind
  // is unchanged.
  const struct {
    int32_t from, dir, steps, to;
  } cases[] = {
      {HK_DINER1, 1, 1, HK_QUACK1}, {HK_DINER1, 1, 2, HK_HOTEL1}, {HK_DINER1, 1, 3, HK_HOTEL1},
      {HK_HOTEL1, -1, 1, HK_QUACK1}, {HK_HOTEL1, -1, 2, HK_DINER1}, {HK_DINER1, -1, 1, HK_DINER1},
      {HK_HOTEL1, 1, 1, HK_HOTEL1},  {HK_QUACK1, 1, 0, HK_QUACK1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepHouseKind(c.from, 8, c.dir, c.steps), c.to) << c.from << " by " << c.dir * c.steps;
}

TEST_F(HouseScreens, AKindNotOnOfferFallsBackWithinItsCategoryOrToTheFirstCategory) {
  fNetworkGame = 0;
  LevelNo = 1;  // the mission offers cement, the first diner and the gadget factory only
  OnlyInCategory(2, {HK_DINER1, HK_BOOZE1});
  OnlyInCategory(4, {HK_KNOCK1});
  OnlyInCategory(1, {HK_CEMENT, HK_DINER1});
  const struct {
    const char* what;
    int32_t set, kind, stage;
    int32_t wantSet, wantKind, wantStage;
  } cases[] = {
      {"kind on offer stays", 2, HK_DINER1, 2, 2, HK_DINER1, 2},
      {"kind of the category not on offer stays, stage back to 0", 2, HK_BOOZE1, 2, 2, HK_BOOZE1, 0},
      {"kind outside the category: the category's first", 2, HK_CEMENT, 1, 2, HK_DINER1, 0},
      {"nothing of the category on offer: first category", 4, HK_KNOCK1, 1, 1, HK_CEMENT, 0},
  };
  for (const auto& c : cases) {
    // The call may rewrite the category, the kind and the stage, so each row sets them afresh and
    // does not inherit the last result.
    CurrHouseSet = c.set;
    CurrHouseNo = c.kind;
    PlayerPlot.fitphase = c.stage;
    KeepValidHouseKind();
    EXPECT_EQ(CurrHouseSet, c.wantSet) << c.what;
    EXPECT_EQ(CurrHouseNo, c.wantKind) << c.what;
    // The test never writes the plot's kind itself, so the call has to copy the settled kind
    // there, or the plot would be fitted for another house than the one shown.
    EXPECT_EQ(PlayerPlot.kind, c.wantKind) << c.what;
    EXPECT_EQ(PlayerPlot.fitphase, c.wantStage) << c.what;
  }
}

TEST_F(HouseScreens, PlacementClicksRunTheStagesAndTheThirdBuys) {
  EstateAgentScreen s;
  CurrHouseNo = HK_DINER1;
  CurrDirn = 3;
  // The cash column is only a switch: nonzero gives the team exactly the price, 0 gives it one
  // less. The ctrl column sets both the key and the cheat request. For the rows that buy,
  // wantStage is not checked.
  struct Case {
    const char* what;
    int32_t code, fits, stage, cash;
    bool ctrl;
    int32_t wantStage;
    bool pulled, bought;
    int32_t complete;  // field 2 of the words sent
  };
  const Case cases[] = {
      {"fitting plot, stage 0", LeftPressCode(hbMapView), 1, 0, 1000000, false, 1, false, false, 0},
      {"fitting plot, stage 1", LeftPressCode(hbMapView), 1, 1, 1000000, false, 2, false, false, 0},
      {"fitting plot, stage 2 buys", LeftPressCode(hbMapView), 1, 2, 1000000, false, 2, true, true, 0},
      {"stage 2 without the cash", LeftPressCode(hbMapView), 1, 2, 0, false, 2, false, false, 0},
      {"plot that does not fit", LeftPressCode(hbMapView), 0, 1, 1000000, false, 1, false, false, 0},
      {"right click at stage 2", RightPressCode(hbMapView), 1, 2, 1000000, false, 0, false, false, 0},
      {"right click at stage 0 leaves", RightPressCode(hbMapView), 1, 0, 1000000, false, 0, true, false, 0},
      {"Ctrl with a requested cheat", LeftPressCode(hbMapView), 1, 2, 1000000, true, 2, true, true, 1},
      {"door turned", keyRight, 1, 2, 1000000, false, 0, false, false, 0},
      {"other kind", keyDown, 1, 2, 1000000, false, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    Open(gmEstateAgent);
    s.Enter();
    CurrHouseNo = HK_DINER1;  // the kind shown, whether the mission offers it or not
    PlayerPlot.kind = CurrHouseNo;
    // The plot is filled in by hand after Enter, so a row's outcome depends on its own fit and
    // stage and not on what the map offers.
    PlayerPlot.placed = c.fits;
    PlayerPlot.fitphase = c.stage;
    PlayerPlot.footw = HouseKinds[HK_DINER1].footw, PlayerPlot.footh = HouseKinds[HK_DINER1].footh;
    PlayerPlot.sizex = PlayerPlot.footw + 3, PlayerPlot.sizey = PlayerPlot.footh + 3;
    PlayerPlot.farx = 40, PlayerPlot.fary = 40;
    // The price is worked out from the plot, so this has to come after its kind and sizes are set.
    const int32_t price = HousePrice(&PlayerPlot, Me);
    ASSERT_GT(price, 0);
    // This tests the exact limit: cash equal to the price buys, one less does not.
    TeamRecords[Me].Cash = c.cash ? price : price - 1;
    CheatRequest = c.ctrl ? 0x200 : 0;
    fCtrlKey = c.ctrl;
    const std::vector<uint16_t> w = WordsOf([&] { s.Handle(c.code); });
    // Two things lead back to the scrolling map, a purchase and a right click at stage 0. The
    // bought column tells them apart.
    EXPECT_EQ(CurrMode == gmScrollMap, c.pulled) << c.what;
    if (!c.pulled || !c.bought) {
      EXPECT_EQ(PlayerPlot.fitphase, c.wantStage) << c.what;
    }
    // A purchase is one command of 18 words. The size is asserted, not just expected, because the
    // lines below index into the vector and must not run on a short one.
    ASSERT_EQ(w.size(), c.bought ? 18u : 0u) << c.what;
    if (!c.bought) continue;
    EXPECT_EQ(w[0], cmdPlaceHouse);
    EXPECT_EQ(w[1], Me);
    EXPECT_EQ(w[2], HK_DINER1);
    EXPECT_EQ(w[4], c.complete) << c.what;
    EXPECT_EQ(w[5], 3) << "the door side";
    EXPECT_EQ(w[6], 2) << "the stage";
    // Both sides are cut to signed 16 bits, the width a word has in the queue, so they compare
    // alike whatever the sign.
    EXPECT_EQ(int16_t(w[10]), int16_t(PlayerPlot.farx));
  }
}

// A press that comes in the same frame as the pointer's move onto a free plot
// counts: the plot is fitted where the pointer is before the click is judged.
TEST_F(HouseScreens, APlacementPressRightAfterAMoveTakesThePlotAtThePointer) {
  EstateAgentScreen s;
  CurrHouseNo = HK_DINER1;
  Open(gmEstateAgent);
  s.Enter();
  CurrHouseNo = HK_DINER1;  // the kind shown, whether the mission offers it or not
  CurrFunction = 3;  // the map cursor shows the plot
  BUTTON* map = FindMessage(hbMapView);
  ASSERT_NE(map, nullptr);
  CentreOnHouse(TeamRecords[Me].HQ.get());
  MousePointerObject* mp = MousePointer;
  // No mouse messages are sent here, so the hovered button and its code are set by hand, as a real
  // pointer move would leave them.
  mp->hovered = map;
  mp->hoveredCode = hbMapView;
  // A pointer place over the map where the diner's plot fits.
  bool found = false;
  // The search walks a grid of 6 pixels, starting 8 pixels inside the button. After a hit the
  // counters step on once more, but the pointer keeps the offsets that fitted, because they are
  // written only inside the loop body.
  for (int32_t oy = 8; oy < map->h - 8 && !found; oy += 6)
    for (int32_t ox = 8; ox < map->w - 8 && !found; ox += 6) {
      mp->offsetX = ox, mp->offsetY = oy;
      mp->x = map->x + ox, mp->y = map->y + oy;
      int32_t x = 0, y = 0;
      ScreenToMap(0, 0, &x, &y);
      PlayerPlot.fitphase = 0;
      PlayerPlot.kind = HK_DINER1;
      // The shift by 4 divides map units by 16 to get the cell the fit works with: 100 becomes 6.
      found = CursorFitHouse(x >> 4, y >> 4, 1) != 0;
    }
  ASSERT_TRUE(found) << "no free plot in sight";
  // The game step has not run since the move: the plot is still where it did not fit.
  PlayerPlot.placed = 0;
  // Together with placed at 0, this far corner makes the plot plainly stale. The far corner and
  // the fit must come from the press itself, since nothing else runs before it is handled.
  PlayerPlot.farx = PlayerPlot.fary = 1;
  PlayerPlot.fitphase = 0;
  s.Handle(LeftPressCode(hbMapView));
  EXPECT_EQ(PlayerPlot.fitphase, 1) << "the press was taken for a click on a plot that does not fit";
  EXPECT_EQ(PlayerPlot.placed, 1);
}

TEST_F(HouseScreens, TheFacingPointIsTheNearestSideOfTheBlockHoldingTheCell) {
  ASSERT_GT(HBlkCount, 0);
  HBlk& b = HBlkList[0];
  const uint32_t flags = b.BlkFlags;
  // Only blocks with bit 1 set are looked at, so it is switched on for this one. The list is
  // shared by the whole program, which is why the old flags are kept and put back at the end.
  b.BlkFlags |= 1;
  const int32_t midx = (b.x0 + b.x1) / 2, midy = (b.y0 + b.y1) / 2;
  // A side longer than 4 keeps the middle at least 2 cells from either end, so the side 1 cell
  // away is clearly the nearest one. With a length of 3 the two distances could tie.
  ASSERT_GT(b.x1 - b.x0, 4);
  ASSERT_GT(b.y1 - b.y0, 4);
  // The cell must lie strictly between the sides; one on the frame comes back unchanged. In the
  // corner case the cell is 1 away from both the low x and the low y side, and the x side is
  // taken.
  const struct {
    const char* what;
    int32_t x, y, fx, fy;
  } cases[] = {
      {"near the low x side", b.x0 + 1, midy, b.x0, midy},
      {"near the high x side", b.x1 - 1, midy, b.x1, midy},
      {"near the low y side", midx, b.y0 + 1, midx, b.y0},
      {"near the high y side", midx, b.y1 - 1, midx, b.y1},
      {"a tie of both x sides goes to the low one", b.x0 + 1, b.y0 + 1, b.x0, b.y0 + 1},
      {"on the frame is outside", b.x0, midy, b.x0, midy},
  };
  for (const auto& c : cases) {
    int32_t fx = 0, fy = 0;
    ChooseFacingPoint(c.x, c.y, &fx, &fy);
    EXPECT_EQ(fx, c.fx) << c.what;
    EXPECT_EQ(fy, c.fy) << c.what;
  }
  // With the bit cleared, the same kind of cell has to come back as it went in, although it lies
  // inside the block.
  b.BlkFlags &= ~1u;
  int32_t fx = 0, fy = 0;
  ChooseFacingPoint(b.x0 + 1, midy, &fx, &fy);
  bool other = false;
  for (int32_t i = 1; i < HBlkCount; i++) {
    const HBlk& o = HBlkList[i];
    // Another block with the bit set could hold the same cell and rightly move the point, so in
    // that case the result is not judged.
    other = other || ((o.BlkFlags & 1) && o.x0 < b.x0 + 1 && b.x0 + 1 < o.x1 && o.y0 < midy && midy < o.y1);
  }
  if (!other) {
    EXPECT_EQ(fx, b.x0 + 1) << "a block without houses is passed over";
    EXPECT_EQ(fy, midy);
  }
  b.BlkFlags = flags;
}

TEST_F(HouseScreens, TheListRowsPickTheCurrentHouseOrTheLastAndKeepItInSight) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < 12; i++) ids.push_back(100 + i);
  // The list shows 8 rows, so from a fresh start the first row becomes the selected one less 7,
  // but not below 0: house 108 is index 8 and gives 1, and index 11 gives 4. An unknown id selects
  // the last house.
  const struct {
    const char* what;
    int32_t count, current;
    int32_t selected, first;
  } cases[] = {
      {"the ninth house of twelve: last row", 12, 108, 8, 1},
      {"no house has the id: the last house", 12, 7, 11, 4},
      {"the second of three", 3, 101, 1, 0},
      {"the first of twelve", 12, 100, 0, 0},
      {"exactly eight, the eighth", 8, 107, 7, 0},
      {"one house, not current", 1, 9, 0, 0},
  };
  for (const auto& c : cases) {
    // A new object for each case keeps the scroll position of the last one from deciding which row
    // comes first.
    TenantListRows r;
    EXPECT_EQ(r.Settle(ids.data(), c.count, c.current), c.count) << c.what;
    EXPECT_EQ(r.selected, c.selected) << c.what;
    EXPECT_EQ(r.first, c.first) << c.what;
  }
  // An empty list has no last house to fall back on. Only the returned count of 0 is checked.
  TenantListRows none;
  EXPECT_EQ(none.Settle(ids.data(), 0, 100), 0);
}

TEST_F(HouseScreens, TheListMovesRowByRowAndScrollsAtItsEdges) {
  const struct {
    const char* what;
    int32_t count, selected, first;
    int32_t move;  // 1 down, -1 up, else a pick at that pointer offset
    bool moved;
    int32_t wantSelected, wantFirst;
  } cases[] = {
      {"down inside the rows", 12, 3, 0, 1, true, 4, 0},
      {"down from the last row scrolls one row", 12, 7, 0, 1, true, 8, 1},
      {"down from the last of eight", 8, 7, 0, 1, false, 7, 0},
      {"up from the first row scrolls", 12, 4, 4, -1, true, 3, 3},
      {"up from the top", 12, 0, 0, -1, false, 0, 0},
      {"pick the third row", 12, 0, 2, 2 * 52 + 10, true, 4, 2},
      {"pick below the list", 3, 0, 0, 5 * 52, false, 0, 0},
  };
  for (const auto& c : cases) {
    TenantListRows r;
    r.selected = c.selected, r.first = c.first;
    // One column stands for three calls, so a pick offset must not be 1 or -1. Rows are 52 pixels
    // high: offset 114 is row 2, which with the first row at 2 selects house 4. Offset 260 is row
    // 5, past a list of 3, and is refused.
    bool moved = c.move == 1 ? r.Down(c.count) : c.move == -1 ? r.Up() : r.Pick(c.move, c.count);
    EXPECT_EQ(moved, c.moved) << c.what;
    EXPECT_EQ(r.selected, c.wantSelected) << c.what;
    EXPECT_EQ(r.first, c.wantFirst) << c.what;
  }
}

TEST_F(HouseScreens, TheHouseDataPictureFollowsTheHousesStateInOrder) {
  HOUSE* h = FirstLetHouse();
  ASSERT_NE(h, nullptr);
  // The whole house is copied, since flags, state, tenant and kind are all overwritten below and
  // other tests use the same map's houses.
  const HOUSE saved = *h;
  const std::string own = std::string("HD") + HouseKinds[h->kind].name;
  // The rows check precedence as well as names. Earlier rows also carry the conditions of later
  // ones: the first is closed, upgrading, spouting, haunted and empty at once, and closed has to
  // win.
  const struct {
    const char* what;
    uint32_t flags, flags2;
    int32_t state, tenant;
    const char* want;
  } cases[] = {
      {"closed over everything", HF_SPOUT | HF_HAUNTED, HF2_GATESHUT, HS_UPGRADING, TC_EMPTY, "HSEDATCL."},
      {"upgrading", HF_SPOUT, 0, HS_UPGRADING, TC_EMPTY, "PLYWOOD."},
      {"water spout", HF_SPOUT | HF_HAUNTED, 0, HS_COMPLETE, TC_EMPTY, "HSEDATFL."},
      {"haunted", HF_HAUNTED, 0, HS_COMPLETE, TC_COCKROACH, "HSEDATGH."},
      {"empty", 0, 0, HS_COMPLETE, TC_EMPTY, "HSEDATEM."},
      {"cockroaches", 0, 0, HS_COMPLETE, TC_COCKROACH, "HSEDATIN."},
  };
  for (const auto& c : cases) {
    h->FLAGS = c.flags, h->FLAGS2 = c.flags2, h->STATE = c.state, h->tenantclass = c.tenant;
    EXPECT_STREQ(GetHouseDataPicture(h), c.want) << c.what;
  }
  // With no special condition left, the picture is the kind's own: HD and the kind's name in
  // capitals, with a dot at the end.
  h->FLAGS = h->FLAGS2 = 0, h->STATE = HS_COMPLETE, h->tenantclass = TC_LEVEL1A;
  std::string upper;
  // toupper is undefined for negative values, and char may be signed, so the character goes
  // through uint8_t first.
  for (char ch : own) upper += char(std::toupper(uint8_t(ch)));
  EXPECT_EQ(std::string(GetHouseDataPicture(h)), upper + ".");
  h->kind = HK_CEMENT;
  EXPECT_STREQ(GetHouseDataPicture(h), "") << "a kind that is not let has no picture";
  *h = saved;
}

// The steps run in the order a player would cause them: open, drag, release with a new value,
// press at the old value, and release off the slider. Later steps rely on the house still being at
// level 40, as the queued command is not carried out here.
TEST_F(HouseScreens, TheBribeSliderSendsOnlyOnAPressOrAClickWithANewValue) {
  HOUSE* h = FirstLetHouse();
  ASSERT_NE(h, nullptr);
  h->team = Me;
  h->FLAGS |= HF_LOWCLASS | HF_COMPLETE;
  h->BribeLevel = 40;
  CurrHouse = h;
  CurrHouseID = h->id;
  Open(gmHouseData);
  HouseDataScreen s;
  s.Enter();
  s.BeforePicture();
  BUTTON* slider = FindMessage(hbBribe);
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(slider->flags & BF_SLIDER);
  EXPECT_EQ(slider->value, 40) << "the slider opens at the house's level";
  MousePointerObject* mp = MousePointer;
  auto over = [&](int32_t offset) {
    mp->hovered = slider;
    mp->hoveredCode = hbBribe;
    mp->offsetX = offset;
  };
  // Find pointer offsets for two values.
  int32_t offHigh = 0;
  // The offset is found by trying the slider's own function on each pixel, so the test does not
  // depend on how wide the slider is or how it scales.
  for (int32_t x = 1; x < slider->w; x++) {
    SetSliderPos(slider, x);
    if (slider->value > 60) {
      offHigh = x;
      break;
    }
  }
  ASSERT_GT(offHigh, 0);
  SetSliderPos(slider, -40);
  // This stays 0 if no pixel gives exactly 40, which a coarse scale can cause. The press at the
  // house's own level is then left out.
  int32_t offSame = 0;
  for (int32_t x = 1; x < slider->w; x++) {
    SetSliderPos(slider, x);
    if (slider->value == 40) {
      offSame = x;
      break;
    }
  }
  SetSliderPos(slider, -40);

  over(offHigh);
  // While held is set, AfterInput makes the knob follow the pointer. Only the click handled
  // further down may send the value.
  slider->held = 1;
  EXPECT_TRUE(WordsOf([&] { s.AfterInput(); }).empty()) << "dragging sends nothing";
  EXPECT_GT(slider->value, 60) << "the drag moves the knob";
  slider->held = 0;

  std::vector<uint16_t> w = WordsOf([&] { s.Handle(LeftClickCode(hbBribe)); });
  // The command names the house by both its index and its id, followed by the new level. The
  // assert protects the indexing below.
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0], cmdSetBribe);
  EXPECT_EQ(w[1], HouseIndex(h));
  EXPECT_EQ(w[2], uint16_t(h->id));
  EXPECT_EQ(w[3], uint16_t(slider->value));

  if (offSame > 0) {
    over(offSame);
    EXPECT_TRUE(WordsOf([&] { s.Handle(LeftPressCode(hbBribe)); }).empty()) << "the house's own level sends nothing";
  }
  mp->hovered = nullptr;
  mp->hoveredCode = 0;
  EXPECT_TRUE(WordsOf([&] { s.Handle(LeftClickCode(hbBribe)); }).empty()) << "the pointer left the slider";
  // The release came with no button under the pointer, so the dragged value is dropped and the
  // knob has to show the level in force again.
  EXPECT_EQ(slider->value, 40) << "the slider goes back to the house's level";
  s.Leave();
  FreePanelPicture();
}

TEST_F(HouseScreens, ProductionChangesAreRefusedForStressAndSentOtherwise) {
  HOUSE* h = FirstLetHouse();
  ASSERT_NE(h, nullptr);
  h->team = Me;
  h->FLAGS |= HF_LOWCLASS | HF_COMPLETE;
  h->tenantclass = TC_LEVEL1A;
  h->FLAGS2 &= ~HF2_UPGRADED;
  CurrHouse = h;
  Open(gmHouseData);
  HouseDataScreen s;
  s.Enter();
  // The product buttons are looked up in this table by their offset from hbProductFirst, so button
  // 1 asks for choices[1], the class's first occupant type.
  HouseProductChoices(h, s.choices);
  const TenantClass& c = TenantClasses[TC_LEVEL1A];
  EXPECT_EQ(s.choices[0], 8);
  EXPECT_EQ(s.choices[1], c.OccupantTypes[0]);
  // The current product is made choice 0, so that choice 1 is a real change and choice 0 is none.
  h->OccupantType = 8;
  // The refusal is tested one above the class's limit and the acceptance one below it. The limit
  // itself is not covered.
  h->StressTotal = c.GrowthStress + 1;
  EXPECT_TRUE(WordsOf([&] { s.Handle(LeftPressCode(hbProductFirst + 1)); }).empty()) << "too stressed";
  h->StressTotal = c.GrowthStress - 1;
  const std::vector<uint16_t> w = WordsOf([&] { s.Handle(LeftPressCode(hbProductFirst + 1)); });
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0], cmdChangeChildType);
  EXPECT_EQ(w[3], uint16_t(c.OccupantTypes[0]));
  // The stress is still low enough here, so the silence comes from the choice being the current
  // one. The change queued above has not touched the house.
  EXPECT_TRUE(WordsOf([&] { s.Handle(LeftPressCode(hbProductFirst)); }).empty()) << "the current choice";
}

TEST_F(HouseScreens, ProgressBarsStayInsideTheirWidth) {
  // A full bar is 68 pixels. Half of the range gives 34, and 1 of 3 gives 22, as 68 / 3 is cut
  // down. An empty range shows a full bar, which also avoids a division by zero, and values
  // outside the range are held at 0 or 68.
  const struct {
    int32_t v, lo, hi, w;
  } cases[] = {{5, 0, 10, 34}, {10, 0, 10, 68}, {0, 0, 0, 68}, {7, 7, 7, 68}, {20, 0, 10, 68}, {-5, 0, 10, 0}, {1, 0, 3, 22}};
  for (const auto& c : cases) EXPECT_EQ(ProgressBarWidth(c.v, c.lo, c.hi), c.w) << c.v << " in " << c.lo << ".." << c.hi;
}

TEST_F(HouseScreens, TheTenantPurchaseRefusesInItsOrder) {
  HOUSE* h = FirstLetHouse();
  ASSERT_NE(h, nullptr);
  const HOUSE saved = *h;
  // Conditions that might cause a refusal are cleared first, so that 0 is the true starting answer
  // and each refusal below comes from the field just set.
  h->FLAGS &= ~HF_SPOUT;
  h->PartyStart = h->Intimidate = h->Picket = 0;
  h->tenantclass = TC_EMPTY;
  EXPECT_EQ(TenantBuyRefusal(h), 0);
  h->Intimidate = 5;
  EXPECT_EQ(TenantBuyRefusal(h), TXT_HOUSE_IN_TROUBLE);
  // Intimidate stays set while Picket is added, and both stay while the cockroaches come in. Each
  // new text therefore proves that its reason is tested before the earlier ones.
  h->Picket = 3;
  EXPECT_EQ(TenantBuyRefusal(h), TXT_HOUSE_PICKETED);
  h->tenantclass = TC_COCKROACH;
  EXPECT_EQ(TenantBuyRefusal(h), TXT_CLEAR_COCKROACHES_FIRST);
  *h = saved;
}

TEST_F(HouseScreens, TheTenantChoiceDrawsItsNamesWithoutMovingTheSharedSeed) {
  HOUSE* h = FirstLetHouse();
  ASSERT_NE(h, nullptr);
  CurrHouse = h;
  RndSeed = 12345;
  // Both screens are entered without seeding again in between. Equal names show that they depend
  // on the seed alone, and the check between the calls shows that drawing them leaves it where it
  // was.
  TenantChoiceScreen a, b;
  a.Enter();
  EXPECT_EQ(RndSeed.load(), 12345u);
  b.Enter();
  for (int32_t c = 0; c < 10; c++) {
    EXPECT_EQ(a.forename[c], b.forename[c]);
    EXPECT_EQ(a.surname[c], b.surname[c]);
  }
  RndSeed = 999;
  TenantChoiceScreen other;
  other.Enter();
  // Single names may well be the same under two seeds, so one difference among the twenty is
  // enough.
  bool differs = false;
  for (int32_t c = 0; c < 10; c++) differs = differs || other.forename[c] != a.forename[c] || other.surname[c] != a.surname[c];
  EXPECT_TRUE(differs) << "another seed gives other names";
}

// The tenant choice shows every class by a picture of its own, asks a
// question before tenants of another level, and its column of texts wraps
// inside the panel: for the empty house and for a chosen class.
TEST_F(HouseScreens, TheTenantChoiceShowsEachClassAndItsTextsFitThePanel) {
  HOUSE* h = FirstLetHouse();
  ASSERT_NE(h, nullptr);
  h->team = Me;
  h->FLAGS = (h->FLAGS | HF_COMPLETE) & ~HF_LOWCLASS;
  h->STATE = HS_COMPLETE;
  h->tenantclass = TC_EMPTY;
  CheatMask = 0x10;  // every class may be chosen
  for (int32_t k = 0; k < 10; k++) {
    EXPECT_GT(TenantClasses[k].QuestionText, 0) << "class " << k;
    EXPECT_STRNE(GetMessageText(TenantClasses[k].QuestionText), "") << "class " << k;
  }
  TeamRecords[Me].Cadets[0] = 3;
  // 14 is outside the ten classes and covers the panel with nothing chosen; 0 covers the texts of
  // a chosen class.
  for (int32_t chosen : {14, 0}) {
    SCOPED_TRACE(chosen);
    Open(gmAssignTenant);
    CurrHouse = h;
    TenantChoiceScreen s;
    s.Enter();
    s.chosen = chosen;
    DrawPanelPicture(s.Picture());
    // The copy is taken after the background picture and before Draw, so the counts below hold
    // only what Draw itself puts on the screen.
    const std::vector<uint16_t> picture(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight);
    s.Draw();
    // Counts the pixels in a rectangle that differ from the background copy. The rectangle is cut
    // to the screen first, so one that reaches over the edge cannot read outside the buffer.
    auto changed = [&](int32_t x0, int32_t y0, int32_t w, int32_t hgt) {
      int32_t n = 0;
      for (int32_t y = std::max(y0, 0); y < std::min(y0 + hgt, ScreenHeight); y++)
        for (int32_t x = std::max(x0, 0); x < std::min(x0 + w, ScreenWidth); x++)
          n += WorkScreen[size_t(y) * ScreenWidth + x] != picture[size_t(y) * ScreenWidth + x];
      return n;
    };
    for (int32_t k = 0; k < 10; k++) {
      const BUTTON* b = FindMessage(hbClassFirst + k);
      ASSERT_NE(b, nullptr);
      // The rectangle leaves out 16 pixels at the sides and 4 at top and bottom, so a change at
      // the button's edge alone does not pass for a picture.
      EXPECT_GT(changed(b->x + 16, b->y + 4, b->w - 32, b->h - 8), 150) << "class " << k << " has no picture";
      EXPECT_TRUE(b->enabled) << "class " << k << " cannot be pressed";
    }
    // The texts' column: nothing reaches the panel's last pixels.
    EXPECT_GT(changed(PanelX + 276, PanelY + 182, PanelW - 276, 120), 100);
    EXPECT_EQ(changed(PanelX + PanelW - 4, PanelY + 182, 4, 120), 0) << "a line runs off the panel";
    FreePanelPicture();
  }
  TeamRecords[Me].Cadets[0] = 0;
}

// Each screen drawn over a generated house: inside its panel only. With
// BF_SHOWCASE_PANELS set to a folder the pictures are kept there.
TEST_F(HouseScreens, EachScreenDrawsInsideItsPanel) {
  HOUSE* h = MyLetLowClassHouse();
  ASSERT_NE(h, nullptr);
  CurrHouse = h;
  CurrHouseID = h->id;
  fEstateInfo = 1;
  EstateAgentScreen agent;
  TenantsScreen tenants;
  HouseDataScreen data;
  SiteScreen site;
  TenantChoiceScreen choice;
  const struct {
    const char* name;
    int32_t mode;
    PanelScreen* screen;
  } screens[] = {{"estateagent", gmEstateAgent, &agent}, {"tenants", gmViewTenants, &tenants},
                 {"housedata", gmHouseData, &data},      {"sitedata", gmSiteData, &site},
                 {"assigntenant", gmAssignTenant, &choice}};
  const char* keep = std::getenv("BF_SHOWCASE_PANELS");
  for (const auto& s : screens) {
    SCOPED_TRACE(s.name);
    Open(s.mode);
    // CurrHouse is set again after Open, so that each screen gets this house whatever opening a
    // mode or the screen before did to the global.
    CurrHouse = h;
    // Neighbouring pixels differ and the pattern repeats only after 65536 of them, so a stray line
    // or fill in one colour cannot blend into it.
    for (int i = 0; i < ScreenWidth * ScreenHeight; i++) WorkScreen[i] = uint16_t(i * 7 + 1);
    // Two copies are needed: this one shows drawing outside the panel by the picture or the
    // screen, and the later one shows what Draw adds on top of the picture.
    const std::vector<uint16_t> before(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight);
    s.screen->Enter();
    s.screen->BeforePicture();
    DrawPanelPicture(s.screen->Picture());
    const std::vector<uint16_t> picture(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight);
    s.screen->Draw();
    int32_t outside = 0, inside = 0;
    for (int32_t y = 0; y < ScreenHeight; y++)
      for (int32_t x = 0; x < ScreenWidth; x++) {
        const size_t i = size_t(y) * ScreenWidth + x;
        // The panel has no right limit here, as it is taken to reach the screen's edge. The view
        // panel, 140 pixels square, is left out of the outside count because house screens may
        // draw there too.
        const bool inPanel = x >= PanelX && y >= PanelY && y < PanelY + PanelH;
        const bool inViewPanel = x >= ViewPanelX && x < ViewPanelX + 140 && y >= ViewPanelY && y < ViewPanelY + 140;
        if (!inPanel && !inViewPanel) outside += WorkScreen[i] != before[i];
        if (inPanel) inside += WorkScreen[i] != picture[i];
      }
    EXPECT_EQ(outside, 0) << s.name;
    EXPECT_GT(inside, 300) << s.name << ": the screen draws over its picture";
    if (keep) WriteWorkScreenBmp(std::string(keep) + "/" + s.name + ".bmp");
    FreePanelPicture();
  }
  fEstateInfo = 0;
}


// The figures printed on the house data screen's bars (growth, mood, police
// interest) read against each bar: their letters stand well apart from it.
TEST_F(HouseScreens, TheBarsFiguresReadAgainstTheirBars) {
  HOUSE* h = MyLetLowClassHouse();
  ASSERT_NE(h, nullptr);
  h->StressTotal = 600;      // a mood of 80%: the bar runs under the figure
  h->PoliceInterest = 90000;  // 90%: so does this one
  CurrHouse = h;
  CurrHouseID = h->id;
  HouseDataScreen s;
  Open(gmHouseData);
  CurrHouse = h;
  s.Enter();
  s.BeforePicture();
  DrawPanelPicture(s.Picture());
  s.Draw();
  // Brightness from 0 to 255, weighted 3, 6 and 1 for red, green and blue. Each channel is shifted
  // down to its mask's lowest bit and scaled by the mask's largest value: with mask 0x07E0 the
  // shift is 5 and 63 becomes 255. This works for any layout of the 16 bits, and an empty mask
  // counts as 0.
  auto luma = [](uint16_t p) {
    auto c = [p](uint32_t mask) {
      int shift = 0;
      while (mask && !((mask >> shift) & 1)) shift++;
      return mask ? int32_t(((uint32_t(p) & mask) >> shift) * 255 / (mask >> shift)) : 0;
    };
    return (c(RedMask) * 3 + c(GreenMask) * 6 + c(BlueMask)) / 10;
  };
  for (int32_t row : {1, 2}) {
    SCOPED_TRACE(row);
    // The bars are 17 pixels apart, so rows 1 and 2 start 287 and 304 below the panel's top. The
    // 60 columns from x0 hold the figure.
    const int32_t y0 = PanelY + 270 + 17 * row, x0 = PanelX + 160, x1 = PanelX + 220;
    // The bar's colour is sampled to the left of the figure, where no letter can cover it. The
    // values set above make the bars long enough to reach beyond this point.
    const uint16_t bar = WorkScreen[size_t(y0 + 1) * ScreenWidth + PanelX + 130];
    int32_t brightest = 0, letters = 0;
    for (int32_t y = y0; y < y0 + 12; y++)
      for (int32_t x = x0; x < x1; x++) {
        const uint16_t p = WorkScreen[size_t(y) * ScreenWidth + x];
        if (p == bar || luma(p) < 24) continue;  // the bar, or a letter's shadow
        letters++;
        // This keeps the largest distance in brightness from the bar, lighter or darker, so
        // smoothed letter edges close to the bar's colour do not spoil the result.
        brightest = std::max(brightest, std::abs(luma(p) - luma(bar)));
      }
    ASSERT_GT(letters, 10) << "no figure on the bar";
    EXPECT_GT(brightest, 110) << "the figure's letters are hard to tell from the bar";
  }
  FreePanelPicture();
}

// The view panel of a house screen plays the house's own animation from the
// installation: every kind has one, and each shows a picture of its own.
TEST_F(HouseScreens, TheViewPanelPlaysEachKindsOwnAnimation) {
  ErrorCode = 0;
  auto shown = [](const char* name) {
    SetVPmode(80, 0, nullptr, FlicsDir, name);
    EXPECT_EQ(ErrorCode, 0u) << name << ": " << (ErrorText ? ErrorText : "");
    EXPECT_STREQ(SpoolName, name);
    EXPECT_EQ(SpoolFileKind, SpoolKind::Flic) << name;
    // The first frame may need several updates. The loop ends when fSpoolStart clears or an error
    // comes up, and after 8 tries at most, so an animation that never starts fails the test
    // instead of hanging it.
    for (int k = 0; k < 8 && fSpoolStart && !ErrorCode; k++) UpdateSpoolFlic(0, 1, 0);
    EXPECT_FALSE(fSpoolStart) << name << ": no first frame";
    std::vector<uint16_t> panel;
    for (int32_t y = 0; y < 140; y++)
      panel.insert(panel.end(), WorkScreen + (ViewPanelY + y) * ScreenWidth + ViewPanelX,
                   WorkScreen + (ViewPanelY + y) * ScreenWidth + ViewPanelX + 140);
    return panel;
  };
  // The default animation goes in first, so a kind that merely shows the default is caught as a
  // duplicate too.
  std::vector<std::vector<uint16_t>> pictures = {shown("DEFAULT.")};
  for (int32_t k = 0; k < HouseKindCount; k++) {
    SCOPED_TRACE(HouseKinds[k].name);
    const std::vector<uint16_t> p = shown(HouseKinds[k].flicname);
    // Each picture is compared with all those before it, so any two kinds that share one are
    // found, and the number says which it was.
    for (size_t i = 0; i < pictures.size(); i++) EXPECT_NE(p, pictures[i]) << "the same picture as number " << i;
    pictures.push_back(p);
  }
  CloseSpoolFlic();

  // The house data screen asks for the house's animation, and a new one only when the name changes.
  HOUSE* h = FirstLetHouse();
  ASSERT_NE(h, nullptr);
  h->team = Me;
  // A spout, a haunting or another special state would choose a different animation, so they are
  // cleared to leave the kind's own.
  h->FLAGS = (h->FLAGS | HF_COMPLETE) & ~(HF_LOWCLASS | HF_HAUNTED | HF_SPOUT);
  h->STATE = HS_COMPLETE;
  h->tenantclass = TC_LEVEL1A;
  h->PartyStart = 0;
  CurrHouse = h;
  CurrHouseID = h->id;
  Open(gmHouseData);
  HouseDataScreen data;
  data.Enter();
  data.Draw();
  EXPECT_STREQ(SpoolName, HouseKinds[HK_DINER1].flicname);
  // Only the tenant changes and Enter is not called again, so Draw alone has to notice the new
  // name and switch the animation.
  h->tenantclass = TC_COCKROACH;
  data.Draw();
  EXPECT_STREQ(SpoolName, "INFESTED.");
  FreePanelPicture();
  CloseSpoolFlic();
}


// The strength bar of a house's screen stays inside its frame: a house
// stronger than its full strength shows a full bar, one below nothing an
// empty bar, and neither spills over the days-left figure or above the frame.
TEST_F(HouseScreens, TheStrengthBarStaysInsideItsFrameWhateverTheHousesStrength) {
  HOUSE* h = FirstLetHouse();
  ASSERT_TRUE(h);
  h->FLAGS |= 0x4000;
  h->maxhtk = 15000;
  // With no daily damage the days left come out at 999 for each strength used here. Otherwise the
  // printed figure would differ between two strips and hide what the bar does.
  h->AgeDecayToday = h->ExtraDamage = h->FloodDamageToday = h->StressDamageToday = 0;
  h->ObjectBytes[PROD_MOUSETRAP] = 1;  // no nest to wait for: the figure is the same in every case
  HouseDataScreen data;
  Open(gmHouseData);
  CurrHouse = h;
  auto strip = [&](int32_t htk) {
    h->HTK = htk;
    EXPECT_EQ(HouseDaysLeft(h), 999);
    // The same pattern is laid down before each drawing, so pixels that nobody draws are equal in
    // two strips and any difference comes from the screen.
    for (int i = 0; i < ScreenWidth * ScreenHeight; i++) WorkScreen[i] = uint16_t(i * 7 + 1);
    data.Enter();
    data.BeforePicture();
    DrawPanelPicture(data.Picture());
    data.Draw();
    FreePanelPicture();
    const int32_t x = PanelX + PanelW - 12;  // the bar's column
    std::vector<uint16_t> v;
    // The strip takes in 20 columns around the bar and starts at the top of the screen, so a bar
    // that grows past its frame shows up as a difference.
    for (int32_t y = 0; y < 470; y++)
      for (int32_t i = -8; i < 12 && x + i < ScreenWidth; i++) v.push_back(WorkScreen[y * ScreenWidth + x + i]);
    return v;
  };
  // Each odd strength is paired with a proper one whose drawing it must match pixel for pixel:
  // 30000 has to look like 15000, the full strength, and -15000 like 0.
  struct Case {
    const char* what;
    int32_t htk, looksLike;
  } cases[] = {
      {"twice its full strength", 30000, 15000},
      {"a little over full", 16000, 15000},
      {"below nothing", -15000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(strip(c.htk), strip(c.looksLike));
  }
  // Without this check a bar that is never drawn would pass all the comparisons above.
  EXPECT_NE(strip(15000), strip(0)) << "the bar shows the strength";
}

}  // namespace

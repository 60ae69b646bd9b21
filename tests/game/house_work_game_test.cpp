// A running game on a generated chapter map: workers walk to a building site
// and build it, a fixer repairs a damaged house, gadgets wear out, objects are
// picked up and dropped, and braziers light up the ground round them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/placed_objects.h"
#include "game/team_money.h"
#include "media/work_screen.h"
#include "net/lockstep.h"
#include "ui/ui_state.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "sim/act_lists.h"
#include "sim/braziers.h"
#include "sim/carried_items.h"
#include "sim/char_types.h"
#include "sim/house_work.h"
#include "sim/intelligence.h"
#include "sim/mov.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/tool_types.h"
#include "ui/map_view.h"
#include "world/arena.h"
#include "world/house_blocks.h"
#include "world/team_data.h"
#include "world/tenant_class_ids.h"
#include "world/world_setup.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/sat_cases.h"
#include "sim/tool_ids.h"
#include "support/fatal_catch.h"
#include "support/walker_world.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/map_file.h"
#include "platform/game_constants.h"
#include "world/houses.h"

namespace {

constexpr int32_t Me = 1;
constexpr int32_t LetKind = HK_DINER1;  // a small letting house

class HouseWorkGame : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayWalkerMap(11);
  }
  void Tick() {
    InternalClock += 1;
    NetworkTick();
    UpdateGame(0);
  }
  // A house of the kind on the first empty block, for the team.
  HOUSE* NewHouse(int32_t kind, int32_t team, bool complete) {
    for (int32_t b = 0; b < HBlkCount; b++) {
      const HBlk& blk = HBlkList[b];
      if (blk.pFirstHouse || blk.Owner > 0) continue;
      const HouseKind& k = HouseKinds[kind];
      HousePlot p{};
      p.kind = kind;
      p.placed = 1;
      p.second = 1;
      p.sizex = k.footw + k.marginx + 3;
      p.sizey = k.footh + k.marginy + 3;
      if (blk.x1 - blk.x0 - 1 < p.sizex + 2 || blk.y1 - blk.y0 - 1 < p.sizey + 2) continue;
      p.farx = blk.x1 - 1;
      p.fary = blk.y1 - 1;
      p.cornerdx = p.cornerdy = 2;
      p.footw = k.footw;
      p.footh = k.footh;
      p.doorside = 0;
      BuyHBlk(team, b);
      fSettingUp = complete;
      HOUSE* h = CreateHouse(&p, -1, team);
      if (complete) CompleteHouse(h);
      fSettingUp = 0;
      return h;
    }
    return nullptr;
  }
  OPPN* ManAtHQ(int32_t type, int32_t team) {
    HOUSE* hq = TeamRecords[team].HQ;
    int32_t x, y;
    FindFrontGarden(hq, &x, &y, "test", nullptr);
    return CreateChar(team, type, x, y);
  }
  // A free garden cell of the house's plot, the first from its far corner's
  // row back; false when it has none.
  static bool GardenCell(const HOUSE* h, int32_t* x, int32_t* y) {
    for (int32_t cy = h->fary - h->sizey; cy <= h->fary; cy++)
      for (int32_t cx = h->farx - h->sizex; cx <= h->farx; cx++)
        if ((ColdAt(cx, cy) & 0x3c) == 0x1c && !SpfxAt(cx, cy)) {
          *x = cx;
          *y = cy;
          return true;
        }
    return false;
  }
  // An indoor gadget ordered for the house and its delivery man come to the
  // door with it; the order's place in the team's delivery ring in *slot.
  OPPN* IndoorDelivery(HOUSE* h, int32_t product, int32_t* slot) {
    *slot = TeamRecords[h->team].DeliveryWrite & 63;
    if (AddPlacedObject(product, h->cornerx, h->cornery, h->team) != 1) return nullptr;
    OPPN* w = ManAtHQ(ctDelivery, h->team);
    if (!w) return nullptr;
    w->currSite = h;
    w->activitycount = *slot;
    w->objcarried = product;
    w->numcarried = 1;
    return w;
  }
};

TEST_F(HouseWorkGame, WorkersWalkToASiteAndBuildItToTheEnd) {
  HOUSE* h = NewHouse(LetKind, Me, false);
  ASSERT_TRUE(h);
  ASSERT_LT(h->STATE, HS_COMPLETE);
  for (int32_t m = 0; m < 3; m++) TeamRecords[Me].ResourceStock[m] = 1000;
  std::vector<OPPN*> crew;
  auto sendToSite = [&](OPPN* w) {
    StartTask(w, tkWork, ActListAt(alBuild));
    FindFrontGarden(h, &w->DestnX, &w->DestnY, "test", w);
    w->destSite = h;
  };
  for (int32_t i = 0; i < 4; i++) {
    OPPN* w = ManAtHQ(ctWorker, Me);
    ASSERT_TRUE(w);
    w->experience = 100;
    sendToSite(w);
    crew.push_back(w);
  }
  int32_t ticks = 0, done = 0, day = GameTime;
  bool arrived = false;
  while (!(h->FLAGS & HF_COMPLETE) && ticks < 120 * 400) {
    Tick();
    ticks++;
    // Each morning the player sends back to the site whoever went off it.
    if (GameTime != day) {
      day = GameTime;
      for (OPPN* w : crew)
        if (w->currSite.get() != h && w->destSite.get() != h) sendToSite(w);
    }
    for (OPPN* w : crew) arrived |= w->currSite.get() == h;
    ASSERT_GE(h->WorkDone, done) << "the work only grows";
    done = h->WorkDone;
  }
  EXPECT_TRUE(arrived) << "nobody reached the site";
  int32_t on = 0;
  for (OPPN* w : crew) on += w->currSite.get() == h;
  ASSERT_TRUE(h->FLAGS & HF_COMPLETE) << "work done " << h->WorkDone << " at day " << GameTime << ", " << on
                                      << " builders on the site";
  int32_t onSite = 0;
  for (OPPN* w : crew) onSite += w->currSite.get() == h;
  EXPECT_GT(onSite, 0) << "the builders stay on the plot";
}

TEST_F(HouseWorkGame, AFixerIsSentToTheFirstHouseBelowHalfAndRepairsIt) {
  HOUSE* a = NewHouse(LetKind, Me, true);
  HOUSE* b = NewHouse(LetKind, Me, true);
  ASSERT_TRUE(a && b);
  // Both in one ring, as houses of one block are; b is the worse one.
  a->ringnext = b;
  b->ringnext = a;
  a->HTK = a->maxhtk * 40 / 100;
  b->HTK = b->maxhtk * 30 / 100;
  a->FLAGS |= HF_NEEDSREPAIR;
  b->FLAGS |= HF_NEEDSREPAIR;
  TeamRecords[Me].Cash = 1000000;
  OPPN* f = ManAtHQ(ctFixer, Me);
  ASSERT_TRUE(f);
  f->tool = TOOL_AUTOTOOL;
  PickHouseToRepair(f, b);
  // The first candidate after b along the ring is a, below half: it is taken at once.
  EXPECT_EQ(f->destSite.get(), a);
  EXPECT_TRUE(a->FLAGS & HF_REPAIRING);
  EXPECT_FALSE(b->FLAGS & HF_REPAIRING);
  // Inside the house (as the walk in ends) the repair runs through the game step.
  f->xpos = a->cornerx * 16 + 8;
  f->ypos = a->cornery * 16 + 8;
  f->currSite = a;
  f->sqf_inhouse = 1;
  f->tool = TOOL_FIXERTOOL;  // repairs this house only
  StartTask(f, tkWork, ActListAt(alRepairHere));
  const int32_t before = a->HTK;
  for (int32_t i = 0; i < 60 * 400 && a->HTK + RepairsPerDay < a->maxhtk; i++) Tick();
  EXPECT_GT(a->HTK, before);
  EXPECT_GE(a->HTK + RepairsPerDay, a->maxhtk) << "the repair goes on until one more day's work would pass the top";
  EXPECT_LT(TeamRecords[Me].Cash, 1000000) << "repairs are paid for";
}

// A pine tree planted on the cell in front of the door, as a computer team
// plants its defences: a fixer sent to the house whose door point falls on
// that cell walks up beside it, goes in and repairs the house.
TEST_F(HouseWorkGame, AFixerGetsInAtADoorWhoseCellATreeTakes) {
  HOUSE* h = NewHouse(LetKind, Me, true);
  ASSERT_TRUE(h);
  h->ringnext = h;
  h->HTK = h->maxhtk * 30 / 100;
  h->FLAGS |= HF_NEEDSREPAIR;
  TeamRecords[Me].Cash = 1000000;
  int32_t dx, dy;
  HouseDoorCell(h, &dx, &dy);
  const int32_t tx = dx >> 4, ty = dy >> 4;
  ASSERT_EQ(ColdAt(tx, ty) & 0x3c, 0x1c) << "a garden cell, as the tree planting asks";
  ASSERT_EQ(AddPlacedObject(PROD_PINETREE1, tx, ty, Me), 1);
  ASSERT_FALSE(ColdAt(tx, ty) & COLD_FREE);
  OPPN* f = ManAtHQ(ctFixer, Me);
  ASSERT_TRUE(f);
  // The door point is drawn at random: the game's own draws until one lands on the tree.
  for (int32_t i = 0; i < 100 && (f->DestnX >> 4 != tx || f->DestnY >> 4 != ty); i++) {
    f->tool = TOOL_AUTOTOOL;
    h->FLAGS &= ~HF_REPAIRING;  // a house being repaired is passed over
    PickHouseToRepair(f, h);
    ASSERT_EQ(f->destSite.get(), h);
  }
  ASSERT_EQ(f->DestnX >> 4, tx);
  ASSERT_EQ(f->DestnY >> 4, ty);
  const int32_t before = h->HTK;
  bool in = false;
  int32_t lastx = f->xpos, lasty = f->ypos;
  for (int32_t i = 0; i < 30 * 400; i++) {
    Tick();
    in = f->sqf_inhouse && f->currSite.get() == h;
    if (in) break;
    lastx = f->xpos;
    lasty = f->ypos;
    ASSERT_FALSE(lastx >> 4 == tx && lasty >> 4 == ty) << "he walked into the tree";
  }
  ASSERT_TRUE(in) << "the fixer is at " << f->xpos << "," << f->ypos << " for the door point " << f->DestnX << ","
                  << f->DestnY;
  EXPECT_EQ(std::abs((lastx >> 4) - tx) + std::abs((lasty >> 4) - ty), 1) << "he went in from beside the tree";
  for (int32_t i = 0; i < 10 * 400 && h->HTK <= before; i++) Tick();
  EXPECT_GT(h->HTK, before) << "the repair runs";
}

TEST_F(HouseWorkGame, TheRepairerTakesTheLowestShareBelowHalfAfterAStrongerFirstCandidate) {
  struct Case {
    int32_t pct[3];  // the houses after the given one, in ring order
    int32_t expect;  // index of the chosen one, -1 none
  };
  const Case cases[] = {
      {{80, 45, 30}, 2},  // first above half held, the lowest below half wins
      {{80, 90, 70}, 0},  // nothing below half: the first candidate stands
      {{40, 20, 10}, 0},  // the first is below half: the search stops there
      {{100, 60, 49}, 2},
  };
  std::vector<HOUSE*> hs;
  for (int32_t i = 0; i < 4; i++) {
    HOUSE* h = NewHouse(LetKind, Me, true);
    ASSERT_TRUE(h);
    hs.push_back(h);
  }
  for (int32_t i = 0; i < 4; i++) hs[i]->ringnext = hs[(i + 1) % 4];
  for (const Case& c : cases) {
    for (int32_t i = 0; i < 3; i++) {
      HOUSE* h = hs[i + 1];
      h->FLAGS = (h->FLAGS | HF_NEEDSREPAIR | HF_COMPLETE) & ~(HF_REPAIRING | HF_CONDEMNED);
      h->HTK = h->maxhtk * c.pct[i] / 100;
    }
    hs[0]->FLAGS &= ~HF_NEEDSREPAIR;
    OPPN* f = ManAtHQ(ctFixer, Me);
    PickHouseToRepair(f, hs[0]);
    EXPECT_EQ(f->destSite.get(), hs[c.expect + 1]) << c.pct[0] << " " << c.pct[1] << " " << c.pct[2];
    KillOppn(f);
  }
}

TEST_F(HouseWorkGame, TwoSafesWearOutOneAfterTheOther) {
  HOUSE* h = NewHouse(LetKind, Me, true);
  ASSERT_TRUE(h);
  h->ObjectBytes[PROD_SAFE] = 32;
  h->GadgetCondition[PROD_SAFE] = 100;
  int32_t uses = 0;
  while (h->ObjectBytes[PROD_SAFE] == 32 && uses < 1000) {
    WearGadget(h, PROD_SAFE, 30);
    uses++;
  }
  EXPECT_EQ(uses, 4);  // 100 -> 70, 40, 10, -20
  EXPECT_EQ(h->ObjectBytes[PROD_SAFE], 16);
  EXPECT_EQ(h->GadgetCondition[PROD_SAFE], 100) << "the second safe takes over";
  for (uses = 0; h->ObjectBytes[PROD_SAFE] && uses < 1000; uses++) WearGadget(h, PROD_SAFE, 30);
  EXPECT_EQ(uses, 4);
  EXPECT_EQ(h->ObjectBytes[PROD_SAFE], 0);
  EXPECT_EQ(h->GadgetCondition[PROD_SAFE], 0);
  WearGadget(h, PROD_SAFE, 30);
  EXPECT_EQ(h->ObjectBytes[PROD_SAFE], 0) << "nothing left to wear";
}

TEST_F(HouseWorkGame, AGadgetOnThePlotGoesWhenItWearsOut) {
  for (int32_t prod : {PROD_DOGKENNEL, PROD_PINETREE2, PROD_APPLETREE4}) {
    SCOPED_TRACE(ProductTypes[prod].name);
    HOUSE* h = NewHouse(LetKind, Me, true);
    ASSERT_TRUE(h);
    const ProductType& pt = ProductTypes[prod];
    ASSERT_GT(pt.spfxrow, 0);
    ASSERT_LT(pt.spfxrow, SpfxTypeCount) << "the product has an item row";
    const int32_t kind = PlacedObjectType(prod);
    // The gadget standing in the plot's far corner, its cell taken.
    const int32_t x = h->farx - 1, y = h->fary - 1;
    SpfxMap[y * MapWidth + x] = uint16_t(pt.spfxrow * 5 + 1);
    Cold[y * MapWidth + x] &= uint8_t(~COLD_FREE);
    h->ObjectBytes[kind] = 16;
    h->GadgetCondition[kind] = 20;
    WearGadget(h, prod, 15);
    EXPECT_EQ(SpfxAt(x, y), pt.spfxrow * 5 + 1) << "still charged";
    WearGadget(h, prod, 15);
    EXPECT_EQ(SpfxAt(x, y), 0);
    EXPECT_TRUE(ColdAt(x, y) & COLD_FREE) << "its cell is walkable again";
    EXPECT_EQ(h->ObjectBytes[kind], 0);
    EXPECT_EQ(h->GadgetCondition[kind], 0);
  }
}

// satPickup's eligibility, run on the pick-up list's operand.
TEST_F(HouseWorkGame, APickUpNeedsACarrierThatMayCarryAndAnObjectItMayTake) {
  struct Case {
    const char* what;
    int32_t carrierTeam, objectTeam, type;
    uint32_t carrierFlags2, objectFlags2, cheat;
    int32_t dx;
    bool ok;
    uint32_t objectFlags = 0;  // more flags of the object
    bool inHouse = false;
    bool escortList = false;  // the pick-up of the escort list, not of the pick-up order
  };
  const Case cases[] = {
      {"own brazier", 1, 1, ctBrazier, 0x400, 0x1000, 0, 3, true},
      {"another team's brazier", 1, 2, ctBrazier, 0x400, 0x1000, 0, 3, false},
      {"another team's brazier, cheat", 1, 2, ctBrazier, 0x400, 0x1000, 0x4, 3, true},
      {"a bomb of anyone", 1, 3, ctBomb, 0x400, 0x800, 0, 7, true},
      {"too far", 1, 3, ctBomb, 0x400, 0x800, 0, 8, false},
      {"cannot carry", 1, 1, ctBrazier, 0, 0x1000, 0, 3, false},
      {"already carrying", 1, 1, ctBrazier, 0x500, 0x1000, 0, 3, false},
      {"the council takes anything", 0, 2, ctBrazier, 0x400, 0, 0, 3, true},
      {"one of the team's own undesirables", 2, 2, ctHoods, 0x400, 0, 0, 3, false},
      // The escorts of the computer teams carry their team's undesirables,
      // out in the open only.
      {"an escort, his team's undesirable", 2, 2, ctHoods, 0x400, 0, 0, 3, true, 0, false, true},
      {"an escort, another team's undesirable", 2, 3, ctHoods, 0x400, 0, 0, 3, false, 0, false, true},
      {"an escort, his team's undesirable locked away", 2, 2, ctHoods, 0x400, 0, 0, 3, false, 0x800, false, true},
      {"an escort, his team's undesirable indoors", 2, 2, ctHoods, 0x400, 0, 0, 3, false, 0, true, true},
  };
  for (const Case& c : cases) {
    CheatMask = c.cheat;
    HOUSE* hq = TeamRecords[Me].HQ;
    int32_t x, y;
    FindFrontGarden(hq, &x, &y, "test", nullptr);
    OPPN* p = CreateChar(c.carrierTeam, ctWorker, x, y);
    OPPN* o = CreateChar(c.objectTeam, c.type, x + c.dx, y);
    ASSERT_TRUE(p && o);
    p->flags2 = (p->flags2 & ~0x500u) | c.carrierFlags2;
    o->flags2 = (o->flags2 & ~0x1800u) | c.objectFlags2;
    o->flags |= c.objectFlags;
    if (c.inHouse) o->sqf_inhouse = 1, o->currSite = hq;
    p->targetOppn = o;
    const uint32_t* list = ActListAt(c.escortList ? alEscort : alPickup);
    const int32_t operand = c.escortList ? 3 : 2;  // satPickup's operand
    p->subactionLoop = list;
    p->subactionList = list + operand;
    bool again = false;
    SatPickup(p, again);
    if (c.ok) {
      EXPECT_EQ(p->subactionList.get(), list + operand + 1) << c.what;
      EXPECT_TRUE(o->flags2 & 0x80) << c.what;
      EXPECT_EQ(o->targetOppn.get(), p) << c.what;
      EXPECT_TRUE(p->flags2 & 0x100) << c.what;
    } else {
      EXPECT_EQ(p->subactionList.get(), ActListAt(c.escortList ? alGoHome : alStand)) << c.what;
      EXPECT_FALSE((o->flags2 & 0x80) && o->targetOppn.get() == p) << c.what;
    }
    KillOppn(o);
    KillOppn(p);
  }
  CheatMask = 0;
}

TEST_F(HouseWorkGame, ACarriedBrazierFollowsItsCarrierAndFallsWhenDropped) {
  OPPN* p = ManAtHQ(ctWorker, Me);
  OPPN* b = CreateChar(Me, ctBrazier, p->xpos + 2, p->ypos);
  OPPN* b2 = CreateChar(Me, ctBrazier, p->xpos - 2, p->ypos);
  ASSERT_TRUE(p && b && b2);
  p->flags2 |= 0x400;
  PickUpItem(p, b);
  EXPECT_EQ(b->zadjust, -4 - CharTypes[ctWorker].height);
  p->xpos += 40;
  CheckCarried(b);
  EXPECT_EQ(b->xpos, p->xpos);
  EXPECT_EQ(b->ypos, p->ypos);
  DropAllCarried(p);
  EXPECT_FALSE(b->flags2 & 0x280);
  EXPECT_TRUE(b->flags2 & 0x2000) << "it falls";
  EXPECT_FALSE(p->flags2 & 0x100);
  EXPECT_EQ(b->targetOppn.get(), nullptr);
  // The dropped brazier is last in the chain.
  OPPN* last = nullptr;
  for (OPPN* o = OppnList->nextbrazier; o && o->nextbrazier; o = o->nextbrazier) last = o;
  EXPECT_EQ(last, b);
  // A carrier that dies drops what it carries.
  PickUpItem(p, b2);
  p->htk = 0;
  CheckCarried(b2);
  EXPECT_FALSE(b2->flags2 & 0x80);
}

TEST_F(HouseWorkGame, BraziersLightUpTowardsTheirTargetDayByDay) {
  HOUSE* hq = TeamRecords[Me].HQ;
  ASSERT_TRUE(hq);
  const int32_t cx = (hq->cornerx - 2) * 16, cy = (hq->cornery - 2) * 16;
  // One brazier 15 cells out from the centre: target 7.
  // The test's brazier alone in the chain.
  while (OPPN* o = OppnList->nextbrazier->nextbrazier ? OppnList->nextbrazier.get() : nullptr) {
    ChainUnlink<&OPPN::nextbrazier, &OPPN::prevbrazier>(o);
    o->nextbrazier = o->prevbrazier = nullptr;
    o->teamno = 3;  // out of the test team's chains
  }
  OPPN* b = CreateChar(Me, ctBrazier, cx + 15 * 16, cy);
  ASSERT_TRUE(b);
  b->taskcount = 0;
  b->experience = 10;
  b->flags2 &= ~0x2080u;
  std::vector<int32_t> levels;
  for (int32_t i = 0; i < 12; i++) {
    CalcBrazierLevels();
    levels.push_back(b->taskcount);
  }
  EXPECT_EQ(b->stopRange, 7);
  EXPECT_EQ(levels, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7, 7}));
  const int32_t bx = b->xpos >> 4, by = b->ypos >> 4;
  EXPECT_EQ(ControlAt(bx, by), Me * 4 + 3);
  EXPECT_EQ(ControlAt(bx + 4, by), Me * 4 + 3);     // k = 4 + 3 = 7
  EXPECT_EQ(ControlAt(bx + 5, by + 2), Me * 4 + 2);  // k = 8
  EXPECT_EQ(ControlAt(bx - 6, by), Me * 4 + 1);      // k = 9
  EXPECT_EQ(ControlAt(bx + 8, by), 0);               // k = 11: nothing
  // Carried, it goes out one level a sub-tick and stamps nothing at 0.
  b->flags2 |= 0x80;
  for (int32_t i = 0; i < 7; i++) CalcBrazierLevels();
  EXPECT_EQ(b->taskcount, 0);
  EXPECT_EQ(ControlAt(bx, by), 0);
  b->flags2 &= ~0x80u;
  // Through the real game step over some days it comes back to its target.
  for (int32_t i = 0; i < 3 * 400; i++) Tick();
  EXPECT_EQ(b->taskcount, 7);
}

TEST(BrazierTables, TargetByDistanceAndStrengthByLevel) {
  const int32_t targets[][2] = {{0, 10}, {192, 10}, {207, 10}, {208, 9}, {240, 7}, {351, 1}, {352, 0}, {1000, 0}};
  for (auto& t : targets) EXPECT_EQ(BrazierTarget(t[0]), t[1]) << t[0];
  // Level 10: 3 up to 7 cells, 2 at 8, 1 at 9, 0 at 10; level 5: 3 up to 2, 2 at 3, 1 at 4, 0 at 5.
  const int32_t level10[] = {3, 3, 3, 3, 3, 3, 3, 3, 2, 1, 0};
  const int32_t level5[] = {3, 3, 3, 2, 1, 0, -1, -1, -1, -1, -1};
  for (int32_t d = 0; d <= 10; d++) {
    EXPECT_EQ(BrazierStrength(d + 10 - 10), level10[d]) << d;
    EXPECT_EQ(BrazierStrength(d + 10 - 5), level5[d]) << d;
  }
}

TEST_F(HouseWorkGame, TwoTeamsBraziersKeepTheFirstStampAndTheLaterOneIsCapped) {
  OPPN* a = CreateChar(1, ctBrazier, 40 * 16 + 8, 40 * 16 + 8);
  OPPN* c = CreateChar(2, ctBrazier, 46 * 16 + 8, 44 * 16 + 8);
  ASSERT_TRUE(a && c);
  std::memset(ControlMap, 0, size_t(MapWidth + 20) * (MapHeight + 20));
  a->taskcount = c->taskcount = 10;
  StampBrazierLevel(a);
  StampBrazierLevel(c);
  EXPECT_EQ(a->experience, 10) << "nothing met";
  EXPECT_EQ(ControlAt(43, 40), 1 * 4 + 3) << "the first stamp stays";
  EXPECT_EQ(ControlAt(43, 44), 1 * 4 + 3);
  EXPECT_EQ(ControlAt(52, 44), 2 * 4 + 3);
  // The last rival cell of c's scan lies in a's bottom row (y 50): dy = 6, dx = 4.
  EXPECT_EQ(c->experience, 6);
  a->taskcount = 5;
  std::memset(ControlMap, 0, size_t(MapWidth + 20) * (MapHeight + 20));
  StampBrazierLevel(a);
  StampBrazierLevel(c);
  // a now reaches 5 cells (x 35 .. 45, y 35 .. 45): the last rival cell of c's
  // scan is at dx -1, dy 1.
  EXPECT_EQ(c->experience, 1);
}


// A list of the test's own in the arena: the words from `words`.
const uint32_t* OwnList(std::initializer_list<uint32_t> words) {
  uint32_t* w = ArenaNew<uint32_t>(uint32_t(words.size()), "test list");
  uint32_t i = 0;
  for (uint32_t v : words) w[i++] = v;
  return w;
}

TEST_F(HouseWorkGame, HouseFlagsAreSetAndClearedFromANegatedMask) {
  HOUSE* h = NewHouse(LetKind, Me, true);
  ASSERT_TRUE(h);
  OPPN* p = ManAtHQ(ctWorker, Me);
  p->currSite = h;
  const uint32_t mask = 0u - 0x40u;
  const uint32_t* list = OwnList({satSetHFlags, mask, satClrHFlags, mask, satNone});
  const uint32_t flags = h->FLAGS & ~0x40u;
  h->FLAGS = flags;
  bool again = false;
  p->subactionList = list + 1;
  SatSetHFlags(p, again);
  EXPECT_EQ(h->FLAGS, flags | 0x40);
  EXPECT_EQ(p->subactionList.get(), list + 2);
  p->subactionList = list + 3;
  SatClrHFlags(p, again);
  EXPECT_EQ(h->FLAGS, flags) << "only the mask's bits go";
  // Without a house the clearing is skipped.
  p->currSite = nullptr;
  p->subactionList = list + 3;
  SatClrHFlags(p, again);
  EXPECT_EQ(p->subactionList.get(), list + 4);
}

TEST_F(HouseWorkGame, DetonatingRefundsAQuarterOfTheOwnHouseOnly) {
  HOUSE* site = NewHouse(LetKind, Me, false);
  HOUSE* done = NewHouse(LetKind, Me, true);
  HOUSE* theirs = NewHouse(LetKind, 2, true);
  ASSERT_TRUE(site && done && theirs);
  const HouseKind& k = HouseKinds[LetKind];
  struct Case {
    HOUSE* h;
    int32_t refund;
  };
  const Case cases[] = {{site, k.baseprice / 4}, {done, k.baseprice / 4}, {theirs, 0}};
  for (const Case& c : cases) {
    OPPN* p = ManAtHQ(ctWorker, Me);
    p->targetSite = c.h;
    const int32_t cash = TeamRecords[Me].Cash;
    bool again = false;
    SatDetonate(p, again);
    EXPECT_EQ(TeamRecords[Me].Cash - cash, c.refund) << "kind value " << (c.h == site ? "unfinished" : "complete");
    EXPECT_EQ(p->targetSite.get(), nullptr);
    EXPECT_TRUE(again);
    KillOppn(p);
  }
}

TEST_F(HouseWorkGame, TheSpareWorkerIsLeaderlessThenLeastExperiencedThenCheapestTooled) {
  HOUSE* hq = TeamRecords[Me].HQ;
  ASSERT_TRUE(hq);
  // Only the test's workers wait inside.
  for (OPPN* o = OppnList->nextchar; o && o->nextchar; o = o->nextchar)
    if (o->teamno == Me) o->sqf_inhouse = 0;
  auto inside = [&](int32_t exp, bool led, int32_t tool) {
    OPPN* w = ManAtHQ(ctWorker, Me);
    w->currSite = hq;
    w->sqf_inhouse = 1;
    w->experience = exp;
    w->tool = tool;
    if (led) w->leader = w;
    return w;
  };
  OPPN* led = inside(10, true, TOOL_HANDS);
  OPPN* free90 = inside(90, false, TOOL_HANDS);
  EXPECT_EQ(FindSpareWorker(Me), free90) << "a leaderless worker beats one with a leader";
  OPPN* free50 = inside(50, false, TOOL_RIVET);
  EXPECT_EQ(FindSpareWorker(Me), free50) << "then the lower experience";
  int32_t cheap = TOOL_DRILL, dear = TOOL_RIVET;
  if (ToolTypes[cheap].price > ToolTypes[dear].price) std::swap(cheap, dear);
  free50->tool = dear;
  OPPN* other50 = inside(50, false, cheap);
  if (ToolTypes[cheap].price < ToolTypes[dear].price)
    EXPECT_EQ(FindSpareWorker(Me), other50) << "then the cheaper tool";
  other50->tool = dear;
  OPPN* firstInChain = nullptr;
  for (OPPN* o = OppnList->nextchar; o && o->nextchar && !firstInChain; o = o->nextchar)
    if (o == free50 || o == other50) firstInChain = o;
  EXPECT_EQ(FindSpareWorker(Me), firstInChain) << "the earlier in the chain wins a tie";
  free50->htk = 0;
  other50->htk = 0;
  EXPECT_EQ(FindSpareWorker(Me), free90) << "the dead are no candidates";
  free90->sqf_inhouse = 0;
  EXPECT_EQ(FindSpareWorker(Me), led);
  EXPECT_EQ(FindSpareWorker(3), nullptr);
}

TEST_F(HouseWorkGame, TheNearestTravelPointIsOneOfTheTeamOrOfNoTeam) {
  NumTubeSites = 0;
  AddTubeSite(10, 10, 1, 1);  // 0: team 1
  AddTubeSite(20, 20, 1, 0);  // 1: anyone's
  AddTubeSite(12, 10, 1, 3);  // 2: team 3
  AddTubeSite(11, 11, 0, 0);  // 3: not open yet
  AddTubeSite(14, 10, 1, 0);  // 4: anyone's, as near as 2 from (13, 10)
  struct Case {
    int32_t team, x, y, index, distance;
  };
  const Case cases[] = {
      {2, 10, 10, 4, 4},   // teams 1 and 3 are passed over
      {1, 10, 10, 0, 0},
      {3, 13, 10, 2, 1},   // the first of equals wins
      {0, 11, 11, 0, 2},   // team 0 takes any open one
      {2, 19, 21, 1, 2},
  };
  for (const Case& c : cases) {
    int32_t d = -1;
    EXPECT_EQ(NearestTravelPoint(c.team, c.x, c.y, &d), c.index) << c.team << " " << c.x << "," << c.y;
    EXPECT_EQ(d, c.distance);
  }
  NumTubeSites = 0;
  EXPECT_EQ(NearestTravelPoint(0, 1, 1, nullptr), -1);
}

TEST_F(HouseWorkGame, ABeaconDroppedInThePoliceStationPassesToTheCouncil) {
  ASSERT_TRUE(PoliceHQ);
  OPPN* p = ManAtHQ(ctWorker, Me);
  p->flags2 |= 0x400;
  OPPN* b = CreateChar(2, ctBeacon, p->xpos, p->ypos);
  ASSERT_TRUE(b);
  b->policeindex = 5;
  PoliceList[5] = PoliceRecord{};
  PoliceList[5].HBlkIndex = -1;
  PickUpItem(p, b);
  EXPECT_EQ(b->teamno, Me) << "a beacon changes team when taken";
  // Dropped on a block's open ground: level 2, counted in the block.
  const int32_t block = 0;
  const HBlk& blk = HBlkList[block];
  int32_t cx = -1, cy = -1;
  for (int32_t y = blk.y0 + 1; y < blk.y1 && cx < 0; y++)
    for (int32_t x = blk.x0 + 1; x < blk.x1 && cx < 0; x++)
      if (FindHBlk(x, y) == block && !HouseAtMapPos(x * 16 + 8, y * 16 + 8)) {
        cx = x;
        cy = y;
      }
  ASSERT_GE(cx, 0);
  const int32_t beacons = blk.Beacons, mine = blk.TeamBeacons[Me];
  b->xpos = cx * 16 + 8;
  b->ypos = cy * 16 + 8;
  b->currSite = nullptr;
  DropItem(b);
  EXPECT_EQ(b->taskcount, 2);
  EXPECT_EQ(PoliceList[5].Level, 2);
  EXPECT_EQ(PoliceList[5].HBlkIndex, block);
  EXPECT_EQ(PoliceList[5].PayingTeam, Me);
  EXPECT_EQ(blk.Beacons, beacons + 1);
  EXPECT_EQ(blk.TeamBeacons[Me], mine + 1);
  // Taken again and dropped inside the police station.
  PickUpItem(p, b);
  b->currSite = PoliceHQ;
  DropItem(b);
  EXPECT_EQ(blk.Beacons, beacons) << "it left the block";
  EXPECT_EQ(b->teamno, 0);
  EXPECT_EQ(b->taskcount, 0);
  EXPECT_EQ(PoliceList[5].Level, 0);
  EXPECT_EQ(PoliceList[5].PayingTeam, -1);
}

TEST_F(HouseWorkGame, ABombGoesOffAfterItsFuseOrAtOnceWhenItLandsFromAFall) {
  for (bool falling : {false, true}) {
    OPPN* w = ManAtHQ(ctWorker, Me);
    OPPN* far = CreateChar(Me, ctWorker, w->xpos + 40, w->ypos);
    OPPN* bomb = CreateChar(2, ctBomb, w->xpos + 10, w->ypos);
    ASSERT_TRUE(w && far && bomb);
    // Past its first tick: the fuse script runs.
    bomb->newSubaction = 0;
    InitSeq(bomb, ListScripts[lsBombFuse]);
    bomb->taskcount = 0;
    if (falling) {
      bomb->flags2 |= 0x2000;
      bomb->zadjust = 3;
    }
    bool again = false;
    int32_t ticks = 0;
    while (w->htk && ticks < 100000 && bomb->seq_ptr) {
      SatCountdown(bomb, again);
      ticks++;
    }
    EXPECT_EQ(w->htk, 0) << "the worker 10 units off dies" << (falling ? " (fall)" : "");
    EXPECT_NE(far->htk, 0) << "one 40 units off lives";
    if (falling) EXPECT_LE(ticks, 2);
    KillOppn(far);
  }
}

TEST_F(HouseWorkGame, AWhirlNeverStepsOffWalkableGroundAndThrowsPeopleDown) {
  HOUSE* hq = TeamRecords[Me].HQ;
  int32_t x, y;
  FindFrontGarden(hq, &x, &y, "test", nullptr);
  OPPN* d = CreateChar(0, ctBruto, x, y);
  OPPN* v = CreateChar(Me, ctWorker, x + 3, y + 3);
  ASSERT_TRUE(d && v);
  v->flags2 |= 0x8000;
  const int32_t duration = 300;
  const uint32_t* list = OwnList({satWhirl, ActNumber + uint32_t(duration), satNone});
  d->subactionList = list + 1;
  d->newSubaction = 1;
  int32_t ticks = 0;
  bool done = false;
  bool knocked = false;
  for (; ticks < 2 * duration && !done; ticks++) {
    done = SatWhirl(d);
    LoopCounter++;
    if (ticks == 0)  // it spins from its first tick, and strikes when someone is in reach
      EXPECT_EQ(d->seq_start.get(), v->htk ? WhirlScript : WhirlHitScript);
    if (!knocked && v->htk == 0) {
      EXPECT_EQ(d->seq_start.get(), WhirlHitScript) << "a hit plays the strike";
      EXPECT_EQ(v->subactionLoop.get(), ActListAt(alWhirl)) << "thrown: drop, fly up, lie knocked out, go home";
      EXPECT_TRUE(v->sqf_interrupted);
    }
    knocked |= v->htk == 0;
    ASSERT_TRUE(ColdAt(d->xpos >> 4, d->ypos >> 4) & COLD_FREE) << "at tick " << ticks;
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(ticks, duration + 2) << "the whirl ends once its time exceeds the duration";
  EXPECT_EQ(d->subactionList.get(), list + 2) << "past the duration word";
  EXPECT_TRUE(knocked) << "the worker next to it is thrown down";
}

// Thrown up: the fly-up movement runs from the first tick, the list goes on
// once it has ended, and the character lands where it rose.
TEST_F(HouseWorkGame, AThrownCharacterFliesUpAndLandsBeforeItsListGoesOn) {
  HOUSE* hq = TeamRecords[Me].HQ;
  int32_t x, y;
  FindFrontGarden(hq, &x, &y, "test", nullptr);
  OPPN* v = CreateChar(Me, ctWorker, x, y);
  ASSERT_TRUE(v);
  v->newSubaction = 1;
  v->fetchNext = 0;
  const int32_t z = v->zadjust;
  bool again = false;
  SatFlyUp(v, again);
  EXPECT_EQ(v->mov_ptr.get(), FlyUpMov);
  EXPECT_FALSE(again);
  int32_t highest = z, ticks = 0;
  while (v->mov_ptr && ticks++ < 200) {
    ProcessMov(v);
    highest = std::min(highest, v->zadjust);
    again = false;
    SatFlyUp(v, again);
    EXPECT_EQ(again, v->mov_ptr == nullptr);
  }
  EXPECT_EQ(v->mov_ptr.get(), nullptr);
  EXPECT_LT(highest, z - 20) << "it rises well above the ground";
  EXPECT_EQ(v->zadjust, z);
  EXPECT_EQ(v->fetchNext, 1);
}

// Picked up: the carried movement runs, and a bomb ticks in its carrier's hands.
TEST_F(HouseWorkGame, APickedUpObjectSwaysWithItsCarrierAndABombTicks) {
  OPPN* c = ManAtHQ(ctWorker, Me);
  ASSERT_TRUE(c);
  for (int32_t type : {ctBrazier, ctBomb}) {
    SCOPED_TRACE(type);
    c->flags2 = (c->flags2 & ~0x100u) | 0x400u;
    OPPN* o = CreateChar(Me, type, c->xpos, c->ypos);
    ASSERT_TRUE(o);
    PickUpItem(c, o);
    EXPECT_EQ(o->mov_ptr.get(), CarriedMov);
    if (type == ctBomb) EXPECT_EQ(o->seq_start.get(), BombCarriedScript);
    else EXPECT_NE(o->seq_start.get(), BombCarriedScript);
    EXPECT_EQ(o->targetOppn.get(), c);
    DropItem(o);
    EXPECT_EQ(o->mov_ptr.get(), nullptr);
    KillOppn(o);
  }
}

TEST_F(HouseWorkGame, AWhirlOnABuildingTakesAFortiethOfTheKindsStrength) {
  HOUSE* h = NewHouse(LetKind, Me, true);
  ASSERT_TRUE(h);
  // Standing beside the building with every heading pointing into it.
  OPPN* d = CreateChar(0, ctBruto, h->cornerx * 16 + 8, h->cornery * 16 + 8);
  ASSERT_TRUE(d);
  const uint32_t* list = OwnList({satWhirl, ActNumber + 1000u, satNone});
  d->subactionList = list + 1;
  d->newSubaction = 1;
  const int32_t loss = HouseKinds[HK_DINER1].htkown / 40;
  ASSERT_GT(loss, 0);
  h->HTK = h->maxhtk;
  const int32_t before = h->HTK;
  SatWhirl(d);
  // The first radius is 2 units: the point stays in the building's cell.
  EXPECT_EQ(h->HTK, before - loss);
}


TEST_F(HouseWorkGame, CondemningAHouseSendsItsPeopleAwayAndRecallsThoseOnTheirWay) {
  HOUSE* h = NewHouse(LetKind, Me, true);
  ASSERT_TRUE(h);
  OPPN* boss = ManAtHQ(ctWorker, Me);
  boss->targetSite = h;
  auto man = [&](int32_t team, int32_t type) {
    OPPN* o = CreateChar(team, type, boss->xpos, boss->ypos);
    o->flags = (o->flags & ~0x4020080u) | 0x80;
    return o;
  };
  OPPN* onPlot = man(Me, ctWorker);
  onPlot->currSite = h;
  OPPN* rivalOnPlot = man(2, ctGangster);  // a computer team's
  rivalOnPlot->currSite = h;
  OPPN* fixer = man(Me, ctFixer);
  fixer->tool = TOOL_AUTOTOOL;
  fixer->flags2 &= ~0x100u;
  fixer->destSite = h;
  OPPN* walker = man(Me, ctWorker);
  walker->targetSite = h;
  OPPN* paused = man(Me, ctWorker);
  paused->sqf_interrupted = 1;
  paused->savdestSite = h;
  paused->savtask = 5;
  OPPN* elsewhere = man(Me, ctWorker);
  const ActListRef idle = elsewhere->subactionLoop;
  bool again = false;
  SatCondemnSite(boss, again);
  EXPECT_TRUE(h->FLAGS & HF_CONDEMNED);
  EXPECT_TRUE(again);
  EXPECT_EQ(onPlot->subactionLoop.get(), ActListAt(alFleeHome));
  EXPECT_EQ(rivalOnPlot->subactionLoop.get(), ActListAt(alFleeHome)) << "a computer team's man leaves too";
  EXPECT_EQ(fixer->subactionLoop.get(), ActListAt(alStand)) << "the repairer just stops";
  EXPECT_EQ(walker->subactionLoop.get(), ActListAt(alFleeHome));
  EXPECT_EQ(paused->savsubactionLoop.get(), ActListAt(alGoHome));
  EXPECT_EQ(paused->savtask, tkWork);
  EXPECT_EQ(paused->savdestSite.get(), nullptr);
  EXPECT_EQ(elsewhere->subactionLoop.get(), idle.get()) << "someone with no business there is left alone";
  EXPECT_EQ(boss->targetSite.get(), h) << "the condemner carries on";
}

TEST_F(HouseWorkGame, AnOrderedGadgetIsDeliveredAndAnUnwantedOneRemoved) {
  HOUSE* h = NewHouse(LetKind, Me, true);
  ASSERT_TRUE(h);
  const ProductType& kennel = ProductTypes[PROD_DOGKENNEL];
  ASSERT_GT(kennel.spfxrow, 0);
  ASSERT_LT(kennel.spfxrow, SpfxTypeCount) << "the kennel has an item row";
  // A garden cell of the plot for the kennel.
  int32_t x = -1, y = -1;
  ASSERT_TRUE(GardenCell(h, &x, &y)) << "no garden cell";
  TeamData& d = TeamRecords[Me];
  const int32_t slot = d.DeliveryWrite & 63;
  ASSERT_EQ(AddPlacedObject(PROD_DOGKENNEL, x, y, Me), 1);
  SpfxMap[y * MapWidth + x] &= 0x3FFF;  // the marker has come up
  ASSERT_EQ(SpfxItemRow(SpfxAt(x, y)), GadgetMarkerSpfxType);
  EXPECT_FALSE(ColdAt(x, y) & COLD_FREE);
  const int32_t open = d.PlacedObjectCount;
  // The delivery man stands west of the cell and faces it (direction 0: +x).
  OPPN* w = ManAtHQ(ctDelivery, Me);
  w->xpos = (x - 1) * 16 + 8;
  w->ypos = y * 16 + 8;
  w->taskcount = 0;
  w->activitycount = slot;
  w->objcarried = PROD_DOGKENNEL;
  bool again = false;
  SatDeliverObject(w, again);
  EXPECT_EQ(DeliveryAt(Me, slot)->product, -1);
  EXPECT_EQ(int32_t(d.PlacedObjectCount), open - 1);
  EXPECT_EQ(h->ObjectBytes[PROD_DOGKENNEL], 16) << "the house counts one kennel";
  EXPECT_EQ(h->GadgetCondition[PROD_DOGKENNEL], 100);
  EXPECT_EQ(SpfxAt(x, y) & 0x3FFF, ProductTypes[PROD_DOGKENNEL].spfxrow * 5 + 1);
  EXPECT_EQ(w->objcarried, 0);
  // Taken off again by a worker standing on the cell (taskcount 4: its own cell).
  SpfxMap[y * MapWidth + x] &= 0x3FFF;
  OPPN* r = ManAtHQ(ctWorker, Me);
  r->xpos = x * 16 + 8;
  r->ypos = y * 16 + 8;
  r->taskcount = 4;
  SatRemoveObject(r, again);
  EXPECT_EQ(SpfxAt(x, y), 0);
  EXPECT_TRUE(ColdAt(x, y) & COLD_FREE);
  EXPECT_EQ(h->ObjectBytes[PROD_DOGKENNEL], 0);
  EXPECT_EQ(h->GadgetCondition[PROD_DOGKENNEL], 0);
}

// The delivery man fits an indoor gadget as he goes into the house: the
// order is done, and the factory's queue of orders still waiting to be made
// is left as it was.
TEST_F(HouseWorkGame, AFittedIndoorGadgetLeavesTheFactoryQueueAlone) {
  HOUSE* h = NewHouse(LetKind, Me, true);
  ASSERT_TRUE(h);
  ASSERT_TRUE(ProductTypes[PROD_CURTAIN].indoor);
  TeamData& d = TeamRecords[Me];
  int32_t slot = 0;
  OPPN* w = IndoorDelivery(h, PROD_CURTAIN, &slot);
  ASSERT_TRUE(w);
  // A light ordered at the factory screen, not yet taken up by the factory.
  d.OrderProduct[0] = uint8_t(PROD_LIGHT);
  d.OrderAmount[0] = 1;
  d.OrderCount = 1;
  const int32_t open = d.PlacedObjectCount, ordered = d.ProductOrdered[PROD_CURTAIN];
  EnterHouse(w, 0);
  EXPECT_EQ(DeliveryAt(Me, slot)->product, -1) << "the order is done";
  EXPECT_EQ(int32_t(d.PlacedObjectCount), open - 1);
  EXPECT_EQ(d.ProductOrdered[PROD_CURTAIN], ordered - 1);
  EXPECT_NE(h->GadgetCondition[PlacedObjectType(PROD_CURTAIN)], 0) << "the curtains are fitted";
  EXPECT_EQ(int32_t(d.OrderCount), 1) << "the light still waits at the factory";
  EXPECT_EQ(d.OrderProduct[0], PROD_LIGHT);
  EXPECT_EQ(d.OrderAmount[0], 1);
}

// Fitting an indoor gadget charges the team a share of the house's price:
// in proportion to the house, so a bigger house pays more, and well below
// the price of the house itself.
TEST_F(HouseWorkGame, FittingAGadgetChargesAShareOfTheHousesPrice) {
  int32_t last = 0;
  for (int32_t kind : {HK_DINER1, HK_HORSE3}) {
    SCOPED_TRACE(HouseKinds[kind].name);
    HOUSE* h = NewHouse(kind, Me, true);
    ASSERT_TRUE(h);
    TeamData& d = TeamRecords[Me];
    d.Cash = 1000000;
    int32_t slot = 0;
    OPPN* w = IndoorDelivery(h, PROD_CURTAIN, &slot);
    ASSERT_TRUE(w);
    const int32_t cash = d.Cash, booked = d.Spending[0][SpendFitting];
    EnterHouse(w, 0);
    const int32_t charge = cash - d.Cash;
    const int64_t share = int64_t(HouseKinds[kind].baseprice) * ProductFitPercent(PROD_CURTAIN) / 100;
    EXPECT_GT(charge, 0);
    EXPECT_LE(charge, share) << "the share, rounded down for the display";
    EXPECT_GE(int64_t(charge) * 10, share * 9);
    EXPECT_LT(charge, HouseKinds[kind].baseprice / 4);
    EXPECT_EQ(d.Spending[0][SpendFitting] - booked, charge) << "booked as fitting";
    EXPECT_GT(charge, last) << "the bigger house pays more";
    last = charge;
  }
}

TEST_F(HouseWorkGame, RemovingAnOrderMarkerCancelsTheOrder) {
  HOUSE* h = NewHouse(LetKind, Me, true);
  ASSERT_TRUE(h);
  int32_t x = -1, y = -1;
  ASSERT_TRUE(GardenCell(h, &x, &y));
  TeamData& d = TeamRecords[Me];
  const int32_t slot = d.DeliveryWrite & 63;
  ASSERT_EQ(AddPlacedObject(PROD_DOGKENNEL, x, y, Me), 1);
  SpfxMap[y * MapWidth + x] &= 0x3FFF;  // the marker has come up
  const int32_t open = d.PlacedObjectCount, ordered = d.ProductOrdered[PROD_DOGKENNEL];
  const uint8_t pending = h->ObjectBytes[PROD_DOGKENNEL];
  OPPN* r = ManAtHQ(ctWorker, Me);
  r->xpos = x * 16 + 8;
  r->ypos = y * 16 + 8;
  r->taskcount = 4;
  bool again = false;
  SatRemoveObject(r, again);
  EXPECT_EQ(DeliveryAt(Me, slot)->product, -1);
  EXPECT_EQ(int32_t(d.PlacedObjectCount), open - 1);
  EXPECT_EQ(d.ProductOrdered[PROD_DOGKENNEL], ordered - 1);
  EXPECT_EQ(h->ObjectBytes[PROD_DOGKENNEL], pending - 1) << "the pending count goes down by one";
  EXPECT_EQ(SpfxAt(x, y), 0);
  EXPECT_TRUE(ColdAt(x, y) & COLD_FREE);
}


TEST_F(HouseWorkGame, TheHousesFilmFollowsWhatGoesOnThere) {
  HOUSE* h = NewHouse(LetKind, Me, true);
  ASSERT_TRUE(h);
  h->FLAGS &= ~(HF_LOWCLASS | HF_HAUNTED | HF_SPOUT);
  h->tenantclass = 0;
  h->PartyStart = 0;
  h->STATE = HS_COMPLETE;
  std::memset(h->teampresent, 0, sizeof h->teampresent);
  const char* own = HouseKinds[h->kind].flicname;
  ASSERT_NE(own, nullptr);
  EXPECT_STREQ(HouseFlicName(h), own) << "a quiet house shows its kind's animation";
  EXPECT_STRNE(HouseFlicName(h), "DEFAULT.");
  h->FLAGS |= HF_LOWCLASS;
  h->teampresent[Me] = 2;
  EXPECT_STREQ(HouseFlicName(h), own) << "the owner's own people are no fight";
  h->teampresent[3] = 1;
  EXPECT_STREQ(HouseFlicName(h), "HSEFIGHT.");
  h->tenantclass = TC_COCKROACH;
  EXPECT_STREQ(HouseFlicName(h), "INFESTED.");
  h->STATE = HS_UPGRADING;
  EXPECT_STREQ(HouseFlicName(h), "WORKMEN.");
  h->PartyStart = 5;
  EXPECT_STREQ(HouseFlicName(h), "Default.");
  h->FLAGS |= HF_SPOUT;
  EXPECT_STREQ(HouseFlicName(h), "HSEWATER.") << "the last test wins";
}


// Only a letting house stands empty: headquarters, works, utilities and
// abodes show their own film and never count as empty, while a new letting
// house shows the empty film until a tenant moves in.
TEST_F(HouseWorkGame, OnlyALettingHouseShowsTheEmptyFilm) {
  ASSERT_TRUE(TeamRecords[Me].HQ);
  int32_t seen = 0;
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next) {
    if (h->FLAGS & HF_LET) continue;
    seen++;
    EXPECT_STREQ(HouseFlicName(h), HouseKinds[h->kind].flicname) << "kind " << h->kind;
    EXPECT_NE(h->tenantclass, TC_EMPTY) << "kind " << h->kind;
  }
  EXPECT_GT(seen, 0);
  EXPECT_STREQ(HouseFlicName(TeamRecords[Me].HQ), HouseKinds[TeamRecords[Me].HQ->kind].flicname);
  for (int32_t kind : {int32_t(HK_CEMENT), int32_t(HK_GADGET), int32_t(HK_HOSPITAL), int32_t(HK_HOODS), int32_t(HK_SABOTR), LetKind}) {
    HOUSE* h = NewHouse(kind, Me, true);
    ASSERT_TRUE(h) << "kind " << kind;
    h->FLAGS &= ~(HF_LOWCLASS | HF_HAUNTED | HF_SPOUT);
    h->PartyStart = 0;
    h->STATE = HS_COMPLETE;
    std::memset(h->teampresent, 0, sizeof h->teampresent);
    const char* own = HouseKinds[kind].flicname;
    if (!(h->FLAGS & HF_LET)) {
      EXPECT_STREQ(HouseFlicName(h), own) << "kind " << kind;
      continue;
    }
    EXPECT_STREQ(HouseFlicName(h), "HEMPTY_.") << "kind " << kind;
    AddTenant(h, HouseKinds[kind].lettenant, 1);
    EXPECT_STREQ(HouseFlicName(h), own) << "kind " << kind;
  }
}


TEST_F(HouseWorkGame, ABuilderWorksOnlyOnAPlotWithoutStrangersOnceItHasWorkedThere) {
  HOUSE* h = NewHouse(LetKind, Me, false);
  ASSERT_TRUE(h);
  struct Case {
    const char* what;
    bool onSite;
    int32_t strangers;
    uint32_t flags2;
    bool builds;
  };
  const Case cases[] = {
      {"off any plot", false, 0, 0, true},
      {"worked here today", true, 0, 0x20, true},
      {"not yet worked here", true, 0, 0, false},
      {"strangers on the plot", true, 1, 0x20, false},
  };
  for (const Case& c : cases) {
    OPPN* w = ManAtHQ(ctWorker, Me);
    w->currSite = c.onSite ? h : nullptr;
    h->strangers = c.strangers;
    w->flags2 = (w->flags2 & ~0x20u) | c.flags2;
    w->experience = 10;
    w->newSubaction = 1;
    w->fetchNext = 0;
    bool again = false;
    SatBuild(w, again);
    EXPECT_EQ(w->action, c.builds ? 19 : 2) << c.what;
    EXPECT_EQ(w->fetchNext, c.builds ? 0 : 1) << c.what;
    EXPECT_EQ(w->experience > 10, c.builds && c.onSite) << c.what;
    KillOppn(w);
  }
  h->strangers = 0;
}


// A man of another team made where he stands on a site is not counted among
// its strangers; when he walks off it or joins the site's team, the count
// stays at nought, and the builders who come afterwards work the site.
TEST_F(HouseWorkGame, AStrangerMadeOnASiteLeavesNoStrangerCountBehind) {
  enum class Leaves { WalksOff, JoinsTheTeam };
  for (const Leaves how : {Leaves::WalksOff, Leaves::JoinsTheTeam}) {
    const char* what = how == Leaves::WalksOff ? "walks off" : "joins the team";
    HOUSE* h = NewHouse(LetKind, Me, false);
    ASSERT_TRUE(h) << what;
    for (int32_t m = 0; m < 3; m++) TeamRecords[Me].ResourceStock[m] = 1000;
    int32_t x, y;
    FindFrontGarden(h, &x, &y, "test", nullptr);
    OPPN* s = CreateChar(3, ctGangster, x, y);
    ASSERT_EQ(s->currSite.get(), h) << what;
    ASSERT_EQ(h->strangers, 0) << what;
    if (how == Leaves::WalksOff) {
      StartTask(s, tkWork, ActListAt(alWalk));
      FindFrontGarden(TeamRecords[Me].HQ, &s->DestnX, &s->DestnY, "test", s);
      s->destSite = TeamRecords[Me].HQ;
      for (int32_t i = 0; i < 20 * 400 && s->currSite.get() == h; i++) Tick();
      ASSERT_NE(s->currSite.get(), h) << what;
    } else {
      ChangeOppnTeam(s, Me);
    }
    EXPECT_EQ(h->strangers, 0) << what;
    OPPN* w = ManAtHQ(ctWorker, Me);
    ASSERT_TRUE(w) << what;
    w->experience = 100;
    StartTask(w, tkWork, ActListAt(alBuild));
    FindFrontGarden(h, &w->DestnX, &w->DestnY, "test", w);
    w->destSite = h;
    for (int32_t i = 0; i < 20 * 400 && h->WorkDone == 0; i++) Tick();
    EXPECT_GT(h->WorkDone, 0) << what << ": the work is held, strangers " << h->strangers;
    KillOppn(w);
    KillOppn(s);
  }
}

TEST_F(HouseWorkGame, ABrazierNearALitOneOfItsTeamAimsHigherThanItsDistanceAllows) {
  HOUSE* hq = TeamRecords[Me].HQ;
  ASSERT_TRUE(hq);
  while (OPPN* o = OppnList->nextbrazier->nextbrazier ? OppnList->nextbrazier.get() : nullptr) {
    ChainUnlink<&OPPN::nextbrazier, &OPPN::prevbrazier>(o);
    o->nextbrazier = o->prevbrazier = nullptr;
    o->teamno = 3;
  }
  const int32_t cx = (hq->cornerx - 2) * 16, cy = (hq->cornery - 2) * 16;
  // Near the headquarters (target 10) and 30 cells out (target 0 by distance).
  OPPN* near = CreateChar(Me, ctBrazier, cx + 12 * 16, cy);
  OPPN* far = CreateChar(Me, ctBrazier, cx + 30 * 16, cy);
  ASSERT_TRUE(near && far);
  for (OPPN* b : {near, far}) {
    b->taskcount = 0;
    b->experience = 10;
    b->flags2 &= ~0x2080u;
  }
  for (int32_t i = 0; i < 20; i++) CalcBrazierLevels();
  EXPECT_EQ(near->taskcount, 10);
  // 18 cells from a brazier of level 10: 10 - (18 - 1 - 10) = 3.
  EXPECT_EQ(far->stopRange, 3);
  EXPECT_EQ(far->taskcount, 3);
  // Put out (carried off), the near one no longer holds the far one up.
  near->flags2 |= 0x80;
  for (int32_t i = 0; i < 20; i++) CalcBrazierLevels();
  EXPECT_EQ(near->taskcount, 0);
  EXPECT_EQ(far->taskcount, 0);
}


TEST_F(HouseWorkGame, HouseWorkWithoutItsHouseStopsNamingWhoTriedIt) {
  OPPN* w = ManAtHQ(ctWorker, Me);
  const std::string who = std::string(" of ") + TeamNameForText(Me) + " " + CharTypes[ctWorker].name;
  const uint32_t* list = OwnList({satSetHFlags, 0u - 0x40u, satNone});
  struct Case {
    void (*sat)(OPPN*, bool&);
    const char* text;
  };
  const Case cases[] = {
      {SatCondemnSite, "NULL targetSite in SatCondemnSite"},
      {SatDetonate, "NULL targetSite in satDetonate"},
      {SatDemolish, "NULL targetSite in satDemolish"},
      {SatSetHFlags, "NULL currSite in satSetHFlags"},
  };
  for (const Case& c : cases) {
    w->targetSite = nullptr;
    w->currSite = nullptr;
    w->subactionList = list + 1;
    bool again = false;
    EXPECT_EQ(FatalTextOf([&] { c.sat(w, again); }), c.text + who);
  }
}


TEST_F(HouseWorkGame, NearTheViewIsWithin250PixelsOfItsMiddleInBothDirections) {
  const int32_t savedMode = GameWindowMode, sx = Xorigin, sy = Yorigin, sw = MapViewW, sh = MapViewH;
  GameWindowMode = 0;
  Xorigin = 20;
  Yorigin = 10;
  MapViewW = 640;
  MapViewH = 400;
  // The view's middle in screen terms, and a map point there: x - y = cx, (x + y) / 2 = cy.
  const int32_t cx = (Xorigin - Yorigin) * 16 + MapViewW / 2, cy = ((Xorigin + Yorigin + 1) * 16) / 2 + MapViewH / 2;
  auto at = [&](int32_t dx, int32_t dy) {
    const int32_t a = cx + dx, b = cy + dy;  // x - y = a, x + y = 2b
    return IsNearView((2 * b + a) / 2, (2 * b - a) / 2);
  };
  EXPECT_EQ(at(0, 0), 1);
  EXPECT_EQ(at(248, 0), 1);
  EXPECT_EQ(at(252, 0), 0);
  EXPECT_EQ(at(0, -249), 1);
  EXPECT_EQ(at(0, 251), 0);
  EXPECT_EQ(at(-200, 200), 1);
  GameWindowMode = 1;
  EXPECT_EQ(at(0, 0), 0) << "not while a full-screen mode shows";
  GameWindowMode = savedMode;
  Xorigin = sx;
  Yorigin = sy;
  MapViewW = sw;
  MapViewH = sh;
}

}  // namespace

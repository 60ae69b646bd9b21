// Garden gadgets ordered from the player's gadget factory on a chapter map:
// made, put down through the placing order, carried out by the factory's
// delivery man and fitted on the plot; a delivered kennel lets out its guard
// dog at an intruder.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "campaign_fixture.h"
#include "support/chapter_game.h"
#include "support/language_files.h"
#include "game/house_events.h"
#include "game/placed_objects.h"
#include "game/team_money.h"
#include "sim/char_types.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "ui/language_text.h"
#include "world/map_file.h"

namespace {

using campaign::Me;
using campaign::Mission;

constexpr int32_t Level = 11;

// The player's delivery man out of the factory, or null.
OPPN* DeliveryMan() {
  for (OPPN* o = OppnList->nextchar; o && o->nextchar; o = o->nextchar)
    if (o->oppntype == ctDelivery && o->teamno == Me && o->htk > 0) return o;
  return nullptr;
}

// What one gadget's delivery was seen to do.
struct Delivered {
  HOUSE* house = nullptr;
  int32_t x = -1, y = -1;      // the gadget's cell
  bool carriedOut = false;     // a delivery man walked out with it
  bool fitted = false;         // the house counts it in working order
};

// The gadget made, put down in a new diner's garden and waited for.
Delivered MakePlaceAndDeliver(Mission& m, int32_t product) {
  Delivered r;
  r.house = m.BuildOne(HK_DINER1);
  // The factory first: the cell is picked as the order will pick it, at once.
  if (!r.house || !m.Factory() || !Mission::GadgetCell(r.house, product, &r.x, &r.y)) return r;
  const TeamData& d = TeamRecords[Me];
  const int32_t type = PlacedObjectType(product);
  const int32_t open = d.PlacedObjectCount;
  if (!m.MakeAndPlace(r.house, product, 120)) return r;
  EXPECT_EQ(int32_t(d.PlacedObjectCount), open + 1);
  EXPECT_EQ(SpfxItemRow(SpfxAt(r.x, r.y)), GadgetMarkerSpfxType) << "the order's marker has come up";
  EXPECT_FALSE(ColdAt(r.x, r.y) & COLD_FREE) << "nobody walks over the order";
  EXPECT_EQ(r.house->ObjectBytes[type], 1) << "one pending, none fitted";
  for (int32_t day = 0; day < 120 && !r.house->GadgetCondition[type]; day++) {
    m.RunDays(1);
    if (const OPPN* man = DeliveryMan(); man && man->objcarried == product && !man->sqf_inhouse) r.carriedOut = true;
  }
  r.fitted = r.house->GadgetCondition[type] == 100 && r.house->ObjectBytes[type] == 16;
  EXPECT_EQ(int32_t(d.PlacedObjectCount), open) << "the order is done";
  return r;
}

TEST(OutdoorDelivery, AGardenGadgetIsMadeCarriedOutAndFittedOnItsCell) {
  for (int32_t product : {PROD_PINETREE1, PROD_APPLETREE1, PROD_DOGKENNEL}) {
    SCOPED_TRACE(ProductTypes[product].name);
    Mission m(Level);
    const Delivered r = MakePlaceAndDeliver(m, product);
    ASSERT_TRUE(r.house);
    ASSERT_GE(r.x, 0) << "a garden cell for it";
    EXPECT_TRUE(r.carriedOut) << "the factory's delivery man took it out";
    EXPECT_TRUE(r.fitted) << "the house counts one, in working order";
    // The fitted gadget's item comes up on its cell, which stays taken.
    for (int32_t i = 0; i < 200 && SpfxAt(r.x, r.y) >= 0x6000; i++) m.RunTicks(1);
    EXPECT_EQ(SpfxAt(r.x, r.y), ProductTypes[product].spfxrow * 5 + 1);
    EXPECT_FALSE(ColdAt(r.x, r.y) & COLD_FREE);
    // He goes back to the factory, which may send the next.
    for (int32_t day = 0; day < 60 && m.factory->tenantOppn; day++) m.RunDays(1);
    EXPECT_EQ(m.factory->tenantOppn.get(), nullptr) << "the delivery man is back in the factory";
    EXPECT_EQ(DeliveryMan(), nullptr);
  }
}

// A rival's gangster sent onto the plot of a house with a delivered kennel
// meets its dog, which goes for him and bites.
TEST(OutdoorDelivery, ADeliveredKennelsDogGoesForAnIntruder) {
  Mission m(Level);
  const Delivered r = MakePlaceAndDeliver(m, PROD_DOGKENNEL);
  ASSERT_TRUE(r.house && r.fitted);
  HOUSE* h = r.house;
  // No dog comes out in the kennel's first days.
  while (GameTime < h->DogDay + 30) m.RunTicks(1);
  int32_t dx, dy;
  HouseDoorPosn(h, &dx, &dy, 0);
  OPPN* intruder = CreateChar(TeamOrder[2], ctGangster, (h->farx + 3) * 16 + 8, dy);
  ASSERT_TRUE(intruder);
  m.Queue({uint16_t(cmdMove), uint16_t(HouseIndex(h)), uint16_t(h->id), uint16_t(dx), uint16_t(dy), 0,
           uint16_t(intruder->id), uint16_t(OppnIndex(intruder)), 0});
  OPPN* dog = nullptr;
  for (int32_t i = 0; i < 2000 && !dog; i++) {
    m.RunTicks(1);
    for (OPPN* o = OppnList->next; o && o->next; o = o->next)
      if (o->oppntype == ctDog && o->id && o->owner.get() == h) dog = o;
  }
  ASSERT_TRUE(dog) << "the dog came out of the delivered kennel";
  EXPECT_EQ(dog->destOppn.get(), intruder);
  const int32_t htk = intruder->htk;
  for (int32_t i = 0; i < 3000 && intruder->htk == htk; i++) m.RunTicks(1);
  EXPECT_LT(intruder->htk, htk) << "the dog bit the intruder";
  EXPECT_NE(h->FLAGS2 & HF2_DOGOUT, 0u) << "the house knows its dog is out";
}

// The side the factory's delivery man takes up beside an outdoor order: the
// first of the sides 3, 2, 0, 1 whose cell is walkable and can be stepped onto
// from another walkable cell; he walks there (through the plot's gate when it
// is on a plot) and faces the order.
TEST(OutdoorDelivery, TheDeliveryManStandsOnTheFirstSideCellHeCanReach) {
  static constexpr int32_t Dx[4] = {1, 0, -1, 0}, Dy[4] = {0, 1, 0, -1};
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> blocked;  // cells off the order made unwalkable
    int32_t side;
  };
  const Case cases[] = {
      {"everything round it free", {}, 3},
      {"the +y cell taken", {{0, 1}}, 2},
      {"the +y cell shut in by three others", {{-1, 1}, {1, 1}, {0, 2}}, 2},
      {"+y and +x taken", {{0, 1}, {1, 0}}, 0},
      {"only -y left", {{0, 1}, {1, 0}, {-1, 0}}, 1},
      {"no side left: his own cell", {{0, 1}, {1, 0}, {-1, 0}, {0, -1}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartChapterGame(Level, 4711, Me);
    int32_t block = 0;
    while (block < HBlkCount && (HBlkList[block].Owner >= 0 || HBlkList[block].pFirstHouse)) block++;
    ASSERT_LT(block, HBlkCount);
    HOUSE* f = BuildCompleteHouse(HK_GADGET, block, Me);
    ASSERT_TRUE(f && (f->FLAGS & HF_FACTORY));
    // An order on open ground away from the houses, its neighbourhood walkable but for the case's cells.
    const int32_t ex = 6, ey = 6;
    for (int32_t y = ey - 3; y <= ey + 3; y++)
      for (int32_t x = ex - 3; x <= ex + 3; x++) Cold[y * MapWidth + x] = COLD_OPEN | COLD_FREE;
    for (auto [dx, dy] : c.blocked) Cold[(ey + dy) * MapWidth + ex + dx] &= uint8_t(~COLD_FREE);
    ASSERT_EQ(AddPlacedObject(PROD_DOGKENNEL, ex, ey, Me), 1);
    TeamRecords[Me].ProductMade[PROD_DOGKENNEL] = 1;
    f->OutingCountdown = 0;
    f->tenantOppn = nullptr;
    Chk_Residents();
    const OPPN* man = f->tenantOppn;
    ASSERT_TRUE(man) << "the factory sent its delivery man";
    EXPECT_EQ(man->oppntype, ctDelivery);
    EXPECT_EQ(man->objcarried, PROD_DOGKENNEL);
    EXPECT_EQ(man->taskcount, c.side);
    const int32_t sx = c.side < 4 ? ex - Dx[c.side] : ex, sy = c.side < 4 ? ey - Dy[c.side] : ey;
    EXPECT_EQ(man->DestnX, sx * 16 + 8);
    EXPECT_EQ(man->DestnY, sy * 16 + 8);
    EXPECT_EQ(man->destSite.get(), nullptr) << "open ground: no plot's gate to go through";
  }
}

// An order put down in a pocket of the garden that no way reaches: the
// delivery man gives it up when his walk ends short of it, its marker goes,
// the tree is back in stock and the player is told; the order behind it is
// carried out.
TEST(OutdoorDelivery, AnOrderInAGardenPocketIsGivenUpAndTheNextIsDelivered) {
  constexpr int32_t Tree = PROD_PINETREE1, OrderCancelledText = 706;
  Mission m(Level);
  // The game's texts, for the status line the player reads.
  const GameTextsIn english("ENG");
  ASSERT_TRUE(english.Read());
  HOUSE* h = m.BuildOne(HK_DINER1);
  HOUSE* next = m.BuildOne(HK_DINER1);
  ASSERT_TRUE(h && next && m.Factory());
  m.factory->OutingCountdown = 1000;  // nobody goes out before both orders are down
  const TeamData& d = TeamRecords[Me];
  const int32_t open = d.PlacedObjectCount;
  ASSERT_TRUE(m.MakeAndPlace(h, Tree, 120));
  const DeliveryEntry first = *DeliveryAt(Me, (d.DeliveryWrite + 63) & 63);
  ASSERT_EQ(first.product, Tree);
  const int32_t ax = first.x, ay = first.y;
  // Its west side and the cell beyond are all that is left free round it:
  // the factory sends him to that side, which no way leads to. The second
  // order goes into the garden next door.
  for (int32_t y = ay - 1; y <= ay + 1; y++)
    for (int32_t x = ax - 3; x <= ax + 1; x++) Cold[y * MapWidth + x] &= uint8_t(~COLD_FREE);
  ASSERT_TRUE(m.MakeAndPlace(next, Tree, 120));
  for (int32_t x = ax - 2; x < ax; x++) Cold[ay * MapWidth + x] |= COLD_FREE;
  for (int32_t y = ay - 2; y <= ay + 2; y++)
    for (int32_t x = ax - 4; x <= ax + 2; x++)
      if (ColdAt(x, y) & COLD_FREE) Cold[y * MapWidth + x] |= COLD_EDGE;
  const DeliveryEntry second = *DeliveryAt(Me, (d.DeliveryWrite + 63) & 63);
  ASSERT_EQ(second.product, Tree);
  ASSERT_FALSE(second.x == ax && second.y == ay);
  ASSERT_EQ(int32_t(d.PlacedObjectCount), open + 2);
  const int32_t stock = TeamGadgetStock(Tree, Me);
  m.factory->OutingCountdown = 0;
  // The first order goes out first and is given up.
  ASSERT_EQ(SpfxItemRow(SpfxAt(ax, ay)), GadgetMarkerSpfxType);
  ASSERT_STRNE(GetMessageText(OrderCancelledText), "");
  bool toldOfIt = false;
  for (int32_t i = 0; i < 60 * 400 && SpfxItemRow(SpfxAt(ax, ay)) == GadgetMarkerSpfxType; i++) {
    m.RunTicks(1);
    toldOfIt = StatusMessage && std::strstr(StatusMessage, GetMessageText(OrderCancelledText));
  }
  EXPECT_NE(SpfxItemRow(SpfxAt(ax, ay)), GadgetMarkerSpfxType) << "the unreachable order's marker is taken off";
  EXPECT_TRUE(toldOfIt) << "the status line says the order is cancelled";
  EXPECT_EQ(SpfxAt(ax, ay), 0);
  const int32_t type = PlacedObjectType(Tree);
  for (int32_t day = 0; day < 120 && (next->ObjectBytes[type] >> 4) < 1; day++) m.RunDays(1);
  EXPECT_EQ(next->ObjectBytes[type], 16) << "the second order fitted, nothing left pending";
  EXPECT_EQ(h->ObjectBytes[type], 0) << "the given-up one is neither pending nor fitted";
  EXPECT_EQ(int32_t(d.PlacedObjectCount), open) << "no order left open";
  // The stock counts what is made and not yet ordered: the given-up tree is
  // free to be put down again.
  EXPECT_EQ(TeamGadgetStock(Tree, Me), stock + 1) << "the given-up tree is back in stock";
  EXPECT_EQ(d.DeliveryRead & 63, d.DeliveryWrite & 63) << "the ring is empty";
}

}  // namespace

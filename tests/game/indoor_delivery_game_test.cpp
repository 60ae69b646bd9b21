// Indoor gadgets ordered from the player's gadget factory on a chapter map:
// the delivery man takes them to the house's door and fits them inside; a
// door he cannot reach gets nothing fitted and the order is given up.
#include <gtest/gtest.h>

#include <cstring>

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
#include "world/houses.h"
#include "world/map_file.h"

namespace {

using campaign::Me;
using campaign::Mission;

constexpr int32_t Level = 11;
constexpr int32_t OrderCancelledText = 706;

// The player's delivery man out of the factory, or null.
OPPN* DeliveryMan() {
  for (OPPN* o = OppnList->nextchar; o && o->nextchar; o = o->nextchar)
    if (o->oppntype == ctDelivery && o->teamno == Me && o->htk > 0) return o;
  return nullptr;
}

// A computer ordered for a diner whose way to the door is walled off: the
// delivery man never gets in, so the computer is not fitted there (nor paid
// for); the order is given up, the computer is back in stock and the player
// is told; the order behind it, for a diner he can reach, is carried out.
TEST(IndoorDelivery, AnOrderForADoorNoWayReachesIsGivenUpAndTheNextIsFitted) {
  constexpr int32_t Computer = PROD_COMPUTER;
  Mission m(Level);
  const GameTextsIn english("ENG");
  ASSERT_TRUE(english.Read());
  HOUSE* shut = m.BuildOne(HK_DINER1);
  HOUSE* open = m.BuildOne(HK_DINER1);
  ASSERT_TRUE(shut && open && m.Factory());
  m.factory->OutingCountdown = 1000;  // nobody goes out before both orders are down
  const TeamData& d = TeamRecords[Me];
  const int32_t orders = d.PlacedObjectCount;
  ASSERT_TRUE(m.MakeAndPlace(shut, Computer, 120));
  ASSERT_TRUE(m.MakeAndPlace(open, Computer, 120));
  ASSERT_EQ(int32_t(d.PlacedObjectCount), orders + 2);
  ASSERT_EQ(shut->PendingIndoor, 1);
  const int32_t type = PlacedObjectType(Computer);
  const int32_t stock = TeamGadgetStock(Computer, Me);
  // The ground round the door taken: no way leads to it.
  int32_t dx, dy;
  HouseDoorPosn(shut, &dx, &dy, 0);
  const int32_t cx = dx >> 4, cy = dy >> 4;
  for (int32_t y = cy - 2; y <= cy + 2; y++)
    for (int32_t x = cx - 2; x <= cx + 2; x++)
      if (OnMap(x, y) && !(ColdAt(x, y) & COLD_HOUSE)) Cold[y * MapWidth + x] &= uint8_t(~COLD_FREE);
  const int32_t cash = d.Cash;
  m.factory->OutingCountdown = 0;

  bool toldOfIt = false, wentIn = false;
  for (int32_t i = 0; i < 60 * 400 && !toldOfIt && !(shut->ObjectBytes[type] >> 4); i++) {
    m.RunTicks(1);
    toldOfIt = StatusMessage && std::strstr(StatusMessage, GetMessageText(OrderCancelledText));
    if (const OPPN* man = DeliveryMan(); man && man->sqf_inhouse && man->currSite.get() == shut) wentIn = true;
  }
  EXPECT_FALSE(wentIn) << "the delivery man got in through the walled-off door";
  EXPECT_EQ(shut->ObjectBytes[type] >> 4, 0) << "a computer fitted where nobody brought it";
  EXPECT_TRUE(toldOfIt) << "the status line says the order is cancelled";
  EXPECT_EQ(shut->PendingIndoor, 0) << "the house waits for nothing";
  EXPECT_EQ(int32_t(d.Cash), cash) << "nothing charged for a fitting not made";
  for (int32_t day = 0; day < 120 && (open->ObjectBytes[type] >> 4) < 1; day++) m.RunDays(1);
  EXPECT_EQ(open->ObjectBytes[type], 16) << "the second order fitted, nothing left pending";
  EXPECT_EQ(shut->ObjectBytes[type] >> 4, 0);
  EXPECT_EQ(int32_t(d.PlacedObjectCount), orders) << "no order left open";
  EXPECT_EQ(TeamGadgetStock(Computer, Me), stock + 1) << "the given-up computer is back in stock";
  EXPECT_EQ(d.DeliveryRead & 63, d.DeliveryWrite & 63) << "the ring is empty";
}

}  // namespace

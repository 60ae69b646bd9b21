// A bribe paid at the headquarters waits at the door for a man to carry it
// to the town hall, where the council takes it and gives the gang a beacon.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "net/commands.h"
#include "platform/game_constants.h"
#include "world/chain_walks.h"
#include "world/team_data.h"
#include "world/team_ids.h"

namespace {

using campaign::BribeAtDoor;
using campaign::Me;
using campaign::Mission;

constexpr uint32_t Carried = 0x80;            // an object's flags2: on a carrier
constexpr uint32_t CarriesSomething = 0x100;  // a carrier's flags2

int32_t Beacons(int32_t team) { return campaign::CountOfType(team, ctBeacon); }

HOUSE* TownHall() {
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
    if (h->kind == HK_TOWNHALL && h->team == TEAM_COUNCIL) return h;
  return nullptr;
}

// A gangster of the team just outside its headquarters' door.
OPPN* GangsterAtDoor(int32_t team) {
  int32_t x, y;
  HouseDoorPosn(TeamRecords[team].HQ, &x, &y, 0);
  return CreateChar(team, ctGangster, x, y + 8);
}

TEST(Bribes, ABribeWaitsAtTheDoorAndTheTownHallTurnsItIntoABeacon) {
  Mission m(49, campaign::Services::Real);
  m.RunTicks(10);
  m.Queue({cmdPayBribe, Me});
  m.RunTicks(3);
  OPPN* bribe = BribeAtDoor(Me);
  ASSERT_TRUE(bribe) << "the bribe stands at the headquarters' door";
  const int32_t id = bribe->id;
  // Days later the same bribe still waits, and a second payment adds to it.
  m.RunDays(5);
  ASSERT_EQ(BribeAtDoor(Me), bribe);
  EXPECT_EQ(bribe->id, id);
  m.Queue({cmdPayBribe, Me});
  m.RunTicks(3);
  ASSERT_EQ(BribeAtDoor(Me), bribe);
  EXPECT_EQ(bribe->taskcount, 2 * BribeAmount);

  OPPN* man = GangsterAtDoor(Me);
  ASSERT_TRUE(man);
  m.Queue({cmdGoPickup, uint16_t(OppnIndex(man)), uint16_t(man->id), uint16_t(OppnIndex(bribe)),
           uint16_t(bribe->id)});
  for (int32_t i = 0; i < 2000 && !(bribe->flags2 & Carried); i++) m.RunTicks(1);
  ASSERT_TRUE(bribe->flags2 & Carried);
  EXPECT_EQ(bribe->targetOppn.get(), man);

  HOUSE* hall = TownHall();
  ASSERT_TRUE(hall);
  int32_t dx, dy;
  HouseDoorCell(hall, &dx, &dy);
  const int32_t council = TeamRecords[TEAM_COUNCIL].Cash, beacons = Beacons(Me);
  m.Queue({cmdMove, uint16_t(HouseIndex(hall)), uint16_t(hall->id), uint16_t(dx), uint16_t(dy), 1,
           uint16_t(man->id), uint16_t(OppnIndex(man)), 0});
  for (int32_t i = 0; i < 20000 && !(man->sqf_inhouse && man->currSite.get() == hall); i++) m.RunTicks(1);
  ASSERT_TRUE(man->sqf_inhouse && man->currSite.get() == hall) << "the gangster walked into the town hall";
  EXPECT_EQ(bribe->htk, 0) << "the council took the bribe";
  EXPECT_EQ(man->flags2 & CarriesSomething, 0u);
  EXPECT_EQ(TeamRecords[TEAM_COUNCIL].Cash, council + 2 * BribeAmount);
  EXPECT_EQ(Beacons(Me), beacons + 1) << "the gang was given a beacon";
}

// A man sent for an object that is gone by the time he gets there comes
// back empty-handed, free to carry the next one.
TEST(Bribes, AManSentForAnObjectThatHasGoneCarriesNothing) {
  Mission m(49, campaign::Services::Real);
  m.RunTicks(10);
  m.Queue({cmdPayBribe, Me});
  m.RunTicks(3);
  OPPN* bribe = BribeAtDoor(Me);
  ASSERT_TRUE(bribe);
  OPPN* man = GangsterAtDoor(Me);
  m.Queue({cmdGoPickup, uint16_t(OppnIndex(man)), uint16_t(man->id), uint16_t(OppnIndex(bribe)),
           uint16_t(bribe->id)});
  m.RunTicks(1);
  KillOppn(bribe);
  m.RunTicks(400);
  EXPECT_EQ(man->flags2 & CarriesSomething, 0u);
  EXPECT_EQ(bribe->flags2 & Carried, 0u);
}

}  // namespace

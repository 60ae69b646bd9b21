// A rival gang's headquarters brought down by the player's gangsters on the
// mission's generated chapter map, through the attack order and the game
// step: the blows beat it down to its floor, the fire its beating starts
// burns it down, and the gang leaves the game with all it held.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "game/game_state.h"
#include "platform/game_constants.h"
#include "sim/combat.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/oppn.h"

namespace {

using campaign::Me;
using campaign::Mission;

// Houses in the list with the id that have not been destroyed.
int32_t Standing(int32_t id) {
  int32_t n = 0;
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next) n += h->id == id && h->STATE < HS_DESTROYED;
  return n;
}

TEST(RivalHeadquarters, ThePlayersGangstersBringItDownAndTheGangLeavesTheGame) {
  struct Case {
    int32_t level, slot;
  };
  // A gang whose headquarters the map holds, one that arrives on the first
  // day and places its own, and the last slot of a three-gang chapter.
  for (const Case c : {Case{10, 3}, Case{5, 2}, Case{36, 4}}) {
    SCOPED_TRACE(c.level);
    Mission m(c.level);
    const int32_t team = Mission::Slot(c.slot);
    for (int32_t d = 0; d < 30 && !TeamRecords[team].HQ; d++) m.RunDays(1);  // its arrival
    HOUSE* hq = TeamRecords[team].HQ;
    ASSERT_TRUE(hq && TeamInfo[team].Active);
    ASSERT_NE(hq, TeamRecords[0].HQ);
    const int32_t id = hq->id;
    bool beaten = false, underFloorUnbeaten = false;
    int32_t days = -1;
    for (int32_t d = 0; d < 400 && days < 0 && EndGameReason == ReasonNone; d++) {
      days = m.BringDownHeadquarters(c.slot, 6, 1);
      if (days >= 0) break;
      // Blows alone never take it below their floor; the beaten house burns
      // and nobody may repair it.
      underFloorUnbeaten = underFloorUnbeaten || (hq->HTK < HouseAttackFloor && !(hq->FLAGS2 & 0x8));
      if (hq->FLAGS2 & 0x8) {
        beaten = true;
        EXPECT_GE(hq->ExtraDamage, 500) << "day " << d;
      }
    }
    ASSERT_GE(days, 0) << "the headquarters still stands";
    EXPECT_TRUE(beaten) << "it fell without being beaten down first";
    EXPECT_FALSE(underFloorUnbeaten);
    EXPECT_EQ(Standing(id), 0);
    EXPECT_EQ(TeamInfo[team].Active, 0);
    EXPECT_TRUE(TeamRecords[team].Status & 0x1);
    EXPECT_EQ(TeamRecords[team].HQ.get(), TeamRecords[0].HQ.get()) << "the council's hall stands for it";
    for (OPPN* p = OppnList->nextchar; p && p->nextchar; p = p->nextchar)
      EXPECT_FALSE(p->teamno == team && p->htk > 0) << "a man of the gang is still up: type " << p->oppntype;
    for (int32_t b = 0; b < HBlkCount; b++) EXPECT_NE(HBlkList[b].Owner, team) << "block " << b;
    for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
      if (h->team == team && h->STATE < HS_DESTROYED)
        EXPECT_GE(GameTime - h->SoldTime, SellTimeToRemove) << "house " << h->id << " is kept";
    EXPECT_TRUE(TeamInfo[Me].Active) << "the player plays on";
    EndGameReason = ReasonNone;
  }
}

}  // namespace

// An undesirable sent out from its abode's screen, through the screen's order
// and the real game step: it comes out and stands by its abode's door while
// it waits for the player to point at a target.
#include <gtest/gtest.h>

#include <cstdlib>

#include "campaign_fixture.h"
#include "sim/undes_ids.h"
#include "ui/gadget_screens.h"
#include "world/world_setup.h"

namespace {

using campaign::Me;
using campaign::Mission;

constexpr int32_t ActStand = 2;
constexpr int32_t WaitTicks = 600;  // far longer than the few steps out of the door take

// The abode's first act, as its screen offers it.
int32_t FirstAct(HOUSE* abode) {
  HOUSE* const keep = CurrHouse;
  CurrHouse = abode;
  UndesAbodeScreen screen;
  screen.Enter();
  CurrHouse = keep;
  return screen.ActOf(0);
}

TEST(AbodeOutingGame, ItStandsByTheDoorUntilItIsGivenATarget) {
  for (int32_t kind = HK_HOODS; kind <= HK_SABOTR; kind++) {
    SCOPED_TRACE(HouseKinds[kind].name);
    Mission m(52, campaign::Services::Real);
    m.RunDays(3);
    HOUSE* abode = CreateTeamHouse(kind, Me);
    ASSERT_TRUE(abode);
    m.RunDays(5);
    const int32_t act = FirstAct(abode);
    ASSERT_GE(act, 0);
    OPPN* u = campaign::SendFromAbode(m, abode, act);
    ASSERT_TRUE(u) << "the screen sent it out";
    int32_t x0 = 0, y0 = 0, moved = 0;
    for (int32_t t = 0; t < WaitTicks; t++) {
      m.RunTicks(1);
      if (t == WaitTicks / 2) x0 = u->xpos, y0 = u->ypos;
      if (t > WaitTicks / 2) moved = std::max(moved, std::abs(u->xpos - x0) + std::abs(u->ypos - y0));
    }
    EXPECT_EQ(u->sqf_inhouse, 0) << "it came out";
    EXPECT_EQ(moved, 0) << "it waits in one place";
    EXPECT_EQ(u->action, ActStand) << "standing, not walking on the spot, at " << u->xpos << "," << u->ypos
                                   << " subaction " << u->subaction;
    EXPECT_LE(std::abs(u->xpos - (abode->doorx * 16 + 8)) + std::abs(u->ypos - (abode->doory * 16 + 8)), 16)
        << "by its abode's door";
  }
}

}  // namespace

// A computer team's escort of its own undesirable, through the real game
// step: the man it sends walks up to the undesirable, but a man is lifted
// only out in the open, and this one is locked away or inside a house, so
// the escort walks home and the undesirable stays where it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "campaign_fixture.h"
#include "game/game_state.h"
#include "net/end_game_reasons.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/tasks.h"
#include "world/house.h"
#include "world/oppn.h"

namespace {

using campaign::Mission;

constexpr uint32_t Carried = 0x80, CarriesSomething = 0x100, Undesirable = 0x10000000;
constexpr int32_t PickupReach = 7;

bool Rival(const OPPN* o) { return o->teamno >= 1 && o->teamno <= 4 && o->teamno != MyTeam; }

// Missions and start seeds whose computer teams send an escort that gets
// within reach of the undesirable in their first few years (most escorts
// find it walked off by the time they come).
TEST(UndesirableEscortGame, TheEscortReachesHisTeamsUndesirableCannotLiftItAndWalksHome) {
  const struct {
    int32_t mission;
    uint32_t seed;
  } games[] = {{44, 3}, {44, 0}, {33, 0}, {34, 1}, {30, 0}, {44, 2}};
  OPPN* man = nullptr;
  OPPN* subject = nullptr;
  for (const auto& g : games) {
    SCOPED_TRACE("mission " + std::to_string(g.mission) + " seed " + std::to_string(g.seed));
    RndSeed = g.seed;
    Mission m(g.mission);
    const uint32_t* escort = ActListAt(alEscort);
    std::vector<uint8_t> onEscort(65536, 0);
    const int32_t start = GameTime;
    for (int32_t i = 0; !man && GameTime - start < 1200 && i < 1200 * 400 && EndGameReason == ReasonNone; i++) {
      m.Step();
      for (OPPN* o = OppnList->next; o && o->next; o = o->next) {
        if (!Rival(o)) continue;
        const bool on = o->subactionLoop.get() == escort;
        // Off the escort list beside a living undesirable of his team: the
        // pick-up ran within reach.
        OPPN* u = o->targetOppn;
        if (!on && onEscort[o->id] && u && u->htk && (u->flags & Undesirable) && u->teamno == o->teamno &&
            std::abs(u->xpos - o->xpos) <= PickupReach && std::abs(u->ypos - o->ypos) <= PickupReach && !man)
          man = o, subject = u;
        onEscort[o->id] = on;
      }
    }
    if (!man) continue;
    const OppnState state = GetOppnState(subject);
    EXPECT_TRUE(subject->sqf_inhouse || state == osLockedAway || state == osInHouse)
        << "it is locked away or inside a house, where nobody lifts it: state " << state;
    EXPECT_EQ(man->subactionLoop.get(), ActListAt(alGoHome)) << "the refused pick-up sends him home";
    EXPECT_FALSE(man->flags2 & CarriesSomething);
    EXPECT_FALSE(subject->flags2 & Carried);
    const int32_t manId = man->id, subjectId = subject->id;
    bool home = false;
    for (int32_t i = 0; !home && i < 60 * 400 && man->id == manId && man->htk; i++) {
      m.Step();
      EXPECT_FALSE(subject->id == subjectId && (subject->flags2 & Carried)) << "nobody lifts it";
      home = man->sqf_inhouse && man->currSite && man->currSite->team == man->teamno;
    }
    EXPECT_TRUE(home) << "he walks into a house of his team";
    break;
  }
  EXPECT_TRUE(man) << "no escort came within reach of its undesirable";
}

}  // namespace

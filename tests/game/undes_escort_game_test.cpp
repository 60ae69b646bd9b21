// A computer team's escort of its own undesirable, through the real game
// step: the man it sends walks up to the undesirable, lifts it and carries
// it to the door front the token chose; while carried its own list waits,
// and once put down it goes on with it from where it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "campaign_fixture.h"
#include "game/game_state.h"
#include "net/end_game_reasons.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/subactions.h"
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
TEST(UndesirableEscortGame, TheEscortLiftsHisTeamsUndesirableCarriesItToTheDoorFrontAndItGoesOn) {
  const struct {
    int32_t mission;
    uint32_t seed;
  } games[] = {{33, 0}, {34, 1}, {30, 0}, {44, 2}};
  bool lifted = false;
  for (const auto& g : games) {
    SCOPED_TRACE("mission " + std::to_string(g.mission) + " seed " + std::to_string(g.seed));
    RndSeed = g.seed;
    Mission m(g.mission);
    const uint32_t* escort = ActListAt(alEscort);
    OPPN* man = nullptr;
    OPPN* subject = nullptr;
    int32_t destX = 0, destY = 0;
    std::vector<int32_t> nextX(65536), nextY(65536);
    const int32_t start = GameTime;
    for (int32_t i = 0; !man && GameTime - start < 1200 && i < 1200 * 400 && EndGameReason == ReasonNone; i++) {
      m.Step();
      for (OPPN* o = OppnList->next; o && o->next && !man; o = o->next) {
        if (!Rival(o) || o->subactionLoop.get() != escort) continue;
        if (o->NextDestX || o->NextDestY) nextX[o->id] = o->NextDestX, nextY[o->id] = o->NextDestY;
        OPPN* u = o->targetOppn;
        if ((o->flags2 & CarriesSomething) && u && (u->flags2 & Carried) && (u->flags & Undesirable))
          man = o, subject = u, destX = nextX[o->id], destY = nextY[o->id];
      }
      // The lifted undesirable's link to its carrier is the carried one's.
      for (OPPN* u = OppnList->next; u && u->next && !man; u = u->next)
        if ((u->flags & Undesirable) && (u->flags2 & Carried) && Rival(u) && u->targetOppn &&
            u->targetOppn->subactionLoop.get() == escort) {
          man = u->targetOppn, subject = u;
          destX = nextX[man->id], destY = nextY[man->id];
        }
    }
    if (!man) continue;
    lifted = true;
    EXPECT_EQ(subject->teamno, man->teamno) << "his own team's undesirable";
    const Ref<const uint32_t> list = subject->subactionList;
    const int32_t subaction = subject->subaction;
    const int32_t subjectId = subject->id, manId = man->id;
    bool down = false;
    for (int32_t i = 0; !down && i < 60 * 400 && subject->id == subjectId && man->id == manId; i++) {
      m.Step();
      if (!(subject->flags2 & Carried)) {
        down = true;
        break;
      }
      // Carried where his carrier goes, a step behind when the carrier moves later in the tick.
      ASSERT_LE(std::abs(subject->xpos - man->xpos), 8);
      ASSERT_LE(std::abs(subject->ypos - man->ypos), 8);
      ASSERT_EQ(subject->subactionList.get(), list.get()) << "his list waits while he is carried";
      ASSERT_EQ(subject->subaction, subaction);
    }
    ASSERT_TRUE(down) << "he is put down";
    EXPECT_FALSE(man->flags2 & CarriesSomething);
    EXPECT_LE(std::abs(subject->xpos - destX), 24) << "at the door front the token chose";
    EXPECT_LE(std::abs(subject->ypos - destY), 24);
    EXPECT_EQ(subject->zadjust, 0) << "on his feet";
    // He goes on with his list from where it was: on the next word, or on
    // the walk he was on, planned again from where he now stands.
    const uint32_t* at = subject->subactionList;
    const bool sameWord = at == list.get();
    const bool walkAgain = at && *at == satStartMove && at < list.get();
    EXPECT_TRUE(sameWord || walkAgain) << "list moved by " << (at - list.get());
    const int32_t x = subject->xpos, y = subject->ypos;
    bool goesOn = false;
    for (int32_t i = 0; !goesOn && i < 30 * 400 && subject->id == subjectId; i++) {
      m.Step();
      goesOn = subject->subactionList.get() != at || subject->xpos != x || subject->ypos != y;
    }
    EXPECT_TRUE(goesOn) << "he acts again once put down";
    break;
  }
  EXPECT_TRUE(lifted) << "no escort lifted its undesirable";
}

}  // namespace

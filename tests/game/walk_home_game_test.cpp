// Characters walking into houses on a generated map, through the real game step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game_state.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/house_work.h"
#include "sim/tasks.h"
#include "support/chapter_game.h"
#include "support/walker_world.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"

namespace {

class WalkHomeGame : public ::testing::Test {
 public:
  void SetUp() override {
    streets = PlayWalkerMap(11);
    SetWalkerType();
  }
  std::vector<int32_t> streets;
};

// A man sent home walks in through the door from anywhere in town, at every speed.
TEST_F(WalkHomeGame, AManSentHomeGetsIn) {
  struct Case {
    const char* name;
    HOUSE* (*home)(WalkHomeGame*);
  } cases[] = {
      {"a house in block 0's far corner", [](WalkHomeGame*) { return BuildCompleteHouse(HK_DINER1, 0, 1); }},
      {"a house in block 1's far corner", [](WalkHomeGame*) { return BuildCompleteHouse(HK_DINER1, 1, 1); }},
      {"the police headquarters", [](WalkHomeGame*) { return static_cast<HOUSE*>(PoliceHQ); }},
  };
  for (const Case& c : cases) {
    for (int32_t speed : {2, 4, 8, 16}) {
      for (int32_t start = 0; start < 8; start++) {
        SCOPED_TRACE(std::string(c.name) + " at speed " + std::to_string(speed) + " from street " + std::to_string(start));
        SetUp();
        HOUSE* home = c.home(this);
        ASSERT_TRUE(home);
        ASSERT_FALSE(streets.empty());
        const int32_t cell = streets[(streets.size() * size_t(start)) / 8];
        OPPN* p = CreateChar(1, ctWorker, (cell % MapWidth) * 16 + 3 + start, (cell / MapWidth) * 16 + 11 - start);
        ASSERT_TRUE(p);
        p->movespeed = speed;
        p->intellicount = 16 / speed - 1;
        p->owner = home;
        StartTask(p, tkWork, ActListAt(alGoHome));
        const int32_t id = p->id;
        bool in = false;
        int32_t i = 0;
        for (; i < 40000 && !in; i++) {
          GameTick();
          in = p->id != id || p->main_prg != PrgId::Intelligence_prg || p->sqf_inhouse;
        }
        EXPECT_TRUE(in) << "at " << p->xpos << "," << p->ypos << " door " << home->doorx << "," << home->doory
                        << " side " << home->doorside << " subaction " << p->subaction << " leg " << (p->saDestX >> 4)
                        << "," << (p->saDestY >> 4) << " dest " << p->DestnX << "," << p->DestnY
                        << " site " << (p->currSite.get() == home);
      }
    }
  }
}

// A worker sent to a building site across the map gets there within a few
// times the time a straight walk over that distance takes.
TEST_F(WalkHomeGame, AWorkerReachesADistantSite) {
  for (int32_t block : {0, HBlkCount - 1}) {
    SCOPED_TRACE("block " + std::to_string(block));
    SetUp();
    HOUSE* site = BuildCompleteHouse(HK_DINER1, block, 1);
    ASSERT_TRUE(site);
    // The street cell farthest from the site.
    int32_t far = streets.front(), best = -1;
    for (int32_t c : streets) {
      const int32_t d = std::abs(c % MapWidth - site->doorx) + std::abs(c / MapWidth - site->doory);
      if (d > best) best = d, far = c;
    }
    OPPN* p = CreateChar(1, ctWorker, (far % MapWidth) * 16 + 15, (far / MapWidth) * 16 + 1);  // off the cell centre
    ASSERT_TRUE(p);
    p->owner = site;
    StartTask(p, tkWork, ActListAt(alGoHome));
    const int32_t id = p->id;
    // Ticks a straight walk of that many cells takes, with room for the way round the blocks.
    const int32_t bound = 3 * best * 16 / p->movespeed;
    bool in = false;
    int32_t i = 0;
    for (; i < bound && !in; i++) {
      GameTick();
      in = p->id != id || p->main_prg != PrgId::Intelligence_prg || p->sqf_inhouse;
    }
    EXPECT_TRUE(in) << best << " cells away, after " << i << " ticks at " << (p->xpos >> 4) << "," << (p->ypos >> 4);
  }
}

}  // namespace

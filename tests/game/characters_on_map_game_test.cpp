// The characters of a whole game on a generated chapter map, through the real
// game step: every kind of character that turns up stands on free ground while
// it is drawn (a door step aside), and its drawn frame changes as it goes
// through its lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "game/computer_teams.h"
#include "game/game_state.h"
#include "game/team_info.h"
#include "game/mission_tables.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "support/chapter_game.h"
#include "support/walker_world.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/world_setup.h"
#include "game_fixture.h"

namespace {

constexpr int32_t Me = 1;

// What was seen of one character type.
struct Seen {
  int32_t samples = 0;      // drawn on the map
  int32_t offGround = 0;    // of them on a cell that is neither free ground nor road
  int32_t changed = 0;      // samples where the same character's frame differed from the last sample
  std::set<uint32_t> frames;
  std::string where;        // the first off-ground sample
};

// People and animals: the types that walk and must show they are alive.
bool Animated(int32_t type) {
  switch (type) {
    case ctBrazier:
    case ctBomb:
    case ctBeacon:
    case ctBribe:
    case ctDummy:
      return false;
    default:
      return true;
  }
}

// Samples every character several times a day over a long game of each
// chapter's later mission, where the computer teams send undesirables and
// the police come out.
TEST(CharactersOnTheMap, EveryTypeThatAppearsStandsOnFreeGroundAndAnimates) {
  std::map<int32_t, Seen> seen;
  for (int32_t mission : {21, 29, 37, 43, 49}) {
    SCOPED_TRACE(mission);
    StartChapterGame(mission, 5150 + mission);
    std::map<int32_t, uint32_t> last;  // object id -> last frame seen
    const int32_t end = GameTime + 500;
    for (int32_t tick = 0; GameTime < end; tick++) {
      GameTick();
      if (tick % 7) continue;
      std::map<int32_t, uint32_t> now;
      for (OPPN* o = OppnList->next; o && o->next; o = o->next) {
        if (o->oppntype < 0 || o->oppntype >= ctDummy || !o->id) continue;
        if (o->sqf_inhouse || o->invisibility || !o->gfx) continue;
        Seen& s = seen[o->oppntype];
        s.samples++;
        s.frames.insert(o->gfx);
        const int32_t key = o->id * 64 + o->oppntype;
        now[key] = o->gfx;
        if (auto it = last.find(key); it != last.end() && it->second != o->gfx) s.changed++;
        const uint8_t cell = ColdAt(o->xpos >> 4, o->ypos >> 4);
        // A house's door step is marked walkable; other building ground is not.
        if (!(cell & (COLD_FREE | COLD_OPEN | COLD_FRAME)) || ((cell & COLD_HOUSE) && !(cell & COLD_FREE))) {
          if (!s.offGround)
            s.where = "at " + std::to_string(o->xpos) + "," + std::to_string(o->ypos) + " cell flags " +
                      std::to_string(cell) + " subaction " +
                      std::to_string(o->subaction) + " task " + std::to_string(o->task);
          s.offGround++;
        }
      }
      last.swap(now);
    }
  }
  std::string missing;
  for (int32_t t = 0; t < ctDummy; t++) {
    auto it = seen.find(t);
    if (it == seen.end()) {
      missing += std::string(" ") + CharTypes[t].name;
      continue;
    }
    const Seen& s = it->second;
    std::printf("%-10s samples %6d off-ground %5d frame changes %6d frames %3zu\n", CharTypes[t].name, s.samples,
                s.offGround, s.changed, s.frames.size());
    // A step onto the door cell of a house on the way in is all the building ground a man touches.
    EXPECT_LT(s.offGround * 50, s.samples) << CharTypes[t].name << " first " << s.where;
    if (Animated(t)) {
      EXPECT_GT(s.frames.size(), 1u) << CharTypes[t].name;
      EXPECT_GT(s.changed, 0) << CharTypes[t].name;
    }
  }
  std::printf("never drawn:%s\n", missing.c_str());
  for (int32_t t : {ctWorker, ctFixer, ctGangster})
    EXPECT_TRUE(seen.count(t)) << CharTypes[t].name << " never drawn";
}

}  // namespace

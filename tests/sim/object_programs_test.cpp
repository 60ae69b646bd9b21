/*
 * Drives the per-object programs by hand, one call for each tick, and checks the fields they leave
 * behind. A test links an object into OppnList with a chosen main_prg, fills in the fields that
 * program reads, then calls it directly or through RunPrg; no scheduler pass runs, so an object
 * acts only when the test calls its program. Objects and houses are tied together by pointers such
 * as destOppn, aggressor, owner and destSite, and most checks change one end of such a tie and
 * watch the other react. The map, house table and object list are globals that the fixture
 * prepares before the test body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/game_state.h"
#include "media/sprite_numbers.h"
#include "net/lockstep.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/programs.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/tasks.h"
#include "support/map_fixture.h"
#include "support/small_plot.h"
#include "support/object_world.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_setup.h"

namespace {

class Programs : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved_, HouseKinds, sizeof saved_);
    savedGtu_ = GTU;
    savedTps_ = TicksPerSync;
    FreshObjectWorld();
    for (int t = 0; t < 5; t++) TeamRecords[t] = TeamData{};
    MyTeam = 1;
    fSettingUp = 1;
    PoliceHQ = nullptr;
    HouseKind& d = HouseKinds[HK_DINER1];
    d.footw = d.footh = 3;
    d.bodyw = d.bodyh = 48;
    d.htkown = d.htkforeign = 500;
    // With a unit price of 0 the upgrade cost is the base alone, so AHouseRisesWithItsWork can
    // count on a total of exactly 1000.
    d.upgradebase = 1000;
    d.upgradeunit = 0;
    HouseKinds[HK_PRISON].footw = HouseKinds[HK_PRISON].footh = 3;
    MapFixture m(60, 60);
    m.Block(2, 2, 24, 24);
    m.Block(30, 2, 52, 24);
    ReadMapImage(FileImage(m.Bytes()), "PROGRAMS.DAT", true);
    ResetHouseList();
    HBlkList[0].Owner = 1;
  }
  void TearDown() override {
    FreeMapData();
    std::memcpy(HouseKinds, saved_, sizeof saved_);
    GTU = savedGtu_;
    TicksPerSync = savedTps_;
  }
  // Links the object right behind the head sentinel and gives it its program last. Without a
  // script no InitSeq call is made, which suits programs whose animation the test does not look
  // at.
  static OPPN* Object(PrgId prg, int32_t x, int32_t y, const uint16_t* seq = nullptr) {
    OPPN* o = AllocOppn();
    InsertOppn(OppnList, o, x, y);
    if (seq) InitSeq(o, seq);
    o->main_prg = prg;
    return o;
  }
  // An ended object may still be linked, waiting for KillBuffer_prg to run, or may already have id
  // 0. Both count, because these tests often stop before that last program would get its turn.
  static bool Ended(const OPPN* o) { return o->main_prg == PrgId::KillBuffer_prg || o->id == 0; }
  // Collects the matches before returning, so callers can run programs that link or free objects
  // without disturbing a walk in progress. The walk stops at the tail sentinel, the node whose
  // next is null.
  static std::vector<OPPN*> Running(PrgId prg) {
    std::vector<OPPN*> out;
    for (OPPN* p = OppnList->next; p && p->next; p = p->next)
      if (p->main_prg == prg) out.push_back(p);
    return out;
  }
  HouseKind saved_[HouseKindCount];
  int32_t savedGtu_, savedTps_;
};

// Near its goal the helicopter brakes but never stops short; farther out it
// speeds up to 10, or 8 with a load.
TEST_F(Programs, HelicopterSpeedProfile) {
  // State 0 is the flight with the top speed of 10 and state 5 the one with 8; each must end in
  // the state that follows it.
  for (int32_t state : {0, 5}) {
    SCOPED_TRACE(state);
    OPPN* h = Object(PrgId::Zeppelin_prg, 100, 200);
    h->task = state;
    h->count = 1;
    h->DestnX = 100 + 400 - 2;
    h->DestnY = 200 + 150 - 2;
    const int32_t top = state == 5 ? 8 : 10;
    int32_t fastest = 0, ticks = 0;
    while (h->task == state && ticks < 1000) {
      // The distance left on the longer axis. The goal lies 2 beyond Destn, and saDest counts as
      // way already covered: at the start 498 + 2 - 100 - 0 = 400 in x and 150 in y, so m is 400.
      const int32_t m = std::max(std::abs(h->DestnX + 2 - h->xpos - h->saDestX), std::abs(h->DestnY + 2 - h->ypos - h->saDestY));
      const int32_t before = h->count;
      Zeppelin_prg(h);
      ticks++;
      // The call that changes state may also reset count, so the speed rules are not applied to
      // it.
      if (h->task != state) break;
      if (m >= 101) {
        EXPECT_EQ(h->count, std::min(before + 1, top)) << "speeds up far out";
        fastest = std::max(fastest, h->count);
      } else {
        // The two bounds frame the braking. With 40 to go at speed 10 the new speed must be at
        // least 40 / 8 = 5 and at most 10 - 2 = 8. The floor of 2, or 1 within the last 4 units,
        // keeps it moving until it arrives.
        EXPECT_GE(h->count, std::max(m / 8, m > 4 ? 2 : 1)) << m;
        EXPECT_LE(h->count, std::max({before - 2, m / 8, 2})) << "brakes near the goal";
      }
    }
    EXPECT_EQ(fastest, top);
    ASSERT_EQ(h->task, state + 1) << "arrives";
    EXPECT_EQ(h->xpos, 500);
    EXPECT_EQ(h->ypos, 350);
    // On arrival the whole way must be in xpos and ypos, with nothing left over in saDest.
    EXPECT_EQ(h->saDestX, 0);
    EXPECT_EQ(h->saDestY, 0);
  }
}

// Fetching a character: winch and cage, lifted, flown to the team's prison,
// let down, and the helicopter flies off the map and is gone.
TEST_F(Programs, HelicopterFetchesACharacterToThePrison) {
  HOUSE* prison = MakeSmallHouse(HK_PRISON, 1, 40, 12, true);
  OPPN* d = CreateChar(2, ctGangster, 160, 160);
  d->htk = 30;
  ASSERT_TRUE(RequestHelicopter(1, d, hkFetch));
  OPPN* h = TeamRecords[1].Helicopter;
  ASSERT_NE(h, nullptr);
  std::vector<int32_t> states;
  OPPN* cage = nullptr;
  int32_t ticks = 0;
  bool liftedWithCage = false, hung = false;
  // The tick limit turns a helicopter that never leaves into a failed check instead of an endless
  // loop.
  while (!Ended(h) && ticks < 20000) {
    const int32_t s = h->task;
    if (states.empty() || states.back() != s) states.push_back(s);
    // The helicopter goes first in each tick, so the cage and the winch see the state and position
    // it has just set. Cages and winches are looked up anew each time because they appear and
    // vanish during the flight.
    Zeppelin_prg(h);
    for (OPPN* o : Running(PrgId::Cage_prg)) cage = o;
    if (cage && !Ended(cage)) Cage_prg(cage);
    for (OPPN* w : Running(PrgId::Winch_prg)) Winch_prg(w);
    if (h->task == 2 && d->destOppn.get() == cage && cage) liftedWithCage = true;
    // One tick in the hanging position is enough; the flag is kept because the character is let
    // down again before the loop ends.
    if (h->task == 5) hung = hung || (d->xpos == h->xpos - 1 && d->ypos == h->ypos - 1);
    ticks++;
  }
  ASSERT_TRUE(Ended(h)) << "the helicopter leaves in the end";
  const std::vector<int32_t> expect{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(states, expect);
  EXPECT_TRUE(liftedWithCage);
  EXPECT_TRUE(hung) << "the character hangs under it in flight";
  EXPECT_EQ(d->subactionLoop.get(), ActListAt(alCarriedOff));
  EXPECT_EQ(d->sqf_gp0, 1) << "let down: its list goes on";
  EXPECT_EQ(d->destOppn, nullptr);
  // Three cells of 16 units make a prison 48 wide, so 24 is its middle. The 2 is the same goal
  // offset as in the speed test, and the -1 is where the character hangs relative to the
  // helicopter.
  EXPECT_EQ(d->xpos, prison->cornerx * 16 + 24 + 2 - 1);
  EXPECT_EQ(Running(PrgId::Winch_prg).size(), 0u) << "the rope goes with the helicopter";
  ASSERT_NE(cage, nullptr);
  // The links end one-sided: the character has let go of the cage, while the cage still points at
  // the character.
  EXPECT_EQ(cage->destOppn, d) << "the cage stays with its prisoner";
}

// A shot ends at once when its attacker turns to another target.
TEST_F(Programs, AShotEndsWhenTheAttackerTurnsAway) {
  OPPN* target = CreateChar(2, ctWorker, 300, 300);
  OPPN* other = CreateChar(2, ctWorker, 340, 300);
  OPPN* attacker = CreateChar(1, ctGangster, 280, 300);
  attacker->subaction = 6;
  attacker->sqf_gp0 = 1;
  attacker->destOppn = target;
  OPPN* shot = Object(PrgId::Shrapnel_prg, 0, 0, FireScript);
  shot->destOppn = target;
  shot->aggressor = attacker;
  Shrapnel_prg(shot);
  EXPECT_FALSE(Ended(shot));
  // The shot was created at 0, 0, so this shows that its first run already puts it on the target.
  EXPECT_EQ(shot->xpos, target->xpos);
  // Only the attacker's target changes. The shot keeps its own destOppn, and the mismatch between
  // the two is what ends it.
  attacker->destOppn = other;
  Shrapnel_prg(shot);
  EXPECT_TRUE(Ended(shot));
}

// A carried item is not drawn inside a house and ends with its load.
TEST_F(Programs, ACarriedItemFollowsItsCarrier) {
  OPPN* carrier = CreateChar(1, ctWorker, 200, 210);
  carrier->numcarried = 1;
  OPPN* item = Object(PrgId::Object_prg, 0, 0, CarriedItemScript);
  item->destOppn = carrier;
  Object_prg(item);
  EXPECT_EQ(item->xpos, 200);
  EXPECT_EQ(item->ypos, 210);
  carrier->sqf_inhouse = 1;
  Object_prg(item);
  // A gfx of 0 hides the item without ending it, so it can show again when the carrier comes out.
  EXPECT_EQ(item->gfx, 0u);
  EXPECT_FALSE(Ended(item));
  carrier->numcarried = 0;
  Object_prg(item);
  EXPECT_TRUE(Ended(item));
}

// Gunk flies at the nearest Ghost within 256; without one it lands at random and hurts nobody.
TEST_F(Programs, GunkSeeksAGhostOrLandsAtRandom) {
  OPPN* ghost = CreateChar(3, ctGhost, 100 + 300, 100);  // too far
  ghost->htk = 10;
  ghost->actioncode = 0;
  OPPN* g = Object(PrgId::Gunk_prg, 100, 100, SplashScript);
  g->gfx = 0;
  int32_t ticks = 0;
  // RunPrg follows main_prg, which changes on landing, so the loop condition notices the switch to
  // Animate_prg.
  while (g->main_prg == PrgId::Gunk_prg && ticks < 200) {
    RunPrg(g);
    // The goal is picked on the first run. The ghost is 300 away, beyond 256, so the goal must be
    // a random point no more than 64 off on each axis.
    if (ticks == 0) {
      EXPECT_EQ(g->destOppn, nullptr);
      EXPECT_LE(std::abs(g->DestnX - 100), 64);
      EXPECT_LE(std::abs(g->DestnY - 100), 64);
    }
    ticks++;
  }
  EXPECT_EQ(g->main_prg, PrgId::Animate_prg) << "landed";
  EXPECT_EQ(g->zadjust, 0);
  EXPECT_EQ(ghost->actioncode, 0) << "nobody hurt";

  // Now 100 away and within reach, the ghost must be chosen on the very first run.
  ghost->xpos = 100 + 100;
  OPPN* g2 = Object(PrgId::Gunk_prg, 100, 100, SplashScript);
  RunPrg(g2);
  EXPECT_EQ(g2->destOppn, ghost);
  EXPECT_EQ(g2->DestnX, ghost->xpos);
}

// A building rises from the ground as its work is done.
TEST_F(Programs, AHouseRisesWithItsWork) {
  HOUSE* h = MakeSmallHouse(HK_DINER1, 1, 12, 12, false);
  h->STATE = HS_BUILDING;
  h->WorkToday = 0;
  OPPN* a = Object(PrgId::AnimHouse_prg, 160, 160);
  a->owner = h;
  a->count = 1234;
  const int32_t total = UpgradeCost(h, 0);
  ASSERT_EQ(total, 1000);
  // Half the work gives 144 * 500 / 1000 = 72, and 72 * 110 / 100 = 79, which leaves the house 65
  // low. At full work the same sum would be 144 - 158 = -14, so the expected 0 shows that the rise
  // stops at ground level.
  for (auto [done, z] : {std::pair{0, 144}, {500, 144 - 72 * 110 / 100}, {1000, 0}}) {
    h->WorkDone = done;
    AnimHouse_prg(a);
    EXPECT_EQ(a->zadjust, z) << done;
    EXPECT_EQ(a->gfx, 1234u);
  }
  h->STATE = HS_DESTROYED;
  AnimHouse_prg(a);
  EXPECT_TRUE(Ended(a));
}

// A falling bomb lands and leaves the bomb that counts down.
TEST_F(Programs, AFallingBombLeavesABomb) {
  OPPN* b = Object(PrgId::Bomb_prg, 200, 200, BombScript);
  b->teamno = 2;
  b->zadjust = -60;
  // One counter serves both loops below, so landing and splash together must fit in 1000 ticks.
  int32_t ticks = 0;
  while (!b->sqf_gp0 && ticks < 100) Bomb_prg(b), ticks++;
  ASSERT_EQ(b->sqf_gp0, 1);
  EXPECT_EQ(b->zadjust, 8);
  OPPN* bomb = nullptr;
  // The new bomb is a separate object, found by its type, since the falling one keeps its slot
  // until its splash is over.
  for (OPPN* p = OppnList->next; p && p->next; p = p->next)
    if (p->oppntype == ctBomb) bomb = p;
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->teamno, 2);
  EXPECT_EQ(bomb->xpos, b->xpos + 8);
  EXPECT_EQ(bomb->subactionLoop.get(), ActListAt(alBomb));
  while (!Ended(b) && ticks < 1000) Bomb_prg(b), ticks++;
  EXPECT_TRUE(Ended(b)) << "the falling bomb goes with its splash";
}

// The bomb goes off after its hundred days: with a house under it the house is
// destroyed; on open ground only the people close by die.
TEST_F(Programs, ABombWithAndWithoutAHouse) {
  for (bool onHouse : {true, false}) {
    SCOPED_TRACE(onHouse);
    SetUp();
    GTU = 6;
    TicksPerSync = 1;  // a hundred days: 600 sub-ticks
    // CharTypes is not among the tables the fixture saves, so the entry is kept here and put back
    // at the end of each round.
    const CharType bombType = CharTypes[ctBomb];
    CharTypes[ctBomb].maxHtk = 10;  // the data set's value; the game constants are not loaded here
    HOUSE* h = MakeSmallHouse(HK_DINER1, 1, 12, 12, true);
    const int32_t bx = onHouse ? 9 * 16 : 40 * 16, by = onHouse ? 9 * 16 : 40 * 16;
    OPPN* bomb = CreateChar(2, ctBomb, bx, by);
    StartTask(bomb, tkWork, ActListAt(alBomb));
    bomb->main_prg = PrgId::Intelligence_prg;
    bomb->htk = 10;
    if (onHouse) bomb->currSite = h;
    // These two places fix the reach of the blast at 20 units, taken on each axis by itself: the
    // worker at 20, -20 dies although the straight distance is about 28, while the one at 21, 0
    // lives.
    OPPN* near = CreateChar(1, ctWorker, bx + 20, by - 20);
    OPPN* away = CreateChar(1, ctWorker, bx + 21, by);
    near->htk = away->htk = 50;
    near->currSite = away->currSite = nullptr;  // the blast alone decides
    bool exploded = false;
    for (int32_t t = 0; t < 2000 && !Ended(bomb); t++) {
      // RunPrg runs one object and nothing else, so the loop counter has to be advanced here.
      LoopCounter++;
      RunPrg(bomb);
      exploded = exploded || bomb->seq_start.get() == ExplosionScript;
      // The bomb must not go on pointing at a house that its own blast has destroyed.
      if (onHouse) bomb->currSite = h->STATE < HS_DESTROYED ? h : nullptr;
    }
    EXPECT_TRUE(exploded);
    EXPECT_EQ(h->STATE, onHouse ? HS_DESTROYED : HS_COMPLETE);
    EXPECT_EQ(near->htk, 0);
    EXPECT_EQ(away->htk, 50);
    CharTypes[ctBomb] = bombType;
    TearDown();
  }
  SetUp();
}

// When each of the simple programs ends, and what it follows.
TEST_F(Programs, SimpleProgramsEndWhenTheirThingGoes) {
  HOUSE* h = MakeSmallHouse(HK_DINER1, 1, 12, 12, true);
  // Flames: with their house's fire level, and its water spout.
  OPPN* f = Object(PrgId::Flames_prg, 160, 160, FireScript);
  f->destSite = h;
  f->count = 2;
  h->FlameLevel = 2;
  h->FLAGS |= HF_SPOUT;
  Flames_prg(f);
  EXPECT_FALSE(Ended(f));
  EXPECT_EQ(f->sqf_gp0, 1);
  // The flame's count is 2: level 2 keeps it burning and level 3 ends it.
  h->FlameLevel = 3;
  Flames_prg(f);
  EXPECT_TRUE(Ended(f)) << "the fire has gone down below this flame";
  OPPN* f2 = Object(PrgId::Flames_prg, 160, 160, FireScript);
  Flames_prg(f2);
  EXPECT_TRUE(Ended(f2)) << "no house";

  // A house animation: ends with its house's flag bits or its house.
  OPPN* a = Object(PrgId::AnimHseObj_prg, 160, 160, FireScript);
  a->owner = h;
  // The task field holds the mask of house flags that the animation depends on.
  a->task = int32_t(HF_SPOUT);
  AnimHseObj_prg(a);
  EXPECT_FALSE(Ended(a));
  h->FLAGS &= ~HF_SPOUT;
  AnimHseObj_prg(a);
  EXPECT_TRUE(Ended(a));

  // The winch's rope length follows the helicopter's taskcount.
  OPPN* heli = Object(PrgId::Zeppelin_prg, 400, 400);
  OPPN* w = Object(PrgId::Winch_prg, 0, 0, WinchScript);
  w->destOppn = heli;
  // The pairs fit (count + 7) / 18: 11 gives 18 / 18 = 1, 29 gives 36 / 18 = 2 and 119 gives 126 /
  // 18 = 7, each the first count of its frame, while 100 gives 107 / 18 = 5.
  for (auto [count, frame] : {std::pair{5, 0}, {11, 1}, {29, 2}, {100, 5}, {119, 7}}) {
    heli->taskcount = count;
    Winch_prg(w);
    EXPECT_EQ(w->frameno, spr::FrameId(spr::FrameWinchFirst + frame)) << count;
    EXPECT_EQ(w->zadjust, heli->zadjust + count + 128 + heli->yadjust);
  }
  heli->taskcount = 0;
  Winch_prg(w);
  EXPECT_TRUE(Ended(w));

  // A projectile splashes once over a building.
  OPPN* shot = Object(PrgId::Projectile_prg, 200 * 16, 200 * 16, FireScript);
  Projectile_prg(shot);
  EXPECT_EQ(shot->sqf_trigger, 0) << "off the map: no building";
  shot->xpos = h->cornerx * 16 + 8;
  shot->ypos = h->cornery * 16 + 8;
  // Makes sure the cell really is marked as a building, or the splash check would test nothing.
  ASSERT_NE(ColdAt(h->cornerx, h->cornery) & COLD_HOUSE, 0);
  Projectile_prg(shot);
  EXPECT_EQ(shot->sqf_trigger, 1);
  EXPECT_EQ(shot->seq_start.get(), SplashScript);
  EXPECT_EQ(shot->mov_ptr, nullptr);
}

// A spirit follows its character with the frame set of where it stands, and
// rises away once the character is killed.
TEST_F(Programs, ASpiritFollowsThenRises) {
  OPPN* c = CreateChar(1, ctWorker, 40 * 16, 40 * 16);
  c->zadjust = 0;
  OPPN* s = Object(PrgId::Spirit_prg, 0, 0, SpiritScript);
  s->destOppn = c;
  Spirit_prg(s);
  EXPECT_EQ(s->xpos, c->xpos);
  EXPECT_EQ(s->zadjust, -16);
  // Only the low 13 bits are compared as the frame index. Either of the two frames of the set is
  // accepted, because the animation may stand on any of them.
  const int32_t index = (s->frameno & 0x1FFF);
  EXPECT_TRUE(index == spr::Men2SpiritFirst + 8 || index == spr::Men2SpiritFirst + 9) << "off any plot: the last set";
  c->task = tkKilled;
  int32_t ticks = 0;
  while (!Ended(s) && ticks < 1000) Spirit_prg(s), ticks++;
  EXPECT_TRUE(Ended(s));
  // It starts 16 up. After 284 / 4 = 71 ticks it is exactly 300 up, which is not yet more than
  // 300, so tick 72 ends it.
  EXPECT_EQ(ticks, (300 - 16) / 4 + 1) << "4 units a tick until more than 300 up";
}

}  // namespace

// The characters of a whole game on a generated chapter map, through the real
// game step: every kind of character that turns up stands on free ground while
// it is drawn (a door step aside), and its drawn frame changes as it goes
// through its lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "game/computer_teams.h"
#include "game/game_modes.h"
#include "game/game_tables.h"
#include "game/game_state.h"
#include "game/mission_tables.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/undes_ids.h"
#include "support/chapter_game.h"
#include "support/walker_world.h"
#include "world/chain_walks.h"
#include "world/hblk_list.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/team_info.h"
#include "world/tenant_class_ids.h"
#include "world/world_setup.h"
#include "game_fixture.h"

namespace {

constexpr int32_t Me = 1;

// What was seen of one character type.
struct Seen {
  int32_t samples = 0;      // drawn on the map
  int32_t offGround = 0;    // of them alive on a cell that is neither free ground nor road
  int32_t changed = 0;      // samples where the same character's frame differed from the last sample
  std::set<uint32_t> frames;
  std::string where;        // the first off-ground sample
};

// A new game of the mission as the game starts one: the map, then the
// mission's own houses and men, then its timed arrivals.
void StartGame(int32_t mission, uint32_t seed) {
  StartChapterGame(mission, seed, Me);
  RunMissionStart(mission);
}

void Tick() { GameTick(); }

void Queue(std::initializer_list<int32_t> words) {
  for (int32_t w : words) AddCommandWord(uint16_t(w));
  SendCommands();
}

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

// Watches every character drawn on the map, sample after sample.
class Watch {
 public:
  void Sample() {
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
      // The dead lie where they fell, those of a fallen house in its ruin.
      if (o->htk > 0 && (!(cell & (COLD_FREE | COLD_OPEN | COLD_FRAME)) || ((cell & COLD_HOUSE) && !(cell & COLD_FREE)))) {
        if (!s.offGround)
          s.where = "at " + std::to_string(o->xpos) + "," + std::to_string(o->ypos) + " cell flags " +
                    std::to_string(cell) + " subaction " + std::to_string(o->subaction) + " task " +
                    std::to_string(o->task);
        s.offGround++;
      }
    }
    last.swap(now);
  }
  // A new game: the same ids stand for other characters.
  void Forget() { last.clear(); }
  // Every type drawn stands on walkable ground and the living ones move
  // through their frames; the types named must have been drawn.
  void Check(std::initializer_list<int32_t> needed) const {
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
    for (int32_t t : needed) EXPECT_TRUE(seen.count(t)) << CharTypes[t].name << " never drawn";
  }

 private:
  std::map<int32_t, Seen> seen;
  std::map<int32_t, uint32_t> last;  // object id -> last frame seen
};

// Samples every character several times a day over a long game of each
// chapter's later mission, where the computer teams build, let and train.
TEST(CharactersOnTheMap, EveryTypeThatAppearsStandsOnFreeGroundAndAnimates) {
  Watch watch;
  for (int32_t mission : {21, 29, 37, 43, 49}) {
    SCOPED_TRACE(mission);
    StartGame(mission, 5150 + mission);
    watch.Forget();
    const int32_t end = GameTime + 500;
    for (int32_t tick = 0; GameTime < end; tick++) {
      Tick();
      if (tick % 7 == 0) watch.Sample();
    }
  }
  // The rivals of chapters three, five and six bring a waster along.
  watch.Check({ctWorker, ctFixer, ctGangster, ctTenantM, ctTenantF, ctBrazier, ctWaster});
}

// A house of the player's in its territory, as a mission's set-up makes one;
// a day goes by for the debris of the block's cleared trees to settle.
HOUSE* PlayersHouse(int32_t kind) {
  HOUSE* h = CreateTeamHouse(kind, Me);
  EXPECT_TRUE(h) << HouseKinds[kind].name;
  for (const int32_t end = GameTime + 1; GameTime < end;) Tick();
  return h;
}

// The player's own estate brings out the rest: tenants of let houses, a
// party, a cockroach nest, a raid, a delivery from the player's factory, a
// bribe carried to the town hall for a beacon, the children of two let
// houses, the undesirables of every abode going out, and the player's orders
// to the ghost (zombies) and the saboteur (a bomb).
TEST(CharactersOnTheMap, ThePlayersEstateBringsOutEveryOtherKind) {
  StartGame(49, 6049);
  for (int32_t tick = 0; GameTime < 2; tick++) Tick();
  // Five diners or more: the nest is one that shares its block with another,
  // which is let with three more.
  std::vector<HOUSE*> diners;
  HOUSE* nest = nullptr;
  HOUSE* neighbour = nullptr;
  for (int32_t i = 0; i < 12 && (!nest || diners.size() < 5); i++) {
    HOUSE* d = PlayersHouse(HK_DINER1);
    ASSERT_TRUE(d);
    for (HOUSE* a : diners)
      if (!nest && a->hblk == d->hblk) {
        nest = d;
        neighbour = a;
      }
    diners.push_back(d);
  }
  ASSERT_TRUE(nest) << "two diners in one block";
  HOUSE* let[4] = {neighbour};
  int32_t n = 1;
  for (HOUSE* h : diners)
    if (h != nest && h != neighbour && n < 4) let[n++] = h;
  ASSERT_EQ(n, 4);
  for (int32_t i = 0; i < 4; i++)
    Queue({cmdBuyTenant, int32_t(HouseIndex(let[i])), let[i]->id, i % 2 ? TC_LEVEL1B : TC_LEVEL1A, 1, 1});
  HOUSE* factory = PlayersHouse(HK_GADGET);
  ASSERT_TRUE(nest && factory);
  std::vector<HOUSE*> abodes;
  for (int32_t kind = HK_HOODS; kind <= HK_SABOTR; kind++) abodes.push_back(PlayersHouse(kind));
  for (HOUSE* h : let) ASSERT_NE(h->FLAGS & HF_LOWCLASS, 0u) << "let";

  // The player sends the ghost to raise zombies on a block's frame and the
  // saboteur to bomb a rival's headquarters; the other abodes' wait is over
  // and they send their undesirables out by themselves.
  HOUSE* ghostAbode = abodes[HK_GHOST - HK_HOODS];
  HOUSE* sabotAbode = abodes[HK_SABOTR - HK_HOODS];
  for (HOUSE* a : abodes)
    if (a != ghostAbode && a != sabotAbode) a->OutingCountdown = 0;
  Queue({cmdCommandUndes, int32_t(HouseIndex(ghostAbode)), ghostAbode->id, ACT_GHOST3_ZOMBIE});
  Queue({cmdCommandUndes, int32_t(HouseIndex(sabotAbode)), sabotAbode->id, ACT_SABOT2_BOMB});
  for (int32_t i = 0; i < 4000 && !(ghostAbode->tenantOppn && !ghostAbode->tenantOppn->sqf_inhouse &&
                                    sabotAbode->tenantOppn && !sabotAbode->tenantOppn->sqf_inhouse);
       i++)
    Tick();
  OPPN* ghost = ghostAbode->tenantOppn;
  OPPN* sabot = sabotAbode->tenantOppn;
  ASSERT_TRUE(ghost && sabot) << "both went out";
  int32_t fx = -1, fy = -1;  // the frame cell nearest the ghost
  for (int32_t y = 0; y < MapHeight; y++)
    for (int32_t x = 0; x < MapWidth; x++)
      if ((ColdAt(x, y) & COLD_FRAME) &&
          (fx < 0 || std::abs(x - ghost->blkxpos) + std::abs(y - ghost->blkypos) <
                         std::abs(fx - ghost->blkxpos) + std::abs(fy - ghost->blkypos)))
        fx = x, fy = y;
  ASSERT_GE(fx, 0);
  Queue({cmdTargetUndes, int32_t(OppnIndex(ghost)), ghost->id, int32_t(ghost->actioncode), fx * 16 + 8, fy * 16 + 8});
  const HOUSE* rival = TeamRecords[TeamOrder[2]].HQ;
  ASSERT_TRUE(rival);
  Queue({cmdTargetUndes, int32_t(OppnIndex(sabot)), sabot->id, int32_t(sabot->actioncode), rival->doorx * 16 + 8,
         rival->doory * 16 + 8});
  // An empty house for a year becomes a nest.
  nest->changetime = GameTime - 400;
  // A party in the first let house, and the police after the second.
  let[0]->PartyStart = GameTime;
  let[1]->PoliceInterest = 100001;
  // The factory made a computer; the player puts it in the third let house.
  TeamRecords[Me].ProductMade[PROD_COMPUTER] = 1;
  int32_t cx = -1, cy = -1;
  for (int32_t y = let[2]->cornery; y > let[2]->cornery - 3; y--)
    for (int32_t x = let[2]->cornerx; x > let[2]->cornerx - 3; x--)
      if (cx < 0 && (ColdAt(x, y) & COLD_HOUSE) && !SpfxAt(x, y)) cx = x, cy = y;
  ASSERT_GE(cx, 0) << "a cell of the building";
  Queue({cmdPlaceObject, Me, PROD_COMPUTER, cx, cy});
  Queue({cmdPayBribe, Me});
  for (int32_t i = 0; i < 12; i++) Tick();
  EXPECT_NE(TeamRecords[Me].DeliveryWrite, TeamRecords[Me].DeliveryRead) << "the computer's order is in the ring";
  // The last two let houses raise the tenants' own children instead of
  // paying rent.
  for (HOUSE* h : {let[2], let[3]})
    Queue({cmdChangeChildType, int32_t(HouseIndex(h)), h->id, TenantClasses[h->tenantclass].OccupantTypes[0]});
  // A gangster carries the bribe to the town hall, which gives the gang a beacon.
  OPPN* bribe = nullptr;
  for (OPPN* o = OppnList->next; o && o->next; o = o->next)
    if (o->oppntype == ctBribe && o->teamno == Me && o->htk) bribe = o;
  ASSERT_TRUE(bribe);
  HOUSE* hall = nullptr;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
    if (h->kind == HK_TOWNHALL) hall = h;
  ASSERT_TRUE(hall);
  OPPN* carrier = CreateChar(Me, ctGangster, bribe->xpos, bribe->ypos + 8);
  Queue({cmdGoPickup, int32_t(OppnIndex(carrier)), carrier->id, int32_t(OppnIndex(bribe)), bribe->id});
  for (int32_t i = 0; i < 400 && !(carrier->flags2 & 0x100); i++) Tick();
  int32_t hx, hy;
  HouseDoorCell(hall, &hx, &hy);
  Queue({cmdMove, int32_t(HouseIndex(hall)), hall->id, hx, hy, 1, carrier->id, int32_t(OppnIndex(carrier)), 0});

  Watch watch;
  const int32_t end = GameTime + 200;
  for (int32_t tick = 0; GameTime < end; tick++) {
    Tick();
    if (tick % 7 == 0) watch.Sample();
  }
  watch.Check({ctTenantM, ctTenantF, ctTenantM2, ctTenantF2, ctCockroach, ctPolice, ctDelivery, ctBribe, ctBruto,
               ctPriest, ctSabot, ctGhost, ctHoods, ctHooker, ctZombie, ctBomb, ctBeacon, ctChild1, ctChild2});
}

// A kennel in the garden of a house of the estate lets out a guard dog at a
// rival who walks onto the plot; the dog goes for him, and goes back into
// its kennel once he has gone.
TEST(CharactersOnTheMap, AKennelsGuardDogGoesForAnIntruder) {
  StartGame(49, 8049);
  for (int32_t tick = 0; GameTime < 2; tick++) Tick();
  HOUSE* h = PlayersHouse(HK_DINER1);
  ASSERT_TRUE(h);
  // A kennel in the garden, as a delivered one stands.
  int32_t kx = -1, ky = -1;
  for (int32_t y = h->fary - 2; y > h->fary - h->sizey + 1 && kx < 0; y--)
    for (int32_t x = h->farx - 2; x > h->farx - h->sizex + 1 && kx < 0; x--)
      if (!(ColdAt(x, y) & COLD_HOUSE) && !SpfxAt(x, y)) kx = x, ky = y;
  ASSERT_GE(kx, 0) << "a garden cell";
  SpfxMap[ky * MapWidth + kx] = uint16_t(ProductTypes[PROD_DOGKENNEL].spfxrow * 5 + 1);
  h->ObjectBytes[PROD_DOGKENNEL] = 16;
  h->GadgetCondition[PROD_DOGKENNEL] = 100;

  // A kennel lets no dog out within 30 days of its last one (none yet).
  while (GameTime < h->DogDay + 30) Tick();
  // A rival's gangster walks up to the door.
  int32_t dx, dy;
  HouseDoorPosn(h, &dx, &dy, 0);
  OPPN* intruder = CreateChar(TeamOrder[2], ctGangster, (h->farx + 3) * 16 + 8, dy);
  ASSERT_TRUE(intruder);
  Queue({cmdMove, int32_t(HouseIndex(h)), h->id, dx, dy, 0, intruder->id, int32_t(OppnIndex(intruder)), 0});
  OPPN* dog = nullptr;
  for (int32_t i = 0; i < 2000 && !dog; i++) {
    Tick();
    for (OPPN* o = OppnList->next; o && o->next; o = o->next)
      if (o->oppntype == ctDog && o->id && o->owner.get() == h) dog = o;
  }
  ASSERT_TRUE(dog) << "the dog came out";
  EXPECT_EQ(dog->destOppn.get(), intruder);
  EXPECT_EQ(dog->teamno, Me);
  EXPECT_NE(h->FLAGS2 & HF2_DOGOUT, 0u);
  Watch watch;
  const int32_t htk = intruder->htk;
  for (int32_t i = 0; i < 3000 && intruder->htk == htk; i++) {
    Tick();
    if (i % 7 == 0) watch.Sample();
  }
  EXPECT_LT(intruder->htk, htk) << "the dog bit the intruder";
  for (int32_t i = 0; i < 6000 && (h->FLAGS2 & HF2_DOGOUT); i++) {
    Tick();
    if (i % 7 == 0) watch.Sample();
  }
  EXPECT_EQ(h->FLAGS2 & HF2_DOGOUT, 0u) << "the dog went back into its kennel";
  watch.Check({ctDog});
}

// A let house whose tenants raise children sends them out as they grow:
// the youngest while the house's growth has just begun, the older ones
// later, and the grown child walks to the headquarters to be trained. The
// player keeps the house in repair, as its wear would stress the tenants.
TEST(CharactersOnTheMap, ALetHouseRaisingChildrenSendsOutEveryAge) {
  StartGame(49, 4242);
  for (int32_t tick = 0; GameTime < 2; tick++) Tick();
  HOUSE* h = PlayersHouse(HK_DINER1);
  ASSERT_TRUE(h);
  Queue({cmdBuyTenant, int32_t(HouseIndex(h)), h->id, TC_LEVEL1A, 1, 1});
  Queue({cmdChangeChildType, int32_t(HouseIndex(h)), h->id, TenantClasses[TC_LEVEL1A].OccupantTypes[0]});
  Watch watch;
  const int32_t end = GameTime + 400;
  for (int32_t tick = 0, day = GameTime; GameTime < end && h->GrowthSteps == 0; tick++) {
    Tick();
    if (tick % 7 == 0) watch.Sample();
    if (GameTime != day && (day = GameTime) % 5 == 0) Queue({cmdRepairFence, 0, int32_t(HouseIndex(h)), h->id});
  }
  EXPECT_EQ(h->GrowthSteps, 1) << "the house grew";
  EXPECT_EQ(h->tenantclass, TC_LEVEL1A) << "the tenants stayed";
  watch.Check({ctChild1, ctChild2, ctChild3});
}

}  // namespace

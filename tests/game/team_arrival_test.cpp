// A computer team arriving on a chapter map while the player holds a plot in
// the estate agent: the arrival list finds a block, places the team's
// headquarters with its brazier and brings its people, and the player's plot
// stays as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "game/game_state.h"
#include "game/mission_tables.h"
#include "media/colour_tables.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/sat_cases.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "support/walker_world.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/map_file.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_setup.h"

namespace {

// The first mission of the chapter whose arrivals bring a team that is not in
// the game when it starts, with that row's word index; -1 when none does.
struct Arrival {
  int32_t mission = -1, row = -1, team = -1;
};

class TeamArrival : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
    ReadKVFile();
  }
  void Load(int32_t mission) {
    LoadWalkerMap(mission);
    SetMissionTables();
    StartTriggers = FindTriggerSection(-2);  // no timed arrivals of their own
    MyTeam = 1;
    InternalClock = 0;
    fGameActive = 1;
    fGamePaused = fGameHalted = 0;
  }
  void Tick() {
    InternalClock += 1;
    NetworkTick();
    UpdateGame(0);
  }
  // The chapter's first arrival of a team absent at the start.
  Arrival Find(int32_t chapter) {
    for (int32_t m = 0; m < MissionCount; m++) {
      if (int32_t(MissionDefs[m].Chapter) != chapter) continue;
      if (m == 21) continue;  // its set-up needs the team of slot 3 in the game from the start
      const int32_t first = FindTriggerSection(m);
      if (!TriggerRowAt(first)) continue;
      Load(m);
      for (int32_t i = first; const int32_t* row = TriggerRowAt(i); i += TriggerRowWords) {
        const int32_t slot = row[TrgSlot];
        if (slot < 0 || slot > 4) continue;
        const int32_t t = TeamOrder[slot];
        if (t < 1 || t >= TeamCount || TeamInfo[t].Active) continue;
        if (!(row[TrgMen] || row[TrgMen + 1] || row[TrgMen + 2] || row[TrgMen + 3])) continue;
        return {m, i, t};
      }
    }
    return {};
  }
};

TEST_P(TeamArrival, TheTeamPlacesItsHeadquartersWithoutTouchingThePlayersPlot) {
  const Arrival a = Find(GetParam());
  if (a.mission < 0) GTEST_SKIP() << "no arrival of a new team on chapter " << GetParam() << "'s map";
  const int32_t t = a.team;
  // The player holds a plot in the estate agent.
  HousePlot held{};
  held.kind = 4;
  held.placed = 1;
  held.fitphase = 1;
  held.farx = 7;
  held.fary = 9;
  held.sizex = 4;
  held.sizey = 5;
  held.cornerdx = held.cornerdy = 2;
  BuildPlot = held;
  int32_t housesBefore = 0;
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next) housesBefore++;

  const int32_t councilWasters = TeamRecords[0].PeopleCount[ctWaster];
  OPPN* s = CreateCharacter(t, ActListAt(alNewGang), 0, 0);
  ASSERT_TRUE(s);
  s->taskcount = a.row;
  for (int32_t i = 0; i < 400 && !TeamRecords[t].HQ; i++) Tick();
  ASSERT_TRUE(TeamRecords[t].HQ) << "mission " << a.mission << ": no headquarters for team " << t;
  for (int32_t i = 0; i < 40; i++) Tick();

  EXPECT_EQ(std::memcmp(&BuildPlot, &held, sizeof held), 0) << "the player's plot changed";
  HOUSE* hq = TeamRecords[t].HQ;
  EXPECT_EQ(hq->kind, HK_HOMEBASE1);
  EXPECT_EQ(hq->team, t);
  EXPECT_TRUE(TeamInfo[t].Active);
  EXPECT_TRUE(TeamInfo[t].Computer);
  ASSERT_GE(hq->hblk, 0);
  EXPECT_EQ(HBlkList[hq->hblk].Owner, t);
  EXPECT_EQ(hq->farx, HBlkList[hq->hblk].x1 - 1);
  int32_t housesAfter = 0;
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next) housesAfter++;
  EXPECT_EQ(housesAfter, housesBefore + 1);
  const int32_t* row = TriggerRowAt(a.row);
  static const int32_t types[3] = {ctWorker, ctFixer, ctGangster};
  for (int32_t i = 0; i < 3; i++)
    EXPECT_EQ(TeamRecords[t].PeopleCount[types[i]], row[TrgMen + i]) << "type " << types[i];
  // Wasters are the council's people.
  EXPECT_EQ(TeamRecords[0].PeopleCount[ctWaster] - councilWasters, row[TrgMen + 3]);
  int32_t braziers = 0;
  for (OPPN* o = OppnList->nextbrazier; o && o->nextbrazier; o = o->nextbrazier) braziers += o->teamno == t;
  EXPECT_EQ(braziers, 1) << "one brazier at the new headquarters";
  EXPECT_EQ(s->id, 0) << "the starter is gone";
}

INSTANTIATE_TEST_SUITE_P(EveryChapter, TeamArrival, ::testing::Range(0, 7));


// On mission 11's map: the starter of team 4, which is not in the game.
class ArrivalSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
    ReadKVFile();
    LoadWalkerMap(11);
    ASSERT_FALSE(TeamInfo[Team].Active);
    starter = CreateCharacter(Team, ActListAt(alNewGang), 0, 0);
    ASSERT_TRUE(starter);
  }
  // Runs one subaction of the arrival list at the list position `word`.
  void Run(void (*sat)(OPPN*, bool&), int32_t word) {
    starter->subactionList = ActListAt(alNewGang) + word;
    starter->newSubaction = 1;
    bool again = false;
    sat(starter, again);
  }
  static constexpr int32_t Team = 4;
  OPPN* starter = nullptr;
};

TEST_F(ArrivalSearch, WithoutAFreeBlockTheHeadquartersGoesWhereTheSearchFindsRoom) {
  // Every empty block is the council's: none is free to buy, but the search may build there.
  for (int32_t i = 0; i < HBlkCount; i++)
    if (HBlkList[i].Owner < 0) HBlkList[i].Owner = 0;
  Run(Sat2FindFreeEstate, 1);
  EXPECT_EQ(starter->experience, -1);
  Run(Sat2PlaceHQ, 4);
  HOUSE* hq = TeamRecords[Team].HQ;
  ASSERT_TRUE(hq) << "a site was found";
  EXPECT_EQ(starter->subactionList.get(), ActListAt(alNewGang) + 5) << "past the label word";
  // The new plot overlaps no other house.
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next) {
    if (h == hq) continue;
    const bool apart = h->farx < hq->farx - hq->sizex || hq->farx < h->farx - h->sizex ||
                       h->fary < hq->fary - hq->sizey || hq->fary < h->fary - h->sizey;
    EXPECT_TRUE(apart) << "overlaps the house at " << h->farx << "," << h->fary;
  }
}

TEST_F(ArrivalSearch, WithNoRoomAnywhereTheListGoesBackToTheBlockSearch) {
  std::vector<uint8_t> saved(Cold, Cold + MapWidth * MapHeight);
  for (int32_t i = 0; i < MapWidth * MapHeight; i++) Cold[i] &= uint8_t(~COLD_CLAIMED);
  for (int32_t i = 0; i < HBlkCount; i++)
    if (HBlkList[i].Owner < 0) HBlkList[i].Owner = 2;
  Run(Sat2FindFreeEstate, 1);
  Run(Sat2PlaceHQ, 4);
  EXPECT_EQ(TeamRecords[Team].HQ.get(), nullptr);
  EXPECT_FALSE(TeamInfo[Team].Active);
  EXPECT_EQ(starter->subactionList.get(), ActListAt(alNewGang)) << "back at the block search";
  std::copy(saved.begin(), saved.end(), Cold);
}

TEST_F(ArrivalSearch, AStarterOfATeamAlreadyInTheGameGoesAtOnce) {
  TeamInfo[Team].Active = 1;
  Run(Sat2PlaceHQ, 4);
  EXPECT_EQ(starter->id, 0);
  EXPECT_EQ(TeamRecords[Team].HQ.get(), nullptr);
  TeamInfo[Team].Active = 0;
}

}  // namespace

/*
 * Checks which houses end a game when they are destroyed or taken over, by the message shown and
 * the commands queued in ring 0. A case sets up its mission and a house from LoneHouse, notes the
 * ring's write position, brings the loss about with DestroyHouse or TakeOverHouse, and compares
 * the words queued since. The comparison is exact, so a command too many fails just as a missing
 * one does. The position must be noted and ServiceCalls created before the loss, or its effects
 * would not be seen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/game_fixture.h"
#include "game/hand_world.h"
#include "game/service_calls.h"
#include "net/commands.h"
#include "sim/characters.h"
#include "sim/undes_acts.h"
#include "net/end_game_reasons.h"
#include "net/lockstep.h"
#include "ui/text_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/tenant_class_ids.h"

namespace {

// The one complete house of a house list, of the team and kind, on no block.
HOUSE* LoneHouse(int32_t team, int32_t kind) {
  HOUSE* h = OneHouseList();
  h->hblk = -1;
  h->team = team;
  h->kind = kind;
  h->STATE = HS_COMPLETE;
  // Set outright, so a test that needs further flags has to add them afterwards, as the
  // headquarters test does with HF_HQ.
  h->FLAGS = HF_COMPLETE;
  h->id = 77;
  return h;
}

// Reads from the given position up to the present write position. RingIndex turns the running
// positions into places in the ring, so the caller passes a value of E and not an index.
std::vector<uint16_t> WordsSince(uint32_t from) {
  std::vector<uint16_t> w;
  for (uint32_t p = from; p != NetTeam[0].E; p++) w.push_back(RingOf(0)[RingIndex(p)]);
  return w;
}

// The houses whose loss ends a game: by mission, kind, owner and network game.
TEST(HouseLoss, MissionHousesAndHeadquarters) {
  const std::vector<uint16_t> none;
  // The command, the team whose game ends, here the player's team 1, and the reason.
  const std::vector<uint16_t> lost{cmdEndGameForPlayer, 1, ReasonMissionFailed};
  // A text of 0 means no message and empty words mean no command. The two are checked apart, since
  // losing a house the mission needs ends the game without a message.
  struct Case {
    const char* what;
    int32_t level, team, kind, tenantclass;
    uint32_t flags2;
    bool network, spared;
    int32_t text;
    std::vector<uint16_t> words;
  };
  const Case cases[] = {
      {"the rival's protected Under3", 11, 3, HK_UNDER3, TC_EMPTY, 0, false, false, TXT_HOUSE_NOT_TO_TOUCH, lost},
      {"the other rival's Under3", 11, 2, HK_UNDER3, TC_EMPTY, 0, false, false, 0, none},
      {"the same in a network game", 11, 3, HK_UNDER3, TC_EMPTY, 0, true, false, 0, none},
      {"the Booze3 of the cousins", 49, 2, HK_BOOZE3, TC_COUSINA, 0, false, false, TXT_COUSINS_BOOZE_SHOP, lost},
      {"the Booze3 once it may go", 50, 2, HK_BOOZE3, TC_COUSINA, 0, false, true, 0, none},
      {"a house the mission needs", 20, 2, HK_DINER1, TC_EMPTY, 0x2000000, false, false, 0, lost},
      {"the same in a network game", 20, 2, HK_DINER1, TC_EMPTY, 0x2000000, true, false, 0, none},
      {"any other house", 20, 2, HK_DINER1, TC_EMPTY, 0, false, false, 0, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshGame(1, 1, c.level, 0b11100);
    for (int32_t s = 0; s < 5; s++) TeamOrder[s] = s;
    fNetworkGame = c.network;
    // In the table only the Booze3 of mission 50 has this flag set, and its loss costs nothing.
    Flags[136] = c.spared ? 1 : 0;
    HOUSE* h = LoneHouse(c.team, c.kind);
    h->tenantclass = c.tenantclass;
    h->FLAGS2 = c.flags2;
    const uint32_t before = NetTeam[0].E;
    ServiceCalls calls;
    DestroyHouse(h, 1);
    EXPECT_EQ(h->STATE, HS_DESTROYED);
    EXPECT_EQ(calls.messages.size(), c.text ? 1u : 0u);
    // The guard keeps a missing message from being read; the size check above has already reported
    // it.
    if (!calls.messages.empty()) EXPECT_EQ(calls.messages[0].msg.text, c.text);
    EXPECT_EQ(WordsSince(before), c.words);
    // Put back by hand, so that neither setting reaches the tests that run later.
    fNetworkGame = 0;
    Flags[136] = 0;
  }
}

// Houses taken over by another team: by mission, kind, owner, taker and
// network game, the taking ends the player's game or not.
TEST(HouseLoss, MissionHousesTakenOver) {
  const std::vector<uint16_t> none;
  const std::vector<uint16_t> lost{cmdEndGameForPlayer, 1, ReasonMissionFailed};
  // Here team is the owner before the act and taker the team of the man who takes the house.
  struct Case {
    const char* what;
    int32_t level, team, taker, kind, tenantclass;
    uint32_t flags2;
    bool network;
    int32_t text;
    std::vector<uint16_t> words;
  };
  // In mission 12 the Under3 counts only while TC_COUSINA lives there, and then whether the player
  // or a rival takes it. The house marked 0x2000000 counts when team 1 takes it, but not when team
  // 3 does.
  const Case cases[] = {
      {"the rival's Under3 let to its cousins", 12, 3, 1, HK_UNDER3, TC_COUSINA, 0, false, TXT_HOUSE_NOT_TO_TOUCH, lost},
      {"the same taken by another rival", 12, 3, 2, HK_UNDER3, TC_COUSINA, 0, false, TXT_HOUSE_NOT_TO_TOUCH, lost},
      {"the same once the cousins left", 12, 3, 1, HK_UNDER3, TC_EMPTY, 0, false, 0, none},
      {"the same in another chapter", 21, 3, 1, HK_UNDER3, TC_COUSINA, 0, false, 0, none},
      {"the same in a network game", 12, 3, 1, HK_UNDER3, TC_COUSINA, 0, true, 0, none},
      {"a house the mission needs, by the player", 20, 2, 1, HK_DINER1, TC_EMPTY, 0x2000000, false, 0, lost},
      {"the same by a rival", 20, 2, 3, HK_DINER1, TC_EMPTY, 0x2000000, false, 0, none},
      {"any other house", 20, 2, 1, HK_DINER1, TC_EMPTY, 0, false, 0, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshGame(1, 1, c.level, 0b11100);
    for (int32_t s = 0; s < 5; s++) TeamOrder[s] = s;
    fNetworkGame = c.network;
    HOUSE* h = LoneHouse(c.team, c.kind);
    h->tenantclass = c.tenantclass;
    h->FLAGS2 = c.flags2;
    OPPN* taker = CreateChar(c.taker, ctGangster, 300, 300);
    // TakeOverHouse is given only the man: the house comes from his targetSite, and the new owner
    // is his team.
    taker->targetSite = h;
    const uint32_t before = NetTeam[0].E;
    ServiceCalls calls;
    TakeOverHouse(taker);
    EXPECT_EQ(h->team, c.taker) << "the house changes hands in any case";
    EXPECT_EQ(calls.messages.size(), c.text ? 1u : 0u);
    if (!calls.messages.empty()) EXPECT_EQ(calls.messages[0].msg.text, c.text);
    EXPECT_EQ(WordsSince(before), c.words);
    fNetworkGame = 0;
  }
}

// A rival's headquarters gone: its game ends, its people and houses go, the
// council's headquarters stands in for it, and in some missions the player loses.
TEST(HouseLoss, ARivalsHeadquarters) {
  // Losing team 2 costs the player mission 8 but not mission 20, so the two levels show the
  // rival's end with and without the player's.
  for (int32_t level : {20, 8}) {
    SCOPED_TRACE(level);
    FreshGame(1, 1, level, 0b11100);
    for (int32_t s = 0; s < 5; s++) TeamOrder[s] = s;
    HOUSE* hq = LoneHouse(2, HK_HOMEBASE1);
    hq->FLAGS |= HF_HQ;
    TeamRecords[2].HQ = hq;
    HOUSE* council = AllocHouse();
    // Must be in place before the loss, because team 2's record is expected to point to this same
    // house afterwards.
    TeamRecords[0].HQ = council;
    OPPN* man = CreateChar(2, ctWorker, 300, 300);
    // Above zero to begin with, so that the 0 read below can only come from the loss of the
    // headquarters.
    man->htk = 20;
    const uint32_t before = NetTeam[0].E;
    ServiceCalls calls;
    DestroyHouse(hq, 0);
    EXPECT_EQ(TeamRecords[2].HQ.get(), council);
    EXPECT_EQ(man->htk, 0) << "the team's people go";
    // The order matters: the rival's end is queued first, and in mission 8 the player's follows
    // it, six words in all.
    std::vector<uint16_t> expect{cmdEndGameForPlayer, 2, ReasonHeadquartersDestroyed};
    if (level == 8) expect.insert(expect.end(), {cmdEndGameForPlayer, 1, ReasonMissionFailed});
    EXPECT_EQ(WordsSince(before), expect);
  }
}

}  // namespace

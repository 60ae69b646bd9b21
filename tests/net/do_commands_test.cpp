// The command executor: lengths, checks, the unrecognised code and the control commands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/end_game_reasons.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "net/node_table.h"
#include "net/setup_block.h"
#include "net_harness.h"
#include "support/object_world.h"
#include "platform/clock.h"
#include "ui/map_view.h"
#include "world/hblk_list.h"
#include "world/map_file.h"
#include "world/saved_slots.h"

namespace {

// CommandLengthAt gives three kinds of answer: a positive count of words including the code
// itself, 0 when the run stops before the command is whole, and -1 when the code has no known
// length. For a chat the count is four words plus its bytes packed two to a word and rounded up,
// so 3 bytes and 4 bytes both come to 6.
TEST(CommandLength, FixedVariableUnknownAndIncomplete) {
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
    int32_t length;
  } cases[] = {
      {"fixed", {cmdBuyTenant, 1, 2, 3, 4, 5}, 6},
      {"fixed, cut short", {cmdBuyTenant, 1, 2}, 0},
      {"marker", {cmdAdvanceSync, 2, 0, 0, 1, 2}, 6},
      {"no executor", {cmdRepair, 1, 2}, -1},
      {"not listed", {1234, 1}, -1},
      {"move of two", {cmdMove, 5, 9, 100, 100, 0, 11, 1, 12, 2, 0}, 11},
      {"move, list not closed", {cmdMove, 5, 9, 100, 100, 0, 11, 1}, 0},
      {"empty list", {cmdReturnHome, 0}, 2},
      {"attack", {cmdAttack, 3, 4, 11, 1, 0}, 6},
      {"attack house", {cmdAttackHouse, 3, 4, 0, 0}, 5},
      {"group of two, no closing word", {cmdGroupTeam, 1, 2, 2, 11, 1, 12, 2}, 8},
      {"chat of 3 bytes", {cmdSendMessage, 1, 0xf, 3, 0x6261, 0}, 6},
      {"chat of 4 bytes", {cmdSendMessage, 1, 0xf, 4, 0x6261, 0x0063}, 6},
      {"chat longer than the run", {cmdSendMessage, 1, 0xf, 3000, 1, 2}, 0},
      {"plot", {cmdPlaceHouse, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 18},
  };
  for (const Case& c : cases) {
    // The ring is filled with zeros, yet only the words of the case are handed over as the run.
    // The unclosed move is followed in the ring by a 0 that would close its list; the expected 0
    // shows that the length check does not read past the end it was given.
    std::vector<uint16_t> ring(RingWords, 0);
    std::copy(c.words.begin(), c.words.end(), ring.begin());
    EXPECT_EQ(CommandLengthAt(ring.data(), 0, uint32_t(c.words.size())), c.length) << c.what;
  }
  // A command crossing the end of the ring.
  std::vector<uint16_t> ring(RingWords, 0);
  // Positions count on without wrapping and are only reduced to an index when the ring is read.
  // The run here goes from 4094 to 4097, which is index 2046, 2047 and then 0, so the three words
  // of the command lie on both sides of the ring's end.
  ring[2046] = cmdSetCheat;
  ring[2047] = 1;
  ring[0] = 2;
  EXPECT_EQ(CommandLengthAt(ring.data(), 2046 + 2048, 2049 + 2048), 3);
}

TEST(CommandLength, TheServerMergesOnlyWholeWellFormedRuns) {
  // A whole chat of n bytes: n - 1 letters and the closing 0.
  auto chat = [](uint16_t n) {
    // Two letters go into each word, the first in the low byte, and the last of the n bytes is 0.
    // For n = 3 the words hold "ab" and then 0 with a 0 as padding; for n = 4 they hold "aba" and
    // the closing 0. An odd n therefore takes as many words as n + 1.
    std::vector<uint16_t> w = {cmdSendMessage, 1, 1, n};
    for (uint32_t i = 0; i < n; i += 2) {
      uint16_t lo = i + 1 < n ? 'a' : 0, hi = i + 2 < n ? 'b' : 0;
      w.push_back(uint16_t(lo | (hi << 8)));
    }
    return w;
  };
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
    bool ok;
  } cases[] = {
      {"two commands", {cmdAdjustSpeed, 2, cmdReturnHome, 0}, true},
      {"empty", {}, true},
      {"a command cut", {cmdAdjustSpeed, 2, cmdSetCheat, 1}, false},
      {"unknown code", {cmdAdjustSpeed, 2, 999}, false},
      {"a marker from a client", {cmdAdvanceSync, 9, 0, 0, 1, 1}, false},
      {"chat of no bytes", {cmdSendMessage, 1, 1, 0}, false},
      {"chat cut short", {cmdSendMessage, 1, 1, 2047}, false},
      {"the longest chat the talk buffer takes", chat(2046), true},
      {"chat too long for the talk buffer", chat(2047), false},
  };
  // The two longest chats are complete in the ring, at 1027 and 1028 words, so the refusal of 2047
  // bytes comes from the limit on the text and not from a run that is cut short.
  for (const Case& c : cases) {
    std::vector<uint16_t> ring(RingWords, 0);
    std::copy(c.words.begin(), c.words.end(), ring.begin());
    EXPECT_EQ(RunIsWellFormed(ring.data(), 0, uint32_t(c.words.size())), c.ok) << c.what;
  }
}

class Executor : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshObjectWorld();
    StartLocalGameForTest(1);
    SyncStep(1);  // the first step; from now on commands run at once
  }
  // Commands take the same way as in a game: they are queued, then run by a forced step. The tests
  // look at the state after that step and don't call the executor themselves.
  void Run(std::initializer_list<uint16_t> words) {
    Queue(words);
    SyncStep(1);
  }
  OPPN* Person(uint32_t index, int32_t id, int32_t htk) {
    OPPN* p = OppnAt(index);
    // A cleared bit in the FreeMap marks the slot as taken; slot 481, for example, is bit 1 of
    // word 15. Without this the slot would still count as free, and commands naming it would be
    // refused whatever its id.
    OppnArea->FreeMap[index >> 5] &= ~(1u << (index & 31));
    p->id = id;
    p->htk = htk;
    return p;
  }
  HOUSE* House(uint32_t index, int32_t id, int32_t state) {
    HOUSE* h = HouseAt(index);
    HouseArea->FreeMap[index >> 5] &= ~(1u << (index & 31));
    h->id = id;
    h->STATE = state;
    return h;
  }
};

// An unknown code (or one with no executor) in the stream is refused and
// counted alike on every computer; the game goes on with what follows.
TEST_F(Executor, AnUnrecognisedCodeIsRefusedAndTheGameGoesOn) {
  // Both codes have length -1, one because it has no executor and one because it isn't listed.
  // With no length the executor can't tell where the next command starts, so it drops the rest of
  // what is ready, here the two words of 7, and reads on with what arrives later.
  for (uint16_t code : {uint16_t(cmdRepair), uint16_t(1234)}) {
    SCOPED_TRACE(code);
    fGameActive = 1;
    const int32_t refused = CommandsRefused;
    Queue({cmdAdjustSpeed, 2});
    PutInMasterStream({code, 7, 7});
    SyncStep(1);
    EXPECT_EQ(GameSpeed, 2);
    EXPECT_EQ(fGameActive, 1) << "the game is not ended";
    EXPECT_EQ(CommandsRefused, refused + 1);
    EXPECT_EQ(+NetTeam[0].R, +NetTeam[0].E) << "nothing behind the code is run";
    Queue({cmdAdjustSpeed, 8});
    SyncStep(1);
    EXPECT_EQ(GameSpeed, 8) << "commands after it run";
  }
}

TEST_F(Executor, GameSpeedIsKeptBetweenOneAndSixtyFour) {
  // The value is taken as unsigned before it is limited: 65535 ends at 64, where a signed reading
  // would make it -1 and end at 1.
  const std::pair<uint16_t, int32_t> cases[] = {{0, 1}, {1, 1}, {16, 16}, {64, 64}, {65, 64}, {65535, 64}};
  for (auto [asked, got] : cases) {
    Run({cmdAdjustSpeed, asked});
    EXPECT_EQ(GameSpeed, got) << asked;
  }
}

TEST_F(Executor, ChatTextsAreStoredWhenTheirLengthIsRight) {
  // The fourth word counts the bytes of the text with its closing 0, and the write position moves
  // on by that count. The first text fills 0 to 2, so the second starts at 3 and leaves the
  // position at 7.
  Run({cmdSendMessage, 1, 0xf, 3, uint16_t('a' | ('b' << 8)), 0});
  EXPECT_STREQ(TalkBuffer, "ab");
  EXPECT_EQ(TalkWritePos, 3u);
  Run({cmdSendMessage, 1, 0xf, 4, uint16_t('a' | ('b' << 8)), uint16_t('c')});
  EXPECT_STREQ(TalkBuffer + 3, "abc");
  int32_t refused = CommandsRefused;
  struct Bad {
    const char* what;
    std::vector<uint16_t> words;
  } bad[] = {
      {"count past the closing 0", {cmdSendMessage, 1, 0xf, 5, uint16_t('a' | ('b' << 8)), 0, 0}},
      {"no closing 0", {cmdSendMessage, 1, 0xf, 2, uint16_t('a' | ('b' << 8))}},
      {"no bytes", {cmdSendMessage, 1, 0xf, 0}},
      {"sender out of range", {cmdSendMessage, 9, 0xf, 1, 0}},
  };
  // These texts go directly into the master stream, because a chat of no bytes already fails
  // RunIsWellFormed. Unlike an unknown code, a bad chat still has a length worked out from its
  // count, so the executor can step over it and run the command behind it.
  for (const Bad& b : bad) {
    PutInMasterStream(b.words);
    Run({cmdIgnoreComplaints, 3});
    EXPECT_EQ(CommandsRefused, ++refused) << b.what;
    EXPECT_EQ(fIgnoreComplaints, 3) << b.what << ": the stream stays aligned";
    // Cleared so that the next case can't pass on the 3 left by this one.
    fIgnoreComplaints = 0;
  }
  EXPECT_EQ(TalkWritePos, 7u);
  // A text that would pass the buffer's end, with two bytes to spare, starts again at 0.
  const std::pair<uint32_t, uint32_t> wraps[] = {{2045, 0}, {2044, 0}, {2043, 2043}};
  // Each text takes 3 bytes and may end at 2046 at the latest. From 2043 it ends exactly there and
  // stays; from 2044 or 2045 it would end at 2047 or 2048, so it is stored at 0.
  for (auto [from, at] : wraps) {
    TalkWritePos = from;
    TalkBuffer[at] = 0;
    Run({cmdSendMessage, 1, 0xf, 3, uint16_t('x' | ('y' << 8)), 0});
    EXPECT_STREQ(TalkBuffer + at, "xy") << from;
    EXPECT_EQ(TalkWritePos, at + 3) << from;
  }

  // A notice longer than the buffer is cut, and still ends inside it.
  std::string notice(3000, 'n');
  TalkWritePos = 100;
  // The size passed includes the closing 0, as it does for a chat. The same two spare bytes apply:
  // what is kept is TalkBufferSize - 3 letters and the 0.
  uint32_t at = TalkBufferStore(notice.c_str(), uint32_t(notice.size()) + 1);
  EXPECT_EQ(at, 0u);
  EXPECT_EQ(std::strlen(TalkBuffer), TalkBufferSize - 3);
}

TEST_F(Executor, ReferencesAndIndicesAreCheckedBeforeAWorldCommandRuns) {
  // A reference is a slot number with the id expected in it, so a slot that now holds something
  // else is noticed. Fixed operands give the slot first; the lists at the end of a command give
  // the id first, which is why a 0 in the id's place can close them. Person 6 has no strength
  // left, and house 10 is in the destroyed state.
  Person(5, 321, 10);
  Person(6, 322, 0);
  Person(481, 323, 10);  // Local pool: differs per computer
  House(9, 77, 3);
  House(10, 78, 6);
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
    bool refused;
  } cases[] = {
      {"house valid", {cmdBuyTenant, 9, 77, 3, 1, 2}, false},
      {"house id differs", {cmdBuyTenant, 9, 76, 3, 1, 2}, true},
      {"house destroyed", {cmdBuyTenant, 10, 78, 3, 1, 2}, true},
      {"house slot out of range", {cmdBuyTenant, 400, 77, 3, 1, 2}, true},
      {"free house slot", {cmdUpgrade, 11, 0}, true},
      {"tenant class out of range", {cmdBuyTenant, 9, 77, 25, 1, 2}, true},
      {"product out of range", {cmdManufacture, 9, 77, 43}, true},
      {"act out of range", {cmdCommandUndes, 9, 77, 22}, true},
      {"person valid", {cmdBuyTool, 5, 321, 26}, false},
      {"tool out of range", {cmdBuyTool, 5, 321, 27}, true},
      {"person of the Local pool", {cmdBuyTool, 481, 323, 1}, true},
      {"person slot out of range", {cmdAutoRepair, 600, 321}, true},
      {"person without strength may repair", {cmdAutoRepair, 6, 322}, false},
      {"person without strength may not attack a house", {cmdKillHouse, 6, 322, 9, 77}, true},
      {"attack a house", {cmdKillHouse, 5, 321, 9, 77}, false},
      {"pick up a person who is gone", {cmdGoPickup, 5, 321, 7, 1}, true},
      {"team valid", {cmdPayTax, 4}, false},
      {"team out of range", {cmdPayTax, 5}, true},
      {"character type out of range", {cmdWrkr2Fixer, 1, 28, 1}, true},
      {"cadet type out of range", {cmdAddCadets, 1, 10}, true},
      {"attack a person without strength", {cmdAttack, 6, 322, 321, 5, 0}, true},
      {"attack", {cmdAttack, 5, 321, 0}, false},
      {"attack an invalid house", {cmdAttackHouse, 10, 78, 0, 321, 5, 0}, true},
      {"wait", {cmdWait, 321, 5, 0}, false},
      {"group of a team out of range", {cmdGroupTeam, 7, 1, 1, 321, 5}, true},
  };
  for (const Case& c : cases) {
    int32_t before = CommandsRefused;
    for (uint16_t w : c.words) AddCommandWord(w);
    // The words added so far count as a half-queued command, which holds back the markers, until
    // SendCommands closes it.
    SendCommands();
    Run({cmdIgnoreComplaints, 9});
    // The difference must be exactly 1 or 0: a bad command is counted once, and the command queued
    // behind it isn't refused along with it.
    EXPECT_EQ(CommandsRefused - before, c.refused ? 1 : 0) << c.what;
    EXPECT_EQ(fIgnoreComplaints, 9) << c.what << ": the stream stays aligned";
    fIgnoreComplaints = 0;
  }
}

TEST_F(Executor, CellsAndBlocksAreCheckedAgainstTheLoadedMap) {
  std::vector<uint16_t> tiles(40 * 30, 0);
  // The map variables are global and Map will point into a local vector, so they have to be put
  // back before the test ends. The checks are EXPECT and not ASSERT, so a failing case doesn't
  // leave the function before that happens.
  uint16_t* oldMap = Map;
  int32_t oldW = MapWidth, oldH = MapHeight, oldBlocks = HBlkCount;
  Map = tiles.data();
  MapWidth = 40;
  MapHeight = 30;
  HBlkCount = 3;
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
    bool refused;
  } cases[] = {
      {"view on the map", {cmdSetView, 3, 4}, false},
      {"view at the last cell", {cmdSetView, 39, 29}, false},
      {"view past the right edge", {cmdSetView, 40, 4}, true},
      {"view past the bottom edge", {cmdSetView, 3, 30}, true},
      {"block of the map", {cmdWorldRadarBuy, 1, 2}, false},
      {"block past the last", {cmdWorldRadarBuy, 1, 3}, true},
      {"object on the map", {cmdPlaceObject, 1, 4, 39, 0}, false},
      {"object off the map", {cmdPlaceObject, 1, 4, 39, 30}, true},
  };
  for (const Case& c : cases) {
    int32_t before = CommandsRefused;
    // No cell has the number -7, so a refused view shows up as both origins left untouched, not
    // just one of them.
    Xorigin = Yorigin = -7;
    for (uint16_t w : c.words) AddCommandWord(w);
    SendCommands();
    Run({cmdIgnoreComplaints, 9});
    EXPECT_EQ(CommandsRefused - before, c.refused ? 1 : 0) << c.what;
    EXPECT_EQ(fIgnoreComplaints, 9) << c.what << ": the stream stays aligned";
    if (c.words[0] == cmdSetView) {
      EXPECT_EQ(Xorigin, c.refused ? -7 : c.words[1]) << c.what;
      EXPECT_EQ(Yorigin, c.refused ? -7 : c.words[2]) << c.what;
    }
    fIgnoreComplaints = 0;
  }
  // With the map gone no cell is valid any more.
  Map = nullptr;
  int32_t before = CommandsRefused;
  Run({cmdSetView, 3, 4});
  EXPECT_EQ(CommandsRefused, before + 1);
  Map = oldMap;
  MapWidth = oldW;
  MapHeight = oldH;
  HBlkCount = oldBlocks;
}

TEST_F(Executor, CommandsNamingATeamOutsideZeroToFourAreRefused) {
  for (uint16_t code : {cmdReqPullout, cmdConfirmPullout, cmdKillNode, cmdChangeServer,
                        cmdSignalReady, cmdChangeTeam, cmdOutOfSync}) {
    int32_t before = CommandsRefused;
    Run({code, 5});
    EXPECT_EQ(CommandsRefused, before + 1) << code;
  }
  // This command carries a reason behind the team, so it can't share the loop above. A team out of
  // range must not end the game of the player on this computer.
  Run({cmdEndGameForPlayer, 200, ReasonBankrupt});
  EXPECT_EQ(EndGameReason, ReasonNone);
}

TEST_F(Executor, PullOutMakesTheTeamAComputerTeamAndItsNodeIsRemovedLater) {
  TeamInfo[2].Active = 1;
  TeamInfo[2].Computer = 0;
  InternalClock = 100;
  Run({cmdReqPullout, 2});
  // The pull-out falls due 30 ticks after the request, 100 + 30. This computer is the server as
  // well, so the request and its confirmation both pass through the stream within the one Run.
  EXPECT_EQ(+NetTeam[2].PulloutTime, 130);
  // The server confirmed it: the confirmation has run too.
  EXPECT_EQ(TeamInfo[2].Computer, 1);
  // After the time-out the server orders KillNode; alone it is only logged.
  int32_t before = CommandsRefused;
  InternalClock = 131;
  // Two steps give the server's order time to enter the stream and then to be run from it.
  SyncStep(1);
  SyncStep(1);
  EXPECT_EQ(+NetTeam[2].PulloutTime, 0);
  EXPECT_EQ(CommandsRefused, before + 1);
}

TEST_F(Executor, KillNodeRenumbersTheNodesBehindTheRemovedOne) {
  ClearNodeTable();
  // The ids take nodes 0, 1 and 2 in this order, and this computer is id 30 on node 2. Removing
  // team 3's node 0 must lower each higher number by one, in NetTeam, in CurrGame.TeamNode, and in
  // LocalNode and ServerNode alike: team 4 goes from 1 to 0, team 1 from 2 to 1.
  for (uint32_t id : {10u, 20u, 30u}) AddNodeId(id);
  myIDs = 30;
  NumNodes = 3;
  LocalNode = 2;
  ServerNode = 2;  // this computer stays the server
  ServerTeam = 1;
  NetTeam[1].Node = 2;
  NetTeam[3].Node = 0;
  NetTeam[4].Node = 1;
  CurrGame.TeamNode[1] = 2;
  CurrGame.TeamNode[3] = 0;
  CurrGame.TeamNode[4] = 1;
  Run({cmdKillNode, 1});  // the computer's own team: nothing changes
  EXPECT_EQ(NodeCount, 3);
  Run({cmdKillNode, 3});
  EXPECT_EQ(NodeCount, 2);
  EXPECT_EQ(NumNodes, 2);
  EXPECT_EQ(+NetTeam[3].Node, -1);
  EXPECT_EQ(+NetTeam[4].Node, 0);
  EXPECT_EQ(+NetTeam[1].Node, 1);
  EXPECT_EQ(CurrGame.TeamNode[4], 0);
  EXPECT_EQ(CurrGame.TeamNode[1], 1);
  EXPECT_EQ(LocalNode, 1);
  EXPECT_EQ(ServerNode, 1);

  // On a client, the server's node removed: the server number stays, now the next node's.
  ServerNode = 0;
  NetTeamRecord& m = NetTeam[0];
  // The stream has to be read to its end first, so that the words added next are the next command
  // read.
  ASSERT_EQ(m.R, m.W);
  m.RecvPos = m.W;  // the command as it arrives from the server
  for (uint16_t w : {uint16_t(cmdKillNode), uint16_t(4)}) ASSERT_TRUE(AddServerWord(w));
  // The words become readable only when E moves up to W; the executor stops at E. RecvPos goes
  // along, as it would after words received from the server.
  m.RecvPos = m.E = m.W;
  SyncStep(1);
  EXPECT_EQ(NumNodes, 1);
  EXPECT_EQ(ServerNode, 0);
  EXPECT_EQ(+NetTeam[1].Node, 0);
  EXPECT_EQ(LocalNode, 0);
}

TEST_F(Executor, ChangeTeamMovesThePlayerAndItsRing) {
  // No other computer team: the same team back, now ready.
  Run({cmdChangeTeam, 1});
  EXPECT_EQ(MyTeam, 1);
  EXPECT_EQ(+NetTeam[1].Ready, 1);
  EXPECT_EQ(TeamInfo[1].Computer, 0);

  TeamInfo[3].Active = 1;
  TeamInfo[3].Computer = 1;
  uint32_t e = NetTeam[1].E;
  // The command about to be queued takes the two words at e and e + 1, so the pattern starts
  // behind it. It fills the part of the ring not in use, which lets the comparison below notice a
  // copy of only the live words.
  for (uint32_t i = e + 2; i < RingBufferWords; ++i) RingOf(1)[i] = uint16_t(i * 7);
  Run({cmdChangeTeam, 1});
  EXPECT_EQ(std::memcmp(RingOf(3), RingOf(1), RingBufferBytes), 0) << "the whole buffer moves";
  EXPECT_EQ(MyTeam, 3);
  EXPECT_EQ(ServerTeam, 3);
  EXPECT_EQ(TeamInfo[1].Computer, 1);
  EXPECT_EQ(TeamInfo[3].Computer, 0);
  // The positions move with the words: E is the old one plus the two words of the command itself,
  // so reading goes on in team 3's ring at the same place.
  EXPECT_EQ(+NetTeam[3].E, e + 2);
  EXPECT_EQ(+NetTeam[3].Node, 0);
  EXPECT_EQ(+NetTeam[1].Node, -1);
  // The player's commands now come from the new team's ring.
  Run({cmdAdjustSpeed, 4});
  EXPECT_EQ(GameSpeed, 4);
}

TEST_F(Executor, EndOfAPlayersGame) {
  TeamInfo[2].Active = 1;
  // The loss of another team marks only that team's record. EndGameReason belongs to the player on
  // this computer and is set below, when team 1 is named.
  Run({cmdEndGameForPlayer, 2, ReasonHeadquartersDestroyed});
  EXPECT_EQ(TeamRecords[2].Status & 0x2, 0x2u);
  EXPECT_EQ(EndGameReason, ReasonNone);
  // A computer that left: the server asks for the pull-out; the team is not marked knocked out.
  InternalClock = 50;
  Run({cmdEndGameForPlayer, 3, ReasonComputerLeft});
  EXPECT_EQ(TeamRecords[3].Status & 0x2, 0u);
  EXPECT_EQ(+NetTeam[3].PulloutTime, 80);
  Run({cmdEndGameForPlayer, 1, ReasonTaxUnpaid});
  EXPECT_EQ(EndGameReason, ReasonTaxUnpaid);
  EXPECT_EQ(SavedModeChanged, 1);
}

TEST_F(Executor, ReadinessServerChangeAndTheSmallControlCommands) {
  // Team 2 is played by the computer and never has to signal. Readiness therefore waits for teams
  // 1, 3 and 4, and is complete only with the third signal.
  for (int t = 1; t <= 4; ++t) TeamInfo[t].Active = 1, TeamInfo[t].Computer = t == 2;
  for (int t = 1; t <= 4; ++t) NetTeam[t].Node = t - 1;
  fAllTeamsReady = 0;
  Run({cmdSignalReady, 1});
  Run({cmdSignalReady, 3});
  EXPECT_EQ(fAllTeamsReady, 0);
  Run({cmdSignalReady, 4});
  EXPECT_EQ(fAllTeamsReady, 1);

  Run({cmdMainPause});
  EXPECT_EQ(fGamePaused, 1);
  Run({cmdMainPause});
  EXPECT_EQ(fGamePaused, 0);
  // A 32-bit value travels as two words, low half first, as in the markers.
  Run({cmdSetCheat, 0x5678, 0x1234});
  EXPECT_EQ(CheatMask, 0x12345678u);
  Run({cmdNewTeam, 3});
  int32_t refused = CommandsRefused;
  Run({cmdSetView, 3, 4});  // no map loaded: no cell is valid
  EXPECT_EQ(CommandsRefused, refused + 1);
  Run({cmdOutOfSync, 2});
  EXPECT_STREQ(SlotDescription, "Out Of Sync Saved Game");

  // The next active human team after 4 is team 1 (team 2 is a computer team).
  InternalClock = 500;
  Run({cmdChangeServer, 4});
  EXPECT_EQ(NewServer, 0);
  EXPECT_EQ(NewServerTeam, 1);
  // The change is due 60 ticks after the command runs, 500 + 60. Stage 0 means it is announced but
  // the switch hasn't been made.
  EXPECT_EQ(NewServerTime, 560);
  EXPECT_EQ(NewServerStage, 0);
}

TEST_F(Executor, TheNewServerIsTheNextActiveHumanTeamAfterTheOneNamed) {
  struct Case {
    const char* what;
    uint16_t team;
    std::vector<int> humans;  // active human teams; 1 to 4 are all active
    int32_t server;           // the team chosen, -1 none
  } cases[] = {
      {"the next one", 1, {1, 3}, 3},
      {"round past team 4", 3, {1, 3}, 1},
      {"from a computer team", 2, {1, 3}, 3},
      {"the team named comes last", 2, {2}, 2},
      {"from the council", 0, {2, 4}, 2},
      {"no human team", 1, {}, -1},
  };
  // The search starts at the team after the one named, goes on from 4 to 1, and tries the named
  // team last. From 3 with humans on 1 and 3 it looks at 4, then finds 1; from 0 it begins at 1.
  for (const Case& c : cases) {
    for (int t = 1; t <= 4; ++t) {
      TeamInfo[t].Active = 1;
      TeamInfo[t].Computer = 1;
      NetTeam[t].Node = t - 1;
    }
    for (int t : c.humans) TeamInfo[t].Computer = 0;
    NewServer = -1;
    // No team has the number -5, so finding it again proves that nothing was written when no human
    // team exists.
    NewServerTeam = -5;
    Run({cmdChangeServer, c.team});
    if (c.server < 0) {
      EXPECT_EQ(NewServer, -1) << c.what;
      EXPECT_EQ(NewServerTeam, -5) << c.what << ": nothing changes";
    } else {
      EXPECT_EQ(NewServerTeam, c.server) << c.what;
      EXPECT_EQ(NewServer, c.server - 1) << c.what;
    }
    // A change still pending would hold queuing, and the command of the next case would be lost.
    NewServer = -1;
    NewServerStage = 0;
  }
}

TEST_F(Executor, AServerChangeStartsTheStreamAgainAtZero) {
  // Some markers are sent and run first, so the positions are past 0 and the reset further down
  // has something to undo.
  for (int i = 0; i < 4; ++i) {
    InternalClock += 3;
    NetworkTick();
    SyncStep(1);
  }
  int32_t steps = SyncCount;
  ASSERT_GT(NetTeam[0].E, 0u);
  InternalClock = 1000;
  Run({cmdChangeServer, 1});
  ASSERT_EQ(NewServer, 0);
  Run({cmdAdjustSpeed, 8});  // lost: queued while the change is pending
  // The change is due at 1060, so 1045 is exactly 15 ticks before it and still too early; 1046 is
  // the first tick that switches.
  InternalClock = 1045;  // the switch comes only past 15 ticks before the change is due
  SyncStep(1);
  EXPECT_EQ(NewServerStage, 0);
  EXPECT_GT(NetTeam[0].W, 0u);
  InternalClock = 1046;
  SyncStep(1);
  EXPECT_EQ(NewServerStage, 1);
  for (const NetTeamRecord& t : NetTeam) {
    EXPECT_EQ(t.R + t.W + t.E + t.SendPos + t.SendStart + t.RecvPos, 0u);
    EXPECT_EQ(+t.Req, -1);
  }
  // The count of steps issued is set to the steps already run, so the numbering goes on without a
  // gap although the positions start again at 0.
  EXPECT_EQ(TimerSyncCount, steps);
  // Switched, but queuing is still held: the periods that pass issue no step.
  for (int i = 0; i < 14; ++i) {
    InternalClock += 1;
    NetworkTick();
  }
  EXPECT_EQ(TimerSyncCount, steps);
  ASSERT_EQ(InternalClock, 1060);
  SyncStep(1);
  EXPECT_EQ(NewServer, 0) << "queuing is held until the change is due";
  // The change ends only once the clock is past 1060, not on it. The speed is still 1 because the
  // command queued during the change was dropped, not kept for later.
  InternalClock = 1061;
  SyncStep(1);
  EXPECT_EQ(NewServer, -1);
  EXPECT_EQ(GameSpeed, 1);
  InternalClock += 1;
  // With no time left the next tick has a marker due at once; a marker is 6 words, hence the check
  // on E.
  TimeTillBroadcast = 0;
  NetworkTick();
  ASSERT_GE(NetTeam[0].E, 6u);
  EXPECT_EQ(RingOf(0)[0], cmdAdvanceSync);
  EXPECT_EQ(RingOf(0)[1], steps + 1) << "the first marker follows the last step run";
}

}  // namespace

// The set-up messages between computers over real UDP sockets on loopback:
// finding a game, joining, choosing teams, chatting, leaving and the start
// handshake, with loss; and hostile set-up messages.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "game/game_state.h"
#include "host/udp.h"
#include "net/direct_play.h"
#include "net/lockstep.h"
#include "net/net_game_setup.h"
#include "net/node_table.h"
#include "net/relay.h"
#include "net/setup_messages.h"
#include "net_harness.h"
#include "platform/clock.h"
#include "platform/user_settings.h"

namespace {

using namespace std::chrono_literals;

// The set-up state of one computer, kept while another one runs.
struct SetupCopy {
  int32_t ints[15];
  Identity server, me;
  NodeInfoRecord info[4];
  char lines[4][ChatLineBytes], input[ChatLineBytes];
  SessionEntry entries[4];
  char name[9], game[15], cheat[32];
  HandshakeClock hs;
  DirectPlayLink* link;
};

int32_t* const SetupInts[] = {&fSessionHost, &fInSession,        &fBrowsing,  &fJoinedSession,
                              &fStartGame,   &fGoReceived,       &fSetupChanged, &MyTeamChoice,
                              &LastServerContact, &LastPublishTime, &JoiningEntry, &JoinNoAnswer,
                              &JoinedAt, &JoinRefused, &StartFailText};
static_assert(std::size(SetupInts) == sizeof(SetupCopy::ints) / sizeof(int32_t));

void Save(SetupCopy& c) {
  for (size_t i = 0; i < std::size(SetupInts); ++i) c.ints[i] = *SetupInts[i];
  c.server = ServerIdentity;
  c.me = MyIdentity;
  std::memcpy(c.info, NodeInfo, sizeof c.info);
  std::memcpy(c.lines, ChatLines, sizeof c.lines);
  std::memcpy(c.input, ChatInput, sizeof c.input);
  std::memcpy(c.entries, SessionEntries, sizeof c.entries);
  std::memcpy(c.name, PlayerName, sizeof c.name);
  std::memcpy(c.game, GameName, sizeof c.game);
  std::memcpy(c.cheat, CheatWordInput, sizeof c.cheat);
  c.hs = Handshake;
  c.link = pDirectPlay;
}

void Load(const SetupCopy& c) {
  for (size_t i = 0; i < std::size(SetupInts); ++i) *SetupInts[i] = c.ints[i];
  ServerIdentity = c.server;
  MyIdentity = c.me;
  std::memcpy(NodeInfo, c.info, sizeof c.info);
  std::memcpy(ChatLines, c.lines, sizeof c.lines);
  std::memcpy(ChatInput, c.input, sizeof c.input);
  std::memcpy(SessionEntries, c.entries, sizeof c.entries);
  std::memcpy(PlayerName, c.name, sizeof c.name);
  std::memcpy(GameName, c.game, sizeof c.game);
  std::memcpy(CheatWordInput, c.cheat, sizeof c.cheat);
  pTextField = CheatWordInput;
  Handshake = c.hs;
  pDirectPlay = c.link;
}

class SetupGame : public ::testing::Test {
 protected:
  void TearDown() override {
    SetNetTransport(nullptr);
    pDirectPlay = nullptr;
    for (auto& l : links) l->Stop();
  }

  // n computers at the set-up screen; computer 0 hosts a game named "Den".
  // The session takes a computer unheard of for timeoutMs for gone.
  void Start(int n, int loss, int32_t timeoutMs = HostNetConfig{}.timeoutMs) {
    StartLocalGameForTest();
    for (int k = 0; k < n; ++k) {
      HostNetConfig c;
      c.portFirst = 0;
      c.portCount = 1;
      c.faultSeed = uint32_t(40 + k);
      c.lossPercent = loss;
      c.timeoutMs = timeoutMs;
      links.push_back(std::make_unique<DirectPlayLink>());
      ASSERT_TRUE(links.back()->Start(c));
      pcs.push_back(std::make_unique<NetComputer>());
      setups.push_back({});
    }
    for (int k = 0; k < n; ++k) {
      links[k]->session.SetPeers({HostLoopbackAddress(links[0]->session.Port())});
      In(k, [&] {
        fGameActive = 0;
        InternalClock = 0;
        pDirectPlay = links[k].get();
        std::snprintf(PlayerName, sizeof PlayerName, "Pl%d", k);
        std::snprintf(GameName, sizeof GameName, "Den");
        BeginNetworkSetup();
        if (k == 0) {
          ASSERT_TRUE(CreateNetGame());
          MyTeamChoice = 1;
          CurrGame.TeamNode[1] = int8_t(int32_t(LocalNode));
        }
      });
    }
  }

  template <class F>
  void In(int k, F f) {
    pcs[k]->Enter();
    Load(setups[k]);
    f();
    Save(setups[k]);
    pcs[k]->Leave();
  }

  // One screen pass on every computer; a browsing computer clicks game 0, a
  // client without a team asks for team k + 1.
  void Pass(bool clicking = true) {
    for (size_t k = 0; k < pcs.size(); ++k)
      In(int(k), [&] {
        InternalClock += 1;
        NetworkSetupPass();
        if (!clicking) return;
        if (fBrowsing && SessionEntries[0].InUse && InternalClock % 20 == 0) JoinNetGame(0);
        if (fInSession && !fSessionHost && MyTeamChoice != int32_t(k + 1) && InternalClock % 10 == 0) {
          SetupOut.Data[0] = uint8_t(k + 1);
          SendSetupToServer(SetupTeamReq);
        }
      });
    std::this_thread::sleep_for(300us);
  }

  bool AllChosen() {
    for (size_t k = 0; k < pcs.size(); ++k) {
      const SetupCopy& c = setups[k];
      if (c.ints[7] != int32_t(k + 1)) return false;  // MyTeamChoice
      if (pcs[0]->setup.TeamNode[k + 1] < 0) return false;
    }
    return true;
  }

  // Runs the start handshake everywhere; the results of every computer.
  std::vector<int32_t> Handshake() {
    std::vector<int32_t> result(pcs.size(), 0);
    std::vector<bool> begun(pcs.size(), false);
    In(0, [] { fStartGame = 1; });
    for (int tick = 0; tick < 900; ++tick) {
      bool running = false;
      for (size_t k = 0; k < pcs.size(); ++k) {
        if (result[k]) continue;
        In(int(k), [&] {
          InternalClock += 1;
          if (!begun[k] && !fStartGame) {
            ReceiveNetMessages();  // the screen's pass until the host's first SetupNodeInfo
            running = true;
            return;
          }
          if (!begun[k]) {
            HandshakeBegin();
            begun[k] = true;
          }
          result[k] = HandshakeStep();
          running = running || result[k] == 0;
        });
      }
      if (!running) break;
      std::this_thread::sleep_for(300us);
    }
    return result;
  }

  std::vector<std::unique_ptr<DirectPlayLink>> links;
  std::vector<std::unique_ptr<NetComputer>> pcs;
  std::vector<SetupCopy> setups;
  size_t silent = SIZE_MAX;  // a client that no longer runs while the host's handshake waits

 public:
  // While the host's handshake waits: the clients' screens and handshakes
  // run (results in client), and the clock moves on everywhere.
  void BetweenHostPasses(std::vector<int32_t>& client) {
    Save(setups[0]);
    pcs[0]->Leave();
    for (size_t k = 1; k < pcs.size(); ++k) {
      if (k == silent) continue;
      In(int(k), [&] {
        InternalClock += 1;
        if (client[k] != 0) return;
        if (!fStartGame) {
          ReceiveNetMessages();
          if (fStartGame) HandshakeBegin();
          return;
        }
        client[k] = HandshakeStep();
      });
    }
    std::this_thread::sleep_for(300us);
    pcs[0]->Enter();
    Load(setups[0]);
    InternalClock += 1;
  }
};

class LossySetup : public SetupGame, public ::testing::WithParamInterface<int> {};

TEST_P(LossySetup, FourComputersJoinChooseTeamsChatAndAgreeOnTheStart) {
  Start(4, GetParam());
  for (int i = 0; i < 3000 && !AllChosen(); ++i) Pass();
  ASSERT_TRUE(AllChosen());
  // Every client holds the host's record and a node of its own.
  for (int i = 0; i < 200; ++i) Pass(false);
  for (size_t k = 1; k < pcs.size(); ++k) {
    EXPECT_EQ(std::memcmp(&pcs[k]->setup, &pcs[0]->setup, sizeof(SetupBlock)), 0) << k;
    EXPECT_STREQ(pcs[k]->setup.Title, "Den");
  }

  // A client's chat line goes round through the host.
  In(2, [] {
    std::memset(SetupOut.Data, 0, sizeof SetupOut.Data);
    std::strcpy(reinterpret_cast<char*>(SetupOut.Data), "Pl2: hello");
    SetupOut.Data[40] = 3;
    for (int i = 0; i < 6; ++i) SendSetupToServer(SetupChatToServer);  // some are lost
  });
  for (int i = 0; i < 100; ++i) Pass(false);
  for (size_t k = 0; k < pcs.size(); ++k) EXPECT_STREQ(setups[k].lines[3], "Pl2: hello") << k;

  std::vector<int32_t> r = Handshake();
  for (size_t k = 0; k < pcs.size(); ++k) EXPECT_EQ(r[k], 1) << k;
  for (size_t k = 0; k < pcs.size(); ++k) {
    SCOPED_TRACE(k);
    NetComputer& pc = *pcs[k];
    EXPECT_EQ(pc.nodeCount, 4);
    EXPECT_EQ(std::memcmp(pc.nodeTable, pcs[0]->nodeTable, sizeof pc.nodeTable), 0);
    EXPECT_EQ(std::memcmp(&pc.setup, &pcs[0]->setup, sizeof(SetupBlock)), 0);
    pc.Enter();
    EXPECT_EQ(LocalNode, FindNodeId(myIDs)) << "the host's numbering is the table's";
    EXPECT_EQ(CurrGame.TeamNode[k + 1], LocalNode);
    EXPECT_EQ(NumNodes, 4);
    pc.Leave();
  }
}

INSTANTIATE_TEST_SUITE_P(Loss, LossySetup, ::testing::Values(0, 10, 30));

// The host's handshake runs to its end in one call; between its passes the
// clients' screens and handshakes run and the clock moves on.
SetupGame* Running = nullptr;

TEST_F(SetupGame, TheHostsStartHandshakeRunsToItsEndInOneCall) {
  Start(3, 20);
  for (int i = 0; i < 3000 && !AllChosen(); ++i) Pass();
  ASSERT_TRUE(AllChosen());
  for (int i = 0; i < 100; ++i) Pass(false);
  Running = this;
  static std::vector<int32_t> client;
  client.assign(pcs.size(), 0);
  int32_t result = 0;
  In(0, [&] {
    fStartGame = 1;
    result = RunStartHandshakeWith([] { Running->BetweenHostPasses(client); });
  });
  Running = nullptr;
  EXPECT_EQ(result, 1);
  for (size_t k = 1; k < pcs.size(); ++k) EXPECT_EQ(client[k], 1) << k;
  for (size_t k = 0; k < pcs.size(); ++k) {
    EXPECT_EQ(pcs[k]->nodeCount, 3) << k;
    EXPECT_EQ(std::memcmp(pcs[k]->nodeTable, pcs[0]->nodeTable, sizeof pcs[k]->nodeTable), 0) << k;
  }
}

TEST_F(SetupGame, AHostsStartHandshakeWithNobodyAnsweringFails) {
  Start(2, 0);
  for (int i = 0; i < 3000 && !AllChosen(); ++i) Pass();
  ASSERT_TRUE(AllChosen());
  links[1]->Stop();  // the client's computer is gone
  int32_t result = 0;
  In(0, [&] {
    fStartGame = 1;
    result = RunStartHandshakeWith([] { InternalClock += 1; });
    EXPECT_EQ(fStartGame, 0);
    EXPECT_EQ(fInSession, 0) << "back to browsing";
  });
  EXPECT_EQ(result, -1);
}

TEST_F(SetupGame, AClientThatLeavesIsAnsweredAndRemoved) {
  Start(3, 0);
  for (int i = 0; i < 3000 && !AllChosen(); ++i) Pass();
  ASSERT_TRUE(AllChosen());
  In(1, [] {
    std::memset(SetupOut.Data, 0, sizeof SetupOut.Data);
    std::memcpy(SetupOut.Data, PlayerName, 9);
    SendSetupToServer(SetupLeave);
  });
  for (int i = 0; i < 200; ++i) Pass(false);
  EXPECT_EQ(setups[1].ints[1], 0) << "no longer in the session";
  EXPECT_EQ(setups[1].ints[2], 1) << "browsing again";
  EXPECT_EQ(pcs[0]->nodeCount, 2);
  EXPECT_EQ(pcs[0]->setup.TeamNode[2], -1) << "its team is free again";
  EXPECT_GE(pcs[0]->setup.TeamNode[3], 0);
  EXPECT_EQ(pcs[2]->setup.TeamNode[3], pcs[0]->setup.TeamNode[3]) << "the other client follows";
  EXPECT_NE(std::strstr(setups[0].lines[3], "Pl1"), nullptr) << "the leave is announced";
}

// A client's computer that vanishes without a word while the players choose
// teams: the host lets it go as if it had left, its team is free again, the
// other client follows, and the two left start their game.
TEST_F(SetupGame, AClientWhoseComputerVanishesIsLetGoAndTheOthersStart) {
  Start(3, 0, 500);
  for (int i = 0; i < 3000 && !AllChosen(); ++i) Pass();
  ASSERT_TRUE(AllChosen());
  links[2]->Stop();
  for (int i = 0; i < 20000 && pcs[0]->nodeCount != 2; ++i) Pass(false);
  ASSERT_EQ(pcs[0]->nodeCount, 2) << "the host still counts the vanished computer";
  for (int i = 0; i < 200; ++i) Pass(false);
  EXPECT_EQ(pcs[0]->setup.TeamNode[3], -1) << "its team is free again";
  EXPECT_GE(pcs[0]->setup.TeamNode[2], 0);
  EXPECT_EQ(std::memcmp(&pcs[1]->setup, &pcs[0]->setup, sizeof(SetupBlock)), 0) << "the other client follows";
  EXPECT_NE(std::strstr(setups[0].lines[3], "Pl2"), nullptr) << "the departure is announced";
  EXPECT_EQ(setups[1].ints[1], 1) << "the other client is still in the session";

  // The start is between the two left.
  pcs.pop_back();
  setups.pop_back();
  std::vector<int32_t> r = Handshake();
  for (size_t k = 0; k < pcs.size(); ++k) EXPECT_EQ(r[k], 1) << k;
  for (size_t k = 0; k < pcs.size(); ++k) EXPECT_EQ(pcs[k]->nodeCount, 2) << k;
}

// A client's computer that goes silent as the host presses Start, before it
// answers: once the host waits no longer it lets the computer go, and the
// game starts for the other two, whose node tables still hold all three, so
// that the game can let its team go as for a computer that leaves.
TEST_F(SetupGame, AClientSilentAtTheStartIsLetGoAndTheOthersStart) {
  Start(3, 0);
  for (int i = 0; i < 3000 && !AllChosen(); ++i) Pass();
  ASSERT_TRUE(AllChosen());
  for (int i = 0; i < 100; ++i) Pass(false);
  int32_t gone = -1;
  In(2, [&] { gone = LocalNode; });
  ASSERT_GE(gone, 0);
  silent = 2;
  Running = this;
  static std::vector<int32_t> client;
  client.assign(pcs.size(), 0);
  int32_t result = 0;
  uint32_t lost = 0;
  In(0, [&] {
    fStartGame = 1;
    result = RunStartHandshakeWith([] { Running->BetweenHostPasses(client); });
    lost = NodesLostAtStart;
    EXPECT_EQ(fStartGame, 1);
  });
  Running = nullptr;
  EXPECT_EQ(result, 1) << "the host's start failed";
  EXPECT_EQ(client[1], 1) << "the other client did not start";
  EXPECT_EQ(lost, 1u << gone);
  for (size_t k : {size_t(0), size_t(1)}) {
    EXPECT_EQ(pcs[k]->nodeCount, 3) << k;
    EXPECT_EQ(std::memcmp(pcs[k]->nodeTable, pcs[0]->nodeTable, sizeof pcs[k]->nodeTable), 0) << k;
  }
}

// Set-up messages a player of the session sends with no right to: each is
// refused, and the host's record and node table stay as they were.
TEST_F(SetupGame, HostileSetupMessagesAreRefused) {
  Start(3, 0);
  for (int i = 0; i < 3000 && !AllChosen(); ++i) Pass();
  ASSERT_TRUE(AllChosen());
  for (int i = 0; i < 100; ++i) Pass(false);
  SetupBlock hostBefore = pcs[0]->setup;
  int32_t nodesBefore = pcs[0]->nodeCount;

  In(2, [&] {
    // Another node's team, a team that does not exist, and a close and a
    // state from a client; then its own leave, which is obeyed.
    SetupOut.Data[0] = 2;
    SendSetupToServer(SetupTeamReq);
    SetupOut.Data[0] = 9;
    SendSetupToServer(SetupTeamReq);
    BroadcastSetup(SetupClose);
    SetupOut.Data[0] = 4;
    std::memcpy(SetupOut.Data + 1, &CurrGame, sizeof CurrGame);
    SetupOut.Data[1 + 57] = 99;  // no such mission
    BroadcastSetup(SetupState);
  });
  for (int i = 0; i < 100; ++i) Pass(false);
  EXPECT_EQ(std::memcmp(&pcs[0]->setup, &hostBefore, sizeof hostBefore), 0);
  In(2, [] { SendSetupToServer(SetupLeave); });
  for (int i = 0; i < 100; ++i) Pass(false);
  EXPECT_EQ(pcs[1]->setup.Level, hostBefore.Level) << "client 1 kept the host's record";
  EXPECT_EQ(setups[1].ints[1], 1) << "client 1 is still in the session";
  EXPECT_EQ(setups[0].ints[0], 1) << "the host still hosts";
  EXPECT_EQ(pcs[0]->nodeCount, nodesBefore - 1);
  EXPECT_EQ(setups[2].ints[2], 1) << "the sender was let go";
  EXPECT_EQ(setups[1].ints[1], 1);
}

}  // namespace

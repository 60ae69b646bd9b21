// Games of two to four computers over real UDP sockets on the loopback
// address: each computer has its own session layer, receive thread and
// received-message ring, and its own world; the network loses, repeats and
// holds back messages from a seed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "game/game_state.h"
#include "host/udp.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/direct_play.h"
#include "net/do_commands.h"
#include "net/lockstep.h"
#include "net/node_table.h"
#include "net/relay.h"
#include "net_harness.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

using namespace std::chrono_literals;

struct Faults {
  int loss, duplicate, late;
};

class UdpNetworkGame : public ::testing::Test {
 protected:
  void TearDown() override {
    TestGameStep = nullptr;
    SetNetTransport(nullptr);
    for (auto& l : links) l->Stop();
  }

  // Computer 0 creates a session, the others find it and join it; then every
  // computer k starts the game on team k + 1.
  void Start(int computers, uint32_t seed, Faults f) {
    TestGameStep = TestWorldStep;
    for (int k = 0; k < computers; ++k) {
      HostNetConfig c;
      c.portFirst = 0;
      c.portCount = 1;
      c.faultSeed = seed * 7 + uint32_t(k);
      c.lossPercent = f.loss;
      c.duplicatePercent = f.duplicate;
      c.latePercent = f.late;
      c.timeoutMs = 20000;  // nobody is dropped while a slow test machine catches up
      links.push_back(std::make_unique<DirectPlayLink>());
      ASSERT_TRUE(links.back()->Start(c));
    }
    HostSessionDesc d{};
    std::memcpy(d.application, GameApplicationId, 16);
    d.maxPlayers = 4;
    ASSERT_TRUE(links[0]->session.Create(d));
    std::vector<uint32_t> ids = {links[0]->session.PlayerId()};
    for (int k = 1; k < computers; ++k) {
      HostNetSession& s = links[k]->session;
      s.SetPeers({HostLoopbackAddress(links[0]->session.Port())});
      std::vector<HostSessionDesc> found;
      for (int i = 0; i < 500 && found.empty(); ++i) {
        s.EnumSessions(GameApplicationId);
        std::this_thread::sleep_for(5ms);
        found = s.TakeSessions();
      }
      ASSERT_EQ(found.size(), 1u);
      ASSERT_TRUE(s.Join(found[0].instance));
      ids.push_back(s.PlayerId());
    }
    // Every member knows every other before the game starts.
    for (int i = 0; i < 1000; ++i) {
      bool all = true;
      for (auto& l : links) all = all && l->session.Players().size() == size_t(computers);
      if (all) break;
      std::this_thread::sleep_for(2ms);
    }
    for (int k = 0; k < computers; ++k) pcs.push_back(std::make_unique<NetComputer>());
    for (int k = 0; k < computers; ++k) {
      pcs[k]->Enter();
      RndSeed = 0x13579b;
      StartNetworkGameWithIds(k, ids, links[k].get());
      Queue({cmdSignalReady, uint16_t(int32_t(MyTeam))});
      pcs[k]->Leave();
    }
  }

  // One clock tick on every computer; each main thread runs its frame when due.
  template <class Issue>
  void Run(int ticks, Issue issue, int frozen = -1) {
    for (int i = 0; i < ticks; ++i) {
      for (size_t k = 0; k < pcs.size(); ++k) {
        if (int(k) == frozen) continue;  // neither its clock nor its main thread runs
        NetComputer& pc = *pcs[k];
        pc.Enter();
        InternalClock += 1;
        NetworkTick();
        if (rng() % 3 == 0) {
          issue(int(k));
          UpdateGame(1);
        }
        pc.Leave();
      }
      std::this_thread::sleep_for(100us);  // the datagrams travel meanwhile
    }
  }

  // Stops the steps and runs until every computer has read the whole master stream.
  void Drain(size_t server = 0) {
    pcs[server]->Enter();
    fGameHalted = 1;
    pcs[server]->Leave();
    for (int round = 0; round < 400; ++round) {
      Run(20, [](int) {});
      bool done = true;
      for (auto& pc : pcs)
        done = done && pc->teams[0].R == pc->teams[0].E &&
               pc->teams[0].E == pcs[server]->teams[0].E && pc->steps == pcs[server]->steps;
      if (done && round > 10) break;
    }
  }

  void RandomCommand(int k) {
    switch (rng() % 30) {
      case 0: Queue({cmdAdjustSpeed, uint16_t(1u << (rng() % 3))}); break;
      case 1: {
        uint32_t mask = rng();
        Queue({cmdSetCheat, uint16_t(mask), uint16_t(mask >> 16)});
        break;
      }
      case 2: Queue({cmdIgnoreComplaints, uint16_t(rng() % 5)}); break;
      case 3: Queue({cmdSendMessage, uint16_t(k + 1), 0xf, 3, 'o' | ('k' << 8), 0}); break;
      case 4: Queue({cmdBuyTenant, 7, 99, 3, 1, 2}); break;
      default: break;
    }
  }

  void ExpectSameWorlds(size_t serverIndex = 0) {
    NetComputer& server = *pcs[serverIndex];
    EXPECT_GT(server.steps, 200);
    for (size_t k = 0; k < pcs.size(); ++k) {
      NetComputer& pc = *pcs[k];
      SCOPED_TRACE(k);
      EXPECT_EQ(pc.steps, server.steps);
      EXPECT_EQ(pc.world, server.world);
      EXPECT_EQ(pc.gameSpeed, server.gameSpeed);
      EXPECT_EQ(pc.cheatMask, server.cheatMask);
      EXPECT_EQ(pc.ignoreComplaints, server.ignoreComplaints);
      EXPECT_EQ(pc.refused, server.refused);
      EXPECT_EQ(pc.teams[0].E, server.teams[0].E);
      EXPECT_EQ(pc.teams[0].R, pc.teams[0].E);
    }
  }

  std::vector<std::unique_ptr<DirectPlayLink>> links;
  std::vector<std::unique_ptr<NetComputer>> pcs;
  std::mt19937 rng{5};
};

struct GameCase {
  int computers;
  Faults faults;
};

class UdpLossyGame : public UdpNetworkGame, public ::testing::WithParamInterface<GameCase> {};

TEST_P(UdpLossyGame, EveryComputerEndsWithTheSameWorld) {
  const GameCase& c = GetParam();
  rng.seed(uint32_t(c.computers * 100 + c.faults.loss));
  Start(c.computers, uint32_t(c.computers + c.faults.loss), c.faults);
  Run(2500, [&](int k) { RandomCommand(k); });
  Drain();
  ExpectSameWorlds();
  if (c.faults.loss > 0) {
    int resends = 0;
    for (auto& pc : pcs)
      for (auto& t : pc->teams) resends += t.rqs;
    EXPECT_GT(resends, 0) << "gaps were found and filled";
  }
  for (auto& pc : pcs) {
    pc->Enter();
    EXPECT_EQ(fInSync, 1);
    EXPECT_EQ(fOutOfSyncSent, 0);
    pc->Leave();
  }
}

INSTANTIATE_TEST_SUITE_P(Networks, UdpLossyGame,
                         ::testing::Values(GameCase{2, {0, 0, 0}}, GameCase{3, {10, 5, 5}},
                                           GameCase{4, {10, 5, 10}}, GameCase{4, {30, 10, 10}}));

// The server hands over to computer 1 under 30 % loss with repeats and late
// datagrams, while computer 3 stands still for longer than the change takes
// elsewhere: every computer ends on the new server with the same world.
TEST_F(UdpNetworkGame, AServerChangeUnderHeavyLossCompletesOnEveryComputer) {
  rng.seed(77);
  Start(4, 77, {30, 10, 10});
  Run(600, [&](int k) { RandomCommand(k); });
  pcs[0]->Enter();
  Queue({cmdChangeServer, 1});
  pcs[0]->Leave();
  Run(200, [&](int k) { RandomCommand(k); }, 3);
  Run(1500, [&](int k) { RandomCommand(k); });
  Drain(1);
  ExpectSameWorlds(1);
  pcs[1]->Enter();
  const int32_t newServer = LocalNode;
  pcs[1]->Leave();
  for (size_t k = 0; k < pcs.size(); ++k) {
    SCOPED_TRACE(k);
    pcs[k]->Enter();
    EXPECT_EQ(NewServer, -1);
    EXPECT_EQ(ServerNode, newServer);
    EXPECT_EQ(ServerTeam, 2);
    EXPECT_EQ(DepartedTeams, 0);
    EXPECT_EQ(fOutOfSyncSent, 0);
    pcs[k]->Leave();
    EXPECT_EQ(pcs[k]->endGameReason, 0) << "nobody was dropped";
  }
}

// Messages a computer of the game sends that it has no right to, or that are
// malformed: each is dropped and counted by the server, and nobody's world changes.
TEST_F(UdpNetworkGame, HostileMessagesFromAPlayerAreDroppedWithoutADesync) {
  Start(3, 21, {10, 0, 0});
  Run(600, [&](int k) { RandomCommand(k); });

  pcs[2]->Enter();  // computer 2 plays team 3
  int32_t serverNode = ServerNode;
  auto send = [&](uint16_t kind, uint16_t team, uint16_t bytes, std::vector<uint16_t> words,
                  int sizeChange = 0) {
    NetMsgHeader h{uint32_t(int32_t(NextSync)), kind, bytes, team,
                   NetTeam[team < 5 ? team : 3].RecvPos, 0, -1};
    h.end = h.first + uint32_t(words.size());
    std::vector<uint8_t> msg(sizeof h + 2 * words.size());
    std::memcpy(msg.data(), &h, sizeof h);
    std::memcpy(msg.data() + sizeof h, words.data(), 2 * words.size());
    msg.resize(size_t(int(msg.size()) + sizeChange));
    for (int i = 0; i < 5; ++i) links[2]->SendTo(serverNode, msg.data(), uint32_t(msg.size()));
  };
  std::vector<uint16_t> cheat = {cmdSetCheat, 0xffff, 0xffff};
  send(XFER_TOSERVER, 2, 6, cheat);       // as if from team 2
  send(XFER_TOSERVER, 7, 6, cheat);       // a team that does not exist
  send(XFER_TOSERVER, 3, 7, cheat);       // an odd byte count
  send(XFER_TOSERVER, 3, 6, cheat, -2);   // shorter than its count says
  send(XFER_TOSERVER, 3, 600, cheat);     // more than a run may hold
  send(XFER_FROMSERVER, 3, 6, cheat);     // a master stream sent to the server
  pcs[2]->Leave();

  int32_t droppedBefore = pcs[0]->messDropped;
  Run(600, [&](int k) { RandomCommand(k); });
  Drain();
  ExpectSameWorlds();
  EXPECT_GE(pcs[0]->messDropped - droppedBefore, 6) << "every kind was refused";
  EXPECT_NE(pcs[0]->cheatMask, 0xffffffffu);
}

}  // namespace

// A server and up to three clients over a lossy, reordering in-process
// network, each computer with its own state and its own small world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "game/game_state.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/in_process_transport.h"
#include "net/lockstep.h"
#include "net/node_table.h"
#include "net/relay.h"
#include "net_harness.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

class NetworkGame : public ::testing::Test {
 protected:
  void TearDown() override {
    TestGameStep = nullptr;
    SetNetTransport(nullptr);
  }

  // Every computer k plays team k + 1 on node k; computer 0 is the server.
  void Start(int computers, uint32_t netSeed, int loss, int reorder, int cut = -1) {
    TestGameStep = TestWorldStep;
    net = std::make_unique<InProcessNetwork>(computers, netSeed, loss, reorder);
    if (cut >= 0) net->SetCut(cut, true);
    for (int k = 0; k < computers; ++k) pcs.push_back(std::make_unique<NetComputer>());
    for (int k = 0; k < computers; ++k) {
      pcs[k]->Enter();
      RndSeed = 0x2468ace;
      StartNetworkGameForTest(k, computers, net->Endpoint(k));
      Queue({cmdSignalReady, uint16_t(int32_t(MyTeam))});
      pcs[k]->Leave();
    }
  }

  // One clock tick on every computer; each main thread runs its frame when due.
  template <class Issue>
  void Run(int ticks, Issue issue) {
    for (int i = 0; i < ticks; ++i) {
      for (size_t k = 0; k < pcs.size(); ++k) {
        if (dead[k]) continue;  // neither its clock nor its main thread runs any more
        NetComputer& pc = *pcs[k];
        pc.Enter();
        InternalClock += 1;
        NetworkTick();
        if (stall[k] > 0) {
          stall[k] -= 1;
        } else if (rng() % 3 == 0) {
          issue(int(k));
          UpdateGame(1);
          if (k == 0) ScanServerStream();
          if (rng() % 200 == 0) stall[k] = int(rng() % 30);  // a slow frame
        }
        pc.Leave();
      }
    }
  }

  // Codes the server has executed, in order (counted as its stream is read).
  void ScanServerStream() {
    uint32_t upTo = NetTeam[0].R;
    if (int32_t(upTo - scanned) < 0) scanned = 0;  // a server change starts the stream again
    while (scanned != upTo) {
      int32_t len = CommandLengthAt(RingOf(0), scanned, upTo);
      ASSERT_GT(len, 0);
      uint16_t code = RingOf(0)[RingIndex(scanned)];
      if (code == cmdOutOfSync) outOfSyncTeams.push_back(RingOf(0)[RingIndex(scanned + 1)]);
      if (code != cmdAdvanceSync) commandsRun += 1;
      scanned += uint32_t(len);
    }
  }

  // Stops the steps and lets every computer read the whole master stream.
  void Drain() {
    for (size_t k = 0; k < pcs.size(); ++k) {
      if (dead[k]) continue;
      auto& pc = pcs[k];
      pc->Enter();
      if (IsServer()) fGameHalted = 1;
      pc->Leave();
    }
    Run(120, [](int) {});
    for (int i = 0; i < 400; ++i) stall[i % 4] = 0;
    Run(400, [](int) {});
  }

  // A random command of some computer: speed, cheats, complaints, chat, and
  // commands whose references no world holds (refused alike everywhere).
  void RandomCommand(int k) {
    switch (rng() % 40) {
      case 0: Queue({cmdAdjustSpeed, uint16_t(1u << (rng() % 3))}); break;
      case 1: {
        uint32_t mask = rng();
        Queue({cmdSetCheat, uint16_t(mask), uint16_t(mask >> 16)});
        break;
      }
      case 2: Queue({cmdIgnoreComplaints, uint16_t(rng() % 5)}); break;
      case 3: Queue({cmdSendMessage, uint16_t(k + 1), 0xf, 3, 'h' | ('i' << 8), 0}); break;
      case 4: Queue({cmdBuyTenant, 7, 99, 3, 1, 2}); break;
      case 5: Queue({cmdMove, 0xffff, 0, 100, 100, 0, 42, 7, 43, 8, 0}); break;
      default: break;
    }
  }

  std::unique_ptr<InProcessNetwork> net;
  std::vector<std::unique_ptr<NetComputer>> pcs;
  std::mt19937 rng{99};
  int stall[4] = {};
  bool dead[4] = {};
  uint32_t scanned = 0;
  int commandsRun = 0;
  std::vector<uint16_t> outOfSyncTeams;
};

class LossyNetworkGame : public NetworkGame, public ::testing::WithParamInterface<int> {};

TEST_P(LossyNetworkGame, FourComputersEndWithTheSameWorld) {
  rng.seed(uint32_t(GetParam()));
  Start(4, uint32_t(GetParam()), GetParam() % 2 ? 20 : 10, 10);
  Run(3000, [&](int k) { RandomCommand(k); });
  Drain();

  NetComputer& server = *pcs[0];
  int resends = 0;
  for (auto& pc : pcs)
    for (auto& t : pc->teams) resends += t.rqs;
  EXPECT_GT(resends, 0) << "gaps were found and filled";
  EXPECT_GT(server.steps, 300) << "hundreds of steps";
  EXPECT_GT(commandsRun, 100);
  EXPECT_GT(net->Lost(), 100u) << "the network did lose messages";
  for (size_t k = 0; k < pcs.size(); ++k) {
    NetComputer& pc = *pcs[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(pc.steps, server.steps);
    EXPECT_EQ(pc.world, server.world);
    EXPECT_EQ(pc.gameSpeed, server.gameSpeed);
    EXPECT_EQ(pc.cheatMask, server.cheatMask);
    EXPECT_EQ(pc.ignoreComplaints, server.ignoreComplaints);
    EXPECT_EQ(pc.refused, server.refused);
    EXPECT_EQ(pc.teams[0].E, server.teams[0].E) << "the same master stream";
    EXPECT_EQ(pc.teams[0].R, pc.teams[0].E);
  }
  EXPECT_TRUE(outOfSyncTeams.empty());
  for (auto& pc : pcs) {
    pc->Enter();
    EXPECT_EQ(fInSync, 1);
    EXPECT_EQ(fOutOfSyncSent, 0);
    pc->Leave();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LossyNetworkGame, ::testing::Values(7, 8, 9, 10));

TEST_F(NetworkGame, AServerChangeEndsTheOldStreamAtTheSamePlaceEverywhere) {
  Start(3, 3, 0, 0);
  Run(300, [](int) {});
  auto tick = [&](int k, bool frame) {
    pcs[k]->Enter();
    InternalClock += 1;
    NetworkTick();
    if (frame) UpdateGame(1);
    pcs[k]->Leave();
  };
  // The server orders the change as it leaves, and its main thread is slow
  // to run it: markers follow the ChangeServer in the old stream.
  pcs[0]->Enter();
  Queue({cmdChangeServer, 1});
  Queue({cmdReqPullout, 1});
  pcs[0]->Leave();
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) tick(k, k != 0);
  pcs[2]->Enter();
  ASSERT_GE(NewServer, 0) << "computer 2 has run the ChangeServer";
  pcs[2]->Leave();
  // Computer 2 then loses what the old server sends for a while.
  net->SetCut(2, true);
  for (int i = 0; i < 9; ++i)
    for (int k = 0; k < 3; ++k) tick(k, k != 0);
  net->SetCut(2, false);
  Run(900, [](int) {});
  Drain();

  for (size_t k = 0; k < pcs.size(); ++k) {
    NetComputer& pc = *pcs[k];
    SCOPED_TRACE(k);
    pc.Enter();
    EXPECT_EQ(NewServer, -1);
    EXPECT_EQ(ServerNode, 1);
    EXPECT_EQ(ServerTeam, 2);
    pc.Leave();
    EXPECT_EQ(pc.steps, pcs[1]->steps);
    EXPECT_EQ(pc.world, pcs[1]->world);
    EXPECT_EQ(pc.teams[0].E, pcs[1]->teams[0].E) << "the same new master stream";
    EXPECT_EQ(pc.teams[0].R, pc.teams[0].E);
  }
  EXPECT_GT(pcs[1]->steps, pcs[1]->teams[0].E / 6 / 2) << "the new server has issued steps";
}

class LossyServerChange : public NetworkGame, public ::testing::WithParamInterface<int> {};

// The server orders a change under 30 % loss while one client hears nothing
// for longer than the whole change takes on the others: the old server goes
// on sending its stream until that client has it, and every computer ends on
// the new server with the same world.
TEST_P(LossyServerChange, CompletesOnEveryComputer) {
  rng.seed(uint32_t(GetParam()));
  Start(4, uint32_t(GetParam()), 30, 10);
  Run(300, [&](int k) { RandomCommand(k); });
  pcs[0]->Enter();
  Queue({cmdChangeServer, 1});
  pcs[0]->Leave();
  net->SetCut(3, true);
  Run(250, [&](int k) { RandomCommand(k); });
  pcs[0]->Enter();
  EXPECT_EQ(ServerNode, 0) << "the old server waits for computer 3";
  pcs[0]->Leave();
  pcs[1]->Enter();
  EXPECT_EQ(ServerNode, 1) << "the new server has switched";
  pcs[1]->Leave();
  net->SetCut(3, false);
  Run(1200, [&](int k) { RandomCommand(k); });
  Drain();

  NetComputer& server = *pcs[1];
  EXPECT_GT(net->Lost(), 100u);
  for (size_t k = 0; k < pcs.size(); ++k) {
    NetComputer& pc = *pcs[k];
    SCOPED_TRACE(k);
    pc.Enter();
    EXPECT_EQ(NewServer, -1);
    EXPECT_EQ(ServerNode, 1);
    EXPECT_EQ(ServerTeam, 2);
    EXPECT_EQ(DepartedTeams, 0);
    EXPECT_EQ(fOutOfSyncSent, 0);
    pc.Leave();
    EXPECT_EQ(pc.endGameReason, 0) << "no computer was dropped";
    EXPECT_EQ(pc.steps, server.steps);
    EXPECT_EQ(pc.world, server.world);
    EXPECT_EQ(pc.teams[0].E, server.teams[0].E) << "the same new master stream";
    EXPECT_EQ(pc.teams[0].R, pc.teams[0].E);
  }
  EXPECT_GT(server.teams[0].E, 600u) << "the new server's stream has grown";
}

INSTANTIATE_TEST_SUITE_P(Seeds, LossyServerChange, ::testing::Values(21, 22, 23, 24));

TEST_F(NetworkGame, ADisturbedSeedIsReportedExactlyOnce) {
  Start(4, 11, 5, 5);
  Run(600, [&](int k) { RandomCommand(k); });
  // Computer 2 (team 3) reaches a different seed just before its next marker.
  pcs[2]->Enter();
  RndSeed = RndSeed ^ 0x5a5a;
  pcs[2]->Leave();
  Run(900, [&](int k) { RandomCommand(k); });
  Drain();

  ASSERT_EQ(outOfSyncTeams.size(), 1u);
  EXPECT_EQ(outOfSyncTeams[0], 3);
  for (size_t k = 0; k < pcs.size(); ++k) {
    pcs[k]->Enter();
    EXPECT_EQ(fOutOfSyncSent, k == 2 ? 1 : 0) << k;
    EXPECT_EQ(fInSync, 1) << "later checks agree again";
    pcs[k]->Leave();
    EXPECT_EQ(pcs[k]->world, pcs[0]->world) << "only the fingerprint was disturbed";
  }
}

TEST_F(NetworkGame, NoStepBeforeEveryHumanTeamIsReady) {
  Start(3, 5, 0, 0, 2);  // the third computer's messages do not arrive
  Run(300, [](int) {});
  pcs[0]->Enter();
  EXPECT_EQ(fAllTeamsReady, 0);
  EXPECT_EQ(TimerSyncCount, 1);
  pcs[0]->Leave();
  net->SetCut(2, false);
  Run(300, [](int) {});
  pcs[0]->Enter();
  EXPECT_EQ(fAllTeamsReady, 1);
  EXPECT_GT(TimerSyncCount, 10);
  pcs[0]->Leave();
  Drain();
  EXPECT_EQ(pcs[1]->world, pcs[0]->world);
}

}  // namespace

namespace {

// A computer leaves a game of two, three or four for good: killed, or (the
// server) after handing over through the game's own server change. Over many
// seeds in one run the others go on with one world, one stream, the
// departure run in the same step everywhere, and the departed team played
// by the computer from then on.
struct Departure {
  int computers;
  int leaver;     // the computer that goes; 0 serves
  bool handsOver; // the server changes first (a host leaving through its screens)
};

class Departures : public NetworkGame, public ::testing::WithParamInterface<Departure> {};

TEST_P(Departures, TheOthersPlayOnAlikeOverManySeeds) {
  const Departure d = GetParam();
  int tailsFetched = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    pcs.clear();
    for (auto& k : dead) k = false;
    for (auto& k : stall) k = 0;
    rng.seed(seed);
    Start(d.computers, seed * 31, 10, 10);
    Run(300, [&](int k) { RandomCommand(k); });
    if (d.handsOver) {
      pcs[0]->Enter();
      Queue({cmdChangeServer, 1});
      Queue({cmdReqPullout, 1});
      pcs[0]->Leave();
      // It leaves once the change is over and its team is the computer's.
      for (int i = 0; i < 100; ++i) {
        Run(10, [&](int k) { RandomCommand(k); });
        pcs[0]->Enter();
        const bool over = NewServer < 0 && TeamInfo[1].Computer;
        pcs[0]->Leave();
        if (over) break;
      }
    }
    // The computer next in line hears nothing for a while before the server
    // goes: the others may then hold more of the master stream than it.
    const bool lag = d.leaver == 0 && !d.handsOver && d.computers > 2 && seed % 2;
    if (lag) net->SetCut(1, true);
    Run(int(rng() % 20), [&](int k) { RandomCommand(k); });
    net->Depart(d.leaver);
    if (lag) net->SetCut(1, false);
    const int32_t stepsBefore = pcs[d.leaver == 0 ? 1 : 0]->steps;
    dead[d.leaver] = true;
    const int32_t leaverTeam = d.leaver + 1;
    Run(900, [&](int k) { RandomCommand(k); });
    Drain();

    size_t first = d.leaver == 0 ? 1 : 0;
    NetComputer& ref = *pcs[first];
    int32_t server = -1;
    for (size_t k = 0; k < pcs.size(); ++k) {
      if (dead[k]) continue;
      NetComputer& pc = *pcs[k];
      SCOPED_TRACE(k);
      pc.Enter();
      if (IsServer()) server = int32_t(k);
      EXPECT_EQ(LostServer, -1) << "no handover left pending";
      EXPECT_EQ(NewServer, -1);
      EXPECT_EQ(NumNodes, d.computers - 1) << "the leaver's node is gone";
      EXPECT_EQ(fOutOfSyncSent, 0);
      if (IsServer() && HandoverTeam != MyTeam) tailsFetched++;
      pc.Leave();
      EXPECT_EQ(pc.endGameReason, 0) << "nobody else was dropped";
      EXPECT_EQ(pc.teamInfo[leaverTeam].Computer, 1) << "the departed team is the computer's";
      EXPECT_EQ(pc.steps, ref.steps);
      EXPECT_EQ(pc.world, ref.world);
      EXPECT_EQ(pc.cheatMask, ref.cheatMask);
      EXPECT_EQ(pc.refused, ref.refused);
      EXPECT_EQ(pc.teams[0].E, ref.teams[0].E) << "the same master stream";
      EXPECT_EQ(pc.teams[0].R, pc.teams[0].E);
    }
    EXPECT_GE(server, 0) << "a survivor serves";
    EXPECT_GE(ref.steps - stepsBefore, 200) << "the game went on after the departure";
    if (HasFailure()) break;
  }
  if (d.leaver == 0 && !d.handsOver && d.computers > 2)
    EXPECT_GT(tailsFetched, 0) << "a new server fetched a stream tail another survivor held";
}

INSTANTIATE_TEST_SUITE_P(Computers, Departures,
                         ::testing::Values(Departure{2, 0, false}, Departure{3, 0, false}, Departure{4, 0, false},
                                           Departure{4, 2, false}, Departure{3, 0, true}, Departure{4, 0, true}),
                         [](const auto& i) {
                           return std::to_string(i.param.computers) + "Computers" +
                                  (i.param.leaver == 0 ? (i.param.handsOver ? "ServerHandsOverAndLeaves" : "ServerLost")
                                                       : "ClientLost");
                         });

}  // namespace

namespace {

// A client's runs that act for another team or do what only the server may
// are dropped and counted by the server; runs "from the server" that are not
// whole commands of the table are refused and counted by the client that
// gets them. Nothing of them runs anywhere, and the game goes on alike.
TEST_F(NetworkGame, ForeignAndMalformedRunsAreRefusedWhereTheyArrive) {
  Start(3, 41, 0, 0);
  Run(300, [](int) {});
  pcs[2]->Enter();  // plays team 3
  const std::vector<std::vector<uint16_t>> foreign = {
      {cmdEndGameForPlayer, 1, 10},      // a departure of another team
      {cmdEndGameForPlayer, 3, 10},      // of its own: the server's to say
      {cmdKillNode, 2},                  // the server's own
      {cmdConfirmPullout, 2},            // the server's own
      {cmdRunFrom, 1},                   // the server's mark of a run's sender
      {cmdSupplyLoan, 1},                // for another team
      {cmdSendMessage, 1, 0xf, 3, 'h' | ('i' << 8), 0},  // in another team's name
  };
  for (const auto& words : foreign) {
    for (uint16_t w : words) AddCommandWord(w);
    SendCommands();
  }
  pcs[2]->Leave();
  const int32_t serverDropped = pcs[0]->messDropped;
  Run(60, [](int) {});

  // The server sends client 1 words that are no commands at the position it is at.
  pcs[0]->Enter();
  const uint32_t at = pcs[1]->teams[0].RecvPos;
  uint16_t junk[40];
  for (uint16_t& w : junk) w = 1234;  // no command's code, wherever it is cut
  NetMsgHeader h{uint32_t(int32_t(NextSync)), XFER_FROMSERVER, uint16_t(sizeof junk), uint16_t(int32_t(MyTeam)),
                 at, at + uint32_t(std::size(junk)), -1};
  uint8_t msg[sizeof h + sizeof junk];
  std::memcpy(msg, &h, sizeof h);
  std::memcpy(msg + sizeof h, junk, sizeof junk);
  CurrentNetTransport()->SendTo(1, msg, sizeof msg);
  pcs[0]->Leave();
  const int32_t clientDropped = pcs[1]->messDropped;
  Run(300, [](int) {});
  pcs[2]->Enter();
  Queue({cmdSetCheat, 7, 0});  // its own runs still count
  pcs[2]->Leave();
  Run(300, [](int) {});
  Drain();

  EXPECT_GE(pcs[0]->messDropped - serverDropped, int32_t(foreign.size()));
  EXPECT_GE(pcs[1]->messDropped - clientDropped, 1);
  for (size_t k = 0; k < pcs.size(); ++k) {
    NetComputer& pc = *pcs[k];
    SCOPED_TRACE(k);
    pc.Enter();
    EXPECT_EQ(NumNodes, 3) << "nobody was removed";
    pc.Leave();
    EXPECT_EQ(pc.endGameReason, 0);
    EXPECT_EQ(pc.teamInfo[2].Computer, 0);
    EXPECT_EQ(pc.teamInfo[3].Computer, 0);
    EXPECT_EQ(pc.cheatMask, 7u);
    EXPECT_EQ(pc.refused, pcs[0]->refused) << "no unknown code ran here";
    EXPECT_EQ(pc.world, pcs[0]->world);
    EXPECT_EQ(pc.teams[0].E, pcs[0]->teams[0].E);
  }
}

}  // namespace

namespace {

// Under a load of many commands a tick from every client the master stream
// holds more words for each client than one message carries: the clients
// still take it as it comes (as far as its commands are whole), nothing
// queued is refused, and every computer ends with the same stream.
TEST_F(NetworkGame, UnderHeavyLoadTheStreamKeepsFlowingAndNothingIsRefused) {
  Start(4, 5, 0, 0);
  Run(120, [](int) {});
  int32_t queued[4] = {}, written[4] = {};
  uint32_t before[4];
  for (int k = 1; k < 4; ++k) before[k] = pcs[k]->teams[k + 1].W;
  uint32_t serverEnd = 0, lowestClientEnd = 0;
  for (int tick = 0; tick < 600; ++tick) {
    for (size_t k = 0; k < pcs.size(); ++k) {
      NetComputer& pc = *pcs[k];
      pc.Enter();
      InternalClock += 1;
      NetworkTick();
      if (k > 0) {
        for (int i = 0; i < 12; ++i) {
          AddCommandWord(cmdIgnoreComplaints);
          AddCommandWord(uint16_t(i));
        }
        SendCommands();
        queued[k] += 12;
      }
      UpdateGame(1);
      pc.Leave();
    }
  }
  serverEnd = pcs[0]->teams[0].E;
  lowestClientEnd = serverEnd;
  for (int k = 1; k < 4; ++k) lowestClientEnd = std::min(lowestClientEnd, pcs[k]->teams[0].E);
  EXPECT_GT(lowestClientEnd, serverEnd / 2) << "the clients kept up with the stream";
  for (int k = 1; k < 4; ++k) {
    written[k] = int32_t(pcs[k]->teams[k + 1].W - before[k]) / 2;
    EXPECT_EQ(written[k], queued[k]) << "client " << k << " refused none of its commands";
  }
  scanned = pcs[0]->teams[0].R;  // the loop above did not scan the server's stream
  Drain();
  for (size_t k = 0; k < pcs.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(pcs[k]->teams[0].E, pcs[0]->teams[0].E);
    EXPECT_EQ(pcs[k]->world, pcs[0]->world);
    EXPECT_EQ(pcs[k]->ignoreComplaints, pcs[0]->ignoreComplaints);
  }
}

}  // namespace

namespace {

// A computer whose network is gone: its session reports every other one
// gone, and the others report it gone. It plays on alone as its own server
// with the other teams the computer's, so that its player may go on or
// leave at once; the others play on alike without it.
TEST_F(NetworkGame, AComputerCutOffFromAllOthersPlaysOnAloneAndTheOthersWithoutIt) {
  Start(3, 17, 5, 5);
  Run(300, [&](int k) { RandomCommand(k); });
  net->Depart(2);
  net->Isolate(2);
  const int32_t before = pcs[2]->steps;
  Run(900, [&](int k) { RandomCommand(k); });
  pcs[2]->Enter();
  EXPECT_TRUE(IsServer());
  EXPECT_EQ(NumNodes, 1) << "alone: leaving takes no wait";
  EXPECT_EQ(LostServer, -1);
  pcs[2]->Leave();
  EXPECT_GE(pcs[2]->steps - before, 200) << "it plays on";
  EXPECT_EQ(pcs[2]->teamInfo[1].Computer, 1);
  EXPECT_EQ(pcs[2]->teamInfo[2].Computer, 1);
  EXPECT_EQ(pcs[2]->endGameReason, 0);
  dead[2] = true;  // the others are compared without it
  Drain();
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    pcs[k]->Enter();
    EXPECT_EQ(NumNodes, 2);
    pcs[k]->Leave();
    EXPECT_EQ(pcs[k]->teamInfo[3].Computer, 1);
    EXPECT_EQ(pcs[k]->endGameReason, 0);
    EXPECT_EQ(pcs[k]->world, pcs[0]->world);
    EXPECT_EQ(pcs[k]->teams[0].E, pcs[0]->teams[0].E);
  }
  EXPECT_GE(pcs[0]->steps - before, 200);
}

}  // namespace

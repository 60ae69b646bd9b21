// Command words between computers: runs, gaps, resends and refused messages.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/end_game_reasons.h"
#include "net/in_process_transport.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "net/node_table.h"
#include "net/direct_play.h"
#include "net/setup_messages.h"
#include "net/transport.h"
#include "net/relay.h"
#include "net_harness.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

std::vector<std::pair<int32_t, int32_t>> Steps;
void RecordStep() { Steps.emplace_back(int32_t(SyncCount), GameSpeed); }

struct RawMessage {
  NetMsgHeader h;
  std::vector<uint16_t> words;
};

// Two computers: computer 0 (node 0, team 1) serves, computer 1 (node 1, team 2) is a client.
class Relay : public ::testing::Test {
 protected:
  void SetUp() override {
    net = std::make_unique<InProcessNetwork>(2, 1, 0, 0);
    for (int k = 0; k < 2; ++k) {
      pc[k] = std::make_unique<NetComputer>();
      pc[k]->Enter();
      StartNetworkGameForTest(k, 2, net->Endpoint(k));
      fAllTeamsReady = 1;
      pc[k]->Leave();
    }
  }
  void TearDown() override {
    TestGameStep = nullptr;
    SetNetTransport(nullptr);
  }

  // Sends a hand-made message from a node to the computer whose state is current.
  void SendRaw(int fromNode, int toNode, uint16_t kind, uint32_t first, uint32_t end,
               std::vector<uint16_t> words, int32_t resend = -1, uint16_t team = 1,
               int32_t sizeChange = 0, int32_t bytes = -1) {
    NetMsgHeader h{1, kind, uint16_t(bytes >= 0 ? bytes : int32_t(2 * words.size())), team, first,
                   end, resend};
    std::vector<uint8_t> msg(sizeof h + 2 * words.size());
    std::memcpy(msg.data(), &h, sizeof h);
    if (!words.empty()) std::memcpy(msg.data() + sizeof h, words.data(), 2 * words.size());
    net->Endpoint(fromNode)->SendTo(toNode, msg.data(), uint32_t(int32_t(msg.size()) + sizeChange));
  }

  // Takes the messages waiting for a computer without handling them.
  std::vector<RawMessage> Waiting(int computer) {
    std::vector<RawMessage> out;
    uint8_t buf[ReceiveSlotBytes];
    int32_t from;
    int32_t size;
    while ((size = net->Endpoint(computer)->Receive(buf, sizeof buf, &from)) >= 0) {
      RawMessage m;
      std::memcpy(&m.h, buf, sizeof m.h);
      m.words.resize((size - sizeof m.h) / 2);
      if (!m.words.empty()) std::memcpy(m.words.data(), buf + sizeof m.h, 2 * m.words.size());
      out.push_back(m);
    }
    return out;
  }

  void Tick() {
    InternalClock += 1;
    NetworkTick();
  }

  std::unique_ptr<InProcessNetwork> net;
  std::unique_ptr<NetComputer> pc[2];
};

TEST_F(Relay, ThreeMarkersInOneMessageMakeThreeSteps) {
  pc[1]->Enter();
  TestGameStep = RecordStep;
  SyncStep(1);  // the first step needs no marker
  std::vector<uint16_t> run = {cmdAdvanceSync, 2, 0, 0, 0x1111, 0x0001,  // marker 2
                               cmdAdjustSpeed, 2,                        //
                               cmdAdvanceSync, 3, 0, 0, 0x2222, 0x0002,  // marker 3
                               cmdSetCheat,    5, 0,                     //
                               cmdAdvanceSync, 4, 0, 0, 0x3333, 0x0003};
  SendRaw(0, 1, XFER_FROMSERVER, 0, uint32_t(run.size()), run);
  Tick();
  EXPECT_EQ(+NetTeam[0].E, run.size());
  SyncStep(1);
  std::vector<std::pair<int32_t, int32_t>> expect = {{1, 1}, {2, 1}, {3, 2}, {4, 2}};
  EXPECT_EQ(Steps, expect);
  EXPECT_EQ(CheatMask, 5u);
  EXPECT_EQ(RndSeed, 0x00033333u);

  // The same run again changes nothing but the statistics; its resend request is obeyed.
  int32_t rqs = NetTeam[1].rqs;
  NetTeam[1].SendPos = NetTeam[1].SendStart = 9;
  SendRaw(0, 1, XFER_FROMSERVER, 0, uint32_t(run.size()), run, 0);
  Tick();
  EXPECT_EQ(+NetTeam[0].E, run.size());
  EXPECT_EQ(+NetTeam[0].RecvPos, run.size());
  EXPECT_EQ(+NetTeam[1].rqs, rqs + 1);
  EXPECT_EQ(+NetTeam[1].SendStart, 0u);
  pc[1]->Leave();
}

TEST_F(Relay, AClientLeavesThePullOutOfADepartedPlayerToTheServer) {
  pc[1]->Enter();
  std::vector<uint16_t> run = {cmdEndGameForPlayer, 1, ReasonComputerLeft};
  SendRaw(0, 1, XFER_FROMSERVER, 0, uint32_t(run.size()), run);
  Tick();
  uint32_t queued = NetTeam[MyTeam].W;
  SyncStep(1);
  EXPECT_EQ(+NetTeam[0].R, run.size());
  EXPECT_EQ(+NetTeam[MyTeam].W, queued) << "no ReqPullout queued on a client";
  EXPECT_EQ(TeamRecords[1].Status & 0x2, 0u);
  EXPECT_EQ(EndGameReason, ReasonNone);
  pc[1]->Leave();
}

TEST_F(Relay, AGapIsAskedForInTheNextMessage) {
  pc[1]->Enter();
  SendRaw(0, 1, XFER_FROMSERVER, 0, 2, {cmdIgnoreComplaints, 1});
  SendRaw(0, 1, XFER_FROMSERVER, 6, 8, {cmdIgnoreComplaints, 2});  // words 2 to 5 lost
  Tick();
  EXPECT_EQ(+NetTeam[0].E, 2u);
  EXPECT_EQ(+NetTeam[1].Req, 2);
  EXPECT_EQ(+NetTeam[1].rsn, 1);
  SyncStep(1);  // the pending request makes the client send at once
  std::vector<RawMessage> sent = Waiting(0);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(+sent[0].h.kind, XFER_TOSERVER);
  EXPECT_EQ(+sent[0].h.resend, 2);
  EXPECT_EQ(+sent[0].h.team, 2);
  EXPECT_EQ(+NetTeam[1].Req, -1);

  // One missing word is a gap too.
  uint32_t r = NetTeam[0].RecvPos;
  int32_t rsn = NetTeam[1].rsn;
  SendRaw(0, 1, XFER_FROMSERVER, r + 1, r + 3, {cmdIgnoreComplaints, 3});
  Tick();
  EXPECT_EQ(+NetTeam[0].RecvPos, r);
  EXPECT_EQ(+NetTeam[1].Req, int32_t(r));
  EXPECT_EQ(+NetTeam[1].rsn, rsn + 1);
  pc[1]->Leave();
}

TEST_F(Relay, ARunWithNoRoomBehindTheUnreadWordsIsAskedForAgain) {
  pc[1]->Enter();
  // 2000 words arrive and are not read yet.
  for (uint16_t p = 0; p < 2000; p += 200) {
    std::vector<uint16_t> run;
    for (uint16_t i = 0; i < 100; ++i) run.insert(run.end(), {cmdIgnoreComplaints, uint16_t(p + 2 * i)});
    SendRaw(0, 1, XFER_FROMSERVER, p, p + 200, run);
    Tick();
  }
  ASSERT_EQ(+NetTeam[0].E, 2000u);
  ASSERT_EQ(+NetTeam[0].R, 0u);
  std::vector<uint16_t> unread(RingOf(0), RingOf(0) + 60);
  std::vector<uint16_t> more;
  for (uint16_t i = 0; i < 30; ++i) more.insert(more.end(), {cmdIgnoreComplaints, uint16_t(5000 + i)});
  SendRaw(0, 1, XFER_FROMSERVER, 2000, 2060, more);
  Tick();
  EXPECT_EQ(+NetTeam[0].RecvPos, 2000u);
  EXPECT_EQ(+NetTeam[1].Req, 2000);
  EXPECT_EQ(std::vector<uint16_t>(RingOf(0), RingOf(0) + 60), unread) << "no unread word overwritten";
  // Once read, the same run lands.
  SyncStep(1);
  EXPECT_EQ(fIgnoreComplaints, 1998);
  SendRaw(0, 1, XFER_FROMSERVER, 2000, 2060, more);
  Tick();
  EXPECT_EQ(+NetTeam[0].E, 2060u);
  SyncStep(1);
  EXPECT_EQ(fIgnoreComplaints, 5029);
  pc[1]->Leave();
}

// A client's run that finds the master stream full is taken back and asked
// for again, never dropped.
TEST_F(Relay, AClientRunThatFindsTheMasterStreamFullIsAskedForAgain) {
  pc[0]->Enter();
  // The server's own commands fill the master stream; it reads none yet.
  for (uint16_t i = 0; i < 1024; ++i) Queue({cmdIgnoreComplaints, uint16_t(i)});
  ASSERT_EQ(+NetTeam[0].E, 2048u);
  std::vector<uint16_t> run;
  for (uint16_t i = 0; i < 10; ++i) run.insert(run.end(), {cmdIgnoreComplaints, uint16_t(8000 + i)});
  SendRaw(1, 0, XFER_TOSERVER, 0, 20, run, -1, 2);
  Tick();
  EXPECT_EQ(+NetTeam[0].E, 2048u) << "nothing merged without room";
  EXPECT_EQ(+NetTeam[2].RecvPos, 0u) << "the client's run is taken back";
  pc[0]->Leave();
  pc[1]->Enter();
  std::vector<RawMessage> sent = Waiting(1);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(+sent.back().h.resend, 0) << "and asked for again";
  pc[1]->Leave();
  pc[0]->Enter();
  // Read and sent on to the client, the stream has room again; the client
  // sends its run again (as the request asks) and it lands whole.
  SyncStep(1);
  EXPECT_EQ(fIgnoreComplaints, 1023);
  for (int i = 0; i < 2 * TicksPerSync; ++i) Tick();
  SendRaw(1, 0, XFER_TOSERVER, 0, 20, run, -1, 2);
  Tick();
  SyncStep(1);
  EXPECT_EQ(+NetTeam[2].RecvPos, 20u);
  EXPECT_EQ(fIgnoreComplaints, 8009);
  pc[0]->Leave();
}

TEST_F(Relay, AClientNeverOverwritesWordsItHasNotSent) {
  pc[1]->Enter();
  // The server takes nothing in: the client's words wait in its ring.
  for (uint16_t i = 0; i < 500; ++i) {
    AddCommandWord(cmdIgnoreComplaints);
    AddCommandWord(i);
  }
  SendCommands();
  ASSERT_EQ(+NetTeam[MyTeam].E, 1000u);
  std::vector<uint16_t> unsent(RingOf(MyTeam), RingOf(MyTeam) + 1000);
  // A batch that would reach round to the oldest unsent word is lost whole.
  for (uint16_t i = 0; i < 600; ++i) {
    AddCommandWord(cmdIgnoreComplaints);
    AddCommandWord(uint16_t(1000 + i));
  }
  SendCommands();
  EXPECT_EQ(+NetTeam[MyTeam].W, 1000u);
  EXPECT_EQ(+NetTeam[MyTeam].E, 1000u);
  EXPECT_EQ(std::vector<uint16_t>(RingOf(MyTeam), RingOf(MyTeam) + 1000), unsent);
  // The next command is queued as usual.
  Queue({cmdIgnoreComplaints, 7});
  EXPECT_EQ(+NetTeam[MyTeam].E, 1002u);
  pc[1]->Leave();
}

TEST_F(Relay, ASentRunThatCrossesTheRingEndIsOneBlock) {
  struct Case {
    const char* what;
    uint32_t start;
  } cases[] = {
      {"ends at the ring's end", 2045},
      {"one word past the end", 2046},
      {"two words past the end", 2047},
  };
  pc[1]->Enter();
  for (const Case& c : cases) {
    NetTeamRecord& mine = NetTeam[MyTeam];
    NetTeamRecord& link = NetTeam[ServerTeam];
    mine.R = mine.W = mine.E = c.start;
    link.SendPos = link.SendStart = c.start;
    uint16_t lo = uint16_t(c.start), hi = uint16_t(c.start * 3);
    Queue({cmdSetCheat, lo, hi});
    std::vector<RawMessage> sent = Waiting(0);
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(+sent[0].h.first, c.start) << c.what;
    EXPECT_EQ(sent[0].words, (std::vector<uint16_t>{cmdSetCheat, lo, hi})) << c.what;
  }
  pc[1]->Leave();
}

TEST_F(Relay, UntilEveryoneIsReadyTheServerSendsTheStreamFromItsStart) {
  pc[0]->Enter();
  fAllTeamsReady = 0;
  Queue({cmdIgnoreComplaints, 1});
  for (int i = 0; i < 9; ++i) Tick();  // three periods, three broadcasts
  std::vector<RawMessage> sent = Waiting(1);
  ASSERT_EQ(sent.size(), 3u);
  for (const RawMessage& m : sent) {
    EXPECT_EQ(+m.h.first, 0u);
    EXPECT_EQ(m.words, (std::vector<uint16_t>{cmdIgnoreComplaints, 1}));
  }
  EXPECT_EQ(TimerSyncCount, 1) << "no step either";
  pc[0]->Leave();
}

// The old server orders a change to computer 1 and runs it: its stream is frozen.
static uint32_t OrderChangeOnServer() {
  Queue({cmdIgnoreComplaints, 1});
  Queue({cmdChangeServer, 1});
  SyncStep(1);
  EXPECT_EQ(NewServer, 1);
  return NetTeam[0].E;
}

TEST_F(Relay, TheOldServerSendsItsStreamUntilTheClientReportsAllOfIt) {
  pc[0]->Enter();
  uint32_t end = OrderChangeOnServer();
  const int32_t due = NewServerTime;
  struct Step {
    const char* what;
    int32_t clock;
    int32_t report;  // the client's resend position, -1 none
    int32_t stage;
  } steps[] = {
      {"before the switch is due", due - 20, -1, 0},
      {"due, nothing reported", due + 100, -1, 0},
      {"a report short of the end", due + 101, int32_t(end) - 1, 0},
      {"the whole stream reported", due + 102, int32_t(end), 1},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    InternalClock = st.clock - 3;
    if (st.report >= 0) SendRaw(1, 0, XFER_TOSERVER, 0, 0, {}, st.report, 2);
    for (int i = 0; i < 3; ++i) Tick();  // one period, one broadcast
    SyncStep(1);
    EXPECT_EQ(NewServerStage, st.stage);
    std::vector<RawMessage> sent = Waiting(1);
    if (st.stage == 0) {
      ASSERT_FALSE(sent.empty()) << "the frozen stream is still sent";
      EXPECT_EQ(+sent.back().h.end, end);
    }
  }
  EXPECT_EQ(ServerNode, 1);
  EXPECT_EQ(DepartedTeams, 0);
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_TRUE(Waiting(1).empty()) << "switched: nothing more of the old stream";
  pc[0]->Leave();
}

TEST_F(Relay, AClientThatNeverReportsIsPostedAsGone) {
  pc[0]->Enter();
  OrderChangeOnServer();
  InternalClock = NewServerTime + ServerChangeTimeout;
  SyncStep(1);
  EXPECT_EQ(NewServerStage, 0) << "still waiting";
  InternalClock += 1;
  SyncStep(1);
  EXPECT_EQ(NewServerStage, 1);
  EXPECT_EQ(DepartedTeams, 1 << 2) << "team 2's computer is posted as gone";
  SyncStep(1);
  EXPECT_EQ(NewServer, -1);
  SyncStep(1);
  EXPECT_EQ(DepartedTeams, 0) << "turned into EndGameForPlayer once queuing is open again";
  pc[0]->Leave();
}

TEST_F(Relay, AClientReportsWhatItHasReceivedToTheOldServer) {
  pc[0]->Enter();
  uint32_t end = OrderChangeOnServer();
  InternalClock += 1;
  NetworkTick();
  pc[0]->Leave();
  pc[1]->Enter();
  SyncStep(1);
  InternalClock += 1;
  NetworkTick();
  SyncStep(1);
  ASSERT_EQ(NewServer, 1) << "the client has run the ChangeServer";
  for (int i = 0; i < 6; ++i) {
    InternalClock += 1;
    SyncStep(1);
  }
  pc[1]->Leave();
  std::vector<RawMessage> reports = Waiting(0);
  ASSERT_GE(reports.size(), 2u) << "one every three ticks";
  for (const RawMessage& m : reports) {
    EXPECT_EQ(m.h.kind, XFER_TOSERVER);
    EXPECT_TRUE(m.words.empty());
    EXPECT_EQ(uint32_t(m.h.resend), end);
  }
}

TEST_F(Relay, ARunThatWrapsLandsAtBothEndsOfTheRing) {
  pc[1]->Enter();
  NetTeam[0].R = NetTeam[0].E = NetTeam[0].RecvPos = 2040;
  std::vector<uint16_t> run;
  for (uint16_t i = 0; i < 10; ++i) run.insert(run.end(), {cmdIgnoreComplaints, uint16_t(100 + i)});
  SendRaw(0, 1, XFER_FROMSERVER, 2040, 2060, run);
  Tick();
  EXPECT_EQ(+NetTeam[0].E, 2060u);
  EXPECT_EQ(RingOf(0)[2040], cmdIgnoreComplaints);
  EXPECT_EQ(RingOf(0)[2047], 103);
  EXPECT_EQ(RingOf(0)[0], cmdIgnoreComplaints);
  EXPECT_EQ(RingOf(0)[11], 109);
  SyncStep(1);
  EXPECT_EQ(fIgnoreComplaints, 109);
  pc[1]->Leave();
}

TEST_F(Relay, MalformedMessagesAndStrangersAreDropped) {
  pc[1]->Enter();
  std::vector<uint16_t> run = {cmdIgnoreComplaints, 1};
  struct Case {
    const char* what;
    int fromNode;
    int32_t sizeChange, bytes;
    uint32_t end;
  } cases[] = {
      {"odd byte count", 0, 0, 3, 2},
      {"more than 245 words", 0, 0, 492, 2},
      {"shorter than its byte count", 0, -1, -1, 2},
      {"end before the run's last word", 0, 0, -1, 1},
      {"from a computer that is not the server", 1, 0, -1, 2},
  };
  for (const Case& c : cases) {
    int32_t dropped = MessDropped;
    SendRaw(c.fromNode, 1, XFER_FROMSERVER, 0, c.end, run, -1, 1, c.sizeChange, c.bytes);
    Tick();
    EXPECT_EQ(MessDropped, dropped + 1) << c.what;
    EXPECT_EQ(+NetTeam[0].RecvPos, 0u) << c.what;
  }
  // Too short for a header, and longer than a receive slot.
  std::vector<uint8_t> tiny(10, 0), huge(ReceiveSlotBytes + 40, 0);
  int32_t dropped = MessDropped;
  net->Endpoint(0)->SendTo(1, tiny.data(), uint32_t(tiny.size()));
  net->Endpoint(0)->SendTo(1, huge.data(), uint32_t(huge.size()));
  Tick();
  EXPECT_EQ(MessDropped, dropped + 2);
  pc[1]->Leave();

  // The server ignores what only a server sends, and runs sent in another team's name.
  pc[0]->Enter();
  dropped = MessDropped;
  SendRaw(1, 0, XFER_FROMSERVER, 0, 2, run);
  SendRaw(1, 0, XFER_TOSERVER, 0, 2, run, -1, 3);
  SendRaw(1, 0, XFER_TOSERVER, 0, 2, run, -1, 1);
  Tick();
  EXPECT_EQ(MessDropped, dropped + 3);
  // Nor a run in the name of a team that another computer plays.
  NetTeam[3].Node = 2;
  SendRaw(1, 0, XFER_TOSERVER, 0, 2, run, -1, 3);
  Tick();
  NetTeam[3].Node = -1;
  EXPECT_EQ(MessDropped, dropped + 4);
  EXPECT_EQ(+NetTeam[3].RecvPos, 0u);
  EXPECT_EQ(CommandsBetween(0, NetTeam[0].E), std::vector<uint16_t>{cmdAdvanceSync});
  // A run holding a marker is not merged.
  SendRaw(1, 0, XFER_TOSERVER, 0, 6, {cmdAdvanceSync, 50, 0, 0, 1, 1}, -1, 2);
  Tick();
  EXPECT_EQ(MessDropped, dropped + 5);
  EXPECT_EQ(TimerSyncCount, 2) << "only the server's own marker";
  pc[0]->Leave();
}

TEST_F(Relay, TheServersOwnRunsAreCheckedLikeAClients) {
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
  } cases[] = {
      {"unknown code", {cmdIgnoreComplaints, 1, 1234, 7}},
      {"a code without executor", {cmdRepair, 1, 2}},
      {"a command cut", {cmdIgnoreComplaints, 1, cmdSetCheat, 1}},
      {"a marker", {cmdAdvanceSync, 90, 0, 0, 1, 1}},
      {"chat of no bytes", {cmdSendMessage, 1, 1, 0}},
  };
  uint16_t value = 100;
  for (const Case& c : cases) {
    value += 1;
    pc[0]->Enter();
    uint32_t from = NetTeam[0].E;
    for (uint16_t w : c.words) AddCommandWord(w);
    SendCommands();
    Queue({cmdIgnoreComplaints, value});
    std::vector<uint16_t> merged;
    for (uint32_t p = from; p != NetTeam[0].E; ++p) merged.push_back(RingOf(0)[RingIndex(p)]);
    EXPECT_EQ(merged, (std::vector<uint16_t>{cmdIgnoreComplaints, value})) << c.what;
    pc[0]->Leave();
    // Both computers run on and execute the next command.
    for (int i = 0; i < 30; ++i) {
      for (auto& computer : pc) {
        computer->Enter();
        Tick();
        SyncStep(1);
        computer->Leave();
      }
    }
    for (int k = 0; k < 2; ++k) {
      pc[k]->Enter();
      EXPECT_EQ(fGameActive, 1) << c.what << ", computer " << k;
      EXPECT_EQ(fIgnoreComplaints, value) << c.what << ", computer " << k;
      EXPECT_EQ(CheatMask, 0u) << c.what << ", computer " << k;
      EXPECT_LT(AllowedSyncCount, 90) << c.what << ", computer " << k;
      pc[k]->Leave();
    }
  }
}

TEST_F(Relay, ALongRunIsSentInPiecesAndCommittedWhole) {
  auto clientSends = [&] {
    pc[1]->Enter();
    SendCommands();
    pc[1]->Leave();
  };
  auto serverReceives = [&] {
    pc[0]->Enter();
    Tick();
    NetTeamRecord r = NetTeam[2];
    std::vector<uint16_t> merged = CommandsBetween(0, NetTeam[0].E);
    pc[0]->Leave();
    int n = 0;
    for (uint16_t code : merged) n += code == cmdIgnoreComplaints;
    return std::make_pair(r, n);
  };
  pc[1]->Enter();
  for (uint16_t i = 0; i < 150; ++i) {
    AddCommandWord(cmdIgnoreComplaints);
    AddCommandWord(i);
  }
  SendCommands();
  pc[1]->Leave();
  auto [r1, n1] = serverReceives();  // words 0 to 245 of 300: kept, nothing committed
  EXPECT_EQ(+r1.RS, 0u);
  EXPECT_EQ(+r1.RL, 245u);
  EXPECT_EQ(+r1.RecvPos, 245u);
  EXPECT_EQ(+r1.E, 0u);
  EXPECT_EQ(n1, 0);
  clientSends();  // words 0 to 245 again: nothing new
  auto [r2, n2] = serverReceives();
  EXPECT_EQ(+r2.RecvPos, 245u);
  EXPECT_EQ(n2, 0);
  clientSends();  // words 245 to 300 complete the run
  auto [r3, n3] = serverReceives();
  EXPECT_EQ(+r3.RS, 245u);
  EXPECT_EQ(+r3.RL, 55u);
  EXPECT_EQ(+r3.E, 300u);
  EXPECT_EQ(n3, 150);
}

TEST_F(Relay, AskingForWordsThatAreGoneEndsThatPlayersGame) {
  pc[0]->Enter();
  for (int i = 0; i < 30; ++i) {  // the master stream moves on, sent to the client as it goes
    for (int k = 0; k < 40; ++k) Queue({cmdIgnoreComplaints, 1});
    SyncStep(1);
    for (int k = 0; k < 3; ++k) Tick();
  }
  ASSERT_GT(NetTeam[0].W, RingWords + 5);
  SendRaw(1, 0, XFER_TOSERVER, 0, 0, {}, 5, 2);  // wants the stream again from word 5
  Tick();
  uint32_t from = NetTeam[0].E;
  SyncStep(1);
  std::vector<uint16_t> codes = CommandsBetween(from, NetTeam[0].E);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes[0], cmdEndGameForPlayer);
  EXPECT_EQ(RingOf(0)[RingIndex(from + 1)], 2);
  EXPECT_EQ(RingOf(0)[RingIndex(from + 2)], ReasonComputerLeft);
  // A request inside the ring is obeyed instead.
  SendRaw(1, 0, XFER_TOSERVER, 0, 0, {}, int32_t(NetTeam[0].E) - 100, 2);
  Tick();
  EXPECT_EQ(+NetTeam[2].SendPos, NetTeam[0].E - 100);
  pc[0]->Leave();
}


// The session's word that a player has gone, as the hosting computer's
// transport hands it on; everything else goes through the real endpoint.
class LosingTransport : public NetTransport {
 public:
  LosingTransport(NetTransport* link, std::vector<uint32_t> gone) : link_(link), gone_(std::move(gone)) {}
  int32_t SendTo(int32_t node, const uint8_t* data, uint32_t size) override { return link_->SendTo(node, data, size); }
  int32_t Receive(uint8_t* buf, uint32_t cap, int32_t* fromNode) override { return link_->Receive(buf, cap, fromNode); }
  std::vector<uint32_t> TakeDestroyedPlayers() override { return std::exchange(gone_, {}); }

 private:
  NetTransport* link_;
  std::vector<uint32_t> gone_;
};

// A player the session reports gone ends that player's game for the others
// (EndGameForPlayer with the reason that its computer left), queued by the
// host at its next step; a computer that does not host, or a player the node
// table does not know, queues nothing.
TEST_F(Relay, APlayerTheSessionLosesEndsHisGameWithTheReasonHisComputerLeft) {
  struct Case {
    const char* what;
    bool host;
    uint32_t gone;
    bool ends;
  } cases[] = {
      {"the host hears the client has gone", true, InProcessNetwork::PlayerId(1), true},
      {"a computer that does not host", false, InProcessNetwork::PlayerId(1), false},
      {"a player nobody knows", true, 0x7777, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pc[0]->Enter();
    LosingTransport link(net->Endpoint(0), {c.gone});
    SetNetTransport(&link);
    const int32_t host = fSessionHost;
    fSessionHost = c.host ? 1 : 0;
    NetSystemMessages();
    const uint32_t from = NetTeam[0].E;
    SyncStep(1);
    const std::vector<uint16_t> codes = CommandsBetween(from, NetTeam[0].E);
    const bool ended = !codes.empty() && codes[0] == cmdEndGameForPlayer;
    EXPECT_EQ(ended, c.ends);
    if (ended) {
      EXPECT_EQ(RingOf(0)[RingIndex(from + 1)], 2) << "the client's team";
      EXPECT_EQ(RingOf(0)[RingIndex(from + 2)], ReasonComputerLeft);
    }
    fSessionHost = host;
    SetNetTransport(net->Endpoint(0));
    pc[0]->Leave();
  }
}

}  // namespace

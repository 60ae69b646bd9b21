// Network games of real game processes on the loopback address: set up on the
// set-up screen, played with orders from every computer, every world alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "net/commands.h"
#include "support/net_peers.h"

namespace {

struct Case {
  const char* name;
  int32_t loss, duplicate, late;
};

class RealProcesses : public ::testing::TestWithParam<Case> {};

TEST_P(RealProcesses, FourComputersSetUpAndPlayAlike) {
  PeerGame g;
  g.steps = 240;
  g.lossPercent = GetParam().loss;
  g.duplicatePercent = GetParam().duplicate;
  g.latePercent = GetParam().late;
  g.faultSeed = 3;
  // A computer may lag far behind the server on a loaded machine, and its
  // orders then take effect later: every computer plays on until they have.
  g.loan = 10000;
  for (int32_t team = 1; team <= 4; ++team) {
    PeerPlan p;
    p.team = team;
    // Orders of every team's own: a loan and a worker, at steps of its own.
    p.orders = {{20 + 7 * team, {cmdSupplyLoan, uint16_t(team)}},
                {50 + 11 * team, {cmdBuyWorker, uint16_t(team)}},
                {100 + 3 * team, {cmdSupplyLoan, uint16_t(team)}}};
    g.computers.push_back(p);
  }
  std::vector<PeerResult> r = RunNetworkPeers(g);
  ExpectSameWorlds(r, g.steps);
  // Every computer's orders reached every computer: two loans of 5000 per team,
  // no more.
  for (size_t k = 0; k < r.size(); ++k)
    for (int32_t team = 1; team <= 4; ++team) EXPECT_EQ(r[k].loans[team], 10000) << "computer " << k << " team " << team;
}

// The chat lines every computer's log got from one team, in the order it got them.
std::vector<std::string> ChatsFrom(const PeerResult& r, int32_t team) {
  std::vector<std::string> texts;
  for (const auto& [sender, text] : r.chats)
    if (sender == team) texts.push_back(text);
  return texts;
}

// Chat lines sent from every computer's messages screen under loss, one
// computer slower than the game's pace: every line reaches the computers it
// is sent to exactly once, in the order it was sent, and shows there; every
// computer's log holds them in the same order.
TEST_P(RealProcesses, ChatLinesArriveOnceInOrderAlsoFromASlowComputer) {
  PeerGame g;
  g.steps = 120;
  g.lossPercent = GetParam().loss;
  g.duplicatePercent = GetParam().duplicate;
  g.latePercent = GetParam().late;
  g.faultSeed = 5;
  constexpr int32_t Lines = 6;
  for (int32_t team = 1; team <= 4; ++team) {
    PeerPlan p;
    p.team = team;
    p.stepMs = team == 3 ? 60 : 0;  // more than a game step's 51 ms
    for (int32_t k = 1; k <= Lines; ++k)
      p.chats.push_back({10 + 12 * k + team, 0xf, "gang " + std::to_string(team) + " line " + std::to_string(k)});
    p.expectChats = 4 * Lines;
    g.computers.push_back(p);
  }
  // One line for team 2 alone, between team 4's first two (steps 26 and 38).
  g.computers[3].chats.push_back({30, 1u << 1, "for two only"});
  g.computers[1].expectChats += 1;
  std::vector<PeerResult> r = RunNetworkPeers(g);
  ExpectSameWorlds(r, g.steps);
  for (size_t k = 0; k < r.size(); ++k) {
    for (int32_t team = 1; team <= 4; ++team) {
      std::vector<std::string> want;
      for (int32_t i = 1; i <= Lines; ++i) want.push_back("gang " + std::to_string(team) + " line " + std::to_string(i));
      if (k == 1 && team == 4) want.insert(want.begin() + 1, "for two only");
      EXPECT_EQ(ChatsFrom(r[k], team), want) << "computer " << k << " from team " << team;
    }
  }
  // Every computer got the lines sent to all in one and the same order.
  auto toAll = [](const PeerResult& p) {
    auto c = p.chats;
    std::erase_if(c, [](const auto& e) { return e.second == "for two only"; });
    return c;
  };
  for (size_t k = 1; k < r.size(); ++k) EXPECT_EQ(toAll(r[k]), toAll(r[0])) << "computer " << k;
}

// What a computer's view draws is its own: a computer that draws nothing and
// computers that draw their own parts of the city keep the same world, the
// characters shown in houses included.
TEST(RealProcessViews, ComputersThatDrawDifferentlyKeepTheSameWorld) {
  PeerGame g;
  g.steps = 240;
  g.faultSeed = 4;
  for (int32_t team = 1; team <= 3; ++team) {
    PeerPlan p;
    p.team = team;
    p.draws = team != 1;
    // Workers for every team: they go into their houses, where the view shows one of them.
    for (int32_t k = 0; k < 4; ++k) p.orders.push_back({15 + 20 * k + team, {cmdBuyWorker, uint16_t(team)}});
    g.computers.push_back(p);
  }
  std::vector<PeerResult> r = RunNetworkPeers(g);
  ExpectSameWorlds(r, g.steps);
  EXPECT_EQ(r[0].insideDrawn, 0);
  EXPECT_GT(r[1].insideDrawn + r[2].insideDrawn, 0) << "no view drew a character shown in a house";
}

// A client's orders to a man of another team, forged into its stream, are
// refused and counted on every computer alike, the worlds stay the same, and
// its order to its own man runs.
TEST(RealProcessOrders, OrdersThroughAnotherTeamsManAreRefusedOnEveryComputer) {
  PeerGame g;
  g.steps = 120;
  g.faultSeed = 6;
  g.until = {"team2.repairing>=1"};
  for (int32_t team = 1; team <= 2; ++team) {
    PeerPlan p;
    p.team = team;
    g.computers.push_back(p);
  }
  g.computers[1].named = {{30, std::to_string(cmdAutoRepair) + ",M1"},
                          {35, std::to_string(cmdAbortTask) + ",M1"},
                          {40, std::to_string(cmdAutoRepair) + ",M"}};
  std::vector<PeerResult> r = RunNetworkPeers(g);
  ExpectSameWorlds(r, g.steps);
  for (size_t k = 0; k < r.size(); ++k) {
    SCOPED_TRACE("computer " + std::to_string(k));
    EXPECT_EQ(Stat(r[k], "commands.foreign"), 2) << r[k].log;
    EXPECT_EQ(Stat(r[k], "team1.repairing"), 0);
    EXPECT_EQ(Stat(r[k], "team2.repairing"), 1) << "the client's own order ran";
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, RealProcesses,
                         ::testing::Values(Case{"clean", 0, 0, 0}, Case{"lossy", 10, 5, 5}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// The longest time a computer stood still between two game steps in the
// seconds after a fault. For the report only: speed is never a test's verdict.
// The seconds end before the next fault, when there is one.
int64_t LongestStallMs(const PeerResult& r, int64_t faultMs, int64_t nextMs) {
  int64_t longest = 0, last = -1;
  for (const auto& [step, ms] : r.clock) {
    const bool before = nextMs > faultMs ? ms <= nextMs : last <= faultMs + 8000;
    if (last >= 0 && ms >= faultMs && before) longest = std::max(longest, ms - last);
    last = ms;
  }
  return longest;
}

struct FaultCase {
  const char* name;
  int32_t computers;
  std::vector<PeerFault> faults;  // 200 steps apart
};

// Its name in test listings.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ProcessFaults : public ::testing::TestWithParam<FaultCase> {};

// Computers of a game leave one after the other (killed, or through their
// screens): after each departure the others play on in step for 200 steps
// and more, their commands run alike, and each shows the departure of the
// team that left.
TEST_P(ProcessFaults, TheOthersPlayOnInStepAndShowEachDeparture) {
  const FaultCase& c = GetParam();
  PeerGame g;
  g.faults = c.faults;
  g.steps = c.faults.back().step + 205;
  g.sessionTimeoutMs = 3000;
  g.trace = true;
  g.faultSeed = 9;
  g.ticksPerStep = 2;  // 34 ms steps: the 200 steps after each departure in less time
  for (int32_t team = 1; team <= c.computers; ++team) {
    PeerPlan p;
    p.team = team;
    for (size_t i = 0; i < c.faults.size(); ++i)
      p.orders.push_back({c.faults[i].step + 30 + 3 * team, {cmdSupplyLoan, uint16_t(team)}});
    g.computers.push_back(p);
  }
  std::vector<PeerResult> r = RunNetworkPeers(g);
  // Who is left after each fault, and what every one of them must show.
  const size_t n = size_t(c.computers);
  std::vector<bool> gone(n, false);
  for (size_t i = 0; i < c.faults.size(); ++i) {
    const PeerFault& f = c.faults[i];
    gone[size_t(f.computer)] = true;
    const int32_t until = i + 1 < c.faults.size() ? c.faults[i + 1].step : g.steps;
    std::vector<size_t> left;
    for (size_t k = 0; k < n; ++k)
      if (!gone[k]) left.push_back(k);
    for (size_t k : left) {
      SCOPED_TRACE("computer " + std::to_string(k) + " after fault " + std::to_string(i));
      const PeerResult& p = r[k];
      ASSERT_FALSE(p.worlds.empty()) << p.log;
      EXPECT_GE(p.worlds.rbegin()->first, f.step + 200) << p.log;
      bool shown = false;
      for (const auto& [step, team] : p.departures) shown = shown || team == f.computer + 1;
      EXPECT_TRUE(shown) << "the departure of team " << f.computer + 1 << " is shown\n" << p.log;
      if (i < p.faultMs.size() && p.faultMs[i])
        std::printf("[ stall    ] %s, fault %zu (%zu left): computer %zu stood still %lld ms at the longest\n", c.name,
                    i, left.size(), k, (long long)LongestStallMs(p, p.faultMs[i], i + 1 < p.faultMs.size() ? p.faultMs[i + 1] : 0));
    }
    // One world on every computer left, at every step up to the next fault.
    for (size_t j = 1; j < left.size(); ++j) {
      const std::string who = "computer " + std::to_string(left[j]);
      EXPECT_GE(ExpectWorldsAlike(r[left[0]], r[left[j]], who, f.step, until), 150) << who << " after fault " << i;
    }
  }
  // The commands every computer ran, as far as each ran them, are the same.
  for (size_t k = 1; k < n; ++k) {
    const size_t common = std::min(r[0].runs.size(), r[k].runs.size());
    EXPECT_GT(common, 0u);
    for (size_t j = 0; j < common; ++j) ASSERT_EQ(r[k].runs[j], r[0].runs[j]) << "command " << j << " of computer " << k;
  }
  for (size_t k = 0; k < n; ++k)
    if (!gone[k]) EXPECT_TRUE(r[k].finished) << r[k].log;
}

// Computer 0 created the game; 3 is a client throughout. Four computers
// lose one, then three lose one: every way of leaving at each count.
INSTANTIATE_TEST_SUITE_P(
    Departures, ProcessFaults,
    ::testing::Values(FaultCase{"KillCreatorThenAClientLeaves", 4, {{0, 15, true}, {3, 215, false}}},
                      FaultCase{"CreatorLeavesThenKillAClient", 4, {{0, 15, false}, {3, 215, true}}},
                      FaultCase{"KillAClientThenKillTheCreator", 4, {{3, 15, true}, {0, 215, true}}},
                      FaultCase{"AClientLeavesThenTheCreatorLeaves", 4, {{3, 15, false}, {0, 215, false}}},
                      FaultCase{"TwoComputersKillCreator", 2, {{0, 15, true}}}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace

// Network games of real game processes on the loopback address: set up on the
// set-up screen, played with orders from every computer, every world alike.
#include <gtest/gtest.h>

#include "net/commands.h"
#include "support/net_peers.h"

namespace {

// Every computer's fingerprint at every step all of them reached is the host's.
void ExpectSameWorlds(const std::vector<PeerResult>& r, int32_t steps) {
  ASSERT_FALSE(r.empty());
  for (const PeerResult& p : r) ASSERT_TRUE(p.finished) << p.log;
  for (size_t k = 1; k < r.size(); ++k) {
    int32_t compared = 0;
    for (const auto& [step, world] : r[0].worlds) {
      auto it = r[k].worlds.find(step);
      if (it == r[k].worlds.end()) continue;
      ASSERT_EQ(it->second, world) << "computer " << k << " differs at step " << step << "\n" << r[k].log;
      compared++;
    }
    EXPECT_GE(compared, steps * 9 / 10) << r[k].log;
  }
}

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
  // Every computer's orders reached every computer: two loans of 5000 per team
  // at the last step.
  for (size_t k = 0; k < r.size(); ++k)
    for (int32_t team = 1; team <= 4; ++team) EXPECT_EQ(r[k].loans[team], 10000) << "computer " << k << " team " << team;
}

INSTANTIATE_TEST_SUITE_P(Faults, RealProcesses,
                         ::testing::Values(Case{"clean", 0, 0, 0}, Case{"lossy", 10, 5, 5}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

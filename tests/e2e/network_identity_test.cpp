// Two or more real game processes on the loopback address play one game with
// orders that buy, build, let, borrow, repair, sell and run the days on, with
// computer teams among them: every computer holds the same world at every step,
// and each game shows that what it meant to run did run.
#include <gtest/gtest.h>

#include <string>

#include "game/team_money.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "sim/char_types.h"
#include "sim/product_ids.h"
#include "sim/tool_ids.h"
#include "world/house_kind_ids.h"
#include "support/net_peers.h"

namespace {

constexpr uint16_t CompleteAtOnce = 0x200;  // the cheat that finishes a placed house
constexpr int32_t LetKind = 3;              // a small letting house
constexpr int32_t Mission = 11;

// Every computer holds the host's world at every step both reached and ends
// with the host's stats.
void ExpectSameGames(const std::vector<PeerResult>& r, int32_t steps) {
  ExpectSameWorlds(r, steps);
  if (testing::Test::HasFatalFailure()) return;
  // What a computer shows between the steps never draws on the numbers they share.
  for (const PeerResult& p : r) EXPECT_EQ(p.seedMoves, 0) << p.log;
  for (size_t k = 1; k < r.size(); ++k) EXPECT_EQ(r[k].stats, r[0].stats) << "computer " << k << " ends elsewhere";
}

// Every stat of a result, for failure messages.
std::string StatsText(const PeerResult& r) {
  std::string all;
  for (const auto& [k, v] : r.stats) all += k + "=" + std::to_string(v) + " ";
  return all;
}

std::string Words(std::initializer_list<std::string> w) {
  std::string s;
  for (const std::string& x : w)
    if (!x.empty()) s += (s.empty() ? "" : ",") + x;
  return s;
}
std::string N(int32_t v) { return std::to_string(v); }

// Two people's game of the mission, played for at least the steps: the host
// (computer 0) first turns on the cheat that finishes a placed house at once.
PeerGame WithHouses(int32_t steps, PeerPlan host, PeerPlan guest) {
  PeerGame g;
  g.level = Mission;
  g.steps = steps;
  host.named.insert(host.named.begin(), {5, Words({N(cmdSetCheat), N(CompleteAtOnce), "0"})});
  g.computers = {std::move(host), std::move(guest)};
  return g;
}

// Plays the game, every computer holding the host's world throughout; the host's result.
PeerResult PlayAlike(const PeerGame& g) {
  std::vector<PeerResult> r = RunNetworkPeers(g);
  ExpectSameGames(r, g.steps);
  return r.empty() ? PeerResult{} : r[0];
}

// A team's economy: a block bought, a house placed and let, a loan; later a
// repair and the days run on fast, then a second house sold.
// The first order waits for the condition after (the blocks of the computer
// before it bought, so that two do not ask for the same block).
PeerPlan Landlord(int32_t team, int32_t at, const std::string& after = "") {
  PeerPlan p;
  p.team = team;
  const std::string t = N(team);
  // An order whose words name a block or house waits until this computer sees
  // the orders it depends on done (the stream keeps one computer's orders in
  // their order): counted from the game's start, as the team may hold blocks
  // from the start on.
  const std::string b = "team" + t + ".blocks", h = "team" + t + ".houses";
  p.named = {
      {at, Words({after, N(cmdWorldRadarBuy), t, "B"})},
      {at + 10, Words({"?" + b + ">=+1", N(cmdPlaceHouse), t, "P" + N(LetKind) + ".B"})},
      {at + 20, Words({"?" + h + ">=+1", N(cmdBuyTenant), "H", "I", "0", "3", "4"})},
      {at + 24, Words({N(cmdSupplyLoan), t})},
      {at + 34, Words({"?" + b + ">=+1", N(cmdWorldRadarBuy), t, "B"})},
      {at + 44, Words({"?" + b + ">=+2", N(cmdPlaceHouse), t, "P" + N(LetKind) + ".B"})},
      {at + 160, Words({"?" + h + ">=+2", N(cmdRepairFence), "0", "H", "I"})},
      {at + 170, Words({"?" + h + ">=+2", N(cmdSellHouse), "H", "I"})},
  };
  return p;
}

TEST(NetworkIdentity, HousesBuiltLetAndPaidForStayAlikeThroughTheMonthsDays) {
  // Once the houses stand, the host turns the speed up: eight sub-steps a
  // step, 0.4 days a step.
  PeerGame g = WithHouses(480, Landlord(1, 20), Landlord(2, 70, "?team1.blocks>=+2"));
  g.computers[0].named.push_back({130, Words({N(cmdAdjustSpeed), "8"})});
  // However late the orders land, the game plays on until they have all
  // taken effect. The rent is waited for as money come in: a let house's
  // takings start again at 0 with each new tenant, and tenants come and go.
  g.until = {"day>=60"};
  for (const char* t : {"team1.", "team2."})
    for (const char* c : {"spent0<=-1", "spent1<=-1", "spent13>=1", "loan>=5000"})
      g.until.push_back(std::string(t) + c);
  const PeerResult a = PlayAlike(g);
  EXPECT_GE(Stat(a, "day"), 60) << "the speed went up on every computer";
  for (int32_t team : {1, 2}) {
    const std::string n = "team" + N(team) + ".";
    SCOPED_TRACE(n + " " + StatsText(a));
    EXPECT_GE(Stat(a, n + "blocks"), 1) << a.log;
    EXPECT_EQ(Stat(a, n + "houses"), 1) << "one house kept, the other sold";
    EXPECT_LT(Stat(a, n + "spent0"), 0) << "the let house paid its rent";
    EXPECT_GT(Stat(a, n + "spent4"), 0) << "houses were paid for";
    EXPECT_GT(Stat(a, n + "spent6"), 0) << "blocks were paid for";
    EXPECT_GT(Stat(a, n + "spent13"), 0) << "the loan's interest fell due";
    EXPECT_LT(Stat(a, n + "spent1"), 0) << "a house was sold";
    EXPECT_EQ(Stat(a, n + "loan"), 5000);
  }
  // The council's days: its workers lay the bought blocks' borders.
  EXPECT_GT(Stat(a, "blocks.edgeworks") + Stat(a, "blocks.vergeworks"), 0);
}

// A team's other house and money commands: a factory built, a product
// ordered from it and the order stopped, a house upgraded, loans borrowed and
// one repaid, tax paid and a tool bought for a worker. The tool comes last:
// once it is bought, the commands before it have run too (the stream keeps
// one computer's commands in their order).
PeerPlan Manager(int32_t team, int32_t at, const std::string& after = "") {
  PeerPlan p;
  p.team = team;
  const std::string t = N(team);
  const std::string n = "team" + t + ".";
  p.named = {
      {at, Words({after, N(cmdWorldRadarBuy), t, "B" + N(HK_GADGET)})},
      {at + 8, Words({"?" + n + "blocks>=+1", N(cmdPlaceHouse), t, "P" + N(HK_GADGET) + ".B"})},
      {at + 16, Words({"?" + n + "houses>=+1", N(cmdManufacture), "H", "I", "G"})},
      {at + 20, Words({"?" + n + "ordered>=1", N(cmdStopManufacture), "H", "I", "G"})},
      {at + 24, Words({N(cmdWorldRadarBuy), t, "B" + N(LetKind)})},
      {at + 32, Words({"?" + n + "blocks>=+2", N(cmdPlaceHouse), t, "P" + N(LetKind) + ".B"})},
      {at + 40, Words({"?" + n + "houses>=+2", N(cmdUpgrade), "H", "I"})},
      {at + 44, Words({N(cmdSupplyLoan), t})},
      {at + 45, Words({N(cmdSupplyLoan), t})},
      {at + 46, Words({N(cmdRepayLoan), t})},
      {at + 48, Words({N(cmdPayTax), t})},
      {at + 50, Words({N(cmdBuyTool), "M", N(TOOL_DRILL)})},
  };
  return p;
}

TEST(NetworkIdentity, FactoryUpgradeLoansTaxAndToolsRunAlike) {
  PeerGame g = WithHouses(200, Manager(1, 20), Manager(2, 40, "?team1.blocks>=+2"));
  g.until = {"team1.spent11>=1", "team2.spent11>=1"};
  const PeerResult a = PlayAlike(g);
  for (int32_t team : {1, 2}) {
    const std::string n = "team" + N(team) + ".";
    SCOPED_TRACE(n + " " + StatsText(a));
    EXPECT_EQ(Stat(a, n + "houses"), 2) << a.log;
    EXPECT_EQ(Stat(a, n + "ordered"), 0) << "the order was stopped";
    EXPECT_GT(Stat(a, n + "spent5"), 0) << "the upgrade was paid for";
    EXPECT_EQ(Stat(a, n + "loan"), 5000) << "two loans borrowed, one repaid";
    EXPECT_EQ(Stat(a, n + "taxowed"), 0);
    EXPECT_GT(Stat(a, n + "spent11"), 0) << "the tool was paid for";
  }
}

// A player who clicks the bank's repay button again before his first
// repayment has come back: the two loans borrowed, then three repayments sent
// in one step, and a block bought after them (the stream keeps one
// computer's commands in their order, so the block shows that they ran).
PeerPlan EagerRepayer(int32_t team, int32_t at, const std::string& after = "") {
  PeerPlan p;
  p.team = team;
  const std::string t = N(team);
  p.named = {
      {at, Words({after, N(cmdSupplyLoan), t})},
      {at + 1, Words({N(cmdSupplyLoan), t})},
      {at + 2, Words({N(cmdRepayLoan), t})},
      {at + 2, Words({N(cmdRepayLoan), t})},
      {at + 2, Words({N(cmdRepayLoan), t})},
      {at + 3, Words({N(cmdWorldRadarBuy), t, "B"})},
  };
  return p;
}

TEST(NetworkIdentity, ARepaymentBeyondTheLoanIsRefusedAlikeOnEveryComputer) {
  PeerGame g = WithHouses(80, EagerRepayer(1, 20), EagerRepayer(2, 30, "?team1.blocks>=+1"));
  g.until = {"team1.blocks>=+1", "team2.blocks>=+1"};
  g.loan = INT32_MIN;  // the end waits for no loan: one repaid below nothing must not hold it up
  const PeerResult a = PlayAlike(g);
  for (int32_t team : {1, 2}) {
    const std::string n = "team" + N(team) + ".";
    SCOPED_TRACE(n + " " + StatsText(a));
    EXPECT_EQ(Stat(a, n + "loan"), 0) << "two loans repaid, the third repayment refused";
  }
  EXPECT_EQ(Stat(a, "commands.refused"), 2) << "one refusal a team\n" << a.log;
}

// A team's gadgets and its first year's tax: a house built, a computer put
// in it and a tree on the team's ground as the factory screen places them;
// the house repaired in the year's second half (left unrepaired, a
// first-level house falls down at about a year's age, just as the year's tax
// falls due, and the computer with it); once the year's end has charged the
// tax, it is paid.
PeerPlan Fitter(int32_t team, int32_t at, const std::string& after = "") {
  PeerPlan p;
  p.team = team;
  const std::string t = N(team);
  const std::string n = "team" + t + ".";
  p.named = {
      {at, Words({after, N(cmdWorldRadarBuy), t, "B" + N(LetKind)})},
      {at + 8, Words({"?" + n + "blocks>=+1", N(cmdPlaceHouse), t, "P" + N(LetKind) + ".B"})},
      {at + 16, Words({"?" + n + "houses>=+1", N(cmdPlaceObject), t, "O" + N(PROD_COMPUTER)})},
      {at + 20, Words({N(cmdPlaceObject), t, "O" + N(PROD_PINETREE1)})},
      {at + 26, Words({"?day>=180", N(cmdRepairFence), "0", "H", "I"})},
      {at + 30, Words({"?" + n + "taxowed>=1", N(cmdPayTax), t})},
  };
  return p;
}

TEST(NetworkIdentity, GadgetsPlacedAndAYearsTaxPaidRunAlike) {
  // Once the gadgets are placed, the host runs the game at its fastest to the year's end.
  PeerGame g = WithHouses(100, Fitter(1, 20), Fitter(2, 40, "?team1.blocks>=+1"));
  g.computers[0].named.push_back({45, Words({N(cmdAdjustSpeed), N(MaxGameSpeed)})});
  const std::string tax = "spent" + N(SpendTax);
  for (const char* t : {"team1.", "team2."})
    for (const std::string& c : {std::string("placed>=+2"), std::string("indoorheld>=+1"), tax + ">=1"})
      g.until.push_back(t + c);
  g.limit = std::chrono::seconds(300);
  const PeerResult a = PlayAlike(g);
  EXPECT_GE(Stat(a, "day"), 360) << "the year ended";
  for (int32_t team : {1, 2}) {
    const std::string n = "team" + N(team) + ".";
    SCOPED_TRACE(n + " " + StatsText(a));
    EXPECT_EQ(Stat(a, n + "placed"), 2) << "both gadgets were placed\n" << a.log;
    EXPECT_EQ(Stat(a, n + "houses"), 1) << "the repaired house stands";
    EXPECT_GT(Stat(a, n + "spent" + N(SpendFences)), 0) << "the repair was paid for";
    // The computer waits to be fitted in the house, or is fitted already.
    EXPECT_EQ(Stat(a, n + "indoorheld"), 1) << "the computer is in the house, waiting or fitted";
    EXPECT_LE(Stat(a, n + "indoor"), 1);
    EXPECT_GT(Stat(a, n + tax), 0) << "the year's tax was paid";
    EXPECT_EQ(Stat(a, n + "taxowed"), 0);
  }
}

// Abodes built and their undesirables sent on acts from the abode screen:
// they go out alike on every computer.
PeerPlan AbodeOwner(int32_t team, int32_t at, int32_t abodeKind, const std::string& after = "") {
  PeerPlan p;
  p.team = team;
  const std::string t = N(team);
  const std::string b = "team" + t + ".blocks", h = "team" + t + ".houses";
  p.named = {
      {at, Words({after, N(cmdWorldRadarBuy), t, "B"})},
      {at + 8, Words({"?" + b + ">=+1", N(cmdPlaceHouse), t, "P" + N(abodeKind) + ".B"})},
      {at + 16, Words({"?" + h + ">=+1", N(cmdCommandUndes), "H", "I", "U0"})},
      {at + 60, Words({N(cmdCommandUndes), "H", "I", "U1"})},
  };
  return p;
}

TEST(NetworkIdentity, UndesirablesGoOutOnTheirActsAlike) {
  PeerGame g = WithHouses(400, AbodeOwner(1, 20, HK_HOODS), AbodeOwner(2, 40, HK_GHOST, "?team1.blocks>=+1"));
  g.computers[0].named.push_back({150, Words({N(cmdAdjustSpeed), "4"})});
  g.until = {"team1.acts>=2", "team2.acts>=2", "out" + N(ctHoods) + ">=5"};
  const PeerResult a = PlayAlike(g);
  for (int32_t team : {1, 2}) {
    const std::string n = "team" + N(team) + ".";
    EXPECT_EQ(Stat(a, n + "acts"), 2) << n << a.log;
  }
  // The gang of hoods is out on its act.
  EXPECT_GE(Stat(a, "out" + N(ctHoods)), 5) << StatsText(a);
}

// Computer teams play beside two people for many days: they build and let
// through the same commands, alike on every computer.
TEST(NetworkIdentity, ComputerTeamsPlayAlikeOnEveryComputer) {
  PeerGame g;
  g.level = 21;
  g.steps = 360;
  g.computerMask = (1u << 3) | (1u << 4);
  PeerPlan host;
  host.team = 1;
  host.named = {{10, Words({N(cmdAdjustSpeed), "10"})}};
  PeerPlan guest;
  guest.team = 2;
  g.computers = {host, guest};
  g.until = {"day>=60", "team3.houses>=1", "team4.houses>=1", "team3.spent4>=1", "team4.spent4>=1"};
  const PeerResult a = PlayAlike(g);
  EXPECT_GE(Stat(a, "day"), 60);
  for (int32_t team : {3, 4}) {
    const std::string n = "team" + N(team) + ".";
    SCOPED_TRACE(n + " " + StatsText(a));
    EXPECT_GT(Stat(a, n + "houses"), 0) << a.log;
    EXPECT_GT(Stat(a, n + "spent4"), 0) << "the computer paid for building";
  }
}

}  // namespace

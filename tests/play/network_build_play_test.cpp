// A network game's client played through its screens: it joins a game that
// a second game process hosts, builds a house on its own estate and lets it,
// and both computers' command logs hold the same commands.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "net/lockstep.h"
#include "platform/mode_stack.h"
#include "play_steps.h"
#include "sim/char_types.h"
#include "support/game_process.h"
#include "support/player.h"
#include "ui/language_text.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/tenant_class_ids.h"

namespace {

constexpr int32_t SecondGang = 801;  // the set-up screen's picture of team 2
constexpr int32_t SmallBusinesses = 658;  // the estate agent's category of small businesses
using play::Back;
using play::MakeTenant;
using play::ReturnHome;
using play::WorkersOutside;

// The commands of a command log in the order they ran: each line's step,
// shared seed, name and words (the counts of this computer's own objects left out).
std::vector<std::string> LoggedCommands(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    std::stringstream s(line);
    for (std::string part; std::getline(s, part, ':');) f.push_back(part);
    if (f.size() < 5 || f[0].size() != 4) continue;
    std::string c = f[0] + ":" + f[1];
    for (size_t i = 4; i < f.size(); ++i) c += ":" + f[i];
    out.push_back(c);
  }
  if (!out.empty()) out.pop_back();  // the last line may be written only in part
  return out;
}

std::string Others(const std::vector<std::string>& log) {
  std::string o;
  for (const std::string& c : log)
    if (c.find("AdvanceSync") == std::string::npos) o += "\n" + c;
  return o;
}

bool Holds(const std::vector<std::string>& log, const std::string& name) {
  for (const std::string& c : log)
    if (c.find(":" + name + ":") != std::string::npos) return true;
  return false;
}

// The workers at home: inside the headquarters, as its page counts them.
int32_t WorkersInside() {
  int32_t n = 0;
  const HOUSE* hq = TeamRecords[MyTeam].HQ;
  for (OPPN* o = TeamRecords[MyTeam].ManList.get(); o; o = o->nextteam.get())
    n += o->oppntype == ctWorker && o->sqf_inhouse && o->currSite.get() == hq && o->htk > 0;
  return n;
}

HOUSE* Bar() {
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
    if (h->team == MyTeam && (h->kind == HK_BOOZE1 || h->kind == HK_BUILDING)) return h;
  return nullptr;
}

// A game hosted by a second game process for two computers, joined through
// the screens as gang 2: play runs in the client from its first map view.
// The host's folders are kept for its log; its process is ended afterwards.
void PlayJoined(const std::string& tag, Folders& host, const std::function<void(Player&)>& play) {
  const uint16_t hostPort = TestGamePort(), clientPort = TestGamePort();
  ASSERT_TRUE(hostPort && clientPort && hostPort != clientPort);
  const std::string name = "B" + std::to_string(getpid() % 1000000);
  host = MakeSharedArtFolders(tag + "host");
  GameStart how;
  how.program = BF_NET_PEER_BINARY;
  how.out = "peer.log";
  how.env = {{"BRICKFEUD_PORT", std::to_string(hostPort)},
             {"BRICKFEUD_PEERS", LoopbackWindow(clientPort)},
             {"BRICKFEUD_COMMAND_LOG", "1"},
             {"BF_PEER_ROLE", "host"},
             {"BF_PEER_TEAM", "1"},
             {"BF_PEER_NODES", "2"},
             {"BF_PEER_STEPS", "1000000"},
             {"BF_PEER_GAME", name},
             {"BF_PEER_TICKS", "2"},
             {"BF_PEER_OUT", (host.runtime / "results.txt").string()}};
  const pid_t hostPid = StartGame(host, how);

  setenv("BRICKFEUD_PORT", std::to_string(clientPort).c_str(), 1);
  setenv("BRICKFEUD_PEERS", LoopbackWindow(hostPort).c_str(), 1);
  setenv("BRICKFEUD_COMMAND_LOG", "1", 1);
  PlayOptions o;
  o.paced = true;  // the host plays on the real clock
  o.tag = tag + "client";
  PlayGame(o, [&](Player& p) {
    TicksPerSync = 2;  // 34 ms game steps, as the host plays them: the house is built in less time
    ASSERT_TRUE(play::ToMainMenu(p));
    ASSERT_TRUE(p.ClickButton(mcNetworkGame));
    ASSERT_TRUE(p.WaitForText(name, 1200)) << "the host's game is listed";
    ASSERT_TRUE(p.ClickButton(play::JoinLabelOf(name)));
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(SecondGang).has_value(); }, 1200, "gang 2"));
    ASSERT_TRUE(p.ClickButton(SecondGang));
    ASSERT_TRUE(p.WaitForMode(gmScrollMap, 3000)) << "the host starts the game";
    ASSERT_EQ(int32_t(MyTeam), 2);
    play(p);
  });
  unsetenv("BRICKFEUD_PORT");
  unsetenv("BRICKFEUD_PEERS");
  unsetenv("BRICKFEUD_COMMAND_LOG");
  kill(hostPid, SIGTERM);
  WaitForExit(hostPid, std::chrono::seconds(20));
}

// The network player's build page opens on the small businesses, on a
// business the gang may build and let, whose plot stands on its estate
// (not on a public building's plot, too big for most of the estate, that
// shows red with no word of why).
TEST(NetworkBuildPlay, TheBuildPageOpensOnAKindWhosePlotFitsTheEstate) {
  Folders host;
  PlayJoined("buildpage", host, [](Player& p) {
    ASSERT_TRUE(p.ClickButton(play::BuildPage));
    ASSERT_TRUE(p.WaitForMode(gmEstateAgent));
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(SmallBusinesses).has_value(); }, 60, "the categories"));
    EXPECT_EQ(CurrHouseSet, 2);
    EXPECT_GT(CanBuyHouseType(CurrHouseNo, -1, 0), 0) << "the page opens on kind " << CurrHouseNo;
    EXPECT_TRUE(HouseKinds[CurrHouseNo].kflags & HF_LET) << "the page opens on kind " << CurrHouseNo;
    EXPECT_TRUE(p.WaitForText(GetMessageText(HouseKinds[CurrHouseNo].nametext), 60));
    // A click where it does not fit turns its door; then a cell beside it fits.
    const play::Cell c = play::DinerCell();
    ASSERT_TRUE(play::ClickCell(p, c.x, c.y) && play::PointAt(p, c.x + 1, c.y + 1));
    EXPECT_TRUE(p.WaitFor([] { return PlayerPlot.farx >= 0 && PlayerPlot.placed; }, 60, "the plot fitting"))
        << "the plot of kind " << CurrHouseNo << " does not fit on the gang's estate";
  });
}

TEST(NetworkBuildPlay, AClientBuildsAndLetsAHouseThroughItsScreensAndBothLogsAgree) {
  Folders host;
  std::string clientLog;
  PlayJoined("build", host, [&](Player& p) {
    // A bar's site bought on the gang's own estate, and a worker sent to build it.
    ASSERT_TRUE(p.ClickButton(play::BuildPage));
    ASSERT_TRUE(p.WaitForMode(gmEstateAgent));
    ASSERT_TRUE(p.ClickButton(SmallBusinesses));
    play::ChooseKind(p, HK_BOOZE1);
    const play::Cell c = play::DinerCell();
    bool placed = play::ClickCell(p, c.x, c.y) && play::PointAt(p, c.x + 1, c.y + 1);
    for (int32_t i = 0; i < 3 && placed; i++) placed = play::ClickCell(p, c.x, c.y);
    ASSERT_TRUE(placed && p.WaitForMode(gmScrollMap));
    ASSERT_TRUE(p.WaitFor([] { return Bar() != nullptr; }, 300, "the bar's site, once the stream has run its purchase"));
    HOUSE* bar = Bar();
    ASSERT_TRUE(p.WaitFor([] { return !WorkersOutside().empty(); }, 600, "a worker out of the headquarters"));
    OPPN* builder = WorkersOutside()[0];
    ASSERT_TRUE(play::ClickCell(p, builder->xpos / 16, builder->ypos / 16));
    ASSERT_TRUE(p.WaitForText("Idle:"));
    const std::optional<ScreenRect> site = p.CellOnScreen(bar->cornerx, bar->cornery);
    ASSERT_TRUE(site);
    p.RightClick(site->cx(), site->cy());

    // A worker at home (another, or the builder back from the site) made a
    // tenant on the headquarters' page. A worker may go out again before the
    // order has gone round the computers; the player then tries once more.
    auto built = [&] { return (bar->FLAGS & HF_COMPLETE) != 0; };
    bool made = false;
    for (int32_t tries = 0; tries < 5 && !made; tries++) {
      ASSERT_TRUE(p.WaitFor([&] { return WorkersInside() > 0 || built(); }, 6000, "a worker at home or the bar built"));
      if (WorkersInside() == 0) {
        // Nobody went home by himself: a worker out on the map is sent back in.
        ASSERT_TRUE(p.WaitFor([] { return !WorkersOutside().empty(); }, 3000, "a worker out on the map"));
        const std::vector<OPPN*> out = WorkersOutside();
        ASSERT_TRUE(play::ClickCell(p, out[0]->xpos / 16, out[0]->ypos / 16));
        ASSERT_TRUE(p.ClickButton(ReturnHome));
      }
      ASSERT_TRUE(p.WaitFor([&] { return WorkersInside() > 0; }, 3000, "a worker at home"));
      ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
      ASSERT_TRUE(p.WaitForMode(gmHomebase));
      ASSERT_TRUE(p.ClickButton(MakeTenant));
      for (int32_t f = 0; f < 900 && !(made = p.Shows("New tenants on the way")); f++) p.Frames(1);
      ASSERT_TRUE(p.ClickButton(Back));
      ASSERT_TRUE(p.WaitForMode(gmScrollMap));
    }
    ASSERT_TRUE(made) << "a tenant made at the headquarters";

    // Built, opened from the tenants' list and let once a tenant has come.
    ASSERT_TRUE(p.WaitFor(built, 6000, "the bar built"));
    play::LetFromTheTenantsList(p);
    ASSERT_TRUE(p.WaitFor([&] { return bar->tenantclass >= 0 && bar->tenantclass < TC_EMPTY; }, 300,
                          "the bar let"));
    // Each log is written out every second: this one past the letting, then the host's too.
    const std::filesystem::path log = p.Folder() / "NETFILE.TXT";
    ASSERT_TRUE(p.WaitFor([&] { return ReadFile(log).find("BuyTenant") != std::string::npos; }, 600, "the log"));
    p.Frames(120);
    clientLog = ReadFile(log);
  });
  const std::vector<std::string> client = LoggedCommands(clientLog);
  const std::vector<std::string> hosted = LoggedCommands(ReadFile(host.work / "NETFILE.TXT"));
  // The builder sent to the site and the tenant bought: the client's orders in the stream.
  ASSERT_TRUE(Holds(client, "Move") && Holds(client, "BuyTenant"))
      << client.size() << " commands, the last: " << (client.empty() ? "" : client.back()) << Others(client);
  const size_t common = std::min(client.size(), hosted.size());
  ASSERT_GT(common, 0u);
  for (size_t i = 0; i < common; ++i) ASSERT_EQ(client[i], hosted[i]) << "command " << i;
  const std::vector<std::string> head(hosted.begin(), hosted.begin() + long(common));
  EXPECT_TRUE(Holds(head, "Move") && Holds(head, "BuyTenant")) << "the host ran the client's commands";
}

}  // namespace

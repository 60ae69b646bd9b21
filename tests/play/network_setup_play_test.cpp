// The network set-up screen as a player meets it: a join its host is slow to
// answer does not hold the screen up nor strand the player, and a host alone
// in its new game picks the first mission but cannot start.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/mission_tables.h"
#include "host/udp.h"
#include "net/commands.h"
#include "net/direct_play.h"
#include "net/relay.h"
#include "net/setup_messages.h"
#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "play_steps.h"
#include "support/game_process.h"
#include "support/language_files.h"
#include "support/net_peers.h"
#include "support/player.h"
#include "ui/front_end.h"
#include "ui/language_text.h"
#include "ui/text_ids.h"
#include "net/setup_block.h"

namespace {

constexpr int32_t JoinLabel = 822;  // the set-up screen's Join label of the browse list's first game
// The set-up screen's team-1 picture, first-mission choice, Start and Create.
constexpr int32_t TeamOne = 800, MissionChoice = 815, StartButton = 816, CreateButton = 826;
// The browse list's fields of the player's name and the game's name.
constexpr int32_t PlayerNameField = 828, GameNameField = 829;

// A UDP socket on the loopback address at a port of the system's choosing.
int LoopbackSocket(uint16_t& port) {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = HostLoopbackAddress(0);
  socklen_t len = sizeof a;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    return -1;
  port = ntohs(a.sin_port);
  return fd;
}

// A game's host that tells anyone who looks about its game and never answers
// a join: the session layer's header (magic, kind, three pad bytes, the
// session's id, the sender's key), then the description.
struct SilentHost {
  int fd = -1;
  uint16_t port = 0;
  std::atomic<bool> stop{false};
  std::atomic<bool> answering{true};  // tells those who look about its game
  std::atomic<int> joinsAsked{0};
  std::thread thread;

  bool Start() {
    fd = LoopbackSocket(port);
    if (fd < 0) return false;
    thread = std::thread([this] { Serve(); });
    return true;
  }
  void Serve() {
    uint8_t buf[2048];
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      sockaddr_in from{};
      socklen_t flen = sizeof from;
      ssize_t n = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &flen);
      if (n < 32 || std::memcmp(buf, "BF2N", 4) != 0) continue;
      if (buf[4] == 3) joinsAsked++;
      if (buf[4] != 1 || !answering) continue;
      std::string reply = {'B', 'F', '2', 'N', 2, 0, 0, 0};
      const char instance[16] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
      reply.append(instance, 16);
      reply.append(8, '\0');
      reply.append(instance, 16);
      reply.append(reinterpret_cast<const char*>(GameApplicationId), 16);
      const uint32_t words[4] = {4, 1, 0, BuildFingerprint};  // most and present players, open, this build
      reply.append(reinterpret_cast<const char*>(words), sizeof words);
      char name[64] = "Den|Ann|||";
      reply.append(name, sizeof name);
      sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), flen);
    }
  }
  ~SilentHost() {
    stop = true;
    if (thread.joinable()) thread.join();
    if (fd >= 0) close(fd);
  }
};

// Past the title to the main menu, and its Network game button pressed.
bool OpenTheNetworkGame(Player& p) {
  return play::ToMainMenu(p) && p.ClickButton(mcNetworkGame);
}

// The host started and the game pointed at it, on a free port of its own.
void PointTheGameAt(SilentHost& host) {
  ASSERT_TRUE(host.Start());
  uint16_t gamePort = 0;
  const int probe = LoopbackSocket(gamePort);
  ASSERT_GE(probe, 0);
  close(probe);
  setenv("BRICKFEUD_PEERS", ("127.0.0.1:" + std::to_string(host.port)).c_str(), 1);
  setenv("BRICKFEUD_PORT", std::to_string(gamePort).c_str(), 1);
}

// A host that never answers the join: the screen goes on, and the player is
// told when the join has ended without an answer.
TEST(NetworkSetupPlay, AJoinWaitsForItsHostWithoutHoldingTheScreenAndSaysSo) {
  SilentHost host;
  PointTheGameAt(host);
  if (::testing::Test::HasFatalFailure()) return;
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(OpenTheNetworkGame(p));
    ASSERT_TRUE(p.WaitForText("Den")) << "the game is listed";
    ASSERT_TRUE(p.ClickButton(JoinLabel));
    // The screen goes on drawing frames while the host says nothing.
    const std::string joining = GetMessageText(TXT_SETUP_JOINING);
    ASSERT_TRUE(p.WaitForText(joining));
    const uint32_t asked = p.Frame();
    p.Frames(5);
    EXPECT_GE(p.Frame(), asked + 5);
    EXPECT_TRUE(p.Shows(joining));
    EXPECT_GT(host.joinsAsked.load(), 0);
    // No answer in time: the entry is offered for a join again.
    for (int i = 0; i < 200000 && p.Shows(joining); ++i) p.Frames(1);
    EXPECT_FALSE(p.Shows(joining));
    EXPECT_TRUE(p.Shows("Den"));
    EXPECT_TRUE(p.Shows(GetMessageText(TXT_SETUP_NO_ANSWER))) << "the player is not told\n" << p.TextDump();
  });
  unsetenv("BRICKFEUD_PEERS");
  unsetenv("BRICKFEUD_PORT");
}

// Whether a box's light rim runs along the row from x for w pixels: most of
// its pixels brighter than the pixels three rows above and below.
bool RimAlong(const Picture& shot, int32_t x, int32_t y, int32_t w) {
  auto sum = [&](int32_t px, int32_t py) {
    const uint32_t c = shot.at(px, py);
    return int32_t(c >> 16 & 255) + int32_t(c >> 8 & 255) + int32_t(c & 255);
  };
  int32_t rim = 0;
  for (int32_t px = x; px < x + w; px++) rim += sum(px, y) > sum(px, y - 3) + 60 && sum(px, y) > sum(px, y + 3) + 60;
  return rim > w / 2;
}

// The browse list as a player looking for a game meets it: while no game is
// found it says so and shows no empty boxes where games would stand; a game
// once found stands in its box with its Join label, and the line goes. The
// player's and the game's names can be seen before they are chosen to type.
TEST(NetworkSetupPlay, TheBrowseListShowsOnlyTheGamesItFindsAndSaysWhenThereIsNone) {
  SilentHost host;
  host.answering = false;
  PointTheGameAt(host);
  if (::testing::Test::HasFatalFailure()) return;
  const int32_t placeX[4] = {92, 249, 406, 563};  // the games' places: 140 wide from y 42
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(OpenTheNetworkGame(p));
    ASSERT_TRUE(p.WaitForMode(gmNetGame));
    const std::string none = GetMessageText(TXT_SETUP_NO_GAMES);
    ASSERT_FALSE(none.empty());
    ASSERT_TRUE(p.WaitForText(none)) << p.TextDump();
    p.Frames(130);  // past two looks round the network
    EXPECT_TRUE(p.Shows(none));
    const std::optional<ScreenRect> line = p.WhereIs(none);
    ASSERT_TRUE(line);
    EXPECT_GE(line->x, 0);
    EXPECT_LE(line->x + line->w, 800) << "the line runs off the screen";
    for (const char* name : {"Player", "Brickfeud"}) EXPECT_TRUE(p.Shows(name)) << name << " is not shown\n" << p.TextDump();
    Picture shot = p.Screen();
    for (int32_t e = 0; e < 4; e++)
      EXPECT_FALSE(RimAlong(shot, placeX[e] + 10, 42, 120)) << "an empty box stands at game " << e + 1;
    EXPECT_FALSE(RimAlong(shot, 140, 300, 500)) << "an empty strip stands across the screen";

    host.answering = true;
    ASSERT_TRUE(p.WaitForText("Den")) << "the game is listed";
    ASSERT_TRUE(p.WaitForText(GetMessageText(TXT_SETUP_JOIN)));
    p.Frames(2);
    EXPECT_FALSE(p.Shows(none)) << "the line stays with a game listed";
    shot = p.Screen();
    EXPECT_TRUE(RimAlong(shot, placeX[0] + 10, 42, 120)) << "the game found stands in no box";
    for (int32_t e = 1; e < 4; e++)
      EXPECT_FALSE(RimAlong(shot, placeX[e] + 10, 42, 120)) << "an empty box stands at game " << e + 1;
  });
  unsetenv("BRICKFEUD_PEERS");
  unsetenv("BRICKFEUD_PORT");
}

// The newest text whose middle stands inside the rectangle.
std::string TextWithin(const Player& p, const ScreenRect& r) {
  std::string found;
  for (const ShownText& t : p.Texts())
    if (r.Contains(t.rect.cx(), t.rect.cy())) found = t.text;
  return found;
}

// The newest text printed inside the shown button with the code.
std::string TextIn(const Player& p, int32_t code) {
  const std::optional<ScreenRect> b = p.ButtonRect(code);
  return b ? TextWithin(p, *b) : std::string();
}

// The host of a real session that lets a computer into the session and
// answers its set-up join only from the given ask on (0: never), with the
// set-up record that takes the joiner in.
struct SlowSetupHost {
  HostNetSession session;
  std::atomic<int> joinsAsked{0};
  std::atomic<int> answerFrom{0};

  bool Start(uint16_t port) {
    HostNetConfig c;
    c.portFirst = port;
    c.portCount = 1;
    if (!session.Start(c, [this](uint32_t from, const uint8_t* data, uint32_t size) { Take(from, data, size); },
                       nullptr))
      return false;
    HostSessionDesc d{};
    std::memcpy(d.application, GameApplicationId, 16);
    d.maxPlayers = 4;
    d.user2 = BuildFingerprint;
    std::snprintf(d.name, sizeof d.name, "Den|Ann|||");
    return session.Create(d);
  }
  int32_t Players() { return int32_t(session.Players().size()); }

  void Take(uint32_t from, const uint8_t* data, uint32_t size) {
    if (size != sizeof(NetMsgHeader) + SetupPayloadBytes) return;
    SetupMsg in;
    std::memcpy(&in, data + sizeof(NetMsgHeader), sizeof in);
    if (in.SubKind != SetupJoin) return;
    const int asked = ++joinsAsked;
    if (answerFrom == 0 || asked < answerFrom) return;
    SetupBlock b{};
    for (auto& t : b.TeamNode) t = -1;
    std::snprintf(b.Title, sizeof b.Title, "Den");
    std::snprintf(b.NodeName[0], sizeof b.NodeName[0], "Ann");
    std::memcpy(b.NodeName[1], in.Data, sizeof b.NodeName[1] - 1);
    NetMsgHeader h{};
    h.kind = XFER_SETUP;
    h.bytes = uint16_t(SetupPayloadBytes);
    h.resend = -1;
    SetupMsg out{};
    out.SubKind = SetupState;
    out.Sender.id = session.PlayerId();
    out.ToNode = 1;
    out.Data[0] = 2;
    std::memcpy(out.Data + 1, &b, sizeof b);
    uint8_t bytes[sizeof h + sizeof out];
    std::memcpy(bytes, &h, sizeof h);
    std::memcpy(bytes + sizeof h, &out, sizeof out);
    session.Send(from, bytes, sizeof bytes);
  }
  ~SlowSetupHost() { session.Stop(); }
};

// A host that lets the player's computer into its session but is slow to
// answer the set-up join, never answers it, or is gone: the join is asked
// again while the game stays listed with its label saying it is being
// joined; a late answer takes the player in, without one the player is told
// and may press Join again, and a game gone is not waited for.
struct SlowAnswer {
  const char* what;
  int32_t answerFrom;     // the set-up join asked this often is answered; 0 never
  bool hostGoes = false;  // the host's program ends after the second ask
};

void PrintTo(const SlowAnswer& c, std::ostream* os) { *os << c.what; }

class NetworkSetupSlowHost : public ::testing::TestWithParam<SlowAnswer> {};

TEST_P(NetworkSetupSlowHost, AJoinLeftUnansweredIsAskedAgainAndNeverStrandsThePlayer) {
  const SlowAnswer& c = GetParam();
  SlowSetupHost host;
  host.answerFrom = c.answerFrom;
  const uint16_t hostPort = TestGamePort(), gamePort = TestGamePort();
  ASSERT_TRUE(hostPort && gamePort && hostPort != gamePort);
  ASSERT_TRUE(host.Start(hostPort));
  setenv("BRICKFEUD_PEERS", ("127.0.0.1:" + std::to_string(hostPort)).c_str(), 1);
  setenv("BRICKFEUD_PORT", std::to_string(gamePort).c_str(), 1);
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(OpenTheNetworkGame(p));
    ASSERT_TRUE(p.WaitForText("Den")) << "the game is listed";
    const std::string join = GetMessageText(TXT_SETUP_JOIN), joining = GetMessageText(TXT_SETUP_JOINING);
    ASSERT_FALSE(joining.empty());
    ASSERT_NE(join, joining);
    ASSERT_TRUE(p.ClickButton(JoinLabel));
    ASSERT_TRUE(p.WaitFor([&] { return host.Players() == 2; }, 600, "the session joined"));
    const int32_t joinedAt = InternalClock;
    ASSERT_TRUE(p.WaitFor([&] { return host.joinsAsked >= 2; }, 600, "the set-up join asked again"));
    if (c.answerFrom) {
      ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(TeamOne).has_value(); }, 600, "the team choice"))
          << p.TextDump();
      return;
    }
    const std::string told = GetMessageText(TXT_SETUP_NO_ANSWER);
    ASSERT_FALSE(told.empty());
    if (c.hostGoes) {
      const int32_t goneAt = InternalClock;
      host.session.Stop();
      ASSERT_TRUE(p.WaitForText(told, 1200)) << p.TextDump();
      EXPECT_LT(InternalClock - goneAt, 240) << "the player is kept waiting for a game that is gone";
      EXPECT_FALSE(p.Shows("Den")) << p.TextDump();
      ASSERT_TRUE(p.ClickButton(CreateButton));
      EXPECT_TRUE(p.WaitFor([&] { return p.ButtonRect(TeamOne).has_value(); }, 600, "a game of his own"));
      return;
    }
    // Until the player is told, the game stays listed as being joined, also
    // past the time a game unheard of is dropped from the list.
    std::string wrong;
    for (int32_t i = 0; i < 1200 && !p.Shows(told); i++) {
      if (wrong.empty() && !(p.Shows("Den") && TextIn(p, JoinLabel) == joining))
        wrong = "at tick " + std::to_string(InternalClock - joinedAt) + " of the wait:\n" + p.TextDump();
      p.Frames(1);
    }
    ASSERT_TRUE(p.Shows(told)) << p.TextDump();
    EXPECT_EQ(wrong, "") << "the game joined is not listed as being joined";
    EXPECT_GT(InternalClock - joinedAt, 180) << "the player is told too soon";
    EXPECT_TRUE(p.Shows("Den")) << p.TextDump();
    EXPECT_FALSE(p.ButtonRect(TeamOne).has_value());
    ASSERT_TRUE(p.WaitFor([&] { return TextIn(p, JoinLabel) == join; }, 600, "the Join label back")) << p.TextDump();
    ASSERT_TRUE(p.WaitFor([&] { return host.Players() == 1; }, 600, "the session left"));
    const int asked = host.joinsAsked;
    ASSERT_TRUE(p.ClickButton(JoinLabel));
    EXPECT_TRUE(p.WaitFor([&] { return host.Players() == 2 && host.joinsAsked > asked; }, 600, "a new join"));
    EXPECT_FALSE(p.Shows(told)) << "the old answer stays after a new join";
  });
  unsetenv("BRICKFEUD_PEERS");
  unsetenv("BRICKFEUD_PORT");
}

INSTANTIATE_TEST_SUITE_P(Answers, NetworkSetupSlowHost,
                         ::testing::Values(SlowAnswer{"Late", 2}, SlowAnswer{"Never", 0}, SlowAnswer{"Gone", 0, true}),
                         [](const ::testing::TestParamInfo<SlowAnswer>& i) { return std::string(i.param.what); });

// A game of four players already: the host's session turns the join down,
// the player is told the game is full (not that it did not answer) and is
// free to join again; with a place come free a new join takes him in.
TEST(NetworkSetupPlay, AJoinToAFullGameSaysSoAndMayBeTriedAgain) {
  SlowSetupHost host;
  host.answerFrom = 1;
  const uint16_t hostPort = TestGamePort(), gamePort = TestGamePort();
  ASSERT_TRUE(hostPort && gamePort && hostPort != gamePort);
  ASSERT_TRUE(host.Start(hostPort));
  // Three other computers in the host's session: four players, the most a game holds.
  std::vector<std::unique_ptr<HostNetSession>> others;
  for (int32_t k = 0; k < 3; k++) {
    const uint16_t port = TestGamePort();
    ASSERT_TRUE(port);
    HostNetConfig c;
    c.portFirst = port;
    c.portCount = 1;
    c.peers = {HostLoopbackAddress(hostPort)};
    others.push_back(std::make_unique<HostNetSession>());
    HostNetSession& s = *others.back();
    ASSERT_TRUE(s.Start(c, [](uint32_t, const uint8_t*, uint32_t) {}, nullptr));
    std::vector<HostSessionDesc> found;
    for (int32_t i = 0; i < 300 && found.empty(); i++) {
      s.EnumSessions(GameApplicationId);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      found = s.TakeSessions();
    }
    ASSERT_FALSE(found.empty()) << "computer " << k << " finds no game";
    ASSERT_TRUE(s.Join(found[0].instance)) << "computer " << k << " is not let in";
  }
  ASSERT_EQ(host.Players(), 4);
  setenv("BRICKFEUD_PEERS", ("127.0.0.1:" + std::to_string(hostPort)).c_str(), 1);
  setenv("BRICKFEUD_PORT", std::to_string(gamePort).c_str(), 1);
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(OpenTheNetworkGame(p));
    ASSERT_TRUE(p.WaitForText("Den")) << "the game is listed";
    const std::string full = GetMessageText(TXT_SETUP_GAME_FULL), join = GetMessageText(TXT_SETUP_JOIN);
    ASSERT_FALSE(full.empty());
    ASSERT_NE(full, GetMessageText(TXT_SETUP_NO_ANSWER));
    ASSERT_TRUE(p.WaitForText(join));
    ASSERT_TRUE(p.ClickButton(JoinLabel));
    ASSERT_TRUE(p.WaitForText(full, 600)) << "the player is not told the game is full\n" << p.TextDump();
    EXPECT_FALSE(p.Shows(GetMessageText(TXT_SETUP_NO_ANSWER))) << p.TextDump();
    EXPECT_EQ(host.Players(), 4);
    EXPECT_EQ(host.joinsAsked.load(), 0) << "a computer turned away asked for a place in the set-up";
    // The line stays while the player looks at the list, and Join is offered again.
    p.Frames(130);
    EXPECT_TRUE(p.Shows(full)) << p.TextDump();
    EXPECT_TRUE(p.Shows("Den")) << p.TextDump();
    EXPECT_EQ(TextIn(p, JoinLabel), join) << p.TextDump();
    EXPECT_FALSE(p.ButtonRect(TeamOne).has_value());
    // One of the four leaves: the next join is let in, and the line goes.
    others.back()->Stop();
    ASSERT_TRUE(p.WaitFor([&] { return host.Players() == 3; }, 600, "a place come free"));
    ASSERT_TRUE(p.ClickButton(JoinLabel));
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(TeamOne).has_value(); }, 600, "the team choice")) << p.TextDump();
    EXPECT_FALSE(p.Shows(full)) << "the old answer stays after a new join";
  });
  unsetenv("BRICKFEUD_PEERS");
  unsetenv("BRICKFEUD_PORT");
}

// A host alone in its new game: the first-mission choice steps through the
// chapters' first missions and comes back to the first, and Start does
// nothing while no other player has joined.
TEST(NetworkSetupPlay, AHostAloneStepsTheChaptersAndCannotStart) {
  uint16_t gamePort = 0;
  const int probe = LoopbackSocket(gamePort);
  ASSERT_GE(probe, 0);
  close(probe);
  setenv("BRICKFEUD_PEERS", "127.0.0.1:51317", 1);
  setenv("BRICKFEUD_PORT", std::to_string(gamePort).c_str(), 1);
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(OpenTheNetworkGame(p));
    ASSERT_TRUE(p.WaitForMode(gmNetGame));
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(CreateButton).has_value(); }, 600, "Create"));
    ASSERT_TRUE(p.ClickButton(CreateButton));
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(MissionChoice).has_value(); }, 600, "the team choice"));
    auto name = [](int32_t level) { return std::string(GetMessageText(int32_t(MissionDefs[level].NameText))); };
    ASSERT_FALSE(name(0).empty());
    ASSERT_NE(name(0), name(11));
    ASSERT_TRUE(p.WaitFor([&] { return TextIn(p, MissionChoice) == name(0); }, 600, name(0)));
    for (int32_t level : {11, 21, 29, 37, 43, 49, 0, 11}) {
      ASSERT_TRUE(p.ClickButton(MissionChoice));
      EXPECT_TRUE(p.WaitFor([&] { return TextIn(p, MissionChoice) == name(level); }, 60, name(level)))
          << "shown: " << TextIn(p, MissionChoice);
    }
    // Ctrl held makes single steps only with the cheat that allows it.
    p.HoldKey(SDLK_LCTRL);
    ASSERT_TRUE(p.ClickButton(MissionChoice));
    EXPECT_TRUE(p.WaitFor([&] { return TextIn(p, MissionChoice) == name(21); }, 60, name(21)))
        << "shown: " << TextIn(p, MissionChoice);
    p.ReleaseKey(SDLK_LCTRL);
    // With a team taken every player holds one, yet one player is no game.
    ASSERT_TRUE(p.ClickButton(TeamOne));
    p.Frames(10);
    ASSERT_TRUE(p.ClickArea(StartButton));
    p.Frames(60);
    EXPECT_EQ(p.Mode(), gmNetGame);
    EXPECT_TRUE(p.ButtonRect(MissionChoice).has_value()) << p.TextDump();
  });
  unsetenv("BRICKFEUD_PEERS");
  unsetenv("BRICKFEUD_PORT");
}

// The two name fields of the browse list say which is which: each has its
// own label over it, shown before a field is chosen, while it is typed in
// and with a game listed, and no label stands over the other texts.
TEST(NetworkSetupPlay, TheNameFieldsAreLabelled) {
  SilentHost host;
  host.answering = false;
  PointTheGameAt(host);
  if (::testing::Test::HasFatalFailure()) return;
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(OpenTheNetworkGame(p));
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(PlayerNameField).has_value(); }, 600, "the name fields"));
    p.Frames(2);
    p.TakeOverprints();
    // Just above a field, over its width.
    auto labelOf = [&](int32_t field) {
      const std::optional<ScreenRect> f = p.ButtonRect(field);
      return f ? TextWithin(p, {f->x, f->y - 24, f->w, 24}) : std::string();
    };
    auto bothLabelled = [&](const char* when) {
      const std::string mine = labelOf(PlayerNameField), game = labelOf(GameNameField);
      EXPECT_FALSE(mine.empty()) << when << ": the player's name has no label\n" << p.TextDump();
      EXPECT_FALSE(game.empty()) << when << ": the game's name has no label\n" << p.TextDump();
      EXPECT_NE(mine, game) << when;
      EXPECT_NE(mine, TextIn(p, PlayerNameField)) << when << ": the label is the name itself";
      EXPECT_NE(game, TextIn(p, GameNameField)) << when << ": the label is the name itself";
      for (const auto& [a, b] : p.TakeOverprints()) ADD_FAILURE() << when << ": \"" << a.text << "\" over \"" << b.text << "\"";
    };
    bothLabelled("on entry");
    ASSERT_TRUE(p.ClickButton(PlayerNameField));
    ASSERT_TRUE(p.WaitForText(GetMessageText(TXT_SETUP_NAME_PROMPT)));
    bothLabelled("typing the player's name");
    ASSERT_TRUE(p.ClickButton(GameNameField));
    ASSERT_TRUE(p.WaitForText(GetMessageText(TXT_SETUP_GAME_PROMPT)));
    bothLabelled("typing the game's name");
    host.answering = true;
    ASSERT_TRUE(p.WaitForText("Den")) << "the game is listed";
    p.Frames(2);
    bothLabelled("with a game listed");
  });
  unsetenv("BRICKFEUD_PEERS");
  unsetenv("BRICKFEUD_PORT");
}

// Where a gang's holder would be named: the strip of the gang's box between
// its picture and its label.
ScreenRect HolderStrip(int32_t team) {
  const int32_t x[4] = {92, 249, 406, 563};
  return {x[team - 1], 167, 140, 30};
}

// The brightest colour of the newest text inside the rectangle: its ink.
uint32_t InkWithin(const Player& p, const Picture& shot, const ScreenRect& r) {
  std::optional<ScreenRect> at;
  for (const ShownText& t : p.Texts())
    if (r.Contains(t.rect.cx(), t.rect.cy())) at = t.rect;
  uint32_t ink = 0;
  int32_t most = -1;
  if (!at) return ink;
  for (int32_t y = std::max(at->y, 0); y < std::min(at->y + at->h, shot.height); y++)
    for (int32_t x = std::max(at->x, 0); x < std::min(at->x + at->w, shot.width); x++) {
      const uint32_t c = shot.at(x, y);
      const int32_t sum = int32_t(c >> 16 & 255) + int32_t(c >> 8 & 255) + int32_t(c & 255);
      if (sum > most) most = sum, ink = c;
    }
  return ink;
}

// Two computers of one network game, each with the data set's own settings,
// each holding a gang: one is this program, played through its screens, the
// other the game program with a player of its own. Each sees by each taken
// gang who holds it, the two players' names differ, and his own gang is
// marked otherwise than the other's.
struct TwoComputers {
  const char* what;
  bool hostHere;  // this program creates the game; else the other does, and this one joins
};

void PrintTo(const TwoComputers& c, std::ostream* os) { *os << c.what; }

class NetworkSetupGangs : public ::testing::TestWithParam<TwoComputers> {};

TEST_P(NetworkSetupGangs, EachPlayerTellsHisOwnGangFromTheOthers) {
  const TwoComputers& c = GetParam();
  const uint16_t herePort = TestGamePort(), therePort = TestGamePort();
  ASSERT_TRUE(herePort && therePort && herePort != therePort);
  const std::string game = "S" + std::to_string(getpid() % 100000);
  const int32_t hereTeam = c.hostHere ? 1 : 2, thereTeam = c.hostHere ? 2 : 1;
  Folders there = MakeSharedArtFolders(std::string("gangs") + c.what);
  GameStart how;
  how.program = BF_NET_PEER_BINARY;
  how.out = "peer.log";
  how.env = {{"BRICKFEUD_PORT", std::to_string(therePort)},
             {"BRICKFEUD_PEERS", LoopbackWindow(herePort)},
             {"BF_PEER_ROLE", c.hostHere ? "join" : "host"},
             {"BF_PEER_TEAM", std::to_string(thereTeam)},
             {"BF_PEER_NODES", "3"},  // a host waits for a third computer: the screen stays
             {"BF_PEER_GAME", game},
             {"BF_PEER_KEEP_NAME", "1"},
             {"BF_PEER_OUT", (there.runtime / "results.txt").string()}};
  const pid_t therePid = StartGame(there, how);
  setenv("BRICKFEUD_PORT", std::to_string(herePort).c_str(), 1);
  setenv("BRICKFEUD_PEERS", LoopbackWindow(therePort).c_str(), 1);
  PlayOptions o;
  o.paced = true;  // the other computer keeps the real clock
  o.tag = std::string("gangs") + c.what;
  uint16_t boundHere = 0;
  PlayGame(o, [&](Player& p) {
    ASSERT_TRUE(OpenTheNetworkGame(p));
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(PlayerNameField).has_value(); }, 600, "the name fields"));
    p.Frames(2);
    boundHere = pDirectPlay ? pDirectPlay->session.Port() : 0;
    const std::string myName = TextIn(p, PlayerNameField);
    ASSERT_FALSE(myName.empty()) << p.TextDump();
    std::string theirName;
    if (c.hostHere) {
      // The game named as the other computer looks for it, and created.
      ASSERT_TRUE(p.ClickButton(GameNameField));
      for (int32_t i = 0; i < 15; i++) p.Key(SDLK_BACKSPACE);
      p.Type(game);
      p.Key(SDLK_RETURN);
      ASSERT_TRUE(p.WaitFor([&] { return TextIn(p, GameNameField) == game; }, 60, "the game's name typed"));
      ASSERT_TRUE(p.ClickButton(CreateButton));
      ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(TeamOne).has_value(); }, 600, "the gangs"));
    } else {
      ASSERT_TRUE(p.WaitForText(game, 1200)) << "the other computer's game is listed";
      // The browse list names the players of the game under its name.
      const int32_t placeX[4] = {92, 249, 406, 563};
      theirName = TextWithin(p, {placeX[play::JoinLabelOf(game) - JoinLabel], 90, 140, 20});
      ASSERT_FALSE(theirName.empty()) << p.TextDump();
      ASSERT_TRUE(p.ClickButton(play::JoinLabelOf(game)));
      ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(TeamOne).has_value(); }, 1200, "the gangs"));
    }
    ASSERT_TRUE(p.WaitFor([&] { return CurrGame.TeamNode[thereTeam] >= 0; }, 1200, "the other player's gang taken"));
    ASSERT_TRUE(p.ClickButton(TeamOne + hereTeam - 1));
    ASSERT_TRUE(p.WaitFor([&] { return !TextWithin(p, HolderStrip(hereTeam)).empty() &&
                                       !TextWithin(p, HolderStrip(thereTeam)).empty(); },
                          600, "a name by each taken gang"))
        << p.TextDump();
    p.Frames(40);  // the pictures played through
    const std::string byMine = TextWithin(p, HolderStrip(hereTeam)), byTheirs = TextWithin(p, HolderStrip(thereTeam));
    EXPECT_NE(byMine, byTheirs) << "both players go by one name";
    if (c.hostHere)
      EXPECT_EQ(byMine, myName) << "the host's name as its field showed it";
    else
      EXPECT_EQ(byTheirs, theirName) << "the host's name as the browse list showed it";
    for (int32_t t : {3, 4}) EXPECT_EQ(TextWithin(p, HolderStrip(t)), "") << "gang " << t << " is free";
    const Picture shot = p.Screen();
    EXPECT_NE(InkWithin(p, shot, HolderStrip(hereTeam)), InkWithin(p, shot, HolderStrip(thereTeam)))
        << "the own gang's holder is named as the other's is";
  });
  unsetenv("BRICKFEUD_PORT");
  unsetenv("BRICKFEUD_PEERS");
  // Where a run went wrong: the ports, and how far the other computer came.
  if (HasFailure())
    std::cerr << "this computer listens on " << boundHere << " (told " << herePort << "), the other was told "
              << therePort << " and " << (StillRunning(therePid) ? "runs" : "has ended") << "; its results:\n"
              << ReadFile(there.runtime / "results.txt") << "its output:\n" << ReadFile(there.runtime / "peer.log");
  kill(therePid, SIGTERM);
  WaitForExit(therePid, std::chrono::seconds(20));
}

INSTANTIATE_TEST_SUITE_P(Computers, NetworkSetupGangs,
                         ::testing::Values(TwoComputers{"Joined", false}, TwoComputers{"Hosting", true}),
                         [](const ::testing::TestParamInfo<TwoComputers>& i) { return std::string(i.param.what); });

// Three computers, each with an order of its own team's, and the fault;
// the game is played 80 steps past its start.
PeerGame ThreeWithOrders(const PeerFault& fault, int32_t sessionTimeoutMs) {
  PeerGame g;
  g.steps = 80;
  g.sessionTimeoutMs = sessionTimeoutMs;
  g.ticksPerStep = 2;
  g.limit = std::chrono::seconds(240);
  for (int32_t team = 1; team <= 3; team++) {
    PeerPlan p;
    p.team = team;
    p.orders.push_back({20 + 3 * team, {cmdSupplyLoan, uint16_t(team)}});
    g.computers.push_back(p);
  }
  g.faults = {fault};
  return g;
}

// The English text of the data set.
std::string EnglishText(int32_t id) { return LanguageFile("ENG").Entry(id); }

// The computer came back to the set-up screen without a game, and its player was told why.
void ExpectToldOnTheSetUpScreen(const PeerResult& r, int32_t text) {
  const std::string told = EnglishText(text);
  ASSERT_FALSE(told.empty());
  ASSERT_TRUE(r.finished) << "the computer was left waiting\n" << r.log;
  EXPECT_TRUE(r.worlds.empty()) << "the computer played\n" << r.log;
  EXPECT_EQ(r.backMode, int32_t(gmNetGame)) << "not back on the set-up screen\n" << r.log;
  EXPECT_NE(std::find(r.shownBack.begin(), r.shownBack.end(), told), r.shownBack.end())
      << "the player is not told \"" << told << "\"\n" << r.log;
}

// Computers k and j played the game to its end in step, each shown that the
// team of the computer gone left, whose order never ran.
void ExpectPlayedOnWithout(const std::vector<PeerResult>& r, size_t k, size_t j, int32_t goneTeam, int32_t steps) {
  for (size_t i : {k, j}) {
    SCOPED_TRACE("computer " + std::to_string(i));
    ASSERT_TRUE(r[i].finished) << r[i].log;
    ASSERT_FALSE(r[i].worlds.empty()) << r[i].log;
    EXPECT_GT(r[i].worlds.rbegin()->first, steps) << r[i].log;
    bool shown = false;
    for (const auto& [step, team] : r[i].departures) shown = shown || team == goneTeam;
    EXPECT_TRUE(shown) << "team " << goneTeam << "'s computer is not shown as gone\n" << r[i].log;
    for (int32_t t = 1; t <= 3; t++) {
      const std::string loan = "team" + std::to_string(t) + ".loan";
      if (t != goneTeam) {
        EXPECT_GT(Stat(r[i], loan), Stat(r[i], "team" + std::to_string(goneTeam) + ".loan")) << loan << "\n" << r[i].log;
      }
    }
  }
  EXPECT_GE(ExpectWorldsAlike(r[k], r[j], "computer " + std::to_string(j)), steps * 9 / 10);
}

// Three computers set up a game, and the one of the third player goes away
// (its program killed) as the host's Start reaches it, before it answers:
// the host lets it go, and the game starts and goes on for the other two,
// who both play it to its end in step, each shown that the third team's
// computer left. The session may take the computer for gone before the
// start would wait no longer, or after.
struct GoneAtStart {
  const char* what;
  int32_t sessionTimeoutMs;
};

void PrintTo(const GoneAtStart& c, std::ostream* os) { *os << c.what; }

class NetworkSetupGoneAtStart : public ::testing::TestWithParam<GoneAtStart> {};

TEST_P(NetworkSetupGoneAtStart, TheOthersStartWithoutItAndPlayOn) {
  PeerFault gone;
  gone.computer = 2;
  gone.at = PeerMoment::Start;
  const PeerGame g = ThreeWithOrders(gone, GetParam().sessionTimeoutMs);
  const std::vector<PeerResult> r = RunNetworkPeers(g);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_NE(r[2].log.find("vanishing"), std::string::npos) << "the third computer did not go at the start\n" << r[2].log;
  EXPECT_TRUE(r[2].worlds.empty()) << "the third computer played\n" << r[2].log;
  ExpectPlayedOnWithout(r, 0, 1, 3, g.steps);
}

INSTANTIATE_TEST_SUITE_P(Sessions, NetworkSetupGoneAtStart,
                         ::testing::Values(GoneAtStart{"SessionSeesItGoneFirst", 3000},
                                           GoneAtStart{"StartStopsWaitingFirst", 20000}),
                         [](const ::testing::TestParamInfo<GoneAtStart>& i) { return std::string(i.param.what); });

// The player joins a game on another computer, takes a gang, and its host
// starts the game and goes away (its program killed) before it says go: the
// player is back on the set-up screen's list of games, told that the host
// left, and may create a game of his own, with which the line goes.
TEST(NetworkSetupPlay, AJoinerWhoseHostGoesAtTheStartIsToldAndMayPlayOn) {
  const uint16_t herePort = TestGamePort(), therePort = TestGamePort();
  ASSERT_TRUE(herePort && therePort && herePort != therePort);
  const std::string game = "H" + std::to_string(getpid() % 100000);
  Folders there = MakeSharedArtFolders("hostgone");
  const std::filesystem::path results = there.runtime / "results.txt";
  GameStart how;
  how.program = BF_NET_PEER_BINARY;
  how.out = "peer.log";
  how.env = {{"BRICKFEUD_PORT", std::to_string(therePort)},
             {"BRICKFEUD_PEERS", LoopbackWindow(herePort)},
             {"BF_PEER_ROLE", "host"},
             {"BF_PEER_TEAM", "1"},
             {"BF_PEER_NODES", "2"},
             {"BF_PEER_GAME", game},
             {"BF_PEER_TIMEOUT", "3000"},
             {"BF_PEER_VANISH", "nogo"},
             {"BF_PEER_OUT", results.string()}};
  const pid_t therePid = StartGame(there, how);
  setenv("BRICKFEUD_PORT", std::to_string(herePort).c_str(), 1);
  setenv("BRICKFEUD_PEERS", LoopbackWindow(therePort).c_str(), 1);
  PlayOptions o;
  o.paced = true;  // the other computer keeps the real clock
  o.tag = "hostgone";
  PlayGame(o, [&](Player& p) {
    ASSERT_TRUE(OpenTheNetworkGame(p));
    ASSERT_TRUE(p.WaitForText(game, 1200)) << "the other computer's game is listed";
    ASSERT_TRUE(p.ClickButton(play::JoinLabelOf(game)));
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(TeamOne + 1).has_value(); }, 1200, "the gangs"));
    ASSERT_TRUE(p.ClickButton(TeamOne + 1));
    // The host starts once both hold a gang, and goes before it says go.
    ASSERT_TRUE(p.WaitFor([&] { return ReadFile(results).find("\nvanishing\n") != std::string::npos; }, 3000,
                          "the host's start"))
        << ReadFile(results);
    kill(therePid, SIGKILL);
    const std::string told = GetMessageText(TXT_SETUP_HOST_GONE);
    ASSERT_FALSE(told.empty());
    ASSERT_TRUE(p.WaitForText(told, 1200)) << p.TextDump();
    EXPECT_EQ(p.Mode(), gmNetGame);
    EXPECT_FALSE(p.ButtonRect(TeamOne).has_value()) << "the gangs of a game that did not start";
    EXPECT_FALSE(p.Shows(game)) << "the gone host's game is still listed\n" << p.TextDump();
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(CreateButton).has_value(); }, 600, "Create"));
    ASSERT_TRUE(p.ClickButton(CreateButton));
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(TeamOne).has_value(); }, 600, "a game of his own"));
    p.Frames(5);
    EXPECT_FALSE(p.Shows(told)) << "the line stays in a game of his own\n" << p.TextDump();
  });
  unsetenv("BRICKFEUD_PORT");
  unsetenv("BRICKFEUD_PEERS");
  if (HasFailure()) std::cerr << "the other computer's results:\n" << ReadFile(results) << ReadFile(there.runtime / "peer.log");
  kill(therePid, SIGKILL);
  WaitForExit(therePid, std::chrono::seconds(20));
}

// The host's computer goes away (its program killed) in the start of the
// game. Before it told the others to go they have no game to start: each
// comes back to the set-up screen and is told that the host left, whether
// the session takes the host for gone before the start would wait no longer
// or after. Once it has told them, the two play on without it, in step, as
// the game does when the server's computer goes in play.
struct HostGone {
  const char* what;
  PeerMoment at;
  int32_t sessionTimeoutMs;
  bool playOn;
};

void PrintTo(const HostGone& c, std::ostream* os) { *os << c.what; }

class NetworkSetupHostGoneAtStart : public ::testing::TestWithParam<HostGone> {};

TEST_P(NetworkSetupHostGoneAtStart, TheOthersAreNotLeftWaiting) {
  const HostGone& c = GetParam();
  PeerFault gone;
  gone.computer = 0;
  gone.at = c.at;
  const PeerGame g = ThreeWithOrders(gone, c.sessionTimeoutMs);
  const std::vector<PeerResult> r = RunNetworkPeers(g);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_NE(r[0].log.find("vanishing"), std::string::npos) << "the host did not go in the start\n" << r[0].log;
  EXPECT_TRUE(r[0].worlds.empty()) << "the host played\n" << r[0].log;
  if (c.playOn) {
    ExpectPlayedOnWithout(r, 1, 2, 1, g.steps);
    return;
  }
  for (size_t k : {size_t(1), size_t(2)}) {
    SCOPED_TRACE("computer " + std::to_string(k));
    ExpectToldOnTheSetUpScreen(r[k], TXT_SETUP_HOST_GONE);
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, NetworkSetupHostGoneAtStart,
                         ::testing::Values(HostGone{"BeforeGoSessionSeesItGoneFirst", PeerMoment::BeforeGo, 3000, false},
                                           HostGone{"BeforeGoStartStopsWaitingFirst", PeerMoment::BeforeGo, 20000, false},
                                           HostGone{"AfterGo", PeerMoment::AfterGo, 3000, true}),
                         [](const ::testing::TestParamInfo<HostGone>& i) { return std::string(i.param.what); });

// The third computer stands still as the start reaches it, longer than the
// host waits: the host lets it go and the game starts for the other two, who
// play on; the slow one, once it goes on, learns that it was let go and is
// back on the set-up screen, told so, with no game of its own. It may go on
// while the host's game still holds its team, or after it has let it go.
struct SlowStart {
  const char* what;
  int32_t stallMs;
};

void PrintTo(const SlowStart& c, std::ostream* os) { *os << c.what; }

class NetworkSetupSlowAtStart : public ::testing::TestWithParam<SlowStart> {};

TEST_P(NetworkSetupSlowAtStart, AComputerLetGoIsToldSoOnTheSetUpScreen) {
  PeerGame g = ThreeWithOrders(PeerFault{}, 20000);
  g.faults.clear();
  g.computers[2].startStallMs = GetParam().stallMs;
  const std::vector<PeerResult> r = RunNetworkPeers(g);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_NE(r[2].log.find("standing still"), std::string::npos) << r[2].log;
  ExpectPlayedOnWithout(r, 0, 1, 3, g.steps);
  ExpectToldOnTheSetUpScreen(r[2], TXT_SETUP_LEFT_OUT);
}

INSTANTIATE_TEST_SUITE_P(Stalls, NetworkSetupSlowAtStart,
                         ::testing::Values(SlowStart{"JustPastTheWait", 10800}, SlowStart{"LongPastIt", 15000}),
                         [](const ::testing::TestParamInfo<SlowStart>& i) { return std::string(i.param.what); });

// The third computer goes away once the host told it to go, before it said
// it was ready: the other two do not wait for it and play on in step.
TEST(NetworkSetupGoneBeforeReady, TheOthersPlayOnWithoutIt) {
  PeerFault gone;
  gone.computer = 2;
  gone.at = PeerMoment::BeforeReady;
  const PeerGame g = ThreeWithOrders(gone, 3000);
  const std::vector<PeerResult> r = RunNetworkPeers(g);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_NE(r[2].log.find("vanishing"), std::string::npos) << "the third computer did not go\n" << r[2].log;
  EXPECT_TRUE(r[2].worlds.empty()) << r[2].log;
  ExpectPlayedOnWithout(r, 0, 1, 3, g.steps);
}

}  // namespace

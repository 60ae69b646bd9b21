// The UDP session layer on real sockets on the loopback address.
#include "host/net_session.h"
#include "host/udp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const uint8_t App[16] = {'b', 'f', '2', 't', 'e', 's', 't'};

template <class Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = 5000ms) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// One computer: a session layer and what it has been handed.
struct Peer {
  struct Got {
    uint32_t from;
    std::vector<uint8_t> bytes;
  };
  HostNetSession s;
  std::mutex m;
  std::vector<Got> got;
  std::vector<std::pair<HostSysMsg, uint32_t>> sys;
  // The receive thread calls back into the members above: it stops first.
  ~Peer() { s.Stop(); }

  bool Start(HostNetConfig c = {}) {
    c.portFirst = 0;  // any free port: tests run side by side
    c.portCount = 1;
    // The default time-out stands: a loaded machine may delay keep-alives.
    return s.Start(
        c,
        [this](uint32_t from, const uint8_t* p, uint32_t n) {
          std::lock_guard g(m);
          got.push_back({from, {p, p + n}});
        },
        [this](HostSysMsg k, uint32_t id) {
          std::lock_guard g(m);
          sys.emplace_back(k, id);
        });
  }
  size_t GotCount() {
    std::lock_guard g(m);
    return got.size();
  }
  bool HasSys(HostSysMsg k, uint32_t id) {
    std::lock_guard g(m);
    for (auto& e : sys)
      if (e.first == k && e.second == id) return true;
    return false;
  }
};

HostSessionDesc Desc(const char* name) {
  HostSessionDesc d{};
  std::memcpy(d.application, App, 16);
  d.maxPlayers = 4;
  d.user2 = 0x1234;
  std::snprintf(d.name, sizeof d.name, "%s", name);
  return d;
}

// Looks for sessions at the host's port until one answers.
std::vector<HostSessionDesc> Find(Peer& who, const Peer& host) {
  who.s.SetPeers({HostLoopbackAddress(host.s.Port())});
  std::vector<HostSessionDesc> found;
  WaitFor([&] {
    who.s.EnumSessions(App);
    std::this_thread::sleep_for(10ms);
    found = who.s.TakeSessions();
    return !found.empty();
  });
  return found;
}

TEST(NetSession, CreateFindJoinTalkAndLeave) {
  Peer host, a, b;
  ASSERT_TRUE(host.Start() && a.Start() && b.Start());
  ASSERT_TRUE(host.s.Create(Desc("Game|Ann|||")));
  uint32_t hostId = host.s.PlayerId();
  EXPECT_NE(hostId, 0u);
  EXPECT_NE(hostId, 0x7fffffffu);

  auto found = Find(a, host);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_STREQ(found[0].name, "Game|Ann|||");
  EXPECT_EQ(found[0].user2, 0x1234u);
  EXPECT_EQ(found[0].curPlayers, 1u);
  EXPECT_EQ(found[0].maxPlayers, 4u);

  ASSERT_TRUE(a.s.Join(found[0].instance));
  uint32_t aId = a.s.PlayerId();
  EXPECT_NE(aId, 0u);
  EXPECT_NE(aId, hostId);
  EXPECT_TRUE(WaitFor([&] { return host.HasSys(HostSysMsg::CreatePlayer, aId); }));

  ASSERT_EQ(Find(b, host).size(), 1u);
  ASSERT_TRUE(b.s.Join(found[0].instance));
  uint32_t bId = b.s.PlayerId();
  // Every member learns of every other one.
  EXPECT_TRUE(WaitFor([&] { return a.HasSys(HostSysMsg::CreatePlayer, bId); }));
  EXPECT_TRUE(b.HasSys(HostSysMsg::CreatePlayer, aId) || WaitFor([&] { return b.HasSys(HostSysMsg::CreatePlayer, aId); }));
  EXPECT_EQ(host.s.Players().size(), 3u);

  // To one player, and to all: the sender is named by the layer.
  const uint8_t hello[] = {1, 2, 3};
  EXPECT_EQ(a.s.Send(bId, hello, sizeof hello), 0);
  EXPECT_TRUE(WaitFor([&] { return b.GotCount() == 1; }));
  EXPECT_EQ(b.got[0].from, aId);
  EXPECT_EQ(b.got[0].bytes, std::vector<uint8_t>(hello, hello + 3));
  EXPECT_EQ(host.s.Send(0, hello, 2), 0);
  EXPECT_TRUE(WaitFor([&] { return a.GotCount() == 1 && b.GotCount() == 2; }));
  EXPECT_EQ(a.got[0].from, hostId);
  EXPECT_EQ(host.GotCount(), 0u) << "a message to all does not come back";
  EXPECT_EQ(a.s.Send(0x55555, hello, 1), 1) << "no such player";
  uint8_t big[HostNetSession::MaxMessage + 1] = {};
  EXPECT_EQ(a.s.Send(hostId, big, sizeof big), 2);

  // A leaving member is gone at once for the host and soon for the others.
  a.s.Close();
  EXPECT_EQ(a.s.PlayerId(), 0u);
  EXPECT_TRUE(WaitFor([&] { return host.HasSys(HostSysMsg::DestroyPlayer, aId); }));
  EXPECT_TRUE(WaitFor([&] { return b.HasSys(HostSysMsg::DestroyPlayer, aId); }));
  EXPECT_EQ(host.s.Players().size(), 2u);
}

TEST(NetSession, AFullSessionRefusesAFifthPlayer) {
  Peer host, p[4];
  ASSERT_TRUE(host.Start());
  ASSERT_TRUE(host.s.Create(Desc("Full")));
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(p[i].Start());
    auto found = Find(p[i], host);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].curPlayers, uint32_t(i + 1));
    EXPECT_EQ(p[i].s.Join(found[0].instance), i < 3) << i;
  }
  EXPECT_EQ(host.s.Players().size(), 4u);
  EXPECT_EQ(p[3].s.PlayerId(), 0u);
}

TEST(NetSession, ASilentMemberIsDroppedAndAHostThatStopsEndsTheSession) {
  Peer host, quiet, a;
  HostNetConfig c;
  c.timeoutMs = 400;
  HostNetConfig mute = c;
  mute.keepAliveMs = 600000;  // never says it is there
  ASSERT_TRUE(host.Start(c) && quiet.Start(mute) && a.Start(c));
  ASSERT_TRUE(host.s.Create(Desc("Quiet")));
  auto found = Find(quiet, host);
  ASSERT_EQ(found.size(), 1u);
  ASSERT_TRUE(quiet.s.Join(found[0].instance));
  ASSERT_EQ(Find(a, host).size(), 1u);
  ASSERT_TRUE(a.s.Join(found[0].instance));
  uint32_t quietId = quiet.s.PlayerId(), hostId = host.s.PlayerId();
  EXPECT_TRUE(WaitFor([&] { return host.HasSys(HostSysMsg::DestroyPlayer, quietId); }));
  EXPECT_TRUE(WaitFor([&] { return a.HasSys(HostSysMsg::DestroyPlayer, quietId); }));
  EXPECT_FALSE(host.HasSys(HostSysMsg::DestroyPlayer, a.s.PlayerId())) << "a keeps talking";

  host.s.Stop();
  EXPECT_TRUE(WaitFor([&] { return a.HasSys(HostSysMsg::DestroyPlayer, hostId); }));
  EXPECT_EQ(a.s.PlayerId(), 0u);
  EXPECT_EQ(a.s.Send(0, reinterpret_cast<const uint8_t*>("x"), 1), 3) << "in no session";
}

TEST(NetSession, HostileDatagramsAreCountedAndTheRestStillArrives) {
  Peer host, a;
  ASSERT_TRUE(host.Start() && a.Start());
  ASSERT_TRUE(host.s.Create(Desc("Guarded")));
  auto found = Find(a, host);
  ASSERT_EQ(found.size(), 1u);
  ASSERT_TRUE(a.s.Join(found[0].instance));

  int raw = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(raw, 0);
  sockaddr_in to = HostLoopbackAddress(host.s.Port());
  auto send = [&](const std::vector<uint8_t>& d) {
    sendto(raw, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  };
  // A message of this session from an address that is no player's: the
  // layer's header (magic, kind 9, three pad bytes, the instance, a key),
  // then the addressee 0 and a payload.
  std::vector<uint8_t> forged = {'B', 'F', '2', 'N', 9, 0, 0, 0};
  forged.insert(forged.end(), found[0].instance, found[0].instance + 16);
  forged.insert(forged.end(), 8, 0x5a);
  forged.insert(forged.end(), {0, 0, 0, 0, 7, 7});
  send(forged);
  send(std::vector<uint8_t>(3000, 0x41));  // larger than any message
  send({'x', 'y'});                        // shorter than a header
  std::vector<uint8_t> badMagic = forged;
  badMagic[0] = 'Q';
  send(badMagic);
  const uint8_t real[] = {9};
  a.s.Send(host.s.PlayerId(), real, 1);
  EXPECT_TRUE(WaitFor([&] { return host.GotCount() == 1; }));
  EXPECT_TRUE(WaitFor([&] {
    return host.s.stats.strangers >= 1 && host.s.stats.oversize == 1 && host.s.stats.malformed >= 2;
  }));
  EXPECT_EQ(host.got[0].bytes, std::vector<uint8_t>({9}));
  close(raw);
}

// A game's session outlives its host: when the host falls silent (a crash)
// or leaves, the members drop it and agree on the lowest id as the new host,
// and messages between them go on. Without migration (before a game) the
// host going ends the session, as above.
TEST(NetSession, WithMigrationTheMembersAgreeOnANewHostWhenTheHostGoes) {
  for (bool crash : {true, false}) {
    SCOPED_TRACE(crash ? "host falls silent" : "host leaves");
    HostNetConfig c;
    c.timeoutMs = 600;
    HostNetConfig mute = c;
    if (crash) mute.keepAliveMs = 600000;  // says nothing after the joins
    Peer host, p[3];
    ASSERT_TRUE(host.Start(mute));
    ASSERT_TRUE(host.s.Create(Desc("Migrating")));
    uint32_t hostId = host.s.PlayerId();
    for (auto& q : p) {
      ASSERT_TRUE(q.Start(c));
      auto found = Find(q, host);
      ASSERT_EQ(found.size(), 1u);
      ASSERT_TRUE(q.s.Join(found[0].instance));
      q.s.SetHostMigration(true);
    }
    ASSERT_TRUE(WaitFor([&] {
      for (auto& q : p)
        if (q.s.Players().size() != 4) return false;
      return true;
    }));
    uint32_t lowest = p[0].s.PlayerId();
    for (auto& q : p)
      if (int32_t(q.s.PlayerId()) < int32_t(lowest)) lowest = q.s.PlayerId();
    if (!crash) host.s.Close();
    for (auto& q : p) {
      EXPECT_TRUE(WaitFor([&] { return q.HasSys(HostSysMsg::DestroyPlayer, hostId); }));
      EXPECT_TRUE(WaitFor([&] { return q.s.HostPlayerId() == lowest; }));
      EXPECT_EQ(q.s.Players().size(), 3u);
      EXPECT_NE(q.s.PlayerId(), 0u) << "still in the session";
    }
    // Nobody else was taken for gone, and all still talk to all.
    for (auto& q : p)
      for (auto& r : p) EXPECT_FALSE(q.HasSys(HostSysMsg::DestroyPlayer, r.s.PlayerId()));
    const uint8_t hello[] = {4, 5};
    size_t before[3];
    for (int k = 0; k < 3; ++k) before[k] = p[k].GotCount();
    for (auto& q : p) EXPECT_EQ(q.s.Send(0, hello, sizeof hello), 0);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(WaitFor([&] { return p[k].GotCount() == before[k] + 2; })) << k;
    for (auto& q : p) q.s.Stop();
    host.s.Stop();
  }
}

// A member alone after all others fell silent hosts a session of one: it
// learns after the time-out that everyone else is gone.
TEST(NetSession, AMemberCutOffFromEveryoneFindsItselfAlone) {
  HostNetConfig c;
  c.timeoutMs = 500;
  HostNetConfig mute = c;
  mute.keepAliveMs = 600000;
  Peer host, quiet, a;
  ASSERT_TRUE(host.Start(mute) && quiet.Start(mute) && a.Start(c));
  ASSERT_TRUE(host.s.Create(Desc("Alone")));
  auto found = Find(quiet, host);
  ASSERT_TRUE(quiet.s.Join(found[0].instance));
  ASSERT_EQ(Find(a, host).size(), 1u);
  ASSERT_TRUE(a.s.Join(found[0].instance));
  a.s.SetHostMigration(true);
  ASSERT_TRUE(WaitFor([&] { return a.s.Players().size() == 3; }));
  EXPECT_TRUE(WaitFor([&] { return a.s.Players().size() == 1; }));
  EXPECT_TRUE(a.HasSys(HostSysMsg::DestroyPlayer, host.s.PlayerId()));
  EXPECT_TRUE(a.HasSys(HostSysMsg::DestroyPlayer, quiet.s.PlayerId()));
  EXPECT_EQ(a.s.HostPlayerId(), a.s.PlayerId());
}

// Datagrams with a member's source address but not its key: messages, a
// leave, a roster, a keep-alive. Each is counted as forged and acted on by
// nobody: no message is handed on and nobody is dropped.
TEST(NetSession, DatagramsFromAMembersAddressWithoutItsKeyChangeNothing) {
  Peer host, a, b;
  ASSERT_TRUE(host.Start() && a.Start() && b.Start());
  ASSERT_TRUE(host.s.Create(Desc("Keyed")));
  auto found = Find(a, host);
  ASSERT_TRUE(a.s.Join(found[0].instance));
  ASSERT_EQ(Find(b, host).size(), 1u);
  ASSERT_TRUE(b.s.Join(found[0].instance));
  ASSERT_TRUE(WaitFor([&] { return a.s.Players().size() == 3 && b.s.Players().size() == 3; }));
  const sockaddr_in aAddr = HostLoopbackAddress(a.s.Port());
  const sockaddr_in hostAddr = HostLoopbackAddress(host.s.Port());
  std::mt19937 rng(11);
  auto datagram = [&](uint8_t kind, std::vector<uint8_t> body) {
    std::vector<uint8_t> d = {'B', 'F', '2', 'N', kind, 0, 0, 0};
    d.insert(d.end(), found[0].instance, found[0].instance + 16);
    for (int i = 0; i < 8; ++i) d.push_back(uint8_t(rng()));  // a guessed key
    d.insert(d.end(), body.begin(), body.end());
    return d;
  };
  const std::vector<std::vector<uint8_t>> forged = {
      datagram(9, {0, 0, 0, 0, 1, 2, 3}),  // a message to all
      datagram(8, {}),                     // a leave
      datagram(7, {}),                     // a keep-alive
      datagram(6, {0, 0, 0, 0}),           // an empty roster
  };
  for (int round = 0; round < 50; ++round)
    for (const auto& d : forged) {
      host.s.Inject(d.data(), uint32_t(d.size()), aAddr);   // "from a" to the host
      b.s.Inject(d.data(), uint32_t(d.size()), aAddr);      // "from a" to b
      b.s.Inject(d.data(), uint32_t(d.size()), hostAddr);   // "from the host" to b
    }
  EXPECT_EQ(host.s.stats.forged, 200u);
  EXPECT_EQ(b.s.stats.forged, 400u);
  EXPECT_EQ(host.GotCount(), 0u);
  EXPECT_EQ(b.GotCount(), 0u);
  EXPECT_EQ(host.s.Players().size(), 3u);
  EXPECT_EQ(b.s.Players().size(), 3u);
  EXPECT_FALSE(host.HasSys(HostSysMsg::DestroyPlayer, a.s.PlayerId()));
  EXPECT_FALSE(b.HasSys(HostSysMsg::DestroyPlayer, a.s.PlayerId()));
  // The real ones still count.
  const uint8_t real[] = {8};
  a.s.Send(0, real, 1);
  EXPECT_TRUE(WaitFor([&] { return host.GotCount() == 1 && b.GotCount() == 1; }));
}

// A join asks the host and returns at once: the answer comes in on the
// receive thread, and a host that never answers leaves the joiner in no
// session once the wait is over.
TEST(NetSession, AJoinReturnsAtOnceAndTheAnswerComesLater) {
  Peer host, a, late;
  HostNetConfig c;
  c.joinWaitMs = 400;
  ASSERT_TRUE(host.Start() && a.Start(c) && late.Start(c));
  ASSERT_TRUE(host.s.Create(Desc("Async")));
  auto found = Find(a, host);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(a.s.JoinState(), HostJoinState::None);
  ASSERT_TRUE(a.s.BeginJoin(found[0].instance));
  EXPECT_NE(a.s.JoinState(), HostJoinState::None);
  EXPECT_TRUE(WaitFor([&] { return a.s.JoinState() == HostJoinState::Joined; }));
  EXPECT_NE(a.s.PlayerId(), 0u);

  ASSERT_EQ(Find(late, host).size(), 1u);
  host.s.Stop();  // nobody answers any more
  ASSERT_TRUE(late.s.BeginJoin(found[0].instance));
  EXPECT_TRUE(WaitFor([&] { return late.s.JoinState() == HostJoinState::None; }));
  EXPECT_EQ(late.s.PlayerId(), 0u);
}

TEST(NetSession, PeerListsAreParsed) {
  struct Case {
    const char* text;
    bool ok;
    size_t count;
  } cases[] = {
      {"127.0.0.1", true, 3},
      {"127.0.0.1:5000", true, 1},
      {"10.0.0.2:5000, 10.0.0.3", true, 4},
      {"host.example", false, 0},
      {"127.0.0.1:0", false, 0},
      {"127.0.0.1:99999 127.0.0.2:7", false, 1},
      {"", true, 0},
  };
  for (const Case& c : cases) {
    std::vector<sockaddr_in> out;
    EXPECT_EQ(HostParsePeers(c.text, 47610, 3, out), c.ok) << c.text;
    EXPECT_EQ(out.size(), c.count) << c.text;
  }
  std::vector<sockaddr_in> out;
  HostParsePeers("127.0.0.5:6001", 1, 1, out);
  EXPECT_EQ(ntohs(out[0].sin_port), 6001);
  EXPECT_EQ(ntohl(out[0].sin_addr.s_addr), 0x7f000005u);
}

}  // namespace

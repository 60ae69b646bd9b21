// The relay of command words over real UDP sockets on the loopback address:
// a server and three clients, each with its own session layer, receive
// thread and command-stream state.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "host/udp.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/direct_play.h"
#include "net/lockstep.h"
#include "net/relay.h"
#include "net/net_harness.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "support/full_copy.h"

namespace {

using namespace std::chrono_literals;

struct Game {
  std::vector<std::unique_ptr<DirectPlayLink>> links;
  std::vector<std::unique_ptr<NetComputer>> pcs;

  bool Start(int computers) {
    for (int k = 0; k < computers; ++k) {
      HostNetConfig c;
      c.portFirst = 0;
      c.portCount = 1;
      c.timeoutMs = 20000;
      links.push_back(std::make_unique<DirectPlayLink>());
      if (!links.back()->Start(c)) return false;
    }
    HostSessionDesc d{};
    std::memcpy(d.application, GameApplicationId, 16);
    d.maxPlayers = 4;
    if (!links[0]->session.Create(d)) return false;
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
      if (found.size() != 1 || !s.Join(found[0].instance)) return false;
      ids.push_back(s.PlayerId());
    }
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
    for (int i = 0; i < 200; ++i) Tick([](int) {});
    return true;
  }

  // One clock tick and one frame on every computer.
  template <class Issue>
  void Tick(Issue issue) {
    for (size_t k = 0; k < pcs.size(); ++k) {
      pcs[k]->Enter();
      InternalClock += 1;
      NetworkTick();
      issue(int(k));
      UpdateGame(1);
      pcs[k]->Leave();
    }
  }

  // Master-stream words the clients have received.
  uint64_t ClientWords() const {
    uint64_t n = 0;
    for (size_t k = 1; k < pcs.size(); ++k) n += pcs[k]->teams[0].E;
    return n;
  }

  ~Game() {
    SetNetTransport(nullptr);
    for (auto& l : links) l->Stop();
  }
};

// Every client queues n 2-word commands each tick (the datagrams get 100 us
// to travel between ticks). Counters, per client and tick: the words offered
// to the master stream (all clients' commands and the markers), the words that
// arrived at the clients and those they hold committed (visible to their
// game), the words the clients' rings refused; and committed words per second.
void BM_RelayFourComputers(benchmark::State& state) {
  const int n = int(state.range(0));
  Game g;
  if (!g.Start(4)) {
    state.SkipWithError("no loopback game");
    return;
  }
  auto arrived = [&] {
    uint64_t words = 0;
    for (size_t k = 1; k < g.pcs.size(); ++k) words += g.pcs[k]->teams[0].RecvPos;
    return words;
  };
  auto written = [&] {
    uint64_t words = 0;
    for (size_t k = 1; k < g.pcs.size(); ++k) words += g.pcs[k]->teams[k + 1].W;
    return words;
  };
  const uint64_t before = g.ClientWords(), arrivedBefore = arrived(), writtenBefore = written();
  uint64_t ticks = 0;
  for (auto _ : state) {
    ticks++;
    g.Tick([n](int k) {
      if (k == 0) return;
      for (int i = 0; i < n; ++i) {
        AddCommandWord(cmdIgnoreComplaints);
        AddCommandWord(uint16_t(k + 1));
      }
      SendCommands();
    });
    std::this_thread::sleep_for(100us);
  }
  const double t = double(ticks ? ticks : 1);
  const double words = double(g.ClientWords() - before);
  state.counters["words/s"] = benchmark::Counter(words, benchmark::Counter::kIsRate);
  state.counters["offered/tick"] = 3.0 * 2 * n + 6.0 / 3;
  state.counters["arrived/tick"] = double(arrived() - arrivedBefore) / t / 3;
  state.counters["committed/tick"] = words / t / 3;
  state.counters["refused/tick"] = (3.0 * 2 * n * t - double(written() - writtenBefore)) / t;
}
BENCHMARK(BM_RelayFourComputers)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(3000)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(12)
    ->Arg(24);

// From a client's queued command to the same client holding it in its
// master stream: the added delay, in wall time and in clock ticks.
void BM_RelayRoundTrip(benchmark::State& state) {
  Game g;
  if (!g.Start(4)) {
    state.SkipWithError("no loopback game");
    return;
  }
  uint64_t ticks = 0, trips = 0;
  for (auto _ : state) {
    const uint32_t end = g.pcs[1]->teams[0].E;
    bool queued = false;
    for (int i = 0; i < 2000 && g.pcs[1]->teams[0].E <= end + 3; ++i) {
      g.Tick([&](int k) {
        if (k != 1 || queued) return;
        queued = true;
        Queue({cmdIgnoreComplaints, 1});
      });
      ticks++;
      std::this_thread::sleep_for(50us);
    }
    trips++;
  }
  state.counters["ticks"] = double(ticks) / double(trips ? trips : 1);
}
BENCHMARK(BM_RelayRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace

BENCHMARK(BM_FullCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

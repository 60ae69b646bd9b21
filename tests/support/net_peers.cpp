/*
 * Plays one network game between several peer programs on this machine and collects what they
 * wrote. RunNetworkPeers turns the plan into environment variables, starts a process per computer,
 * polls their results files to carry out faults and notice the end, then stops them and parses the
 * files into PeerResults. The Expect functions compare the world values of those results step by
 * step. The plan travels out as text and the results come back as lines of keyword and fields, so
 * the formats here must match what the peer program reads and writes.
 */
#include "support/net_peers.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <time.h>
#include <thread>

#include "support/game_process.h"

namespace fs = std::filesystem;

namespace {

// Orders {1, 2} at step 5 and the named order "x" at step 9 give "5:1,2;9:x".
std::string OrdersText(const PeerPlan& p) {
  std::string s;
  for (const auto& [step, words] : p.orders) {
    if (!s.empty()) s += ';';
    s += std::to_string(step) + ':';
    for (size_t i = 0; i < words.size(); ++i) s += (i ? "," : "") + std::to_string(words[i]);
  }
  for (const auto& [step, words] : p.named) {
    if (!s.empty()) s += ';';
    s += std::to_string(step) + ':' + words;
  }
  return s;
}

std::string ChatsText(const PeerPlan& p) {
  std::string s;
  for (const PeerChat& c : p.chats) {
    if (!s.empty()) s += ';';
    s += std::to_string(c.step) + ':' + std::to_string(c.recipients) + ':' + c.text;
  }
  return s;
}

bool Done(const fs::path& out) { return ReadFile(out).find("done\n") != std::string::npos; }

// The step at which the computer's player leaves through the screens; empty: never.
std::string LeaveStep(const PeerGame& game, int32_t k) {
  for (const PeerFault& f : game.faults)
    if (f.computer == k && !f.kill) return std::to_string(f.step);
  return "";
}

// The moment of the start at which the computer is to go, as its program is told it.
std::string GoesAtStart(const PeerGame& game, int32_t k) {
  for (const PeerFault& f : game.faults)
    if (f.computer == k) switch (f.at) {
        // This break leaves just the switch, so the loop goes on to look for another fault of the
        // same computer.
        case PeerMoment::Step: break;
        case PeerMoment::Start: return "1";
        case PeerMoment::BeforeGo: return "nogo";
        case PeerMoment::AfterGo: return "go";
        case PeerMoment::BeforeReady: return "ready";
      }
  return "";
}

}  // namespace

// A stat that was not reported looks the same as one reported as 0.
int64_t Stat(const PeerResult& r, const std::string& name) {
  auto it = r.stats.find(name);
  return it == r.stats.end() ? 0 : it->second;
}

// Steps that one side did not record are skipped without a failure, so the returned count of
// matching steps is what shows that enough was compared. It stops at the first mismatch, so one
// divergence is reported once and not again for every step after it.
int32_t ExpectWorldsAlike(const PeerResult& a, const PeerResult& b, const std::string& who, int32_t from,
                          int32_t to) {
  int32_t compared = 0;
  for (const auto& [step, world] : a.worlds) {
    if (step < from || step > to) continue;
    auto it = b.worlds.find(step);
    if (it == b.worlds.end()) continue;
    EXPECT_EQ(it->second, world) << who << " differs at step " << step << "\n" << b.log;
    if (it->second != world) break;
    compared++;
  }
  return compared;
}

void ExpectSameWorlds(const std::vector<PeerResult>& r, int32_t steps) {
  ASSERT_FALSE(r.empty());
  for (const PeerResult& p : r) ASSERT_TRUE(p.finished) << p.log;
  // Computer 0 is the reference for the rest. The tenth of slack allows for steps that one side
  // lacks; the division rounds down, so 15 steps need 13 matches.
  for (size_t k = 1; k < r.size(); ++k) {
    const std::string who = "computer " + std::to_string(k);
    EXPECT_GE(ExpectWorldsAlike(r[0], r[k], who), steps * 9 / 10) << r[k].log;
  }
}

std::vector<PeerResult> RunNetworkPeers(const PeerGame& game) {
  const size_t n = game.computers.size();
  // A port range of this process's own below the system's passing ports, and
  // a game name of this run's own: the computers of a run join only their
  // own game, even if runs side by side share a range.
  static int runs = 0;
  // Within the test's own window of ports when it is given one.
  const uint16_t given = std::getenv("BF_TEST_PORT_FIRST") ? TestGamePort() : 0;
  // Blocks of 8 ports: process 1600 gets 20000 + 10 * 8 = 20080. The highest block starts at 32712
  // and ends at 32719.
  const int port = given ? given : 20000 + int(getpid() % 1590) * 8;
  // The two remainders hold the name to 11 characters at most.
  const std::string name = "G" + std::to_string(getpid() % 10000000) + "-" + std::to_string(++runs % 100);
  std::string until;
  for (const std::string& c : game.until) until += (until.empty() ? "" : ";") + c;
  // Held until the function returns: the folders are removed with their holders, and the results
  // in them are read last.
  std::vector<Folders> folders;
  std::vector<pid_t> pids;
  for (size_t k = 0; k < n; ++k) {
    folders.push_back(MakeSharedArtFolders("peer" + std::to_string(k)));
    const PeerPlan& p = game.computers[k];
    GameStart how;
    how.program = BF_NET_PEER_BINARY;
    how.out = "peer.log";
    // Times 7 plus k keeps the random seeds of up to 7 computers apart from those of the next
    // fault seed: seed 3 gives computer 2 the value 23.
    how.env = {{"BRICKFEUD_PORT", std::to_string(port)},
               {"BRICKFEUD_PEERS", "127.0.0.1"},
               {"BF_PEER_ROLE", k == 0 ? "host" : "join"},
               {"BF_PEER_TEAM", std::to_string(p.team)},
               {"BF_PEER_NODES", std::to_string(n)},
               {"BF_PEER_STEPS", std::to_string(game.steps)},
               {"BF_PEER_ORDERS", OrdersText(p)},
               {"BF_PEER_OUT", (folders.back().runtime / "results.txt").string()},
               {"BF_PEER_SLOT", std::to_string(game.slot)},
               {"BF_PEER_LEVEL", std::to_string(game.level)},
               {"BF_PEER_COMPUTERS", std::to_string(game.computerMask)},
               {"BF_PEER_LOSS", std::to_string(game.lossPercent)},
               {"BF_PEER_DUP", std::to_string(game.duplicatePercent)},
               {"BF_PEER_LATE", std::to_string(game.latePercent)},
               {"BF_PEER_SEED", std::to_string(game.faultSeed * 7 + k)},
               {"BF_PEER_CHATS", ChatsText(p)},
               {"BF_PEER_LOAN", std::to_string(game.loan)},
               {"BF_PEER_UNTIL", until},
               {"BF_PEER_GAME", name},
               {"BF_PEER_EXPECT", std::to_string(p.expectChats)},
               {"BF_PEER_DRAW", p.draws ? "1" : "0"},
               {"BF_PEER_STEP_MS", std::to_string(p.stepMs)},
               {"BF_PEER_TIMEOUT", std::to_string(game.sessionTimeoutMs)},
               {"BF_PEER_LEAVE", LeaveStep(game, int32_t(k))},
               {"BF_PEER_VANISH", GoesAtStart(game, int32_t(k))},
               {"BF_PEER_STALL_MS", std::to_string(p.startStallMs)},
               {"BF_PEER_TRACE", game.trace ? "1" : ""},
               {"BF_PEER_TICKS", std::to_string(game.ticksPerStep)},
               {"BF_PEER_DUMP_STEP", std::getenv("BF_PEER_DUMP_STEP") ? std::getenv("BF_PEER_DUMP_STEP") : ""}};
    pids.push_back(StartGame(folders.back(), how));
    // The host first, so that the others find its game.
    if (k == 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // The limit starts counting once all the computers have been started.
  const auto end = std::chrono::steady_clock::now() + game.limit;
  // One entry per fault, where 0 means not yet seen; the polling loop below uses that to handle
  // each fault once.
  std::vector<int64_t> faultMs(game.faults.size(), 0);
  auto leaves = [&](size_t k) {
    for (const PeerFault& f : game.faults)
      if (f.computer == int32_t(k)) return true;
    return false;
  };
  // Each pass looks at the faults first and then at who has finished. A computer named in a fault
  // is left out of the finish test, since it may go before writing "done", and its end must not
  // stop the game for the others.
  for (;;) {
    bool all = true, ended = false;
    for (size_t i = 0; i < game.faults.size(); ++i) {
      const PeerFault& f = game.faults[i];
      if (faultMs[i] || f.computer < 0 || size_t(f.computer) >= n) continue;
      const std::string text = ReadFile(folders[size_t(f.computer)].runtime / "results.txt");
      // The newline in front ties the match to the start of a line, and the space behind the step
      // keeps step 1 from matching "clock 12".
      const std::string at =
          f.at != PeerMoment::Step ? std::string("\nvanishing\n") : "\nclock " + std::to_string(f.step) + " ";
      const size_t pos = text.find(at);
      if (pos == std::string::npos) continue;
      if (f.kill) {
        kill(pids[size_t(f.computer)], SIGKILL);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Milliseconds of the monotonic clock: 12 s and 345678901 ns become 12345.
        faultMs[i] = (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
      } else {
        faultMs[i] = std::atoll(text.c_str() + pos + at.size());  // its player leaves at that step
      }
    }
    for (size_t k = 0; k < n; ++k) {
      if (leaves(k)) continue;  // the others play to the end
      all = all && Done(folders[k].runtime / "results.txt");
      // A computer that stopped (left unreaped until the end) ends the game.
      siginfo_t info{};
      // WNOWAIT leaves the ended child for WaitForExit to reap. waitid also returns 0 when nothing
      // has ended, so info starts zeroed and si_pid tells the two cases apart.
      ended = ended || (waitid(P_PID, id_t(pids[k]), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pids[k]);
    }
    if (all || ended || std::chrono::steady_clock::now() > end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::vector<PeerResult> results(n);
  for (size_t k = 0; k < n; ++k) {
    // No child has been reaped yet, so each pid still belongs to its own computer even if that one
    // has ended.
    kill(pids[k], SIGTERM);
    if (const char* keep = std::getenv("BF_PEER_KEEP")) {
      // Kept for reading afterwards: a folder that cannot be made or written
      // to loses the copies, not the game's result.
      std::error_code ignored;
      fs::create_directories(keep, ignored);
      for (const char* f : {"results.txt", "results.txt.bin", "peer.log"})
        if (fs::exists(folders[k].runtime / f))
          fs::copy_file(folders[k].runtime / f, fs::path(keep) / (std::to_string(k) + f),
                        fs::copy_options::overwrite_existing, ignored);
    }
    // Waiting comes before reading, so the results file no longer changes while it is parsed.
    WaitForExit(pids[k], std::chrono::seconds(20));
    PeerResult& r = results[k];
    r.faultMs = faultMs;
    const std::string text = ReadFile(folders[k].runtime / "results.txt");
    r.finished = text.find("done\n") != std::string::npos;
    std::istringstream in(text);
    std::string word;
    // Reads keyword by keyword, and each branch consumes its own fields. Free text has to be taken
    // up to the end of the line, or its words would be read as keywords. A field that does not
    // parse puts the stream in its failed state and ends the loop, as when a killed computer's
    // last line stops short.
    while (in >> word) {
      if (word == "chat") {
        int32_t step, sender;
        std::string said;
        // getline keeps the space after the sender, which substr(1) drops; the empty check comes
        // first because substr(1) of an empty string throws.
        if (in >> step >> sender && std::getline(in, said) && !said.empty()) r.chats.push_back({sender, said.substr(1)});
        continue;
      }
      if (word == "seed") {
        std::string w;
        if (in >> w && w == "moved") r.seedMoves++;
        continue;
      }
      if (word == "clock") {
        int32_t step;
        long long ms;
        // A second line for the same step replaces the first.
        if (in >> step >> ms) r.clock[step] = ms;
        continue;
      }
      if (word == "departure") {
        int32_t step, team;
        if (in >> step >> team) r.departures.push_back({step, team});
        continue;
      }
      if (word == "run") {
        std::string line;
        std::getline(in, line);
        r.runs.push_back(line);
        continue;
      }
      if (word == "back") {
        in >> r.backMode;
        continue;
      }
      if (word == "shown") {
        std::string line;
        std::getline(in, line);
        if (!line.empty()) r.shownBack.push_back(line.substr(1));
        continue;
      }
      if (word == "drawn") {
        in >> r.insideDrawn;
        continue;
      }
      if (word == "team") {
        int32_t t, loan;
        std::string w;
        // The word between team and loan is read just to get past it. The range check guards the
        // index into loans.
        if (in >> t >> w >> loan && t >= 0 && t < 5) r.loans[t] = loan;
        continue;
      }
      if (word == "stat") {
        std::string name;
        long long v;
        if (in >> name >> v) r.stats[name] = v;
        continue;
      }
      // Unknown words are passed over one at a time, so the rest of such a line is still searched
      // for keywords.
      if (word != "step") continue;
      int32_t step;
      std::string w;
      unsigned world;
      // The world value is hexadecimal. Without the return to std::dec, a following "step 10"
      // would be read as step 16.
      if (in >> step >> w >> std::hex >> world >> std::dec) r.worlds[step] = world;
    }
    if (game.slot >= 0) {
      // The work tree is searched at every depth for this exact name; if several files match, the
      // last one visited is kept.
      const std::string name = "SLOT" + std::to_string(game.slot) + ".DAT";
      for (const auto& e : fs::recursive_directory_iterator(folders[k].work))
        if (e.is_regular_file() && e.path().filename() == name) r.slotBytes = ReadFile(e.path());
    }
    // The excerpts are cut to keep failure messages readable; a log that does not exist adds
    // nothing, as ReadFile returns an empty string.
    r.log = "computer " + std::to_string(k) + ":\n" + text.substr(0, 2000) + "\n" +
            ReadFile(folders[k].runtime / "peer.log").substr(0, 4000) + ReadFile(folders[k].work / "error.log");
  }
  return results;
}

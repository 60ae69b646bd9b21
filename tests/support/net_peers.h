// Network games of several real game processes on the loopback address: each
// computer runs in its own process with its own installation folder, lock and
// world; one creates the game on the set-up screen, the others join it there,
// every one takes its team, and then all play with the orders given them.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A chat line its player types on the messages screen and sends with Enter.
struct PeerChat {
  int32_t step;
  uint32_t recipients;  // bit t - 1 for team t
  std::string text;
};

// One computer: its team, the command words it queues at given game steps,
// the chat lines it sends, and how it runs.
struct PeerPlan {
  int32_t team = 1;
  std::vector<std::pair<int32_t, std::vector<uint16_t>>> orders;  // (game step, words)
  // (game step, "w,w,...") orders whose words may also be H and I (the index
  // and id of the team's newest house, as that computer sees it) or Pk.b (a
  // plot for a house of kind k in the far corner of block b)
  std::vector<std::pair<int32_t, std::string>> named;
  std::vector<PeerChat> chats;
  int32_t expectChats = 0;  // chat messages it waits for before it ends
  bool draws = true;        // false: its map view never draws the objects
  int32_t stepMs = 0;       // extra milliseconds per game step (a slow computer)
  int32_t startStallMs = 0; // a joining computer stands still this long as the start reaches it
};

// When in the start of the game a computer goes (it stops there and is killed).
enum class PeerMoment {
  Step,         // at the fault's game step
  Start,        // a joining computer, as the host's Start reaches it, before it answers
  BeforeGo,     // the host, once its Start has reached the others, before it tells any to go
  AfterGo,      // the host, once it has told every other computer to go
  BeforeReady,  // a joining computer, once told to go, before it says it is ready
};

// A computer that leaves the game: killed with SIGKILL when it reaches a
// game step or a moment of the start, or its player leaving through the
// screens at that step.
struct PeerFault {
  int32_t computer = -1;  // -1 none
  int32_t step = 0;
  bool kill = true;
  PeerMoment at = PeerMoment::Step;
};

// The whole game: computer 0 hosts.
struct PeerGame {
  std::vector<PeerPlan> computers;
  int32_t steps = 100;        // game steps played before the results are taken
  int32_t lossPercent = 0;    // sent messages lost, repeated and held back
  int32_t duplicatePercent = 0;
  int32_t latePercent = 0;
  uint32_t faultSeed = 1;
  int32_t slot = -1;          // a saved-game slot every computer writes with its results; -1 none
  int32_t level = -1;         // the mission the host sets up; -1 the set-up screen's own
  uint32_t computerMask = 0;  // teams (bit t) the host gives to the computer
  int32_t loan = 0;           // every computer plays on until each team's loan is at least this
  // and until each of these holds: "stat>=v", "stat<=v" or "stat==v" over the
  // stats of PeerResult, seen at the start of a step (the same step everywhere)
  std::vector<std::string> until;
  std::chrono::seconds limit{900};  // only a guard against a hung game: the game ends on its conditions
  std::vector<PeerFault> faults;    // each in turn; the others play on to the end without them
  int32_t sessionTimeoutMs = 20000; // silence after which the session takes a player for gone
  bool trace = false;               // every computer writes each command it runs
  int32_t ticksPerStep = 0;         // clock ticks of a game step on every computer; 0 the game's own
};

// What one computer ended with.
struct PeerResult {
  bool finished = false;                 // reached the last step and wrote its results
  std::map<int32_t, uint32_t> worlds;    // world fingerprint at the start of each game step
  int32_t loans[5] = {};                 // each team's loan when it wrote its results
  std::string slotBytes;                 // the written slot file; empty without one
  std::map<std::string, int64_t> stats;  // what the game did by the last step ("day", "team1.cash", ...)
  std::vector<std::pair<int32_t, std::string>> chats;  // (sender team, text) as its log got them
  int32_t insideDrawn = 0;               // characters shown in houses that its view drew
  int32_t seedMoves = 0;                 // times the shared seed moved outside the game steps and commands
  std::string log;                       // its results file and its output, for failure messages
  std::map<int32_t, int64_t> clock;      // the monotonic clock (ms) at the start of each game step
  std::vector<std::pair<int32_t, int32_t>> departures;  // (step, team) of each "left the game" message
  std::vector<std::string> runs;         // "code at step seed" of each command run (with trace)
  std::vector<int64_t> faultMs;          // the monotonic clock (ms) when each fault was made
  // A start that did not come here: the mode it came back to (-1: none such)
  // and the texts its screen printed there.
  int32_t backMode = -1;
  std::vector<std::string> shownBack;
};

// A stat of the result, 0 when it was not written.
int64_t Stat(const PeerResult& r, const std::string& name);

// Computer b's world fingerprints at the steps from..to that both took are
// a's (a failure naming b and the first step where not); how many compared.
int32_t ExpectWorldsAlike(const PeerResult& a, const PeerResult& b, const std::string& who, int32_t from = 0,
                          int32_t to = INT32_MAX);
// Every computer finished, and holds the host's (computer 0's) world at nine
// in ten of the steps at least.
void ExpectSameWorlds(const std::vector<PeerResult>& r, int32_t steps);

// Runs the game; the results in the order of the computers.
std::vector<PeerResult> RunNetworkPeers(const PeerGame& game);

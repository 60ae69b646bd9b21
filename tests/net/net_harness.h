// Several computers' command-stream state in one process: each computer's
// globals are swapped in while it runs, so every one keeps its own rings,
// clocks, seeds and a small world of its own.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/game_state.h"
#include "net/net_team.h"
#include "net/setup_block.h"

class NetTransport;

// One computer's copy of everything the command stream and its commands touch.
struct NetComputer {
  NetComputer();
  void Enter();  // makes this computer's state the current one
  void Leave();  // keeps the current state as this computer's

  NetTeamRecord teams[NumNetTeams];
  int32_t atomics[56];
  uint32_t history[16];
  uint32_t seed = 0, seed2 = 0;
  int32_t gameSpeed = 1, endGameReason = 0, savedModeChanged = 0;
  int32_t gameClock[4] = {};  // the housekeeping's day and sub-tick counters
  uint32_t cheatMask = 0;
  TeamInfoRecord teamInfo[5];
  uint32_t teamStatus[6] = {};
  uint32_t nodeTable[4];
  int32_t nodeCount = 0;
  uint32_t myId = 0;
  SetupBlock setup{};
  std::vector<char> talk;
  uint32_t talkPos = 0;
  int32_t ignoreComplaints = 0, refused = 0, foreign = 0;
  int32_t origin = 0, sender = 0;  // the stream's sender as this computer runs and writes it
  int32_t messSent = 0, messRcd = 0, messChk = 0, messDropped = 0;
  NetTransport* transport = nullptr;

  // The small world: driven by Random in every step and by the commands.
  uint32_t world = 0;
  int32_t steps = 0;
};

// Arena and ring buffers for the tests; then a fresh single-computer game:
// team myTeam, its own server, markers allowed, the game running.
void StartLocalGameForTest(int32_t myTeam = 1, uint32_t seed = 12345);

// Makes the current state that of computer k of a network game of n computers
// (player id PlayerId(k), node k, team k + 1; computer 0 serves), at its start.
void StartNetworkGameForTest(int32_t k, int32_t n, NetTransport* transport);
// The same for computers whose player ids are ids (computer k has ids[k] and
// plays team k + 1; computer 0 serves); their nodes follow from the sorted ids.
void StartNetworkGameWithIds(int32_t k, const std::vector<uint32_t>& ids, NetTransport* transport);

// The world step the placeholder game step runs in these tests.
void TestWorldStep();
// Run once per game step, on its last sub-tick, by an object of the harness's
// own (every computer's world has it); none when null.
extern void (*TestGameStep)();
extern NetComputer* CurrentComputer;

// Queues one command (code and operands) and sends it.
void Queue(std::initializer_list<uint16_t> words);
// Commits words to the master stream as they stand, unchecked, the way a
// server's stream arrives at a client (the current computer serves).
void PutInMasterStream(const std::vector<uint16_t>& words);

// Codes of the commands in the master stream between two positions.
std::vector<uint16_t> CommandsBetween(uint32_t from, uint32_t to);

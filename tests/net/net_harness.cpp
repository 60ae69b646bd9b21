/*
 * Lets several computers of one network game take turns in a single process. Enter loads a
 * computer's saved state into the program's globals, the ordinary net code then runs on them, and
 * Leave saves them again, so the two calls must be paired and only one computer may be current.
 * The start functions set up whatever state is current, which for a simulated computer means
 * calling them between Enter and Leave. The object pools and the object list are not swapped: one
 * shared object carries the world step, which advances the world of CurrentComputer.
 */
#include "net_harness.h"

#include <cstring>

#include "net/command_rings.h"
#include "net/do_commands.h"
#include "net/end_game_reasons.h"
#include "net/in_process_transport.h"
#include "net/lockstep.h"
#include "net/node_table.h"
#include "net/relay.h"
#include "net/transport.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "world/arena.h"
#include "game/game_reset.h"
#include "sim/programs.h"
#include "world/pools.h"

// Entry i belongs to atomics[i] in the constructor, Enter and Leave. A global that differs between
// computers but is not swapped here or in those functions would leak from one computer into the
// next.
static std::atomic<int32_t>* const SharedInts[] = {
    &SyncCount,     &AllowedSyncCount, &TimerSyncCount,   &NextSync,         &PlayAhead,
    &TicksPerSync,  &TimeTillBroadcast, &LastBroadcastSync, &NetTickDepth,   &fNetworkBusy,
    &fOverflow,     &fAllTeamsReady,   &fGamePaused,      &fGameHalted,      &fPauseWait,
    &fInSync,       &fOutOfSyncSent,   &fSkippedSync,     &LastSendTime,     &NewServer,
    &NewServerTeam, &NewServerTime,    &NewServerStage,   &ServerNode,       &ServerTeam,
    &LocalNode,     &NumNodes,         &MyTeam,           &fGameActive,      &fNetworkGame,
    &InternalClock, &ChangeOldServer,  &ChangeReported,   &ChangeOldEnd,     &ChangeSwitchTime,
    &ChangeReportTime, &ServerStreamEnd, &ChangeOldServerId, &DepartedTeams,
    &GoneTeams,     &GonePosted,       &LostServer,       &LostServerTeam,   &HandoverWaiting,
    &HandoverEnd,   &HandoverTeam,     &HandoverTime,     &HandoverHeld[0],  &HandoverHeld[1],
    &HandoverHeld[2], &HandoverHeld[3], &HandoverHeld[4],
};
// The list has 52 entries for 56 places; one grown past that would make Leave write beyond the
// array.
static_assert(std::size(SharedInts) <= sizeof(NetComputer::atomics) / sizeof(int32_t));

NetComputer* CurrentComputer = nullptr;

static bool ArenaReady = false;
static char* ProcessTalkBuffer = nullptr;  // the program's own, put back on Leave
// Runs its body once per process. TalkBuffer is noted here, before the first Enter can point it at
// a computer's own buffer, because the constructor comes through here first.
static void EnsureArena() {
  if (!ArenaReady) {
    if (!ArenaSize) ArenaInit();  // keeps a test's own object world
    InitNetBuffers();
    InitTeamRecords();
    ProcessTalkBuffer = TalkBuffer;
    ArenaReady = true;
  }
}

// Each team record gets its own ring from the arena and holds a reference to it, so swapping the
// records switches rings without copying their words. The shared integers start from the globals'
// values at the time of construction.
NetComputer::NetComputer() : talk(TalkBufferSize) {
  EnsureArena();
  std::memset(teams, 0, sizeof teams);
  for (auto& t : teams) {
    auto* ring = ArenaNew<uint16_t>(RingBufferWords, "Network inbuff");
    // Every unwritten word reads 0x5555 and not whatever the arena held before, which keeps runs
    // alike.
    std::memset(ring, 0x55, RingBufferBytes);
    t.Ring = RingRefOf(ring);
    t.Node = -1;
    t.Req = -1;
  }
  for (size_t i = 0; i < std::size(SharedInts); ++i) atomics[i] = *SharedInts[i];
  for (auto& h : history) h = 0;
  std::memset(teamInfo, 0, sizeof teamInfo);
  for (auto& id : nodeTable) id = FreeNodeId;
}

// Must load every field that Leave saves; one handled on a single side would carry a computer's
// value over to another.
void NetComputer::Enter() {
  std::memcpy(NetTeam, teams, sizeof teams);
  for (size_t i = 0; i < std::size(SharedInts); ++i) *SharedInts[i] = atomics[i];
  for (int i = 0; i < 16; ++i) SyncSeedHistory[i] = history[i];
  RndSeed = seed;
  RndSeed2 = seed2;
  GameSpeed = gameSpeed;
  LoopCounter = gameClock[0];
  IntervalCount = gameClock[1];
  GameTime = gameClock[2];
  EventCounter = gameClock[3];
  EndGameReason = endGameReason;
  SavedModeChanged = savedModeChanged;
  CheatMask = cheatMask;
  std::memcpy(TeamInfo, teamInfo, sizeof teamInfo);
  for (int i = 0; i < 6; ++i) TeamRecords[i].Status = teamStatus[i];
  std::memcpy(NodeTable, nodeTable, sizeof nodeTable);
  NodeCount = nodeCount;
  myIDs = myId;
  CurrGame = setup;
  // Only the pointer changes, so chat text is written straight into this computer's buffer and
  // Leave has just the position to save.
  TalkBuffer = talk.data();
  TalkWritePos = talkPos;
  fIgnoreComplaints = ignoreComplaints;
  CommandsRefused = refused;
  CommandsForeign = foreign;
  CommandOrigin = origin;
  MasterSender = sender;
  MessSent = messSent;
  MessRcd = messRcd;
  MessChk = messChk;
  MessDropped = messDropped;
  SetNetTransport(transport);
  CurrentComputer = this;
}

void NetComputer::Leave() {
  std::memcpy(teams, NetTeam, sizeof teams);
  for (size_t i = 0; i < std::size(SharedInts); ++i) atomics[i] = *SharedInts[i];
  for (int i = 0; i < 16; ++i) history[i] = SyncSeedHistory[i];
  seed = RndSeed;
  seed2 = RndSeed2;
  gameSpeed = GameSpeed;
  gameClock[0] = LoopCounter;
  gameClock[1] = IntervalCount;
  gameClock[2] = GameTime;
  gameClock[3] = EventCounter;
  endGameReason = EndGameReason;
  savedModeChanged = SavedModeChanged;
  cheatMask = CheatMask;
  std::memcpy(teamInfo, TeamInfo, sizeof teamInfo);
  for (int i = 0; i < 6; ++i) teamStatus[i] = TeamRecords[i].Status;
  std::memcpy(nodeTable, NodeTable, sizeof nodeTable);
  nodeCount = NodeCount;
  myId = myIDs;
  setup = CurrGame;
  talkPos = TalkWritePos;
  ignoreComplaints = fIgnoreComplaints;
  refused = CommandsRefused;
  foreign = CommandsForeign;
  origin = CommandOrigin;
  sender = MasterSender;
  messSent = MessSent;
  messRcd = MessRcd;
  messChk = MessChk;
  messDropped = MessDropped;
  // The start functions set the transport after Enter, so this is where a computer first gets to
  // keep its own.
  transport = CurrentNetTransport();
  // No global may go on pointing into a NetComputer, which a test can destroy before the next one
  // enters.
  TalkBuffer = ProcessTalkBuffer;
  CurrentComputer = nullptr;
}

void TestWorldStep() {
  NetComputer* c = CurrentComputer;
  if (!c) return;
  // A world that depends on its own past, on the step, on what the commands
  // changed and on every number it draws.
  for (int32_t i = 0; i < GameSpeed; ++i) {
    // The range runs from 1000 to 1255 with the world's low byte, so worlds that differ can also
    // draw differently from the same seed.
    uint32_t draw = Random(1000 + (c->world & 0xff));
    // Multiplying by an odd number modulo 2^32 loses nothing, so two different worlds stay
    // different when all else is equal.
    c->world = (c->world * 2654435761u) ^ (draw + uint32_t(SyncCount) * 31u + CheatMask +
                                           uint32_t(fIgnoreComplaints) * 7u);
  }
  // Counts calls, not rounds: at GameSpeed 4 the world is mixed four times and steps grows by one.
  c->steps += 1;
}

void (*TestGameStep)() = nullptr;

static int32_t WorldStepObject(OPPN*) {
  if (fDrawTick && TestGameStep) TestGameStep();
  return 0;
}

// The game step runs the objects' programs: one object of the Local pool
// carries the tests' world step.
// The arena generation the object list below was last seen in.
static uint32_t ListGeneration = 0;
// May be called before every game: it rebuilds pools and list only when they are missing or stale,
// and adds the object only when the list has none.
static void AddWorldStepObject() {
  // Another test that emptied the arena since leaves the pools and the list
  // naming memory now used for other things: their head is no sentinel then.
  const bool gone = ListGeneration != ArenaGeneration && !(OppnList && OppnList->xpos == SENTINEL_LO && OppnList->next);
  ListGeneration = ArenaGeneration;
  if (!OppnArea || gone) InitOppnPools();
  if (!OppnList || gone) {
    // Both id counters start again with the new list, so a rebuilt world numbers its objects the
    // same way each time.
    BufferID = 0;
    BufferIDLocal = 32768;
    ResetOppnList();
  }
  // Set on every call, even when the object is already there, since the table entry may have been
  // replaced in between.
  PrgTable[PrgIndex(PrgId::Text_prg)].prg = WorldStepObject;
  // The walk skips the head and stops before the last node, the one without a next, so neither end
  // of the list is taken for an object.
  for (OPPN* p = OppnList->next; p && p->next; p = p->next)
    if (p->main_prg == PrgId::Text_prg) return;
  OPPN* p = AllocOppnLocal();
  InsertOppn(OppnList, p, 0, 0);
  p->main_prg = PrgId::Text_prg;
}

void StartLocalGameForTest(int32_t myTeam, uint32_t seed) {
  EnsureArena();
  InitNetBuffers();
  InitTeamRecords();
  AddWorldStepObject();
  ClearNodeTable();
  SetNetTransport(nullptr);
  MyTeam = myTeam;
  for (int t = 0; t < 5; ++t) {
    // With myTeam 1, teams 0 and 1 are active and only team 1 is played by a person.
    TeamInfo[t].Active = (t == 0 || t == myTeam);
    TeamInfo[t].Computer = t != myTeam;
    TeamRecords[t].Status = 0;
  }
  RndSeed = seed;
  GameSpeed = 1;
  CheatMask = 0;
  EndGameReason = ReasonNone;
  fNetworkGame = 0;
  fGamePaused = 0;
  fGameHalted = 0;
  fPauseWait = 0;
  fIgnoreComplaints = 0;
  CommandsRefused = 0;
  CommandsForeign = 0;
  TalkWritePos = 0;
  StartLocalLockstep();
  fGameActive = 1;
}

// k indexes the ids unchecked, so it must be below n.
void StartNetworkGameForTest(int32_t k, int32_t n, NetTransport* transport) {
  std::vector<uint32_t> ids;
  for (int32_t j = 0; j < n; ++j) ids.push_back(InProcessNetwork::PlayerId(j));
  StartNetworkGameWithIds(k, ids, transport);
}

void StartNetworkGameWithIds(int32_t k, const std::vector<uint32_t>& ids, NetTransport* transport) {
  int32_t n = int32_t(ids.size());
  AddWorldStepObject();
  ClearNodeTable();
  // All ids go in before the first lookup, because a node number depends on the whole set of ids
  // and not on the order of adding.
  for (uint32_t id : ids) AddNodeId(id);
  myIDs = ids[size_t(k)];
  NumNodes = n;
  LocalNode = GetLocalNode();
  MyTeam = k + 1;
  for (int t = 0; t < 5; ++t) {
    // For three computers teams 0 to 3 are active and team 4 is not. Teams end at 4, so n may be
    // at most 4.
    TeamInfo[t].Active = t <= n;
    TeamInfo[t].Computer = t == 0;
    TeamRecords[t].Status = 0;
  }
  ResetNetTeams();
  // Done after the reset, so that it cannot undo the nodes. Team t belongs to ids[t - 1], whatever
  // node that id was given.
  for (int t = 1; t <= n; ++t) NetTeam[t].Node = FindNodeId(ids[size_t(t - 1)]);
  for (int t = 0; t < 5; ++t) CurrGame.TeamNode[t] = int8_t(t >= 1 && t <= n ? NetTeam[t].Node : -1);
  ServerNode = FindNodeId(ids[0]);
  ServerTeam = 1;
  fNetworkGame = 1;
  GameSpeed = 1;
  CheatMask = 0;
  fIgnoreComplaints = 0;
  fGamePaused = fGameHalted = fPauseWait = 0;
  ResetSyncState();
  // This function sets no seed of its own, so the caller must give RndSeed the same value on every
  // computer beforehand.
  NetTeam[MyTeam].FirstRnd = RndSeed;
  fGameActive = 1;
  SetNetTransport(transport);
}

void Queue(std::initializer_list<uint16_t> words) {
  for (uint16_t w : words) AddCommandWord(w);
  SendCommands();
}

void PutInMasterStream(const std::vector<uint16_t>& words) {
  for (uint16_t w : words) AddServerWord(w);
  // Moves the committed end up to the write position only after all the words are in, so a reader
  // never gets part of them.
  NetTeam[0].E = NetTeam[0].W;
  fNetworkBusy = 0;
}

// Steps from command to command by their lengths, so from must be the start of one. Positions run
// on and RingIndex maps them into the ring. A length of zero or less ends the walk early with the
// codes found so far.
std::vector<uint16_t> CommandsBetween(uint32_t from, uint32_t to) {
  std::vector<uint16_t> codes;
  while (from != to) {
    int32_t len = CommandLengthAt(RingOf(0), from, to);
    if (len <= 0) break;
    codes.push_back(RingOf(0)[RingIndex(from)]);
    from += uint32_t(len);
  }
  return codes;
}

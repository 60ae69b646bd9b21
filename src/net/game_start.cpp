// The end of the set-up screen: the agreed set-up record becomes the game's
// teams, and the command stream and the clocks go to their start state.
#include "net/game_start.h"

#include "game/mission_tables.h"
#include "net/command_rings.h"
#include "net/direct_play.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "net/node_table.h"
#include "net/setup_block.h"
#include "net/setup_messages.h"
#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "ui/frame_pacing.h"
#include "ui/hover_hints.h"
#include "ui/modal_exit.h"
#include "world/world_state.h"

void FillTeamSlots() {
  TeamOrder[0] = 0;
  if (fDemo) TeamInfo[MyTeam].Computer = 1;
  int32_t slot = 1;
  auto run = [&](auto wanted) {
    for (int32_t t = 1; t < TeamCount; t++)
      if (wanted(TeamInfo[t])) TeamOrder[slot++] = t;
  };
  run([](const TeamInfoRecord& i) { return i.Active && !i.Computer; });
  run([](const TeamInfoRecord& i) { return i.Active && i.Computer; });
  run([](const TeamInfoRecord& i) { return !i.Active; });
}

void AddMissionRivals() {
  if (fNetworkGame || LevelNo < 0 || LevelNo >= MissionCount) return;
  const uint32_t mask = MissionDefs[LevelNo].TeamMask;
  for (int32_t k = 2; k <= 4; k++) {
    TeamInfoRecord& t = TeamInfo[TeamOrder[k]];
    if ((mask >> k) & 1 && !t.Active) {
      t.Active = 1;
      t.Computer = 1;
    }
  }
}

static void TeamsFromSetup() {
  CurrGame.IsComputer[0] = 1;
  for (int32_t t = 0; t < TeamCount; t++) {
    TeamInfoRecord& info = TeamInfo[t];
    info.Active = 0;
    int32_t node = CurrGame.TeamNode[t];
    if (node > 3) node = -1;
    NetTeam[t].Node = node;
    info.Computer = CurrGame.IsComputer[t];
    info.Active = (node >= 0 && node <= 3) || info.Computer;
    if (node >= 0 && node <= 3) {
      for (int32_t i = 0; i < NodeNameBytes; i++) NetTeam[t].Name[i] = CurrGame.NodeName[node][i];
      NetTeam[t].Name[NodeNameBytes - 1] = 0;
      info.Computer = 0;
    }
  }
  Difficulty = CurrGame.Difficulty;
  LevelNo = CurrGame.Level;
  RndSeed = CurrGame.Seed;
}

static void ChooseServer() {
  if (!fNetworkGame) {
    ServerNode = int32_t(LocalNode);
    ServerTeam = int32_t(MyTeam);
  } else {
    const int32_t node = FindNodeId(ServerIdentity.id);
    ServerNode = node < 0 ? 0 : node;
    for (int32_t t = 1; t < TeamCount; t++)
      if (NetTeam[t].Node == ServerNode) {
        ServerTeam = t;
        break;
      }
  }
  fAllTeamsReady = (IsServer() && NumNodes > 1) ? 0 : 1;
  NetTeam[MyTeam].FirstRnd = RndSeed;
}

void FinishGameSetup(int32_t (*handshake)()) {
  ModeChanged = 0;
  MyTeam = (MyTeamChoice >= 0 && MyTeamChoice < TeamCount) ? MyTeamChoice : 1;
  ResetNetTeams();
  if (fStartGame) {
    TeamsFromSetup();
    FillTeamSlots();
    AddMissionRivals();
    if (fNetworkGame && handshake && handshake() != 1) fStartGame = 0;
    if (fStartGame && fNetworkGame && handshake) {
      // The host's final record came with its Go: every computer starts from it.
      MyTeam = (MyTeamChoice >= 0 && MyTeamChoice < TeamCount) ? MyTeamChoice : 1;
      TeamsFromSetup();
      FillTeamSlots();
    }
    if (fStartGame) ChooseServer();
    // From the start on the session outlives any computer that leaves it.
    if (fStartGame && fNetworkGame && pDirectPlay) pDirectPlay->session.SetHostMigration(true);
  }
  ResetSyncState();
  // The computers the host let go at the start leave the game as if gone in it.
  if (fStartGame && fNetworkGame && fSessionHost)
    for (int32_t t = 1; t < TeamCount; t++)
      if (NetTeam[t].Node >= 0 && NetTeam[t].Node < 4 && (NodesLostAtStart >> NetTeam[t].Node & 1)) GoneTeams |= 1 << t;
  LastSwap = 0;
  LoopCounter = 0;
  IntervalCount = 0;
  EventCounter = 0;
  MakeTeamLists();
}

/*
 * Carries out commands taken from the master stream that change the session itself: who plays,
 * which computer serves, pause, speed, view and messages. Each executor gets its operands from the
 * Command and writes global state such as TeamInfo, NetTeam and CurrGame. Where a follow-up is
 * needed, only the server queues it, and it comes back through the stream as a command of its own:
 * a departed computer leads to ReqPullout, then ConfirmPullout. Executors that renumber nodes,
 * move rings or start a server change hold the ring lock meanwhile.
 */
#include "net/control_commands.h"

#include <cstring>

#include "game/game_state.h"
#include "media/map_origin.h"
#include "media/sound_ids.h"
#include "net/command_checks.h"
#include "net/command_log.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/end_game_reasons.h"
#include "net/lockstep.h"
#include "net/node_table.h"
#include "net/setup_block.h"
#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "ui/game_messages.h"
#include "ui/input.h"
#include "ui/screen_state.h"
#include "ui/text_ids.h"
#include "world/saved_slots.h"
#include "world/team_ids.h"

// The first word takes the ring lock and SendCommands releases it, so both words go in together
// or, when the ring has no room, are dropped together.
static void QueueTeamCommand(uint16_t code, uint32_t team) {
  AddCommandWord(code);
  AddCommandWord(uint16_t(team));
  SendCommands();
}

// Every team a player holds is ready: the server may issue steps.
static void CheckAllTeamsReady() {
  // Inactive and computer teams are passed over. The flag is only set here, never cleared.
  for (int32_t k = 0; k < NumTeams; ++k)
    if (TeamInfo[k].Active && !TeamInfo[k].Computer && !NetTeam[k].Ready) return;
  fAllTeamsReady = 1;
}

void DoAdvanceSync(const Command& c) { ExecuteAdvanceSync(int32_t(c.Long(1)), c[3], c.Long(4)); }

// Every computer sets the pull-out time, but the server alone queues the confirmation, so it
// enters the stream once.
void DoReqPullout(const Command& c) {
  uint32_t t = c[1];
  if (IsServer()) QueueTeamCommand(cmdConfirmPullout, t);
  NetTeam[t].PulloutTime = InternalClock + 30;
}

// Teams (bit t) whose computer's leaving the players have been told of.
static uint32_t DeparturesTold = 0;
void ResetDeparturesTold() { DeparturesTold = 0; }

// A departure can arrive twice, through EndGameForPlayer and then through ConfirmPullout; the
// team's bit (8 for team 3) keeps it to one message.
static void TellDeparture(uint32_t t) {
  if (DeparturesTold & (1u << t)) return;
  DeparturesTold |= 1u << t;
  GameMsg* m = AddMessage(12, 0, MyTeam, 0, 0, TXT_END_LEFT_NETWORK, SND_INFO, 0, 10);
  if (m) m->arg = int32_t(t);
}

void DoConfirmPullout(const Command& c) {
  uint32_t t = c[1];
  // A player who left through the screens: the others are told as of a computer that left.
  if (int32_t(t) != MyTeam && fNetworkGame && !TeamInfo[t].Computer) TellDeparture(t);
  // Set after the test above, which needs the old value, and before CheckAllTeamsReady, which
  // skips computer teams.
  TeamInfo[t].Computer = 1;
  KillTeamHoldings(int32_t(t));
  // A team whose computer left before it was ready is not waited for.
  CheckAllTeamsReady();
}

void DoKillNode(const Command& c) {
  uint32_t t = c[1];
  NetTeam[t].PulloutTime = 0;
  if (NumNodes <= 1) {
    char text[12];
    text[0] = char('0' + t);
    text[1] = 0;
    RefuseCommand(c, nullptr, nullptr, text);
    return;
  }
  // RingRoom reads Node, NumNodes and LocalNode under this lock, so it must not see the
  // renumbering half done.
  std::lock_guard guard(NetRingLock());
  int32_t node = NetTeam[t].Node;
  if (node < 0 || node >= 4 || node == LocalNode) return;
  // Node numbers stay without gaps: when node 1 of 0 to 3 goes, 2 and 3 become 1 and 2 wherever
  // they are stored. This record gets -1, which the loop below leaves alone.
  NetTeam[t].Node = -1;
  RemoveNodeAt(node);
  if (ServerNode > node) ServerNode -= 1;
  for (auto& r : NetTeam)
    if (r.Node > node) r.Node -= 1;
  for (auto& n : CurrGame.TeamNode)
    if (n > node) n = int8_t(n - 1);
  NumNodes -= 1;
  // This computer's own number may have moved down too.
  LocalNode = GetLocalNode();
}

void DoMainPause(const Command&) {
  if (!fGamePaused) {
    fGamePaused = 1;
    SetButtonStateById(cmdMainPause, 1);
  } else {
    ResetInput();  // no press or release made during the pause stays pending
    fGamePaused = 0;
    SetButtonStateById(cmdMainPause, 0);
  }
}

// The team after t, cyclically through 1 to 4, t itself last, for which pick holds.
template <class Pick>
static int32_t NextTeamAfter(uint32_t t, Pick pick) {
  for (uint32_t k = 1; k <= 4; ++k) {
    // For t = 3 this tries 4, 1, 2, 3; for t = 0 it tries 1 to 4.
    uint32_t u = (t + k - 1) % 4 + 1;
    if (pick(u)) return int32_t(u);
  }
  return -1;
}

void DoChangeServer(const Command& c) {
  // With a single human team left, the search comes round to that team itself.
  int32_t u = NextTeamAfter(c[1], [](uint32_t u) { return TeamInfo[u].Active && !TeamInfo[u].Computer; });
  if (u < 0) return;
  // Under the lock, so that no merge into the master stream is half done when it freezes.
  std::lock_guard guard(NetRingLock());
  BeginServerChange();
  NewServerTeam = u;
  NewServerTime = InternalClock + 60;
  NewServerStage = 0;
  // A value of 0 or more also makes DoChangeTeam refuse to move players while the change is
  // pending.
  NewServer = NetTeam[u].Node;
}

void DoSignalReady(const Command& c) {
  NetTeam[c[1]].Ready = 1;
  CheckAllTeamsReady();
}

void DoSetView(const Command& c) {
  Xorigin = c[1];
  Yorigin = c[2];
  fRedrawMap = 1;
}

void DoChangeTeam(const Command& c) {
  uint32_t t = c[1];
  if (NewServer >= 0 || !GangInRange(t) || !TeamInfo[t].Active) return;
  // With several computers the server's team stays put; alone, ServerTeam moves along below.
  if (NumNodes > 1 && int32_t(t) == ServerTeam) return;
  {
    std::lock_guard guard(NetRingLock());
    fNetworkBusy = 1;
    // Marked before the search, so that t itself, tried last, qualifies when no other computer
    // team exists.
    TeamInfo[t].Computer = 1;
    uint32_t u = uint32_t(
        NextTeamAfter(t, [](uint32_t u) { return TeamInfo[u].Active && TeamInfo[u].Computer; }));
    TeamInfo[u].Computer = 0;
    if (int32_t(t) == ServerTeam) ServerTeam = int32_t(u);
    NetTeamRecord& from = NetTeam[t];
    NetTeamRecord& to = NetTeam[u];
    // The positions copied below index this ring, so its words must move with them. When u equals
    // t, memcpy would be given overlapping buffers.
    if (u != t) std::memcpy(RingOf(int(u)), RingOf(int(t)), RingBufferBytes);
    to.R = from.R;
    to.W = from.W;
    to.E = from.E;
    to.SendPos = from.SendPos;
    to.SendStart = from.SendStart;
    to.RecvPos = from.RecvPos;
    to.Req = -1;
    to.Ready = 1;
    // Read before it is cleared: when u equals t, both names mean one record, and the node must
    // survive. The TeamNode lines keep the same order.
    int32_t node = from.Node;
    from.Node = -1;
    to.Node = node;
    CurrGame.TeamNode[t] = -1;
    CurrGame.TeamNode[u] = int8_t(node);
    if (int32_t(t) == MyTeam) {
      MyTeam = int32_t(u);
      SetMessage(GetMessageText(TeamNameText(int32_t(u))), nullptr, nullptr);
    }
    fNetworkBusy = 0;
  }
  MakeTeamLists();
  // Must follow the change of MyTeam, whose cash is shown.
  ShownCash = TeamRecords[MyTeam].Cash;
  CashShownDirty = 1;
  RedrawGameScreenAndButtons();
  ClearSelection();
  fPanelChanged = 1;
  fRedrawMap = 1;
}

void DoSetCheat(const Command& c) {
  CheatMask = c.Long(1);
  fPanelChanged = 1;
  CashShownDirty = 1;
}

void DoIgnoreComplaints(const Command& c) { fIgnoreComplaints = c[1]; }

void DoOutOfSync(const Command& c) {
  uint32_t t = c[1];
  // Only the named team's computer shows the message, but every computer that runs the command
  // writes slot 9.
  if (int32_t(t) == MyTeam) {
    const char* text = GetMessageText(TXT_OUT_OF_SYNC);
    uint32_t pos = TalkBufferStore(text, uint32_t(std::strlen(text)) + 1);
    GameMsg* m = AddMessage(2, int32_t(t), int32_t(t), 0, 0, TXT_TALK_MESSAGE, SND_TENTO5, 0, 0);
    if (m) m->arg = int32_t(pos);
  }
  std::strncpy(SlotDescription, "Out Of Sync Saved Game", sizeof SlotDescription - 1);
  WriteSlot(9);
}

void DoNewTeam(const Command&) {}

// Holds until the next mark. CopyRunToMaster writes one only when the sender changes, with 0 for
// the server's own commands.
void DoRunFrom(const Command& c) { CommandOrigin = c[1]; }

void DoAdjustSpeed(const Command& c) {
  int32_t speed = c[1];
  // The row has no check for the speed, so an out-of-range word is clamped rather than refused: 0
  // becomes MinGameSpeed if that is higher.
  GameSpeed = speed < MinGameSpeed ? MinGameSpeed : speed > MaxGameSpeed ? MaxGameSpeed : speed;
  CashShownDirty = 1;
}

// The text another player's end of game is told with.
static int32_t EndOfGameText(uint16_t reason) {
  switch (reason) {
    case ReasonBankrupt: return TXT_END_BANKRUPT;
    case ReasonHeadquartersDestroyed: return TXT_END_HQ_DESTROYED;
    case ReasonTaxUnpaid: return TXT_END_TAX_UNPAID;
    case ReasonComputerLeft: return TXT_END_LEFT_NETWORK;
    default: return TXT_END_OTHER;
  }
}

void DoEndGameForPlayer(const Command& c) {
  uint32_t t = c[1];
  uint16_t reason = c[2];
  if (int32_t(t) == MyTeam) {
    if (JumpToMode(gmScrollMap)) PullMode();
    SavedModeChanged = 1;
    EndGameReason = reason;
    return;
  }
  // The status bit below is not set on this path; the pull-out that the server queues turns the
  // team into a computer team.
  if (reason == ReasonComputerLeft) {
    TellDeparture(t);
    if (IsServer()) QueueTeamCommand(cmdReqPullout, t);
    return;
  }
  GameMsg* m = AddMessage(12, 0, MyTeam, 0, 0, EndOfGameText(reason), SND_INFO, 0, 10);
  if (m) m->arg = int32_t(t);
  TeamRecords[t].Status |= 0x2;
}

// The text's bytes have been checked whole by the row.
void DoSendMessage(const Command& c) {
  uint32_t sender = c[1], mask = c[2], n = c[3];
  char text[TalkBufferSize];
  for (uint32_t i = 0; i < n; ++i) {
    // Low byte first: 0x4948 gives 'H', then 'I'. With n = 5 the words used are 4, 4, 5, 5, 6, and
    // the high byte of word 6 is ignored. The closing 0 is among the n bytes.
    uint16_t w = c[4 + i / 2];
    text[i] = char(i & 1 ? w >> 8 : w & 0xff);
  }
  uint32_t pos = TalkBufferStore(text, n);
  for (int32_t k = TEAM_GREEN; k <= TEAM_YELLOW; ++k) {
    // Bit k - 1 stands for team k, so mask 5 picks teams 1 and 3. The text is stored once and the
    // messages share its position.
    if (!(mask & (1u << (k - 1)))) continue;
    GameMsg* m = AddMessage(0x400, int32_t(sender), k, 0, 0, TXT_TALK_MESSAGE, SND_INFO, 0, 0);
    if (m) m->arg = int32_t(pos);
  }
}

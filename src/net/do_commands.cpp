#include "net/do_commands.h"

#include <cstring>

#include "game/game_state.h"
#include "media/sound.h"
#include "net/command_checks.h"
#include "net/command_log.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "net/node_table.h"
#include "net/setup_block.h"
#include "net/world_commands.h"
#include "platform/errors.h"
#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "ui/game_messages.h"
#include "ui/input.h"
#include "ui/ui_state.h"
#include "ui/map_view.h"
#include "ui/screen_state.h"
#include "world/saved_slots.h"
#include "ui/text_ids.h"

char* TalkBuffer = nullptr;
uint32_t TalkWritePos = 0;
int32_t fIgnoreComplaints = 0;
int32_t CommandsRefused = 0;

constexpr uint32_t MaxTextBytes = TalkBufferSize - 2;
constexpr uint16_t NoHouse = 0xffff;

// ---------------------------------------------------------------------------
// Command lengths

// Words before the person list of the commands that end with one.
static uint32_t PersonListHead(uint16_t code) {
  switch (code) {
    case cmdMove:
    case cmdFlee: return 6;
    case cmdAttack: return 3;
    case cmdAttackHouse: return 4;
    default: return 1;  // ReturnHome, Wait
  }
}

int32_t CommandLengthAt(const uint16_t* ring, uint32_t pos, uint32_t end) {
  uint32_t avail = end - pos;
  if (avail == 0 || avail > RingWords) return 0;
  auto at = [&](uint32_t i) { return ring[RingIndex(pos + i)]; };
  uint16_t code = at(0);
  const CommandDef* def = FindCommandDef(code);
  if (!def || code == cmdRepair) return -1;
  uint32_t len;
  if (def->length > 0) {
    len = uint32_t(def->length);
  } else if (code == cmdPlaceHouse) {
    len = 18;  // team and the 16 plot fields
  } else if (code == cmdSendMessage || code == cmdGroupTeam) {
    if (avail < 4) return 0;
    len = code == cmdSendMessage ? 4 + (uint32_t(at(3)) + 1) / 2 : 4 + 2 * uint32_t(at(3));
  } else {
    uint32_t i = PersonListHead(code);
    for (;;) {  // pairs (id, index) closed by an id word 0
      if (i >= avail) return 0;
      if (at(i) == 0) break;
      i += 2;
    }
    len = i + 1;
  }
  return len <= avail ? int32_t(len) : 0;
}

bool RunIsWellFormed(const uint16_t* ring, uint32_t pos, uint32_t end) {
  while (pos != end) {
    int32_t len = CommandLengthAt(ring, pos, end);
    if (len <= 0) return false;
    uint16_t code = ring[RingIndex(pos)];
    if (code == cmdAdvanceSync) return false;  // markers come from the server alone
    if (code == cmdSendMessage) {
      uint16_t n = ring[RingIndex(pos + 3)];
      if (n == 0 || n > MaxTextBytes) return false;
    }
    pos += uint32_t(len);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Talk buffer

uint32_t TalkBufferStore(const char* text, uint32_t n) {
  if (n > MaxTextBytes) n = MaxTextBytes;
  if (TalkWritePos + n + 2 > TalkBufferSize) TalkWritePos = 0;
  uint32_t pos = TalkWritePos;
  std::memcpy(TalkBuffer + pos, text, n);
  if (n) TalkBuffer[pos + n - 1] = 0;  // a text cut to fit still ends in the buffer
  TalkWritePos += n;
  return pos;
}

// ---------------------------------------------------------------------------
// Control commands

static void Refuse(const Command& c, const OPPN* o, const HOUSE* h, const char* why) {
  CommandsRefused += 1;
  LogCommand(c.code, o, h, why);
}

static void QueueTeamCommand(uint16_t code, uint32_t team) {
  AddCommandWord(code);
  AddCommandWord(uint16_t(team));
  SendCommands();
}

static void ReqPullout(uint32_t t) {
  if (IsServer()) QueueTeamCommand(cmdConfirmPullout, t);
  NetTeam[t].PulloutTime = InternalClock + 30;
}

static void ConfirmPullout(uint32_t t) {
  TeamInfo[t].Computer = 1;
  KillTeamHoldings(int32_t(t));
}

static void KillNode(const Command& c, uint32_t t) {
  NetTeam[t].PulloutTime = 0;
  if (NumNodes <= 1) {
    char text[12];
    text[0] = char('0' + t);
    text[1] = 0;
    Refuse(c, nullptr, nullptr, text);
    return;
  }
  std::lock_guard guard(NetRingLock());
  int32_t node = NetTeam[t].Node;
  if (node < 0 || node >= 4 || node == LocalNode) return;
  NetTeam[t].Node = -1;
  RemoveNodeAt(node);
  if (ServerNode > node) ServerNode -= 1;
  for (auto& r : NetTeam)
    if (r.Node > node) r.Node -= 1;
  for (auto& n : CurrGame.TeamNode)
    if (n > node) n = int8_t(n - 1);
  NumNodes -= 1;
  LocalNode = GetLocalNode();
}

static void MainPause() {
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
    uint32_t u = (t + k - 1) % 4 + 1;
    if (pick(u)) return int32_t(u);
  }
  return -1;
}

static void ChangeServer(uint32_t t) {
  int32_t u = NextTeamAfter(t, [](uint32_t u) { return TeamInfo[u].Active && !TeamInfo[u].Computer; });
  if (u < 0) return;
  NewServerTeam = u;
  NewServerTime = InternalClock + 60;
  NewServerStage = 0;
  NewServer = NetTeam[u].Node;
}

static void SignalReady(uint32_t t) {
  NetTeam[t].Ready = 1;
  for (int32_t k = 0; k < NumTeams; ++k)
    if (TeamInfo[k].Active && !TeamInfo[k].Computer && !NetTeam[k].Ready) return;
  fAllTeamsReady = 1;
}

static void ChangeTeam(uint32_t t) {
  if (NewServer >= 0 || !GangInRange(t) || !TeamInfo[t].Active) return;
  if (NumNodes > 1 && int32_t(t) == ServerTeam) return;
  {
    std::lock_guard guard(NetRingLock());
    fNetworkBusy = 1;
    TeamInfo[t].Computer = 1;
    uint32_t u = uint32_t(
        NextTeamAfter(t, [](uint32_t u) { return TeamInfo[u].Active && TeamInfo[u].Computer; }));
    TeamInfo[u].Computer = 0;
    if (int32_t(t) == ServerTeam) ServerTeam = int32_t(u);
    NetTeamRecord& from = NetTeam[t];
    NetTeamRecord& to = NetTeam[u];
    if (u != t) std::memcpy(RingOf(int(u)), RingOf(int(t)), RingBufferBytes);
    to.R = from.R;
    to.W = from.W;
    to.E = from.E;
    to.SendPos = from.SendPos;
    to.SendStart = from.SendStart;
    to.RecvPos = from.RecvPos;
    to.Req = -1;
    to.Ready = 1;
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
  ShownCash = TeamRecords[MyTeam].Cash;
  CashShownDirty = 1;
  RedrawGameScreenAndButtons();
  ClearSelection();
  fPanelChanged = 1;
  fRedrawMap = 1;
}

static void OutOfSync(uint32_t t) {
  if (int32_t(t) == MyTeam) {
    const char* text = GetMessageText(TXT_OUT_OF_SYNC);
    uint32_t pos = TalkBufferStore(text, uint32_t(std::strlen(text)) + 1);
    GameMsg* m = AddMessage(2, int32_t(t), int32_t(t), 0, 0, TXT_TALK_MESSAGE, 78, 0, 0);
    if (m) m->arg = int32_t(pos);
  }
  std::strncpy(SlotDescription, "Out Of Sync Saved Game", sizeof SlotDescription - 1);
  WriteSlot(9);
}

static void EndGameForPlayer(uint32_t t, uint16_t reason) {
  if (int32_t(t) == MyTeam) {
    if (JumpToMode(gmScrollMap)) PullMode();
    SavedModeChanged = 1;
    EndGameReason = reason;
    return;
  }
  const int32_t text = reason == 5    ? TXT_END_BANKRUPT
                       : reason == 6  ? TXT_END_HQ_DESTROYED
                       : reason == 7  ? TXT_END_TAX_UNPAID
                       : reason == 10 ? TXT_END_LEFT_NETWORK
                                      : TXT_END_OTHER;
  GameMsg* m = AddMessage(12, 0, MyTeam, 0, 0, text, 44, 0, 10);
  if (m) m->arg = int32_t(t);
  if (reason == 10) {
    if (IsServer()) QueueTeamCommand(cmdReqPullout, t);
  } else {
    TeamRecords[t].Status |= 0x2;
  }
}

static void SendMessage(const Command& c) {
  uint32_t sender = c[1], mask = c[2], n = c[3];
  ResetNetLogCounter();
  if (!TeamInRange(sender) || n == 0 || n > MaxTextBytes) {
    Refuse(c, nullptr, nullptr, "Wrong length of network string");
    return;
  }
  char text[TalkBufferSize];
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t w = c[4 + i / 2];
    text[i] = char(i & 1 ? w >> 8 : w & 0xff);
  }
  // The text's closing 0 must be its last byte, and its only 0.
  if (text[n - 1] != 0 || std::strlen(text) != n - 1) {
    Refuse(c, nullptr, nullptr, "Wrong length of network string");
    return;
  }
  uint32_t pos = TalkBufferStore(text, n);
  for (int32_t k = 1; k <= 4; ++k) {
    if (!(mask & (1u << (k - 1)))) continue;
    GameMsg* m = AddMessage(0x400, int32_t(sender), k, 0, 0, TXT_TALK_MESSAGE, 44, 0, 0);
    if (m) m->arg = int32_t(pos);
  }
}

// Runs a control command; false when the code is not one.
static bool ControlCommand(const Command& c) {
  uint32_t t = c[1];
  switch (c.code) {
    case cmdAdvanceSync: ExecuteAdvanceSync(int32_t(c.Long(1)), c[3], c.Long(4)); return true;
    case cmdMainPause: MainPause(); return true;
    case cmdSetView:
      if (!CellInMap(c[1], c[2])) {
        Refuse(c, nullptr, nullptr, "Illegal view");
        return true;
      }
      Xorigin = c[1];
      Yorigin = c[2];
      fRedrawMap = 1;
      return true;
    case cmdSetCheat:
      CheatMask = c.Long(1);
      fPanelChanged = 1;
      CashShownDirty = 1;
      return true;
    case cmdIgnoreComplaints: fIgnoreComplaints = c[1]; return true;
    case cmdNewTeam: return true;
    case cmdAdjustSpeed: {
      int32_t speed = c[1];
      GameSpeed = speed < MinGameSpeed ? MinGameSpeed : speed > MaxGameSpeed ? MaxGameSpeed : speed;
      CashShownDirty = 1;
      return true;
    }
    case cmdSendMessage: SendMessage(c); return true;
    case cmdReqPullout:
    case cmdConfirmPullout:
    case cmdKillNode:
    case cmdChangeServer:
    case cmdSignalReady:
    case cmdChangeTeam:
    case cmdOutOfSync:
    case cmdEndGameForPlayer: break;
    default: return false;
  }
  if (!TeamInRange(t)) {
    Refuse(c, nullptr, nullptr, "Illegal team");
    return true;
  }
  switch (c.code) {
    case cmdReqPullout: ReqPullout(t); break;
    case cmdConfirmPullout: ConfirmPullout(t); break;
    case cmdKillNode: KillNode(c, t); break;
    case cmdChangeServer: ChangeServer(t); break;
    case cmdSignalReady: SignalReady(t); break;
    case cmdChangeTeam: ChangeTeam(t); break;
    case cmdOutOfSync: OutOfSync(t); break;
    case cmdEndGameForPlayer: EndGameForPlayer(t, c[2]); break;
  }
  return true;
}

// ---------------------------------------------------------------------------
// House, economy and character commands: checks, then their executors

struct Refs {
  OPPN* o = nullptr;
  HOUSE* h = nullptr;
};

// The references and indices of a world command; the text says what failed, nullptr when all hold.
static const char* CheckWorldCommand(const Command& c, Refs& r) {
  auto house = [&](uint32_t i) { return (r.h = CheckedHouse(c[i], c[i + 1])) != nullptr; };
  auto person = [&](uint32_t i, bool strength) {
    return (r.o = CheckedOppn(c[i], c[i + 1], strength)) != nullptr;
  };
  auto below = [&](uint32_t i, int32_t n) { return c[i] < uint32_t(n); };
  const char* badHouse = "Illegal house";
  const char* badPerson = "Illegal person";
  const char* badTeam = "Illegal team";
  const char* badIndex = "Illegal index";
  switch (c.code) {
    case cmdRepairFence: return house(2) ? nullptr : badHouse;
    case cmdUpgrade:
    case cmdWakeTenant:
    case cmdSetBribe:
    case cmdSellHouse: return house(1) ? nullptr : badHouse;
    case cmdChangeChildType: return house(1) ? nullptr : badHouse;
    case cmdBuyTenant:
      if (!house(1)) return badHouse;
      return below(3, NumTenantClasses) ? nullptr : badIndex;
    case cmdManufacture:
    case cmdStopManufacture:
      if (!house(1)) return badHouse;
      return below(3, NumProducts) ? nullptr : badIndex;
    case cmdCommandUndes:
      if (!house(1)) return badHouse;
      return below(3, NumUndesActs) ? nullptr : badIndex;
    case cmdPayBribe:
    case cmdSupplyLoan:
    case cmdRepayLoan:
    case cmdPayTax:
    case cmdBuyWorker:
    case cmdTenant2Worker:
    case cmdWorker2Tenant:
    case cmdGroupTeam: return below(1, NumTeams) ? nullptr : badTeam;
    case cmdWrkr2Fixer:
      if (!below(1, NumTeams)) return badTeam;
      return below(2, NumCharTypes) ? nullptr : badIndex;
    case cmdAddCadets:
      if (!below(1, NumTeams)) return badTeam;
      return below(2, NumCadetTypes) ? nullptr : badIndex;
    case cmdWorldRadarBuy:
      if (!below(1, NumTeams)) return badTeam;
      return BlockInRange(c[2]) ? nullptr : badIndex;
    case cmdPlaceObject:
      if (!below(1, NumTeams)) return badTeam;
      if (!below(2, NumProducts)) return badIndex;
      return CellInMap(c[3], c[4]) ? nullptr : "Illegal cell";
    case cmdPlaceHouse: {
      // Plot fields from word 2: 0 kind, 3 door side, 8 and 9 far corner, 12 and 13 size - 1.
      if (!below(1, NumTeams)) return badTeam;
      if (!below(2, NumHouseKinds) || !below(5, 4)) return badIndex;
      uint32_t farx = c[10], fary = c[11];
      if (!CellInMap(farx, fary) || c[14] > farx || c[15] > fary) return "Illegal cell";
      return nullptr;
    }
    case cmdBuyTool:
      if (!person(1, false)) return badPerson;
      return below(3, NumTools) ? nullptr : badIndex;
    case cmdAutoRepair:
    case cmdAbortTask: return person(1, false) ? nullptr : badPerson;
    case cmdKillHouse:
      if (!person(1, true)) return badPerson;
      return house(3) ? nullptr : badHouse;
    case cmdRemoveObject:
      if (!person(1, true)) return badPerson;
      return CellInMap(c[3], c[4]) ? nullptr : "Illegal cell";
    case cmdTakeOver:
      if (!person(1, false)) return badPerson;
      return house(3) ? nullptr : badHouse;
    case cmdGoPickup:
      if (!person(1, false)) return badPerson;
      return CheckedOppn(c[3], c[4], false) ? nullptr : badPerson;
    case cmdMoveUndes:
      if (!person(1, false)) return badPerson;
      return MapPosInMap(c[3], c[4]) ? nullptr : "Illegal cell";
    case cmdTargetUndes:
      if (!person(1, false)) return badPerson;
      if (!below(3, NumUndesActs)) return badIndex;
      return MapPosInMap(c[4], c[5]) ? nullptr : "Illegal cell";
    case cmdMove:
    case cmdFlee:
      if (c[1] != NoHouse && !house(1)) return "Illegal house destn";
      return MapPosInMap(c[3], c[4]) ? nullptr : "Illegal cell";
    case cmdAttack: return person(1, true) ? nullptr : "Illegal person being attacked";
    case cmdAttackHouse: return house(1) ? nullptr : "Illegal destn house";
    default: return nullptr;  // ReturnHome, Wait: their persons are checked one by one
  }
}

struct WorldCommand {
  uint16_t code;
  void (*run)(const Command&);
  bool variable;
};

static const WorldCommand WorldCommands[] = {
    {cmdPlaceHouse, DoPlaceHouse, true},
    {cmdRepairFence, DoRepairFence, false},
    {cmdUpgrade, DoUpgrade, false},
    {cmdBuyTenant, DoBuyTenant, false},
    {cmdChangeChildType, DoChangeChildType, false},
    {cmdWakeTenant, DoWakeTenant, false},
    {cmdSetBribe, DoSetBribe, false},
    {cmdPayBribe, DoPayBribe, false},
    {cmdSellHouse, DoSellHouse, false},
    {cmdPlaceObject, DoPlaceObject, false},
    {cmdManufacture, DoManufacture, false},
    {cmdStopManufacture, DoStopManufacture, false},
    {cmdSupplyLoan, DoSupplyLoan, false},
    {cmdRepayLoan, DoRepayLoan, false},
    {cmdPayTax, DoPayTax, false},
    {cmdWorldRadarBuy, DoWorldRadarBuy, false},
    {cmdBuyWorker, DoBuyWorker, false},
    {cmdTenant2Worker, DoTenant2Worker, false},
    {cmdWorker2Tenant, DoWorker2Tenant, false},
    {cmdWrkr2Fixer, DoWrkr2Fixer, false},
    {cmdBuyTool, DoBuyTool, false},
    {cmdAddCadets, DoAddCadets, false},
    {cmdCommandUndes, DoCommandUndes, false},
    {cmdAutoRepair, DoAutoRepair, false},
    {cmdKillHouse, DoKillHouse, false},
    {cmdRemoveObject, DoRemoveObject, false},
    {cmdAbortTask, DoAbortTask, false},
    {cmdTakeOver, DoTakeOver, false},
    {cmdGoPickup, DoGoPickup, false},
    {cmdMoveUndes, DoMoveUndes, false},
    {cmdTargetUndes, DoTargetUndes, false},
    {cmdMove, DoMove, true},
    {cmdFlee, DoMove, true},
    {cmdReturnHome, DoReturnHome, true},
    {cmdWait, DoWait, true},
    {cmdAttack, DoAttack, true},
    {cmdAttackHouse, DoAttackHouse, true},
    {cmdGroupTeam, DoGroupTeam, true},
};

static void WorldCommandOf(const Command& c) {
  for (const WorldCommand& wc : WorldCommands) {
    if (wc.code != c.code) continue;
    Refs refs;
    if (const char* why = CheckWorldCommand(c, refs))
      Refuse(c, refs.o, refs.h, why);
    else
      wc.run(c);
    if (wc.variable) ResetNetLogCounter();
    return;
  }
}

// ---------------------------------------------------------------------------
// The loop

// An unrecognised code ends the game here, and every computer reads the same stream.
static void UnrecognisedCode() {
  fGameActive = 0;
  fGamePaused = 0;
  EndMouseDrag();
  CloseLogFiles();
  StopCurrentSound();
  JumpToMode(gmEndGame);
}

static Command Current;

// From an executed ChangeServer until the switch, the old server's stream
// is read no further. Which of its last words a computer has received by
// the switch differs from one computer to the next; the words up to the
// ChangeServer are the same everywhere, since each has executed them.
static bool OldStreamEnded() { return NewServer >= 0 && NewServerStage == 0; }

void DoCommands() {
  WhereText = "In DoCommands";
  CrashAction = -1;
  while (SyncCount >= AllowedSyncCount) {
    int32_t len;
    {
      std::lock_guard guard(NetRingLock());
      NetTeamRecord& m = NetTeam[0];
      if (OldStreamEnded()) m.R = m.E;  // dropped alike on every computer
      if (m.R == m.E) break;
      len = CommandLengthAt(RingOf(0), m.R, m.E);
      if (len <= 0) {
        // The words behind an unknown code cannot be told apart: stop reading here.
        CrashAction = GetCommandWord();
        m.R = m.E;
      } else {
        Current.count = uint32_t(len);
        for (int32_t i = 0; i < len; ++i) Current.w[i] = GetCommandWord();
        Current.code = Current.w[0];
      }
    }
    if (len <= 0) {
      UnrecognisedCode();
      break;
    }
    CrashAction = Current.code;
    if (!ControlCommand(Current)) WorldCommandOf(Current);
  }
  WhereText = nullptr;
  CrashAction = -1;
}

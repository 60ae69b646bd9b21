// One computer of a network game for tests: the game program itself, started
// at the network set-up screen, with a player of its own that creates or joins
// the game there, takes a team, gives the orders it was told at the game steps
// it was told, and writes its world's fingerprint at every game step.
//
// Environment (besides the game's own):
//   BF_PEER_ROLE    "host" or "join"
//   BF_PEER_TEAM    the team to take, 1 .. 4
//   BF_PEER_NODES   how many computers the host waits for before it starts
//   BF_PEER_STEPS   the game step after which the results are written
//   BF_PEER_ORDERS  "step:w,w,w;step:w,w" command words queued at game steps
//   BF_PEER_OUT     the results file: "step S world W" lines, each team's loan
//                   at the step the results are written as "team T loan L", then "done"
//   BF_PEER_SLOT    a saved-game slot written with the results (absent: none)
//   BF_PEER_LOSS, BF_PEER_DUP, BF_PEER_LATE, BF_PEER_SEED  faults of the sent messages
//   BF_PEER_CHATS   "step:mask:text;..." chat lines typed on the messages
//                   screen's chat line at game steps, to the teams of mask
//   BF_PEER_EXPECT  chat messages this computer waits for before it writes
//                   its results ("chat S T text" lines: sender team, its text)
//   BF_PEER_LOAN    the loan every team 1 .. 4 must reach before it writes them
//   BF_PEER_DRAW    0: this computer never draws the objects of its map view
//   BF_PEER_STEP_MS milliseconds each game step takes on this computer on top
//                   of its own work (a computer slower than the game's pace)
//   The results also hold "drawn D": the characters shown in houses that
//   the map view drew.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "app/fatal_exit.h"
#include "app/game_hooks.h"
#include "app/game_init.h"
#include "app/startup.h"
#include "game/game_state.h"
#include "host/events.h"
#include "host/net_session.h"
#include "host/window.h"
#include "media/load_sprites.h"
#include "media/sound.h"
#include "net/command_rings.h"
#include "net/direct_play.h"
#include "net/lockstep.h"
#include "net/net_game_setup.h"
#include "net/network.h"
#include "net/node_table.h"
#include "net/setup_messages.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/file_thread.h"
#include "platform/memory.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "platform/user_settings.h"
#include "platform/window_proc.h"
#include "ui/frame_pacing.h"
#include "ui/game_messages.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/panel_screen_kinds.h"
#include "ui/text_layout.h"
#include "world/arena.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/saved_slots.h"

// The game step's housekeeping, the drawing of the objects and the frame,
// reached through the linker's wrapping.
extern "C" void __real__Z12Housekeepingv();
extern "C" int32_t __real__Z8PrintNMEv();
extern "C" void __real__Z7Displayv();

namespace {

int EnvInt(const char* name, int otherwise) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : otherwise;
}

std::string EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

struct Chat {
  uint32_t mask;
  std::string text;
};

struct Plan {
  bool host = false, draw = true;
  int team = 1, nodes = 2, steps = 100, slot = -1, expect = 0, stepMs = 0, loan = 0;
  std::map<int, std::vector<std::vector<uint16_t>>> orders;  // by game step
  std::multimap<int, Chat> chats;                            // by game step
  std::string out;
} P;

// "step:mask:text;..."
void ReadChats(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(';', at);
    if (end == std::string::npos) end = text.size();
    const std::string one = text.substr(at, end - at);
    const size_t a = one.find(':'), b = a == std::string::npos ? a : one.find(':', a + 1);
    if (b != std::string::npos)
      P.chats.insert({std::atoi(one.c_str()), {uint32_t(std::strtoul(one.c_str() + a + 1, nullptr, 0)), one.substr(b + 1)}});
    at = end + 1;
  }
}

void ReadPlan() {
  P.host = EnvText("BF_PEER_ROLE") == "host";
  P.team = EnvInt("BF_PEER_TEAM", 1);
  P.nodes = EnvInt("BF_PEER_NODES", 2);
  P.steps = EnvInt("BF_PEER_STEPS", 100);
  P.slot = EnvInt("BF_PEER_SLOT", -1);
  P.out = EnvText("BF_PEER_OUT");
  P.expect = EnvInt("BF_PEER_EXPECT", 0);
  P.loan = EnvInt("BF_PEER_LOAN", 0);
  P.draw = EnvInt("BF_PEER_DRAW", 1) != 0;
  P.stepMs = EnvInt("BF_PEER_STEP_MS", 0);
  ReadChats(EnvText("BF_PEER_CHATS"));
  std::string text = EnvText("BF_PEER_ORDERS");
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(';', at);
    if (end == std::string::npos) end = text.size();
    std::string one = text.substr(at, end - at);
    size_t colon = one.find(':');
    if (colon != std::string::npos) {
      std::vector<uint16_t> words;
      const char* p = one.c_str() + colon + 1;
      while (*p) {
        char* next;
        words.push_back(uint16_t(std::strtoul(p, &next, 0)));
        p = *next == ',' ? next + 1 : next;
        if (next == p && *p != ',') break;
      }
      P.orders[std::atoi(one.c_str())].push_back(words);
    }
    at = end + 1;
  }
}

// FNV-1a over the shared world: seed, step, the teams' records, the house
// pool and the main object pool (the Local pool, team slot 5 and the objects'
// screen places belong to this computer).
FILE* Dump;
uint32_t WorldFingerprint() {
  uint32_t h = 2166136261u;
  auto add = [&](const void* p, size_t n) {
    auto b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 16777619u;
    if (Dump) std::fwrite(p, 1, n, Dump);
  };
  uint32_t seed = RndSeed;
  int32_t step = SyncCount;
  add(&seed, sizeof seed);
  add(&step, sizeof step);
  add(TeamRecords, sizeof(TeamRecords[0]) * 5);
  if (HouseArea) add(HouseArea, sizeof *HouseArea);
  if (OppnArea) {
    add(OppnArea->FreeMap, OppnMainSlots / 32 * 4);
    for (uint32_t i = 0; i < OppnMainSlots; ++i) {
      // What only this computer's screen uses is left out.
      OPPN o;
      std::memcpy(&o, &OppnArea->Slot[i], sizeof o);
      o.pRegion = nullptr;
      o.scrnx = o.scrny = 0;
      o.sqf_selected = 0;
      // So are the list links, among which this computer's own objects (the
      // Local pool) may sit, and links into the Local pool.
      o.next = o.prev = o.orignext = o.origprev = nullptr;
      const uint32_t localFirst = uint32_t(reinterpret_cast<uint8_t*>(&OppnArea->Slot[OppnMainSlots]) - ArenaBase);
      const uint32_t localEnd = uint32_t(reinterpret_cast<uint8_t*>(&OppnArea->Slot[OppnSlots]) - ArenaBase);
      auto* words = reinterpret_cast<uint32_t*>(&o);
      for (size_t w = 0; w < sizeof o / 4; ++w)
        if (words[w] >= localFirst && words[w] < localEnd) words[w] = 0;
      add(&o, sizeof o);
    }
  }
  return h;
}

FILE* Out;
int32_t LastStepSeen = -1;
bool ResultsWritten = false;
int32_t ChatsSeen = 0, InsideDrawn = 0;
int32_t MessagesRead = 0;  // the log's next record not yet written out

// The chat messages the log has been given since the last look, as their
// pop-ups show them.
void WriteNewChats() {
  if (!Out || !MessageRing) return;
  for (; MessagesRead != MsgWrite; MessagesRead = (MessagesRead + 1) % MessageLogCount) {
    const GameMsg& m = MessageRing[MessagesRead];
    if (!(m.kind & 0x400)) continue;
    std::fprintf(Out, "chat %d %d %s\n", int(SyncCount), int(m.sender), FormatText(GetMessageText(m.text), 700, m.arg, 0));
    ChatsSeen++;
  }
  std::fflush(Out);
}

void WriteResults() {
  if (ResultsWritten) return;
  ResultsWritten = true;
  WriteNewChats();
  for (int32_t t = 1; t < 5; t++) std::fprintf(Out, "team %d loan %d\n", int(t), int(TeamRecords[t].Loan));
  std::fprintf(Out, "drawn %d\n", int(InsideDrawn));
  if (P.slot >= 0) {
    std::snprintf(SlotDescription, sizeof SlotDescription, "peer");
    std::fprintf(Out, "slot %d %s\n", P.slot, WriteSlot(P.slot) ? "written" : "failed");
  }
  std::fprintf(Out, "done\n");
  std::fflush(Out);
}

// The player: one look per frame.
int32_t LastLook = -1;
int32_t NextJoinTime = 0, NextTeamAsk = 0;

void Player() {
  if (InternalClock == LastLook) return;
  LastLook = InternalClock;
  if (CurrMode == gmNetGame && !fStartGame) {
    if (P.host) {
      if (!fInSession) {
        std::snprintf(GameName, sizeof GameName, "Test game");
        CreateNetGame();
        return;
      }
      if (CurrGame.TeamNode[P.team] != LocalNode && CurrGame.TeamNode[P.team] < 0) {
        CurrGame.IsComputer[P.team] = 0;
        CurrGame.TeamNode[P.team] = int8_t(int32_t(LocalNode));
        MyTeamChoice = P.team;
        fSetupChanged = 1;
      }
      bool everyNodeHasATeam = NumNodes == P.nodes;
      for (int32_t n = 0; n < NumNodes && everyNodeHasATeam; n++) {
        bool holds = false;
        for (int32_t t = 1; t < 5; t++) holds = holds || CurrGame.TeamNode[t] == n;
        everyNodeHasATeam = holds;
      }
      if (everyNodeHasATeam) fStartGame = 1;
      return;
    }
    if (!fInSession) {
      if (SessionEntries[0].InUse && InternalClock >= NextJoinTime) {
        NextJoinTime = InternalClock + 30;
        JoinNetGame(0);
      }
      return;
    }
    if (CurrGame.TeamNode[P.team] != LocalNode && InternalClock >= NextTeamAsk) {
      NextTeamAsk = InternalClock + 20;
      std::memset(SetupOut.Data, 0, sizeof SetupOut.Data);
      SetupOut.Data[0] = uint8_t(P.team);
      SendSetupToServer(SetupTeamReq);
    }
    return;
  }
  if (CurrMode != gmScrollMap || !fGameActive) return;
  if (SyncCount != LastStepSeen) {
    LastStepSeen = SyncCount;
    // Orders of every step reached, also of steps run within one frame.
    while (!P.orders.empty() && P.orders.begin()->first <= SyncCount) {
      for (const auto& words : P.orders.begin()->second) {
        std::lock_guard guard(NetRingLock());
        for (uint16_t w : words) AddCommandWord(w);
      }
      SendCommands();
      P.orders.erase(P.orders.begin());
    }
    // Chat lines, typed on the messages screen's chat line and sent with Enter.
    while (!P.chats.empty() && P.chats.begin()->first <= SyncCount) {
      ChatLine line;
      line.on = true;
      line.recipients = P.chats.begin()->second.mask;
      for (char c : P.chats.begin()->second.text) line.Key(uint8_t(c));
      line.Key(keyEnter);
      P.chats.erase(P.chats.begin());
    }
  }
  WriteNewChats();
  bool loans = true;
  for (int32_t t = 1; t < 5; t++) loans = loans && TeamRecords[t].Loan >= P.loan;
  if (SyncCount > P.steps && ChatsSeen >= P.expect && loans) WriteResults();
}

void PlayerHook() {
  Player();
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

// Every game step begins here: the world as the previous step left it.
extern "C" void __wrap__Z12Housekeepingv() {
  if (Out && !ResultsWritten) {
    if (SyncCount == EnvInt("BF_PEER_DUMP_STEP", -1)) Dump = std::fopen((P.out + ".bin").c_str(), "wb");
    std::fprintf(Out, "step %d world %08x\n", int(SyncCount), WorldFingerprint());
    if (Dump) std::fclose(Dump);
    Dump = nullptr;
    WriteNewChats();
  }
  if (P.stepMs) std::this_thread::sleep_for(std::chrono::milliseconds(P.stepMs));
  __real__Z12Housekeepingv();
}

// Every frame: the player looks first (also on a computer too slow to wait for its frames).
extern "C" void __wrap__Z7Displayv() {
  Player();
  __real__Z7Displayv();
}

// The objects of the map view: drawn, or not at all on a computer told so.
extern "C" int32_t __wrap__Z8PrintNMEv() {
  if (!P.draw) return 0;
  const int32_t r = __real__Z8PrintNMEv();
  if (OppnArea)
    for (uint32_t i = 0; i < OppnMainSlots; ++i) {
      const OPPN& o = OppnArea->Slot[i];
      if (o.id && o.sqf_inhouse && o.pRegion && (o.specialaction == 1 || o.specialaction == 2)) InsideDrawn++;
    }
  return r;
}

int main(int argc, char** argv) {
  ReadPlan();
  Out = std::fopen(P.out.c_str(), "w");
  if (!Out) return 2;
  InstallGameHooks();
  InstallGameFatalHandler();
  HostInstallQuitSignals();
  fStopClock = 1;
  ErrLogOpen("ERR.TXT");
  ParseCommandLine(1, argv);
  (void)argc;
  if (!CreateGameWindow()) return 1;
  InitSoundSystem();
  StartFileThread();
  MemPeak = 0;
  InitGame();
  LoadSprites();
  LoadLanguageText();
  if (!fNetworkAvailable) return 3;

  HostNetConfig c = HostNetConfigFromEnv();
  c.lossPercent = EnvInt("BF_PEER_LOSS", 0);
  c.duplicatePercent = EnvInt("BF_PEER_DUP", 0);
  c.latePercent = EnvInt("BF_PEER_LATE", 0);
  c.faultSeed = uint32_t(EnvInt("BF_PEER_SEED", 1));
  c.timeoutMs = 20000;  // a slow test machine drops nobody
  pDirectPlay = new DirectPlayLink;
  if (!pDirectPlay->Start(c)) return 4;
  std::snprintf(PlayerName, sizeof PlayerName, "%s%d", P.host ? "Host" : "Guest", P.team);

  FrameWaitHook = PlayerHook;
  // The main menu's network button.
  ModeDepth = 0;
  CurrMode = gmExit2Dos;
  PushMode(gmMainMenu);
  fNetworkGame = 1;
  fDemo = 0;
  PushMode(gmNetGame);
  while (MainLoopPass(ModeTable)) {
  }
  ShutdownGame();
}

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
//   BF_PEER_ORDERS  "step:w,w,w;step:w,w" command words queued at game steps;
//                   besides numbers a word may be H or I (the index and id of
//                   the newest house of the team), or Pk.b (the 16 words of a
//                   plot for a house of kind k in the far corner of block b,
//                   as the estate agent fills them in; b may be B: the team's
//                   first bought block with nothing on it), B (the first
//                   block nobody holds and nothing stands on) or Un (the n-th
//                   act of the newest house's undesirables); Bk is a free
//                   block a house of kind k fits in, M the index and id of the
//                   team's first worker, G a product factories make, Ok the
//                   three words of gadget k placed as the factory screen
//                   places it (what it is sent as and its cell: the newest
//                   house for one fitted indoors, else the first cell of the
//                   team's ground it fits on)
//   BF_PEER_LEVEL   the mission the host sets up (absent: the screen's own)
//   BF_PEER_COMPUTERS  a mask of teams the host gives to the computer
//   BF_PEER_OUT     the results file: "step S world W" lines, each team's loan
//                   at the end step as "team T loan L", what the game did by
//                   then as "stat NAME V" lines, then "done"; the end step is
//                   the first after BF_PEER_STEPS at whose start every team's
//                   loan is BF_PEER_LOAN or more and every BF_PEER_UNTIL holds
//   BF_PEER_UNTIL   "stat>=v;stat<=v;stat==v" conditions over those stats; a
//                   value +v counts from the stat's value at the game's first
//                   step (the same step on every computer), so that what the
//                   map held from the start does not count
//   BF_PEER_GAME    the name of the game: the host gives it, the others join
//                   only a game of that name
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
//   BF_PEER_LEAVE   the game step at which its player leaves the game through
//                   the screens (Esc, then y); absent: never
//   BF_PEER_VANISH  where in the start of the game the computer stops
//                   ("vanishing" in the results) and waits there to be
//                   killed: 1, a joining computer when the start reaches it,
//                   before it answers; nogo, the host once its start has
//                   reached the others, before it tells any to go; go, the
//                   host once it has told every other computer to go; ready,
//                   a joining computer told to go, before it says it is ready
//   BF_PEER_STALL_MS  milliseconds a joining computer stands still when the
//                   start of the game reaches it (a slow computer)
//   A start that does not come to this computer leaves it on a screen of the
//   front end: once it has stood there a while the results hold "back M"
//   (the mode) and "shown T" for each text its screen printed, then "done".
//   BF_PEER_TIMEOUT the session's time-out in milliseconds (absent: 20000)
//   BF_PEER_KEEP_NAME  1: the player keeps the name its settings give (else
//                   "Host" or "Guest" and its team)
//   The results also hold "clock S MS" (the monotonic clock at the start of
//   each step) and "departure S T" (the message that team T's computer left,
//   at step S).
//   The results also hold "drawn D": the characters shown in houses that
//   the map view drew.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/placed_objects.h"
#include "host/net_session.h"
#include "net/command_checks.h"
#include "net/commands.h"
#include "net/command_rings.h"
#include "net/do_commands.h"
#include "net/direct_play.h"
#include "net/lockstep.h"
#include "net/net_game_setup.h"
#include "net/network.h"
#include "net/node_table.h"
#include "net/setup_messages.h"
#include "peer/peer_game.h"
#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "platform/user_settings.h"
#include "sim/product_ids.h"
#include "ui/game_messages.h"
#include "ui/keys.h"
#include "ui/panel_screen_kinds.h"
#include "ui/text_layout.h"
#include "world/arena.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/saved_slots.h"
#include "sim/char_types.h"
#include "game/game_tables.h"
#include "world/team_data.h"
#include "world/tenant_class_ids.h"
#include <algorithm>
#include "game/team_money.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_blocks.h"
#include "world/house_kinds.h"
#include "world/house_plot.h"
#include "world/houses.h"
#include "sim/map_cursor.h"
#include "sim/product_types.h"
#include "support/corner_plot.h"
#include "ui/gadget_screens.h"
#include "ui/text_ids.h"
#include "host/window.h"
#include <SDL.h>
#include <time.h>

// The game step's housekeeping, the drawing of the objects and the frame,
// reached through the linker's wrapping.
extern "C" void __real__Z12Housekeepingv();
extern "C" int32_t __real__Z8PrintNMEv();
extern "C" void __real__Z7Displayv();

namespace {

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
  int team = 1, nodes = 2, steps = 100, slot = -1, level = -1, computers = 0, expect = 0, stepMs = 0, loan = 0;
  int leave = -1;
  std::map<int, std::vector<std::vector<std::string>>> orders;  // words by game step
  std::multimap<int, Chat> chats;                               // by game step
  std::vector<std::string> until;                               // end conditions over the stats
  std::string game;                                             // the game's name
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
  P.level = EnvInt("BF_PEER_LEVEL", -1);
  P.computers = EnvInt("BF_PEER_COMPUTERS", 0);
  P.out = EnvText("BF_PEER_OUT");
  P.expect = EnvInt("BF_PEER_EXPECT", 0);
  P.loan = EnvInt("BF_PEER_LOAN", 0);
  P.draw = EnvInt("BF_PEER_DRAW", 1) != 0;
  P.stepMs = EnvInt("BF_PEER_STEP_MS", 0);
  P.leave = EnvInt("BF_PEER_LEAVE", -1);
  ReadChats(EnvText("BF_PEER_CHATS"));
  P.game = EnvText("BF_PEER_GAME").substr(0, sizeof GameName - 1);
  if (P.game.empty()) P.game = "Test game";
  const std::string until = EnvText("BF_PEER_UNTIL");
  for (size_t at = 0; at < until.size();) {
    size_t end = until.find(';', at);
    if (end == std::string::npos) end = until.size();
    if (end > at) P.until.push_back(until.substr(at, end - at));
    at = end + 1;
  }
  std::string text = EnvText("BF_PEER_ORDERS");
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(';', at);
    if (end == std::string::npos) end = text.size();
    std::string one = text.substr(at, end - at);
    size_t colon = one.find(':');
    if (colon != std::string::npos) {
      std::vector<std::string> words;
      size_t w = colon + 1;
      while (w < one.size()) {
        size_t comma = one.find(',', w);
        if (comma == std::string::npos) comma = one.size();
        words.push_back(one.substr(w, comma - w));
        w = comma + 1;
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
  if (HBlkList) add(HBlkList, sizeof(HBlk) * size_t(HBlkCount));
  if (PoliceList) add(PoliceList, sizeof(PoliceRecord) * PoliceListSize);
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

// The newest house of the team (the highest id), or null.
HOUSE* NewestHouse(int32_t team) {
  HOUSE* best = nullptr;
  if (!pHouseList) return nullptr;
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
    if (h->team == team && h->STATE < HS_DESTROYED && !(h->FLAGS & HF_HQ) && (!best || h->id > best->id)) best = h;
  return best;
}

// A standard plot of a house of the kind fits in the block (any block for kind -1).
bool Fits(int32_t kind, const HBlk& b) {
  if (kind < 0 || kind >= HouseKindCount) return true;
  const HouseKind& k = HouseKinds[kind];
  return b.x1 - b.x0 >= k.footw + k.marginx + 4 && b.y1 - b.y0 >= k.footh + k.marginy + 4;
}

// One word of an order as this computer's screens would fill it in.
FILE* Out;
void Word(uint16_t w) {
  std::fprintf(Out, " %u", unsigned(w));
  AddCommandWord(w);
}
void AddOrderWord(const std::string& w) {
  if (w == "H" || w == "I") {
    HOUSE* h = NewestHouse(P.team);
    Word(!h ? 0xffff : w == "H" ? uint16_t(HouseIndex(h)) : uint16_t(h->id));
    return;
  }
  if (w.size() > 1 && w[0] == 'U') {
    // An act the newest house's undesirables may be sent on, as the abode screen lists them.
    HOUSE* h = NewestHouse(P.team);
    const int32_t i = std::atoi(w.c_str() + 1);
    const int32_t kind = h && h->kind >= 0 && h->kind < HouseKindCount ? HouseKinds[h->kind].undestype : -1;
    Word(kind >= 0 && kind < UndesTypeCount && i >= 0 && i < 5 ? uint16_t(UndesTypes[kind].acts[i]) : 0);
    return;
  }
  if (!w.empty() && w[0] == 'M' && (w.size() == 1 || std::isdigit(static_cast<unsigned char>(w[1])))) {
    // The team's first worker, as its gadget screen names him; Mk: team k's
    // (a forged order a player could not give).
    const int32_t team = w.size() > 1 ? std::atoi(w.c_str() + 1) : P.team;
    OPPN* man = nullptr;
    if (OppnList)
      for (OPPN* o = OppnList->next; o && o->next && !man; o = o->next)
        if (o->id && !(o->flags & OF_LOCAL) && o->teamno == team && o->oppntype == ctWorker && o->htk > 0) man = o;
    Word(man ? uint16_t(OppnIndex(man)) : 0xffff);
    Word(man ? uint16_t(man->id) : 0);
    return;
  }
  if (w == "G") {
    // A product the team's factories make in batches, as the factory screen lists it.
    int32_t p = 0;
    while (p < ProductTypeCount && !(ProductDefined(p) && ProductTypes[p].values[0] > 0 &&
                                     ProductTypes[p].values[1] > 0 && ProductTypes[p].values[4] > 0))
      p++;
    Word(uint16_t(p));
    return;
  }
  if (w.size() > 1 && w[0] == 'O') {
    // A gadget chosen on the factory screen and put down with the map cursor.
    const int32_t g = std::atoi(w.c_str() + 1);
    int32_t x = -1, y = -1;
    auto fits = [g](int32_t cx, int32_t cy) {
      return CursorFitObject(cx, cy) && GadgetPlacementRefusal(g, true, cx, cy, P.team) == 0;
    };
    const HousePlot kept = PlayerPlot;
    PlayerPlot.kind = g;
    if (g >= 0 && g < ProductTypeCount && ProductTypes[g].indoor) {
      HOUSE* h = NewestHouse(P.team);
      if (h && fits(h->cornerx, h->cornery)) x = h->cornerx, y = h->cornery;
    } else {
      for (int32_t b = 0; b < HBlkCount && x < 0; b++)
        if (HBlkList[b].Owner == P.team)
          for (int32_t cy = HBlkList[b].y0; cy <= HBlkList[b].y1 && x < 0; cy++)
            for (int32_t cx = HBlkList[b].x0; cx <= HBlkList[b].x1 && x < 0; cx++)
              if (fits(cx, cy)) x = cx, y = cy;
    }
    PlayerPlot = kept;
    Word(uint16_t(GadgetSentAs(g)));
    Word(uint16_t(x));
    Word(uint16_t(y));
    return;
  }
  if (!w.empty() && w[0] == 'B') {
    // The first block nobody holds and nothing stands on, as the radar offers
    // it; Bk: one a house of kind k fits in.
    const int32_t kind = w.size() > 1 ? std::atoi(w.c_str() + 1) : -1;
    int32_t b = 0;
    while (b < HBlkCount && (HBlkList[b].Owner >= 0 || HBlkList[b].pFirstHouse || !Fits(kind, HBlkList[b]))) b++;
    Word(uint16_t(b < HBlkCount ? b : 0));
    return;
  }
  if (!w.empty() && w[0] == 'P') {
    const int32_t kind = std::atoi(w.c_str() + 1);
    const size_t dot = w.find('.');
    int32_t block = dot == std::string::npos ? 0 : std::atoi(w.c_str() + dot + 1);
    if (dot != std::string::npos && w.substr(dot + 1) == "B") {
      // The team's first bought block that nothing stands on yet.
      block = 0;
      while (block < HBlkCount &&
             (HBlkList[block].Owner != P.team || HBlkList[block].pFirstHouse || !Fits(kind, HBlkList[block])))
        block++;
    }
    HousePlot p{};
    if (kind >= 0 && kind < HouseKindCount && block >= 0 && block < HBlkCount) {
      p = CornerPlot(kind, block);
      p.second = 1;  // finished at once, if the cheat allows it
    }
    const int32_t* f = &p.kind;
    for (int32_t i = 0; i < 16; i++) Word(uint16_t(f[i]));
    return;
  }
  Word(uint16_t(std::strtoul(w.c_str(), nullptr, 0)));
}

// What the game did by now, for the tests to see that the paths they mean
// were taken, by name.
std::map<std::string, int64_t> Stats() {
  std::map<std::string, int64_t> all;
  auto stat = [&all](const std::string& name, long long v) { all[name] = v; };
  stat("day", GameTime);
  for (int32_t t = 0; t < 5; t++) {
    const TeamData& d = TeamRecords[t];
    const std::string n = "team" + std::to_string(t) + ".";
    stat(n + "cash", d.Cash);
    stat(n + "loan", d.Loan);
    for (int32_t c = 0; c < SpendCategoryCount; c++)
      stat(n + "spent" + std::to_string(c), (long long)d.SpendingTotals[c] + d.Spending[0][c]);
    for (int32_t m = 0; m < 3; m++) stat(n + "stock" + std::to_string(m), d.ResourceStock[m]);
    long long made = 0;
    for (uint8_t v : d.ProductMade) made += v;
    stat(n + "made", made);
    stat(n + "taxowed", d.TaxOwed);
    stat(n + "taxdue", d.TaxDueDate);
    stat(n + "orders", d.OrderCount);
    stat(n + "placed", d.PlacedObjectCount);
    // Batches ordered and not made: the team's orders and its factories' work in hand.
    int64_t ordered = 0;
    for (int32_t i = 0; i < std::min(std::max(d.OrderCount, 0), 4); i++) ordered += d.OrderAmount[i];
    stat(n + "taken", d.HousesTaken);
    stat(n + "lost", d.HousesLost);
    long long acts = 0;
    for (int32_t k = 0; k < 80; k++) acts += d.Stats[k][4];
    stat(n + "acts", acts);
    int32_t houses = 0, sites = 0, let = 0, rentTaken = 0, indoor = 0, fitted = 0;
    if (pHouseList)
      for (HOUSE* h = pHouseList->next; h && h->next; h = h->next) {
        if (h->team != t || h->STATE >= HS_DESTROYED || (h->FLAGS & HF_HQ)) continue;
        houses++;
        if (!(h->FLAGS & HF_COMPLETE)) sites++;
        if (h->tenantclass >= 0 && h->tenantclass < TC_EMPTY && (h->FLAGS & HF_COMPLETE)) let++;
        if (h->RentTakings > 0) rentTaken++;
        indoor += h->PendingIndoor;
        for (int32_t p = 1; p < std::min<int32_t>(ProductTypeCount, PROD_PLACED_COUNT); p++)
          if (ProductDefined(p) && ProductTypes[p].indoor && PlacedObjectType(p) == p) fitted += h->ObjectBytes[PlacedObjectType(p)] >> 4;
        if (h->FLAGS & HF_FACTORY) ordered += h->GrowthSteps;
      }
    stat(n + "ordered", ordered);
    stat(n + "houses", houses);
    stat(n + "sites", sites);
    stat(n + "let", let);
    stat(n + "rentpaid", rentTaken);
    stat(n + "indoor", indoor);
    stat(n + "fitted", fitted);
    stat(n + "indoorheld", indoor + fitted);
    int32_t repairing = 0;  // men with the automatic repair tool
    if (OppnList)
      for (OPPN* o = OppnList->next; o && o->next; o = o->next)
        repairing += o->id && !(o->flags & OF_LOCAL) && o->teamno == t && o->tool == 11;
    stat(n + "repairing", repairing);
    int32_t blocks = 0;
    for (int32_t b = 0; b < HBlkCount; b++) blocks += HBlkList[b].Owner == t;
    stat(n + "blocks", blocks);
  }
  int32_t cases = 0;
  if (PoliceList)
    for (int32_t i = 0; i < PoliceListSize; i++) cases += PoliceList[i].Target ? 1 : 0;
  stat("police.cases", cases);
  stat("commands.foreign", CommandsForeign);
  stat("commands.refused", CommandsRefused);
  int32_t edgeDone = 0, vergeDone = 0;
  for (int32_t b = 0; b < HBlkCount; b++) {
    edgeDone += HBlkList[b].EdgePos != 0;
    vergeDone += HBlkList[b].VergePos != 0;
  }
  int32_t lastAct = 0;
  for (int32_t b = 0; b < HBlkCount; b++) lastAct = std::max(lastAct, HBlkList[b].LastEvent);
  stat("blocks.lastact", lastAct);
  stat("blocks.edgeworks", edgeDone);
  stat("blocks.vergeworks", vergeDone);
  // The characters in the game by type, and those away from their houses.
  int32_t byType[CharTypeCount] = {}, outByType[CharTypeCount] = {};
  if (OppnList)
    for (OPPN* o = OppnList->next; o && o->next; o = o->next)
      if (o->id && !(o->flags & OF_LOCAL) && o->oppntype >= 0 && o->oppntype < CharTypeCount) {
        byType[o->oppntype]++;
        if (!o->sqf_inhouse) outByType[o->oppntype]++;
      }
  for (int32_t c = 0; c < CharTypeCount; c++) {
    stat("type" + std::to_string(c), byType[c]);
    stat("out" + std::to_string(c), outByType[c]);
  }
  return all;
}

// The stats at the game's first step, for conditions counted from the start.
std::map<std::string, int64_t> StartStats;
bool StartTaken = false;

// Every team's loan has reached the planned one and every end condition
// holds: the game has done what it was played for.
bool Holds(const std::vector<std::string>& conditions);
bool EndReached() {
  for (int32_t t = 1; t < 5; t++)
    if (TeamRecords[t].Loan < P.loan) return false;
  return Holds(P.until);
}

// Every one of the "stat>=v", "stat<=v", "stat==v" conditions holds now.
bool Holds(const std::vector<std::string>& conditions) {
  if (conditions.empty()) return true;
  const std::map<std::string, int64_t> stats = Stats();
  for (const std::string& c : conditions) {
    const size_t op = c.find_first_of("<>=");
    if (op == std::string::npos || op + 2 > c.size() || c[op + 1] != '=') return false;
    auto it = stats.find(c.substr(0, op));
    if (it == stats.end()) return false;
    int64_t want = std::strtoll(c.c_str() + op + 2, nullptr, 10);
    if (c[op + 2] == '+') {
      auto start = StartStats.find(it->first);
      if (!StartTaken || start == StartStats.end()) return false;
      want += start->second;
    }
    const bool holds = c[op] == '>' ? it->second >= want : c[op] == '<' ? it->second <= want : it->second == want;
    if (!holds) return false;
  }
  return true;
}

int32_t LastStepSeen = -1;
int32_t OrderLag = 0;  // steps this computer's orders run behind their plan
int32_t FirstStepSeen = -1;
bool ResultsWritten = false;
bool EndStep = false;  // the end step began: its loans and stats are written
int32_t ChatsSeen = 0, InsideDrawn = 0;
int32_t MessagesRead = 0;  // the log's next record not yet written out

// The chat messages the log has been given since the last look, as their
// pop-ups show them.
void WriteNewChats() {
  if (!Out || !MessageRing) return;
  for (; MessagesRead != MsgWrite; MessagesRead = (MessagesRead + 1) % MessageLogCount) {
    const GameMsg& m = MessageRing[MessagesRead];
    if (m.text == TXT_END_LEFT_NETWORK) std::fprintf(Out, "departure %d %d\n", int(SyncCount), int(m.arg));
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
  std::fprintf(Out, "drawn %d\n", int(InsideDrawn));
  if (P.slot >= 0) {
    std::snprintf(SlotDescription, sizeof SlotDescription, "peer");
    std::fprintf(Out, "slot %d %s\n", P.slot, WriteSlot(P.slot) ? "written" : "failed");
  }
  std::fprintf(Out, "done\n");
  std::fflush(Out);
}

// A key pressed and let go, through SDL's event queue.
void PushKey(SDL_Keycode k) {
  HostWindowHandle* w = HostWindow();
  SDL_Event e{};
  e.key.windowID = w && w->window ? SDL_GetWindowID(w->window) : 0;
  e.key.keysym.sym = k;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  if (k >= 32 && k < 127) {  // a printable key gives its character too, as a keyboard does
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.windowID = e.key.windowID;
    t.text.text[0] = char(k);
    SDL_PushEvent(&t);
  }
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}
int32_t LeaveAsked = -1;  // InternalClock of the Esc that asks to leave; -1 none

// Stops here and waits to be killed.
[[noreturn]] void Vanish() {
  std::fprintf(Out, "vanishing\n");
  std::fflush(Out);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

bool StartReached = false;       // the start of the game reached this computer
int32_t BackLooks = 0;           // looks since it came back to the front end without a game
std::vector<std::string> ShownBack;  // texts printed since, each once

// The player: one look per frame.
int32_t LastLook = -1;
int32_t NextJoinTime = 0, NextTeamAsk = 0;

// The set-up screen's state as it changes, in the results: where a join
// that never came through stopped.
void NoteSetupState() {
  static std::string last;
  int32_t listed = 0;
  for (const SessionEntry& e : SessionEntries) listed += e.InUse && P.game == e.Title;
  char now[160];
  std::snprintf(now, sizeof now, "mode %d session %d joined %d joining %d browsing %d listed %d nodes %d gang %d",
                int(CurrMode), int(fInSession), int(fJoinedSession), int(JoiningEntry), int(fBrowsing), int(listed),
                int(NumNodes), int(P.team >= 1 && P.team < 5 ? CurrGame.TeamNode[P.team] : -2));
  if (now == last || !Out) return;
  last = now;
  std::fprintf(Out, "setup at %d: %s\n", int(InternalClock), now);
  std::fflush(Out);
}

void Player() {
  if (InternalClock == LastLook) return;
  LastLook = InternalClock;
  if (CurrMode == gmNetGame && !fStartGame) NoteSetupState();
  if (CurrMode == gmNetGame && fStartGame && !P.host && EnvText("BF_PEER_VANISH") == "1") Vanish();
  if (CurrMode == gmNetGame && fStartGame && !P.host && !StartReached) {
    StartReached = true;
    if (const int stall = EnvInt("BF_PEER_STALL_MS", 0); stall > 0) {
      std::fprintf(Out, "standing still at %d\n", int(InternalClock));
      std::fflush(Out);
      std::this_thread::sleep_for(std::chrono::milliseconds(stall));
    }
  }
  if (P.host && fStartGame) StartReached = true;
  // Back in the front end after a start that did not come here.
  if (StartReached && !fStartGame && !fGameActive && !ResultsWritten &&
      (CurrMode == gmNetGame || CurrMode == gmMainMenu)) {
    if (BackLooks++ == 0) ShownBack.clear();
    if (BackLooks == 120) {
      std::fprintf(Out, "back %d\n", int(CurrMode));
      for (const std::string& t : ShownBack) std::fprintf(Out, "shown %s\n", t.c_str());
      WriteResults();
    }
    return;
  }
  if (CurrMode == gmNetGame && !fStartGame) {
    if (P.host) {
      if (!fInSession) {
        std::snprintf(GameName, sizeof GameName, "%s", P.game.c_str());
        CreateNetGame();
        return;
      }
      if (P.level >= 0 && CurrGame.Level != P.level) {
        CurrGame.Level = int8_t(P.level);
        fSetupChanged = 1;
      }
      for (int32_t t = 1; t < 5; t++)
        if ((P.computers >> t) & 1 && CurrGame.TeamNode[t] < 0 && !CurrGame.IsComputer[t]) {
          CurrGame.IsComputer[t] = 1;
          fSetupChanged = 1;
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
      // Only the game of this run's own name: never one of a run beside it.
      for (int32_t e = 0; e < 4; e++)
        if (SessionEntries[e].InUse && P.game == SessionEntries[e].Title && InternalClock >= NextJoinTime) {
          NextJoinTime = InternalClock + 30;
          JoinNetGame(e);
          break;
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
  // Esc and y in turn until the game is left: an Esc may first close a
  // message box that was up, the next one asks, and y answers.
  if (LeaveAsked >= 0 && InternalClock - LeaveAsked >= 5 && (InternalClock - LeaveAsked) % 5 == 0)
    PushKey((InternalClock - LeaveAsked) % 10 == 0 ? SDLK_ESCAPE : SDLK_y);
  if (SyncCount != LastStepSeen) {
    LastStepSeen = SyncCount;
    // The orders of one step at a time, each as many steps after the one
    // before as planned: when this computer came late to one (several steps
    // ran in one frame), the later ones wait as long, so that an order sees
    // what the one before it did (as a player looks before the next click).
    // The steps run before this computer first saw the game (a late start) do
    // not count as lateness.
    if (FirstStepSeen < 0) FirstStepSeen = SyncCount;
    // Orders of plain numbers wait for nothing.
    auto named = [](const std::vector<std::vector<std::string>>& group) {
      for (const auto& words : group)
        for (const std::string& w : words)
          if (!w.empty() && !std::isdigit(static_cast<unsigned char>(w[0]))) return true;
      return false;
    };
    while (!P.orders.empty() && !named(P.orders.begin()->second) && P.orders.begin()->first <= SyncCount) {
      for (const auto& words : P.orders.begin()->second) {
        std::lock_guard guard(NetRingLock());
        std::fprintf(Out, "order at %d:", int(SyncCount));
        for (const std::string& w : words) AddOrderWord(w);
        std::fprintf(Out, "\n");
      }
      SendCommands();
      P.orders.erase(P.orders.begin());
    }
    // Words "?cond" of a named order: it waits until this computer sees them hold.
    auto waits = [](const std::vector<std::vector<std::string>>& group) {
      std::vector<std::string> c;
      for (const auto& words : group)
        for (const std::string& w : words)
          if (w.size() > 1 && w[0] == '?') c.push_back(w.substr(1));
      return c;
    };
    if (!P.orders.empty() && P.orders.begin()->first + OrderLag <= SyncCount && Holds(waits(P.orders.begin()->second))) {
      OrderLag = SyncCount - std::max(P.orders.begin()->first, FirstStepSeen);
      for (const auto& words : P.orders.begin()->second) {
        std::lock_guard guard(NetRingLock());
        std::fprintf(Out, "order at %d:", int(SyncCount));
        for (const std::string& w : words)
          if (w.empty() || w[0] != '?') AddOrderWord(w);
        std::fprintf(Out, "\n");
      }
      SendCommands();
      P.orders.erase(P.orders.begin());
    }
    // Leaving through the screens: Esc on the map view, then y to the question.
    if (P.leave >= 0 && SyncCount >= P.leave) {
      P.leave = -1;
      LeaveAsked = InternalClock;
      std::fprintf(Out, "leaving at %d\n", int(SyncCount));
      std::fflush(Out);
      PushKey(SDLK_ESCAPE);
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
  if (EndStep && ChatsSeen >= P.expect) WriteResults();
}

}  // namespace

namespace {
uint32_t SeedLeft = 0;  // the shared seed when the game last left a step or the commands
bool SeedKnown = false;
int32_t SeedMoves = 0;
void SeedOutside(const char* into) {
  if (SeedKnown && RndSeed != SeedLeft && Out && SeedMoves++ < 20)
    std::fprintf(Out, "seed moved outside the game before the %s at %d\n", into, int(SyncCount));
}
void SeedInside() {
  SeedLeft = RndSeed;
  SeedKnown = true;
}
}  // namespace

// Every game step begins here: the world as the previous step left it.
extern "C" void __wrap__Z12Housekeepingv() {
  SeedOutside("housekeeping");
  if (Out && !StartTaken) {
    StartTaken = true;
    StartStats = Stats();
    std::fprintf(Out, "start at %d\n", int(SyncCount));
    for (const auto& [name, v] : StartStats)
      if (v) std::fprintf(Out, "start %s %lld\n", name.c_str(), (long long)v);
  }
  if (Out && !ResultsWritten) {
    // The bytes behind the fingerprints of 200 steps from BF_PEER_DUMP_STEP on,
    // each step's after a header of its number, for finding where two differ.
    const int32_t dumpFrom = EnvInt("BF_PEER_DUMP_STEP", -1);
    if (dumpFrom >= 0 && SyncCount >= dumpFrom && SyncCount < dumpFrom + 200) {
      Dump = std::fopen((P.out + ".bin").c_str(), SyncCount == dumpFrom ? "wb" : "ab");
      int32_t header[2] = {0x504d5544, int32_t(SyncCount)};
      if (Dump) std::fwrite(header, sizeof header, 1, Dump);
    }
    std::fprintf(Out, "step %d world %08x\n", int(SyncCount), WorldFingerprint());
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(Out, "clock %d %lld\n", int(SyncCount), (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000);
    if (!EndStep && SyncCount > P.steps && EndReached()) {
      EndStep = true;
      std::fprintf(Out, "end at %d\n", int(SyncCount));
      for (int32_t t = 1; t < 5; t++) std::fprintf(Out, "team %d loan %d\n", int(t), int(TeamRecords[t].Loan));
      for (const auto& [name, v] : Stats()) std::fprintf(Out, "stat %s %lld\n", name.c_str(), (long long)v);
    } else if (!EndStep && SyncCount > P.steps && SyncCount % 1000 == 0) {
      // A game that plays on long past its steps says which end conditions it still waits for.
      const std::map<std::string, int64_t> stats = Stats();
      for (const std::string& c : P.until)
        if (!Holds({c})) {
          auto it = stats.find(c.substr(0, c.find_first_of("<>=")));
          std::fprintf(Out, "waiting at %d for %s (now %lld)\n", int(SyncCount), c.c_str(),
                       it == stats.end() ? -1LL : (long long)it->second);
        }
    }
    if (Dump) std::fclose(Dump);
    Dump = nullptr;
    WriteNewChats();
  }
  if (P.stepMs) std::this_thread::sleep_for(std::chrono::milliseconds(P.stepMs));
  __real__Z12Housekeepingv();
  SeedInside();
}

// Each step of the start: a host or joining computer told to stops at its moment.
extern "C" int32_t __real__Z13HandshakeStepv();
extern "C" int32_t __wrap__Z13HandshakeStepv() {
  const int32_t r = __real__Z13HandshakeStepv();
  const std::string when = EnvText("BF_PEER_VANISH");
  if (fSessionHost && when == "nogo" && Handshake.lastSweep != Handshake.start && Handshake.extraSweeps == 0) Vanish();
  if (fSessionHost && when == "go" && Handshake.extraSweeps >= 1) Vanish();
  if (!fSessionHost && when == "ready" && r == 1) Vanish();
  return r;
}

// What the front end's screen prints once a start did not come here, as the player reads it.
extern "C" void __real__Z12PrintCentredPKci(const char*, int32_t);
extern "C" void __wrap__Z12PrintCentredPKci(const char* text, int32_t cx) {
  if (BackLooks > 0 && text && text[0] && std::find(ShownBack.begin(), ShownBack.end(), text) == ShownBack.end())
    ShownBack.push_back(text);
  __real__Z12PrintCentredPKci(text, cx);
}

// Every frame: the player looks first (also on a computer too slow to wait for its frames).
extern "C" void __wrap__Z7Displayv() {
  Player();
  __real__Z7Displayv();
}

// What runs between the game steps and the commands (the frames, the screens)
// never draws on the random numbers the world shares: a frame may fall
// between a step and the commands after it. Where it did, the results say so.
// Every command the stream runs, with the shared seed it meets, when
// BF_PEER_TRACE is set: where two computers part, the first line that differs.
extern "C" const char* __real__Z13CheckOperandsRK10CommandDefRK7CommandR11CommandRefs(const CommandDef&, const Command&,
                                                                                      CommandRefs&);
extern "C" const char* __wrap__Z13CheckOperandsRK10CommandDefRK7CommandR11CommandRefs(const CommandDef& def,
                                                                                      const Command& c,
                                                                                      CommandRefs& refs) {
  static const bool trace = std::getenv("BF_PEER_TRACE") != nullptr;
  if (trace && Out && !ResultsWritten)
    std::fprintf(Out, "run %u at %d seed %08x\n", unsigned(def.code), int(SyncCount), unsigned(RndSeed));
  return __real__Z13CheckOperandsRK10CommandDefRK7CommandR11CommandRefs(def, c, refs);
}

extern "C" void __real__Z10DoCommandsv();
extern "C" void __wrap__Z10DoCommandsv() {
  SeedOutside("commands");
  __real__Z10DoCommandsv();
  SeedInside();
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

int main(int, char** argv) {
  ReadPlan();
  Out = std::fopen(P.out.c_str(), "w");
  if (!Out) return 2;
  std::fprintf(Out, "game %s, %d end conditions\n", P.game.c_str(), int(P.until.size()));
  std::fflush(Out);
  if (!StartGameProgram(argv)) return 1;
  std::fprintf(Out, "started\n");
  std::fflush(Out);
  if (!fNetworkAvailable) return 3;
  // Shorter game steps, the same on every computer of the game.
  if (const int32_t ticks = EnvInt("BF_PEER_TICKS", 0); ticks > 0) TicksPerSync = ticks;

  HostNetConfig c = HostNetConfigFromEnv();
  c.lossPercent = EnvInt("BF_PEER_LOSS", 0);
  c.duplicatePercent = EnvInt("BF_PEER_DUP", 0);
  c.latePercent = EnvInt("BF_PEER_LATE", 0);
  c.faultSeed = uint32_t(EnvInt("BF_PEER_SEED", 1));
  c.timeoutMs = EnvInt("BF_PEER_TIMEOUT", 20000);  // by default a slow test machine drops nobody
  pDirectPlay = new DirectPlayLink;
  if (!pDirectPlay->Start(c)) return 4;
  std::fprintf(Out, "port %u\n", unsigned(pDirectPlay->session.Port()));
  std::fflush(Out);
  if (EnvInt("BF_PEER_KEEP_NAME", 0) == 0)
    std::snprintf(PlayerName, sizeof PlayerName, "%s%d", P.host ? "Host" : "Guest", P.team);

  // The main menu's network button.
  PlayFromSetUpScreen(true, Player);
}

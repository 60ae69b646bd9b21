// Long games with the computer teams, run by hand: each chosen mission and
// seed is played for N game days with the real game step, and a table per
// team says what it built, let and earned, what it spent by category, how
// low its cash went, the abodes it built, the undesirable acts it sent out,
// its raids and its men. The player's team stands idle or is played by a
// small script that builds and lets its first houses through the commands
// the player's screens send.
//
//   bench_long_run [--days N] [--missions 0,21,...] [--seeds 4242,77,...]
//                  [--difficulty 0|1|2] [--player idle|scripted] [--jobs J]
//
// One line per team-run, columns separated by blanks, in a fixed order; a
// summary follows. Keep the format: runs are compared line by line. A run
// stops on the day the player's game ends (won, or lost for a reason); the
// column "days" says how many days were played. The game is set up with a
// computer team in every rival slot; the last column marks the teams the
// mission itself has (its slots, or an arrival of men for the slot), and a
// second summary counts those alone.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/game_hooks.h"
#include "game/computer_teams.h"
#include "game/game_state.h"
#include "game/house_values.h"
#include "game/mission_tables.h"
#include "game/team_money.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/end_game_reasons.h"
#include "net/lockstep.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/tasks.h"
#include "support/chapter_game.h"
#include "world/chain_walks.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/house_plot.h"
#include "world/houses.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "support/site_plot.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/tenant_class_ids.h"

namespace {

constexpr int32_t Me = 1;
// The end of a run whose mission's objectives were met: no end-game reason is set for it.
constexpr int32_t MissionCompleted = -1;

struct Options {
  int32_t days = 3000;
  std::vector<int32_t> missions{0, 21, 29, 37, 43, 49};
  std::vector<uint32_t> seeds{4242, 77, 2929};
  int32_t difficulty = 1;
  bool scripted = false;
  bool houses = false;  // the teams' houses listed at the end of each run
};

std::vector<int32_t> ParseList(const char* s) {
  std::vector<int32_t> v;
  for (const char* p = s; *p;) {
    v.push_back(int32_t(std::strtol(p, const_cast<char**>(&p), 10)));
    if (*p == ',') p++;
    else if (*p) break;
  }
  return v;
}

// What one team did over a run.
struct TeamRun {
  int32_t team = 0;
  bool own = false;  // the mission has the team's slot
  std::set<int32_t> built, finished, let, rentedOut, abodes;
  int32_t firstAbodeDay = -1;
  int64_t category[SpendCategoryCount] = {};
  int64_t lastCategory[SpendCategoryCount] = {};
  int32_t cashStart = 0, cashEnd = 0, cashLow = 0, loanMost = 0, loanEnd = 0;
  int32_t lets = 0, letsRentedOut = 0;
  std::map<int32_t, int32_t> acts;  // act number: outings
  int32_t actsAtRival = 0;
  int32_t firstRaidDay = -1;
  std::set<int64_t> escorted;  // undesirable id and day of each lift by an escort
  int32_t raids = 0, raidsReached = 0, raidsAtPlayer = 0, raidsReachedPlayer = 0, taken = 0;
  std::set<int32_t> men, menGone;
  int32_t menStart = 0;
  int32_t housesNow = 0, letNow = 0, rentedNow = 0;
  int32_t people[3] = {};  // Workers, Fixers, Gangsters at the end
  int64_t emptyDays = 0, letDays = 0, rentedDays = 0;  // house-days of finished let kinds: empty, let, rented out
};

int64_t CategoryNow(const TeamData& d, int32_t c) { return int64_t(d.SpendingTotals[c]) + d.Spending[0][c]; }

bool IsMan(const OPPN* o) { return o->oppntype == ctWorker || o->oppntype == ctFixer || o->oppntype == ctGangster; }

// A raid under way: a man on the take-over walk or attacking a house of another team.
struct Raid {
  int32_t man, house, team, target;
  bool reached;
};

bool NearPlot(const OPPN* o, const HOUSE* h) {
  return o->blkxpos >= h->farx - h->sizex - 2 && o->blkxpos <= h->farx + 2 && o->blkypos >= h->fary - h->sizey - 2 &&
         o->blkypos <= h->fary + 2;
}

// --- the scripted player ---
void Queue(const std::vector<uint16_t>& words) {
  for (uint16_t w : words) AddCommandWord(w);
  SendCommands();
}

void Steps(int32_t n) {
  for (int32_t i = 0; i < n; i++) GameTick();
}

// The player buys the nearest free block to his headquarters through the
// radar and places a house of the kind in its far corner, then sends his
// Workers there; the new site, or null.
HOUSE* PlaceHouse(int32_t kind) {
  const int32_t best = FreeBlockFor(kind, Me);
  if (best < 0) return nullptr;
  Queue({cmdWorldRadarBuy, uint16_t(Me), uint16_t(best)});
  Steps(12);
  if (HBlkList[best].Owner != Me) return nullptr;
  HousePlot plot = SitePlot(kind);
  plot.farx = HBlkList[best].x1 - 1;
  plot.fary = HBlkList[best].y1 - 1;
  std::vector<uint16_t> place{cmdPlaceHouse, uint16_t(Me)};
  for (int32_t i = 0; i < 16; i++) place.push_back(uint16_t((&plot.kind)[i]));
  Queue(place);
  Steps(12);
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
    if (h->farx == plot.farx && h->fary == plot.fary && h->team == Me && h->STATE < HS_COMPLETE) return h;
  return nullptr;
}

void SendWorkers(HOUSE* h) {
  std::vector<uint16_t> order{cmdMove, uint16_t(HouseIndex(h)), uint16_t(h->id), uint16_t(h->doorx * 16 + 8),
                              uint16_t(h->doory * 16 + 8), 0};
  for (OPPN* p = TeamRecords[Me].ManList; p; p = p->nextteam)
    if (p->oppntype == ctWorker && p->htk > 0 && (p->flags & 0x80)) {
      order.push_back(uint16_t(p->id));
      order.push_back(uint16_t(OppnIndex(p)));
    }
  if (order.size() == 6) return;
  order.push_back(0);
  Queue(order);
}

// Once a day: the first houses built one at a time, each let to a rent-paying
// tenant of its level once it stands, let again when it stands empty, and
// repaired through the house screen's button when worn.
struct ScriptedPlayer {
  static constexpr int32_t Houses = 4;
  static constexpr int32_t Kinds[Houses] = {HK_DINER1, HK_BOOZE1, HK_DINER1, HK_BOOZE1};
  std::vector<int32_t> ids;
  HOUSE* site = nullptr;
  int32_t siteId = 0, siteDay = 0;

  static HOUSE* Find(int32_t id) {
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
      if (h->id == id && h->team == Me && h->STATE < HS_DESTROYED) return h;
    return nullptr;
  }
  void Day() {
    if (!TeamInfo[Me].Active) return;
    if (site && (site->id != siteId || site->team != Me)) site = nullptr;
    if (site && (site->FLAGS & HF_COMPLETE)) site = nullptr;
    if (site && (GameTime - siteDay) % 10 == 0) SendWorkers(site);
    int32_t standing = 0;
    for (int32_t id : ids) {
      HOUSE* h = Find(id);
      if (!h) continue;
      standing++;
      if (!(h->FLAGS & HF_COMPLETE) || h->STATE != HS_COMPLETE) continue;
      if (h->tenantclass == TC_EMPTY || h->tenantclass == TC_COCKROACH) {
        const int32_t cls = HouseKinds[h->kind].lettenant;
        Queue({cmdBuyTenant, uint16_t(HouseIndex(h)), uint16_t(h->id), uint16_t(cls), 1, 2});
        Steps(12);
        if (h->FLAGS & HF_LOWCLASS) {
          Queue({cmdChangeChildType, uint16_t(HouseIndex(h)), uint16_t(h->id), uint16_t(OccRentedOut)});
          Steps(12);
        }
      }
      if (h->HTK < h->maxhtk * 7 / 10 && TeamRecords[Me].Cash > 5000) {
        Queue({cmdRepairFence, 0, uint16_t(HouseIndex(h)), uint16_t(h->id)});
        Steps(12);
      }
    }
    if (!site && standing < Houses && int32_t(ids.size()) < 3 * Houses &&
        TeamRecords[Me].Cash > HouseKinds[Kinds[standing]].baseprice * 2) {
      site = PlaceHouse(Kinds[standing]);
      if (site) {
        siteId = site->id;
        siteDay = GameTime;
        ids.push_back(site->id);
        SendWorkers(site);
      }
    }
  }
};

// Why the player's game ended, in words.
const char* EndReasonName(int32_t reason) {
  switch (reason) {
    case ReasonBankrupt: return "bankrupt";
    case ReasonHeadquartersDestroyed: return "headquarters destroyed";
    case ReasonTaxUnpaid: return "tax unpaid";
    case ReasonCouncilTaskFailed: return "a council task failed";
    case ReasonMissionFailed: return "the mission failed";
    case ReasonComputerLeft: return "left the network game";
    case ReasonWon: return "won";
    case MissionCompleted: return "the mission was completed";
    default: return "unknown";
  }
}

// --- one run ---
struct Run {
  int32_t mission;
  uint32_t seed;
  int32_t endDay = -1;  // the player's game ended that day; -1 it ran on
  int32_t endReason = ReasonNone;
  int32_t days = 0;  // the days played
  std::vector<TeamRun> teams;
};

// Whether the mission has the team: its slot takes part, or a timed arrival
// brings men to it.
bool MissionHasTeam(int32_t mission, int32_t team) {
  for (int32_t s = 2; s <= 4; s++) {
    if (TeamOrder[s] != team) continue;
    if (MissionDefs[mission].TeamMask & (1u << s)) return true;
    for (int32_t i = FindTriggerSection(mission); const int32_t* row = TriggerRowAt(i); i += TriggerRowWords)
      if (row[TrgSlot] == s && (row[TrgMen] || row[TrgMen + 1] || row[TrgMen + 2] || row[TrgMen + 3])) return true;
  }
  return false;
}

// The modes under the map view as the front end leaves them, so that a
// mission's objectives met push the level-complete screen as in the game.
void EnterMapView() {
  ModeDepth = 0;
  for (int32_t m : {gmExit2Dos, gmMainMenu, gmEndGame, gmExitGame}) ModeStack[ModeDepth++] = m;
  CurrMode = gmScrollMap;
}

bool MissionComplete() {
  if (CurrMode == gmLevelComplete) return true;
  for (int32_t i = 0; i < ModeDepth; i++)
    if (ModeStack[i] == gmLevelComplete) return true;
  return false;
}

Run PlayOne(int32_t mission, uint32_t seed, const Options& o) {
  Run run{mission, seed, -1, ReasonNone, 0, {}};
  const uint32_t mask = StartChapterGame(mission, seed, Me, o.difficulty);
  EnterMapView();
  MissionStartTime = GameTime;
  StartTriggers = FindTriggerSection(mission);
  std::map<int32_t, TeamRun> teams;
  for (int32_t t = 1; t < TeamCount; t++)
    if (mask & (1u << t)) {
      TeamRun& r = teams[t];
      r.team = t;
      r.own = MissionHasTeam(mission, t);
      r.cashStart = r.cashLow = TeamRecords[t].Cash;
      for (int32_t c = 0; c < SpendCategoryCount; c++) r.lastCategory[c] = CategoryNow(TeamRecords[t], c);
    }
  // Houses and men the teams have at the start are not theirs to count.
  std::set<int32_t> startHouses;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) startHouses.insert(h->id);
  for (OPPN* p = OppnList->next; p && p->next; p = p->next)
    if (teams.count(p->teamno) && IsMan(p) && p->htk > 0) {
      teams[p->teamno].men.insert(p->id);
      teams[p->teamno].menStart++;
    }
  std::map<int32_t, int32_t> tenantSeen;  // house id: class * 16 + occupant of its bought tenant, -1 none
  std::map<HOUSE*, int32_t> outSeen;       // abode: id of its undesirable last seen out
  std::vector<Raid> raids;
  ScriptedPlayer player;
  const int32_t start = GameTime;
  for (int32_t day = 0; day < o.days; day++) {
    const int32_t end = GameTime + 1;
    for (int32_t i = 0; GameTime < end && i < 4000; i++) GameTick();
    if (o.scripted) player.Day();
    run.days = GameTime - start;
    // The game ends for the player here: this day is the last one counted.
    if (EndGameReason != ReasonNone || MissionComplete())
      run.endDay = run.days, run.endReason = EndGameReason != ReasonNone ? EndGameReason : MissionCompleted;
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
      auto it = teams.find(h->team);
      if (it == teams.end() || h->STATE == HS_DESTROYED || (h->FLAGS & HF_HQ)) continue;
      TeamRun& r = it->second;
      if (!startHouses.count(h->id) && (h->STATE < HS_COMPLETE || r.built.count(h->id))) {
        r.built.insert(h->id);
        if (h->FLAGS & HF_COMPLETE) r.finished.insert(h->id);
        if (h->kind >= HK_HOODS && h->kind <= HK_SABOTR && !r.abodes.count(h->id)) {
          r.abodes.insert(h->id);
          if (r.firstAbodeDay < 0) r.firstAbodeDay = GameTime - start;
        }
      }
      if (h->STATE == HS_COMPLETE && (h->FLAGS & HF_TAKEOVER)) {
        if (h->tenantclass == TC_EMPTY || h->tenantclass == TC_COCKROACH) r.emptyDays++;
        else if (h->FLAGS & HF_LOWCLASS) r.letDays++, r.rentedDays += h->OccupantType == OccRentedOut;
      }
      const int32_t now =
          (h->FLAGS & HF_LOWCLASS) && h->tenantclass < TC_COUSINA ? h->tenantclass * 16 + h->OccupantType : -1;
      auto seen = tenantSeen.try_emplace(h->id, -1).first;
      if (now >= 0 && now != seen->second) {
        r.lets++;
        r.let.insert(h->id);
        if (h->OccupantType == OccRentedOut) r.letsRentedOut++, r.rentedOut.insert(h->id);
      }
      seen->second = now;
      // An undesirable sent out of one of the team's abodes.
      if (h->kind >= HK_HOODS && h->kind <= HK_SABOTR && h->tenantOppn) {
        OPPN* u = h->tenantOppn;
        int32_t& last = outSeen[h];
        if (u->id != last) {
          last = u->id;
          r.acts[u->actioncode & 0xff]++;
          const HOUSE* target = u->targetSite;
          if (target && target->team != h->team && target->team > 0) r.actsAtRival++;
        }
      }
    }
    // Escorts: a man on the escort list carrying his team's undesirable.
    for (OPPN* p = OppnList->next; p && p->next; p = p->next) {
      auto it = teams.find(p->teamno);
      if (it == teams.end() || p->subactionLoop.get() != ActListAt(alEscort) || !(p->flags2 & 0x100)) continue;
      const OPPN* u = p->targetOppn;
      if (u && (u->flags2 & 0x80) && u->targetOppn.get() == p) {
        bool known = false;
        for (int64_t e : it->second.escorted) known = known || (e >> 32 == u->id && GameTime - int32_t(e & 0xffffffff) < 60);
        if (!known) it->second.escorted.insert((int64_t(u->id) << 32) | uint32_t(GameTime));
      }
    }
    // Raids: men on a take-over walk or attacking a house of another team.
    std::vector<Raid> live;
    for (OPPN* p = OppnList->next; p && p->next; p = p->next) {
      auto it = teams.find(p->teamno);
      if (it == teams.end() || !IsMan(p) || p->htk <= 0) continue;
      TeamRun& r = it->second;
      r.men.insert(p->id);
      const HOUSE* h = p->targetSite;
      const bool takeOver = p->subactionLoop.get() == ActListAt(alTakeOver);
      if (!h || (!takeOver && p->task != tkAttackHouse) || h->team == p->teamno || h->team <= 0) continue;
      auto old = std::find_if(raids.begin(), raids.end(), [&](const Raid& x) { return x.man == p->id && x.house == h->id; });
      Raid raid = old != raids.end() ? *old : Raid{p->id, h->id, p->teamno, h->team, false};
      if (old == raids.end()) {
        if (r.firstRaidDay < 0) r.firstRaidDay = GameTime - start;
        r.raids++;
        r.raidsAtPlayer += h->team == Me;
      }
      if (!raid.reached && NearPlot(p, h)) {
        raid.reached = true;
        r.raidsReached++;
        r.raidsReachedPlayer += h->team == Me;
      }
      live.push_back(raid);
    }
    raids = live;
    for (auto& [t, r] : teams) {
      const TeamData& d = TeamRecords[t];
      for (int32_t c = 0; c < SpendCategoryCount; c++) {
        const int64_t v = CategoryNow(d, c);
        r.category[c] += v - r.lastCategory[c];
        r.lastCategory[c] = v;
      }
      r.cashLow = std::min(r.cashLow, d.Cash);
      r.loanMost = std::max(r.loanMost, d.Loan);
    }
    if (run.endDay >= 0) break;
  }
  std::set<int32_t> alive;
  for (OPPN* p = OppnList->next; p && p->next; p = p->next)
    if (IsMan(p) && p->htk > 0) alive.insert(p->id);
  for (auto& [t, r] : teams) {
    const TeamData& d = TeamRecords[t];
    r.cashEnd = d.Cash;
    r.loanEnd = d.Loan;
    r.taken = d.HousesTaken;
    for (int32_t k = 0; k < 3; k++) r.people[k] = d.PeopleCount[ctWorker + k];
    for (int32_t id : r.men)
      if (!alive.count(id)) r.menGone.insert(id);
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
      if (h->team != t || h->STATE == HS_DESTROYED || (h->FLAGS & HF_HQ)) continue;
      r.housesNow++;
      r.letNow += (h->FLAGS & HF_LOWCLASS) != 0;
      r.rentedNow += (h->FLAGS & HF_LOWCLASS) && h->OccupantType == OccRentedOut;
    }
    run.teams.push_back(r);
  }
  if (o.houses)
    for (const TeamRun& r : run.teams) {
      std::printf("#H %d %u team %d categories", mission, seed, r.team);
      for (int32_t c = 0; c < SpendCategoryCount; c++) std::printf(" %lld", (long long)r.category[c]);
      std::printf("\n");
    }
  if (o.houses)
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
      if (!teams.count(h->team) || (h->FLAGS & HF_HQ)) continue;
      std::printf("#H %d %u team %d id %d kind %d state %d flags %08x class %d occ %d htk %d/%d built %d rent %d\n",
                  mission, seed, h->team, h->id, h->kind, h->STATE, h->FLAGS, h->tenantclass, h->OccupantType, h->HTK,
                  h->maxhtk, h->buildtime, h->rent);
    }
  return run;
}

int64_t Income(const TeamRun& r) { return -(r.category[0] + r.category[1] + r.category[2] + r.category[3]); }
int64_t Spending(const TeamRun& r) {
  int64_t s = 0;
  for (int32_t c = SpendBuilding; c < SpendCategoryCount; c++) s += r.category[c];
  return s;
}

void PrintHeader() {
  std::printf(
      "%-4s %-5s %-2s | %5s %5s | %4s %4s %4s %4s %4s | %8s %8s | %8s %7s %7s %7s %7s %7s %7s %7s | %8s %8s %7s | %3s %4s "
      "| %4s %4s %s | %4s %4s %4s %4s %3s %5s | %4s %4s %8s | %6s %6s %4s %5s %3s\n",
      "miss", "seed", "tm", "built", "done", "let", "rent", "lets", "rlet", "now", "income", "rentin", "spend", "build",
      "upgr", "blocks", "fences", "repair", "tax", "other", "cashend", "cashlow", "loan", "abo", "day1", "acts", "riv",
      "by-act", "raid", "reach", "atpl", "rchpl", "tkn", "raid1", "menN", "lost", "W/F/G", "empty%", "rent%", "esc", "days", "own");
}

void PrintRun(const Run& run) {
  for (const TeamRun& r : run.teams) {
    std::string byAct;
    for (const auto& [act, n] : r.acts) byAct += (byAct.empty() ? "" : ",") + std::to_string(act) + ":" + std::to_string(n);
    if (byAct.empty()) byAct = "-";
    const int64_t other = Spending(r) - r.category[SpendBuilding] - r.category[SpendUpgrades] - r.category[SpendBlocks] -
                          r.category[SpendFences] - r.category[SpendRepairs] - r.category[SpendTax];
    std::printf(
        "%-4d %-5u %-2d | %5zu %5zu | %4zu %4zu %4d %4d %4d | %8lld %8lld | %8lld %7lld %7lld %7lld %7lld %7lld %7lld %7lld "
        "| %8d %8d %7d | %3zu %4d | %4d %4d %s | %4d %4d %4d %4d %3d %5d | %4zu %4zu %2d/%2d/%2d | %6lld %6lld %4zu %5d %3d\n",
        run.mission, run.seed, r.team, r.built.size(), r.finished.size(), r.let.size(), r.rentedOut.size(), r.lets,
        r.letsRentedOut, r.rentedNow, (long long)Income(r), (long long)-r.category[SpendRent], (long long)Spending(r),
        (long long)r.category[SpendBuilding], (long long)r.category[SpendUpgrades], (long long)r.category[SpendBlocks],
        (long long)r.category[SpendFences], (long long)r.category[SpendRepairs], (long long)r.category[SpendTax],
        (long long)other, r.cashEnd, r.cashLow,
        r.loanMost, r.abodes.size(), r.firstAbodeDay, int(r.acts.empty() ? 0 : [&] {
          int32_t n = 0;
          for (const auto& a : r.acts) n += a.second;
          return n;
        }()),
        r.actsAtRival, byAct.c_str(), r.raids, r.raidsReached, r.raidsAtPlayer, r.raidsReachedPlayer, r.taken, r.firstRaidDay,
        r.men.size() - size_t(r.menStart), r.menGone.size(), r.people[0], r.people[1], r.people[2],
        (long long)(r.emptyDays + r.letDays ? 100 * r.emptyDays / (r.emptyDays + r.letDays) : 0),
        (long long)(r.emptyDays + r.letDays ? 100 * r.rentedDays / (r.emptyDays + r.letDays) : 0), r.escorted.size(),
        run.days, int(r.own));
  }
  if (run.endDay >= 0)
    std::printf("# mission %d seed %u: the player's game ended on day %d: %s (reason %d)\n", run.mission, run.seed,
                run.endDay, EndReasonName(run.endReason), run.endReason);
  std::fflush(stdout);
}

// A machine line per team-run for the summary: mission, seed, team and the goals' numbers.
void PrintGoals(const Run& run) {
  for (const TeamRun& r : run.teams)
    std::printf("#T %d %u %d %zu %zu %d %d %d %d %d %d %d\n", run.mission, run.seed, r.team, r.let.size(),
                r.rentedOut.size(), Income(r) > Spending(r), r.cashEnd < 0 && r.loanMost == 0,
                r.firstAbodeDay >= 0 && r.firstAbodeDay <= 1000, r.actsAtRival, r.raidsReachedPlayer, r.firstAbodeDay,
                int(r.own));
}

// The goals, as counts over the team-runs the lines name (with ownOnly the
// mission's own teams alone), from the machine lines.
void PrintSummary(const std::vector<std::string>& lines, bool ownOnly) {
  int32_t teamRuns = 0, rentGoal = 0, earning = 0, debtNoLoan = 0, abodeBy1000 = 0;
  std::map<std::pair<int32_t, uint32_t>, int32_t> gameActs;
  std::map<int32_t, int32_t> chapterReached;
  for (const std::string& l : lines) {
    int32_t m, t, earn, debt, abode, acts, reached, day, own;
    unsigned seed;
    size_t let, rented;
    if (std::sscanf(l.c_str(), "#T %d %u %d %zu %zu %d %d %d %d %d %d %d", &m, &seed, &t, &let, &rented, &earn, &debt,
                    &abode, &acts, &reached, &day, &own) != 12)
      continue;
    if (ownOnly && !own) continue;
    teamRuns++;
    rentGoal += let > 0 && 3 * rented >= 2 * let;
    earning += earn;
    debtNoLoan += debt;
    abodeBy1000 += abode;
    gameActs[{m, seed}] += acts > 0;
    chapterReached[m] += reached;
  }
  int32_t games = 0, gamesWithActs = 0, chapters = 0, chaptersReached = 0;
  for (const auto& [g, n] : gameActs) games++, gamesWithActs += n > 0;
  for (const auto& [m, n] : chapterReached) chapters++, chaptersReached += n > 0;
  const char* of = ownOnly ? " (the missions' own teams)" : "";
  std::printf("# team-runs%s %d\n", of, teamRuns);
  std::printf("# rent out >= 2/3 of the houses let: %d of %d\n", rentGoal, teamRuns);
  std::printf("# income above spending: %d of %d\n", earning, teamRuns);
  std::printf("# in debt without a loan: %d of %d\n", debtNoLoan, teamRuns);
  std::printf("# an abode by day 1000: %d of %d\n", abodeBy1000, teamRuns);
  std::printf("# games with an act against a rival: %d of %d\n", gamesWithActs, games);
  std::printf("# chapters where a raid reached the player's houses: %d of %d\n", chaptersReached, chapters);
}

// Each run in a process of its own, so that no run sees what another left
// behind; up to `jobs` at once, their lines printed in the runs' order.
std::vector<std::string> RunAll(const Options& o, int32_t jobs) {
  struct Child {
    pid_t pid;
    int fd;
    std::string out;
  };
  std::vector<std::pair<int32_t, uint32_t>> work;
  for (int32_t m : o.missions)
    for (uint32_t s : o.seeds) work.push_back({m, s});
  std::vector<Child> children(work.size());
  std::vector<std::string> lines;
  size_t next = 0, printed = 0, running = 0;
  std::vector<bool> done(work.size());
  while (printed < work.size()) {
    while (next < work.size() && running < size_t(jobs)) {
      int p[2];
      if (pipe(p) != 0) std::exit(1);
      std::fflush(stdout);
      const pid_t pid = fork();
      if (pid == 0) {
        close(p[0]);
        dup2(p[1], 1);
        const Run run = PlayOne(work[next].first, work[next].second, o);
        PrintRun(run);
        PrintGoals(run);
        std::fflush(stdout);
        _exit(0);
      }
      close(p[1]);
      children[next] = {pid, p[0], {}};
      next++, running++;
    }
    // A child's few lines wait in its pipe until it is done.
    const pid_t ended = wait(nullptr);
    for (size_t i = 0; i < next; i++) {
      if (done[i] || children[i].pid != ended) continue;
      Child& c = children[i];
      char buf[4096];
      for (ssize_t n; (n = read(c.fd, buf, sizeof buf)) > 0;) c.out.append(buf, size_t(n));
      close(c.fd);
      done[i] = true;
      running--;
    }
    while (printed < next && done[printed]) {
      size_t at = 0;
      const std::string& out = children[printed].out;
      while (at < out.size()) {
        const size_t nl = out.find('\n', at);
        const std::string line = out.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        at = nl == std::string::npos ? out.size() : nl + 1;
        if (line.rfind("#T ", 0) == 0) lines.push_back(line);
        else if (line.rfind("#H ", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str());
        else std::printf("%s\n", line.c_str());
      }
      std::fflush(stdout);
      printed++;
    }
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  int32_t jobs = 1;
  for (int32_t i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--days") o.days = std::atoi(argv[i + 1]);
    else if (a == "--missions") o.missions = ParseList(argv[i + 1]);
    else if (a == "--seeds") {
      o.seeds.clear();
      for (int32_t s : ParseList(argv[i + 1])) o.seeds.push_back(uint32_t(s));
    } else if (a == "--difficulty") o.difficulty = std::atoi(argv[i + 1]);
    else if (a == "--player") o.scripted = std::string(argv[i + 1]) == "scripted";
    else if (a == "--houses") o.houses = std::atoi(argv[i + 1]) != 0;
    else if (a == "--jobs") jobs = std::max(1, std::atoi(argv[i + 1]));
    else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    }
  }
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  InstallGameHooks();
  if (chdir(BF_GAMEDATA) != 0) {
    std::fprintf(stderr, "no data set at %s\n", BF_GAMEDATA);
    return 1;
  }
  InitPaths();
  std::printf("# days %d difficulty %d player %s\n", o.days, o.difficulty, o.scripted ? "scripted" : "idle");
  PrintHeader();
  const std::vector<std::string> lines = RunAll(o, jobs);
  PrintSummary(lines, false);
  PrintSummary(lines, true);
  return 0;
}

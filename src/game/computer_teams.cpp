// The computer teams' scheduler and their building, letting and repairs.
#include "game/computer_teams.h"

#include "game/computer_team_tokens.h"
#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/house_values.h"
#include "game/mission_tables.h"
#include "game/placed_objects.h"
#include "game/team_money.h"
#include "media/map_origin.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/characters.h"
#include "sim/movement.h"
#include "sim/product_ids.h"
#include "sim/tasks.h"
#include "ui/name_tables.h"
#include "world/chain_walks.h"
#include "world/fence_type_ids.h"
#include "world/fence_types.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_setup.h"

// Gives the computer teams their turns: each RunAIToken call moves aiTeam on to another computer
// team and runs at most one due token for it. The handlers read aiTeam, act on that team and may
// change the delay, from which the next due time is set. These bytes hold one record of words per
// team, reached through AIWords and reset by InitAITeam. For building, AIBuildHouse chooses a kind
// and BuildKind sizes the shared GamePlot, finds a site and pays; other handlers then send workers
// to houses or put tenants in them.
alignas(4) uint8_t AITeamState[AITeamStateBytes];
int32_t fAIOff;

namespace {

constexpr int32_t TokenCount = AITokenCount;
constexpr int32_t RandomDelay = -1;
// The delay of each token; RandomDelay keeps the 10 + r(10) drawn before it runs.
constexpr int32_t TokenDelay[TokenCount] = {150, RandomDelay, RandomDelay, RandomDelay, RandomDelay, RandomDelay,
                                            RandomDelay, 60, 100, 180, 90, RandomDelay, 30, 60, 60, 60,
                                            RandomDelay, RandomDelay};

using Handler = void (*)(int32_t&);
// The order must match TokenDelay, since one index picks the delay, the handler, the due word and
// the enable bit: 7 is AIPromoteMen with its delay of 60.
constexpr Handler TokenHandler[TokenCount] = {
    AIBuildHouse,    AIFinishBuilding, AILetHouse,        AIRepairHouse,   AIGroupMen,      AISendMenToHQ,
    AIConvertWorkers, AIPromoteMen,    AILaunchUndesAct,  AIGuardEstates,  AIHireWorker,    AIRaidTeam,
    AIHelpHouse,     AIBuildDefences,  AIHandlePolice,    AIPlaceLateObject, AIEscortToHouse, AIMissionScript};

int32_t Draw(int32_t n) { return int32_t(Random(n > 0 ? uint32_t(n) : 0u)); }

// Group mark g of the team: it has completed a house of every kind of house group g.
bool GroupMark(int32_t team, int32_t g) { return Flags[55 + 5 * team + g] != 0; }

bool BelowTeamLimit(const TeamData& t, int32_t kind) { return t.KindHeld[kind] < TeamLists.KindLimitTeam[kind]; }

// Fills the game's own plot with the kind's footprint and a little extra room.
void SizePlot(HousePlot& plot, int32_t kind) {
  const HouseKind& k = HouseKinds[kind];
  plot = HousePlot{};
  plot.kind = kind;
  plot.placed = 1;
  plot.second = 1;
  plot.footw = k.footw;
  plot.footh = k.footh;
  const bool room = k.sizeclass != 1;
  // At most 3 extra cells, as the draw is capped at Draw(4): marginx 1, footw 4 and extrax 6 give
  // a sizex of 8 to 11.
  const int32_t ex = room ? Draw(k.extrax < 4 ? k.extrax : 4) : 0;
  const int32_t ey = room ? Draw(k.extray < 4 ? k.extray : 4) : 0;
  // Stand-by values; once a site is found, Enlarge works both out again from the final size.
  plot.cornerdx = 2;
  plot.cornerdy = 2;
  plot.sizex = k.marginx + k.footw + ex + 3;
  plot.sizey = k.marginy + k.footh + ey + 3;
}

// A tube site on one of the block's corners, now and then, once the team has a few houses there.
void MaybeTubeSite(int32_t team, int32_t block) {
  if (block < 0 || block >= HBlkCount) return;
  const HBlk& b = HBlkList[block];
  if (b.TeamHouses[team] < 2 || Draw(3) != 0) return;
  if (b.TeamTubeSite[0] || b.TeamTubeSite[team]) return;
  if (!TeamRecords[team].KindComplete[HK_GADGET] || NumTubeSites >= MaxTubeSites) return;
  const int32_t cx[4] = {b.x0, b.x1, b.x1, b.x0}, cy[4] = {b.y0, b.y0, b.y1, b.y1};
  const int32_t r = Draw(4);
  // Tries the corners in turn from a random one and places a single site at the first that is on
  // the map and unoccupied.
  for (int32_t i = 0; i < 4; i++) {
    const int32_t x = cx[(r + i) & 3], y = cy[(r + i) & 3];
    if (!OnMap(x, y) || SpfxAt(x, y) != 0 || (ColdAt(x, y) & COLD_LAID)) continue;
    AddPlacedObject(PROD_TUBESITE, x, y, team);
    return;
  }
}

// Builds a house of the kind for aiTeam on its own ground, or claims more.
void BuildKind(int32_t kind, int32_t& delay) {
  TeamData& t = TeamRecords[aiTeam];
  HousePlot& plot = GamePlot;
  SizePlot(plot, kind);
  const int32_t block = FindBuildSite(aiTeam, t.HQ ? t.HQ->hblk : t.HQBlock, plot);
  if (block < 0) {
    // No plot was found, so the team claims a block for a later attempt and comes back sooner than
    // the token's usual 150.
    AIClaimHBlk(aiTeam);
    delay = fDemo ? 3 : 20;
    return;
  }
  // Priced only now, because the search may have enlarged or cut the plot; the charge waits until
  // the house exists.
  const int32_t price = HousePrice(&plot, aiTeam);
  HOUSE* h = CreateHouse(&plot, FENCE_SITE, aiTeam);
  if (!h) return;
  ChargeMoney(price, aiTeam, SpendBuilding);
  const int32_t owner = HBlkList[block].Owner;
  // FindBuildSite sometimes picks another team's block; its owner is then credited half the price
  // by a negative charge, 250 for a price of 501.
  if (owner >= 0 && owner != aiTeam) ChargeMoney(-(price / 2), owner, SpendBlockShare);
  if (IsNearView(h->cornerx * 16 + 8, h->cornery * 16 + 8)) PlaySound(SND_BUYLND, 0);
  RedrawIfHouseOnScreen(h);
  MaybeTubeSite(aiTeam, block);
}

// A random level-1 kind of the given lines that the team may still hold; -1 none.
int32_t PickLineKind(const TeamData& t, int32_t first, int32_t last) {
  int32_t kinds[10], n = 0;
  for (int32_t line = first; line <= last; line++) {
    const int32_t k = HK_DINER1 + 3 * line;
    if (BelowTeamLimit(t, k)) kinds[n++] = k;
  }
  return n ? kinds[Draw(n)] : -1;
}

// The next business, with lines 0..n-1 open.
int32_t ChooseBusiness(int32_t team, int32_t n, bool preferNewest) {
  const TeamData& t = TeamRecords[team];
  int32_t unfinished = 0;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
    if (h->team == team && h->STATE < HS_COMPLETE) unfinished++;
  if (unfinished >= 2) return -1;
  int32_t kind = -1;
  if (preferNewest && Draw(100) < 70 && n >= 3) kind = PickLineKind(t, n - 2, n - 1);
  if (kind < 0) kind = PickLineKind(t, 0, n - 1);
  return kind;
}

// The abode kind to build first, or -1.
int32_t ChooseAbode(TeamData& t) {
  // A kind below its minimum is returned at once, in list order, before the waiting time and the
  // chance further down are looked at.
  for (int32_t i = 0; i < 6; i++)
    if (t.KindHeld[HK_HOODS + i] < t.AbodeMinimum[i]) return HK_HOODS + i;
  int32_t shortfall[6] = {}, sum = 0;
  for (int32_t i = 0; i < 6; i++) {
    const int32_t k = HK_HOODS + i;
    if (!BelowTeamLimit(t, k)) continue;
    const int32_t s = int32_t(t.AbodeTarget[i]) - t.KindHeld[k];
    if (s > 0) shortfall[i] = s, sum += s;
  }
  // A higher DifficultyWord(15) means longer waits between these abodes, a higher
  // DifficultyWord(9) fewer draws that pass.
  if (sum <= 0 || GameTime - t.LastAbodeBuild <= DifficultyWord(15) || Draw(100) <= DifficultyWord(9)) return -1;
  // Weighted by shortfall: for 2, 0, 3 the sum is 5, so r = 0 or 1 takes the first kind and 2 to 4
  // the third.
  int32_t r = Draw(sum);
  for (int32_t i = 0; i < 6; i++) {
    if (r < shortfall[i]) return HK_HOODS + i;
    r -= shortfall[i];
  }
  return -1;
}

// Upgrades one business when a level has two more houses than the next; true when done.
bool UpgradeABusiness(int32_t team) {
  int32_t count[HK_GADGET] = {};
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
    if (h->team == team && h->kind >= HK_DINER1 && h->kind < HK_GADGET && h->STATE != HS_UPGRADING) count[h->kind]++;
  for (int32_t line = 0; line < 10; line++)
    for (int32_t level = 0; level < 2; level++) {
      const int32_t k = HK_DINER1 + 3 * line + level;
      // Three houses at a level and one at the next allow an upgrade, two and one do not.
      if (count[k] < count[k + 1] + 2) continue;
      HOUSE* ready[64];
      int32_t n = 0;
      for (HOUSE* h = FirstHouse(); h && n < 64; h = NextHouse(h))
        if (h->team == team && h->kind == k && h->STATE == HS_COMPLETE) ready[n++] = h;
      // The counts include unfinished houses, so a level can pass the test above and still have
      // none ready.
      if (!n) continue;
      UpgradeHouse(ready[Draw(n)], 0);
      return true;
    }
  return false;
}

// The first free Worker of the team in the worker chain, else null.
OPPN* FreeWorker(int32_t team, OPPN** busyBuilder) {
  const uint32_t* build = ActListAt(alBuild);
  for (OPPN* p = FirstWorker(); p; p = NextWorker(p)) {
    if (p->teamno != team) continue;
    if (IsFreeMan(p)) return p;
    // Remembers a man already on the build loop as a fallback; callers that pass null never pull a
    // builder off his work.
    if (busyBuilder && p->subactionLoop.get() == build) *busyBuilder = p;
  }
  return nullptr;
}

// The man's group (or the man alone) walks to the house's door and works there.
void SendGroupToHouse(OPPN* p, HOUSE* h) {
  OPPN* lead = p->leader ? p->leader.get() : p;
  const int32_t x = h->doorx * 16 + 8, y = h->doory * 16 + 8;
  // A group runs from its leader along the worker links; a man alone is his own group.
  int32_t guard = 0;
  // The guard ends the walk after 64 men even if the links form a ring.
  for (OPPN* m = lead; m && guard < 64; m = p->leader ? m->worker.get() : nullptr, guard++) {
    if (m->htk > 0 && (m->flags & 0x80)) {
      RandomSpotNear(m, h, x, y, nullptr, 0);
      StartTask(m, tkWork, ActListAt(alBuild));
      m->destSite = h;
    }
  }
}

}  // namespace

int32_t* AIWords(int32_t team) {
  // Team 2 starts at word 112. A team out of range falls back to record 0, so callers get a valid
  // pointer.
  return reinterpret_cast<int32_t*>(AITeamState) + AIWordsPerTeam * (team >= 0 && team < TeamCount ? team : 0);
}

bool IsFreeMan(const OPPN* p) {
  const OppnState s = GetOppnState(p);
  return s == osIdle || s == osAtHQ || s == osInHouse;
}

void InitAITeam(int32_t team) {
  if (team < 0 || team >= TeamCount) return;
  // The turn marker and PoliceResponse are shared by the teams, so they are reset just once, with
  // team 0.
  if (team == 0) {
    aiTeam = 0;
    PoliceResponse = 0;
  }
  int32_t* w = AIWords(team);
  // A due time of 0 makes each token due from the start of the clock.
  for (int32_t i = 0; i < AIWordsPerTeam; i++) w[i] = 0;
  // Only the computer teams in the game raid. The reset at start-up, while
  // the clock still stands, leaves the generator at its start value.
  if (team != 0 && TeamInfo[team].Active && TeamInfo[team].Computer && pDifficultyDef && !fStopClock)
    w[AIFirstRaidWord] = DifficultyWord(3) + Draw(DifficultyWord(4));
  w[AIEnableWord] = -1;
}

void RunAIToken() {
  if (fAIOff) return;
  const int32_t start = aiTeam;
  // Passes over team 0 and teams not run by the computer; coming back to start ends the search,
  // and the test below then decides whether that team may run.
  do {
    aiTeam = aiTeam >= TeamCount - 1 ? 0 : aiTeam + 1;
  } while (aiTeam != start && !(aiTeam != 0 && TeamInfo[aiTeam].Computer));
  if (aiTeam <= 0 || aiTeam >= TeamCount || !TeamInfo[aiTeam].Active || !TeamInfo[aiTeam].Computer) return;
  int32_t* w = AIWords(aiTeam);
  int32_t k = w[0] >= 0 && w[0] < TokenCount ? w[0] : 0;
  for (; k < TokenCount; k++) {
    w[0] = k;
    if (GameTime >= w[1 + k] && (uint32_t(w[AIEnableWord]) >> k & 1u)) break;
  }
  // Nothing due from the saved token to the last: this turn is spent, and the team's next one
  // searches from token 0.
  if (k >= TokenCount) {
    w[0] = 0;
    return;
  }
  int32_t delay = 10 + Draw(10);
  if (TokenDelay[k] != RandomDelay) delay = TokenDelay[k];
  TokenHandler[k](delay);
  // Counted from now with the delay the handler left: run at 100 with 150, token 0 is due again at
  // 250.
  w[1 + k] = GameTime + delay;
  w[0] = k + 1 < TokenCount ? k + 1 : 0;
}

void AIBuildHouse(int32_t& delay) {
  TeamData& t = TeamRecords[aiTeam];
  if (!t.HQ || !(t.HQ->FLAGS & HF_COMPLETE) || t.PeopleCount[ctWorker] < 1 || t.HousesBuilding >= 3) return;
  if (fDemo) {
    delay = 20;
  } else if (GameTime < 30) {
    delay = 30;
    return;
  }
  if (int32_t abode = ChooseAbode(t); abode >= 0) {
    // Set before the site search, so an attempt that finds no plot also restarts the wait in
    // ChooseAbode.
    t.LastAbodeBuild = GameTime;
    BuildKind(abode, delay);
    return;
  }
  if (UpgradeABusiness(aiTeam)) return;

  // Climbs a ladder: each group mark opens two more business lines, and outside the demo certain
  // single kinds must be held before the next step. A kind set directly leaves lines at 0 and
  // skips ChooseBusiness.
  int32_t kind = -1, lines = 0;
  bool newest = true;
  if (!fDemo && !t.KindHeld[HK_CEMENT]) {
    kind = HK_CEMENT;
  } else if (!GroupMark(aiTeam, 0)) {
    lines = 2;
  } else if (LevelNo == 4) {
    return;
  } else if (!fDemo && !t.KindHeld[HK_GADGET]) {
    kind = HK_GADGET;
  } else if (!GroupMark(aiTeam, 1)) {
    lines = 4;
  } else if (!fDemo && !t.KindHeld[HK_BRICK]) {
    kind = HK_BRICK;
  } else if (LevelNo == 15 && aiTeam == TeamOrder[2] && BelowTeamLimit(t, HK_NUTTER) && t.KindHeld[HK_BRICK]) {
    kind = HK_NUTTER;
  } else if (!GroupMark(aiTeam, 2)) {
    lines = 6;
  } else if (!fDemo && !t.KindHeld[HK_STEEL]) {
    kind = HK_STEEL;
  } else if (!GroupMark(aiTeam, 3)) {
    lines = 8;
  } else {
    lines = 10;
    // Once the fifth mark is set, all ten lines are drawn from evenly.
    newest = !GroupMark(aiTeam, 4);
  }
  if (lines) kind = ChooseBusiness(aiTeam, lines, newest);
  if (kind >= 0 && BelowTeamLimit(t, kind)) BuildKind(kind, delay);
}

void AIFinishBuilding(int32_t&) {
  HOUSE* h = FirstHouse();
  while (h && !(h->team == aiTeam && (h->STATE < HS_COMPLETE || h->STATE == HS_UPGRADING))) h = NextHouse(h);
  if (!h) return;
  OPPN* busy = nullptr;
  OPPN* p = FreeWorker(aiTeam, &busy);
  // With no free worker, one who is already building is sent over with his group instead.
  if (!p) p = busy;
  if (!p) return;
  DemoShowAIAction(h, nullptr);
  SendGroupToHouse(p, h);
}

void AILetHouse(int32_t&) {
  if (TeamRecords[aiTeam].Status & 0x1) return;
  HOUSE* h = FirstHouse();
  while (h && !(h->team == aiTeam && h->STATE >= HS_COMPLETE && h->HTK > 0 &&
                (h->tenantclass == TC_EMPTY || h->tenantclass == TC_COCKROACH)))
    h = NextHouse(h);
  if (!h) return;
  const HouseKind& k = HouseKinds[h->kind];
  int32_t c = k.lettenant + Draw(2);
  // A class that cannot be let leaves the house as it is until the token's next run.
  if (c < 0 || c >= TenantClassCount || c == TC_EMPTY || c == TC_COCKROACH) return;
  const TenantClass& tc = TenantClasses[c];
  PickRandomName(tc.NameSet, &h->forename, &h->surname);
  AddTenant(h, c, 0);
  const int32_t r = Draw(3);
  int32_t occupant = r < 2 ? tc.OccupantTypes[r] : 8;
  // While workers number under 5, a class offering type 5 second gets it regardless of the draw.
  if (TeamRecords[aiTeam].PeopleCount[ctWorker] < 5 && tc.OccupantTypes[1] == 5) occupant = 5;
  SetRent(h, occupant, -1);
  // A basequality of 80 draws 0 to 119, so the result is capped at 100 before it goes into the
  // byte.
  const int32_t bribe = Draw(k.basequality * 3 / 2);
  h->BribeLevel = uint8_t(bribe < 0 ? 0 : bribe > 100 ? 100 : bribe);
  RedrawIfHouseOnScreen(h);
}

void AIRepairHouse(int32_t&) {
  HOUSE* h = FirstHouse();
  while (h && !(h->team == aiTeam && h->STATE >= HS_COMPLETE && h->HTK > 0 && (h->FLAGS & HF_LOWCLASS) &&
                (h->fence == FENCE_BROKEN || h->fence == FENCE_SITE || h->fence == FENCE_CONSTRUCT ||
                 h->fence == FENCE_CORDON)))
    h = NextHouse(h);
  if (!h) return;
  OPPN* p = FreeWorker(aiTeam, nullptr);
  // Checked before the house is touched, so no fence work is opened without a worker to send.
  if (!p) return;
  // Work already under way keeps its chosen fence and its progress; only more men are sent.
  if (h->fence != FENCE_CONSTRUCT) {
    SetHouseSign(h, FENCE_CONSTRUCT);
    const HouseKind& k = HouseKinds[h->kind];
    h->FenceToBuild = (h->FLAGS & HF_LET) ? FenceClassRows[k.fenceclass][Draw(6)] : k.deffence;
    h->STATE = HS_FENCING;
    h->WorkDone = 0;
  }
  SendGroupToHouse(p, h);
}

// The computer teams' moves with their men: groups, training, weapons,
// undesirables, raids, guards, trees and kennels, and two missions' scripts.
#include <algorithm>
#include <cstdlib>

#include "game/computer_team_tokens.h"
#include "game/computer_teams.h"
#include "game/game_tables.h"
#include "game/game_state.h"
#include "game/mission_tables.h"
#include "game/placed_objects.h"
#include "game/team_money.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/house_work.h"
#include "sim/movement.h"
#include "sim/product_ids.h"
#include "sim/tasks.h"
#include "sim/tool_ids.h"
#include "sim/undes_acts.h"
#include "sim/undes_ids.h"
#include "ui/map_view.h"
#include "world/chain_walks.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_setup.h"

namespace {

constexpr uint32_t Carried = 0x80;         // an object's flags2: someone carries it
constexpr uint32_t LeftInPlace = 0x100000;  // an undesirable's flags2: the escorts leave it alone

// Raises a negative n to 0 before the cast, which would otherwise turn it into a huge unsigned
// range. Callers use the result as an index from 0 to n - 1.
int32_t Draw(int32_t n) { return int32_t(Random(n > 0 ? uint32_t(n) : 0u)); }

// The men of the team's man list.
template <class F>
void ForEachMan(int32_t team, F f) {
  // The callback returns true to stop the walk and false to go on. The link is read after the
  // callback has run, so it must leave p in the list. The guard ends the walk after 4096 men, even
  // on a list that loops.
  int32_t guard = 0;
  for (OPPN* p = TeamRecords[team].ManList; p && guard < 4096; p = p->nextteam, guard++)
    if (f(p)) return;
}

// A chain from the object list head: workers, fixers, gangsters or undesirables.
template <Ref<OPPN> OPPN::*Next, class F>
void ForEachInChain(F f) {
  // The chain is not split by team, so callbacks test teamno themselves; true ends the walk here
  // too.
  for (OPPN* p = FirstInChain<Next>(); p; p = NextInChain<Next>(p))
    if (f(p)) return;
}

// The house of the target team an act is aimed at; null: the act is not launched.
HOUSE* ActTarget(int32_t act, int32_t team) {
  // The masks go to PickTeamHouse as any1, any2, none1 and none2. One shared bit satisfies an any
  // mask, so 0x12 accepts either of its two bits. ~0u as any2 adds no condition, since a candidate
  // already has HF_COMPLETE set. An act that is not listed gives null.
  switch (act) {
    case ACT_HOOD1_EXTORT:
    case ACT_GHOST1_HAUNT:
    case ACT_HOOKER6_PARTY:
    case ACT_BRUTO3_FENCE:
    case ACT_SABOT3_FLOOD: return PickTeamHouse(team, 0x2, ~0u, 0, 0);
    case ACT_HOOD5_ARSON:
    case ACT_BRUTO1_DESTROY:
    case ACT_BRUTO5_DERVISH: return PickTeamHouse(team, 0x810012, ~0u, 0, 0);
    case ACT_HOOD6_PICKET: return PickTeamHouse(team, 0x4010000, ~0u, 0, 0);
    case ACT_HOOD7_KIDNAP: return PickTeamHouse(team, 0x2, 0x80, 0x40000000, 0x200);
    case ACT_PRIEST1_RESOURCE: return PickTeamHouse(team, 0x10000, ~0u, 0, 0);
    case ACT_PRIEST3_MONEY: return TeamRecords[team].HQ;
    case ACT_PRIEST5_FREE: return PickTeamHouse(team, 0x1000000, ~0u, 0, 0);
    case ACT_BRUTO2_RAMPAGE: return PickLowTeamHouse(team);
    case ACT_SABOT2_BOMB: return PickTeamHouse(team, 0x12, ~0u, 0, 0);
    default: return nullptr;
  }
}

// A random human team, or in the demo game a random other computer team; -1 none.
int32_t PickTargetTeam() {
  // The loop starts at 1, so team 0 is never a target. In the demo aiTeam is left out, so a lone
  // computer team gets -1.
  int32_t teams[TeamCount], n = 0;
  for (int32_t t = 1; t < TeamCount; t++) {
    if (!TeamInfo[t].Active) continue;
    if (fDemo ? (TeamInfo[t].Computer && t != aiTeam) : !TeamInfo[t].Computer) teams[n++] = t;
  }
  if (fDemo && n < 1) return -1;
  return n ? teams[Draw(n)] : -1;
}

// The character type to train next, -1 when the team has the men it wants.
int32_t KindToTrain(const TeamData& t) {
  // Without a target table the team wants 2 fixers and 4 gangsters. Fixers come first: with 1
  // fixer and no gangsters the answer is ctFixer. AISendMenToHQ and AIConvertWorkers both ask
  // here, so sending and training follow the same choice.
  const int32_t* want = t.AIMenTargets;
  const int32_t fixers = want ? want[0] : 2, gangsters = want ? want[1] : 4;
  if (t.PeopleCount[ctFixer] < fixers) return ctFixer;
  if (t.PeopleCount[ctGangster] < gangsters) return ctGangster;
  return -1;
}

// A new man of the type inside the team's headquarters.
OPPN* NewManAtHQ(int32_t team, int32_t type) {
  HOUSE* hq = TeamRecords[team].HQ;
  if (!hq) return nullptr;
  // A cell is 16 units wide and the 8 leads to its middle: door cell 20 gives 328.
  OPPN* p = CreateChar(team, type, hq->doorx * 16 + 8, hq->doory * 16 + 8);
  if (!p) return nullptr;
  p->currSite = hq;
  EnterHouse(p, 0);
  return p;
}

// Walks the man to the middle of the house's door cell with the building list.
void SendToDoor(OPPN* p, HOUSE* h) {
  StartTask(p, tkWork, ActListAt(alBuild));
  p->DestnX = h->doorx * 16 + 8;
  p->DestnY = h->doory * 16 + 8;
  p->destSite = h;
}

// The first free Fixer of the team in the fixer chain.
OPPN* FreeFixer(int32_t team) {
  OPPN* found = nullptr;
  ForEachInChain<&OPPN::nextfixer>([&](OPPN* p) {
    if (p->teamno == team && IsFreeMan(p)) found = p;
    return found != nullptr;
  });
  return found;
}

// A placed object of the product fits at (x, y): every cell of its margin square is open free ground.
bool ObjectFits(int32_t x, int32_t y, int32_t margin, bool noOneNear) {
  for (int32_t cy = y - margin; cy <= y + margin; cy++)
    for (int32_t cx = x - margin; cx <= x + margin; cx++) {
      // OnMap comes first, so the map layers are not read for a cell off the map. A margin of 1
      // tests nine cells, a margin of 0 just the one.
      if (!OnMap(cx, cy) || (ColdAt(cx, cy) & 0x3c) != 0x1c || SpfxAt(cx, cy) != 0) return false;
    }
  if (noOneNear)
    for (OPPN* o = FirstObject(); o; o = NextObject(o))
      if (std::abs(o->blkxpos - x) <= 1 && std::abs(o->blkypos - y) <= 1) return false;
  return true;
}

// Up to five random cells of the house's plot shrunk by `in` for the object; true when placed.
bool PlaceOnPlot(HOUSE* h, int32_t product, int32_t in, int32_t margin, bool noOneNear, int32_t team) {
  // The plot runs from farx - sizex to farx, which is sizex + 1 cells, and loses `in` cells on
  // both sides. With farx 20, sizex 6 and in 2, w is 3 and x falls from 16 to 18. A plot too small
  // for the inset is refused before a draw.
  const int32_t w = h->sizex + 1 - 2 * in, ht = h->sizey + 1 - 2 * in;
  if (w <= 0 || ht <= 0) return false;
  for (int32_t i = 0; i < 5; i++) {
    const int32_t x = h->farx - in - Draw(w), y = h->fary - in - Draw(ht);
    if (!ObjectFits(x, y, margin, noOneNear)) continue;
    // The first cell that fits decides the result: if AddPlacedObject refuses it, the remaining
    // tries are not used.
    return AddPlacedObject(product, x, y, team) != 0;
  }
  return false;
}

// The take-over walk of a Fixer against the house.
void SendToTakeOver(OPPN* p, HOUSE* h) {
  StartTask(p, tkWork, ActListAt(alTakeOver));
  p->targetSite = h;
}

}  // namespace

// Picks evenly among the fitting houses in two walks: the first counts them, the second returns
// the one at the drawn position. The house must have a bit of any1 and a bit of any2, so a zero
// there matches nothing, while a zero in none1 or none2 excludes nothing. With no fitting house it
// returns null and draws no random number.
HOUSE* PickTeamHouse(int32_t team, uint32_t any1, uint32_t any2, uint32_t none1, uint32_t none2) {
  int32_t n = 0;
  auto fits = [&](const HOUSE* h) {
    return h->team == team && (h->FLAGS & HF_COMPLETE) && (h->FLAGS & any1) && (h->FLAGS & any2) &&
           !(h->FLAGS & none1) && !(h->FLAGS2 & none2);
  };
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) n += fits(h);
  if (!n) return nullptr;
  int32_t r = Draw(n);
  // r falls only on houses that fit, because the test short-circuits. With r at 2 the first two
  // fitting houses bring it to 0 and the third is returned.
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
    if (fits(h) && r-- == 0) return h;
  return nullptr;
}

// Works like PickTeamHouse, but among the team's houses whose STATE is still below HS_COMPLETE.
HOUSE* PickLowTeamHouse(int32_t team) {
  int32_t n = 0;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) n += h->team == team && h->STATE < HS_COMPLETE;
  if (!n) return nullptr;
  int32_t r = Draw(n);
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
    if (h->team == team && h->STATE < HS_COMPLETE && r-- == 0) return h;
  return nullptr;
}

void DemoShowAIAction(HOUSE* house, OPPN* character) {
  static int32_t lastMove = -7777;
  if (!fDemo) return;
  // lastMove outlives a game, so a GameTime that has gone back must reset it. With lastMove at
  // 500, time 505 is refused and 510 moves the view; a new game at time 3 resets lastMove and
  // moves at once.
  if (lastMove > GameTime || lastMove == 0) lastMove = -7777;
  if (GameTime - lastMove < 10) return;
  lastMove = GameTime;
  if (house) KeepScrollOrigin(house);
  else if (character) CentreMapOn(character->blkxpos, character->blkypos, 0);
}

// Asks for a new group of up to four leaderless workers through a command, leaving the men
// themselves unchanged here. The callback returns false throughout because the highest group
// number must come from the whole list, even after four men are picked.
void AIGroupMen(int32_t&) {
  if (!IsServer()) return;
  OPPN* picked[4];
  int32_t count = 0, largest = 0;
  ForEachMan(aiTeam, [&](OPPN* p) {
    if (p->groups > largest) largest = p->groups;
    // This 0x80 is a bit of flags, not the Carried bit, which lives in flags2.
    if (p->oppntype == ctWorker && !p->leader && p->htk > 0 && (p->flags & 0x80) && count < 4) picked[count++] = p;
    return false;
  });
  int32_t qualifying = 0;
  ForEachMan(aiTeam, [&](OPPN* p) {
    qualifying += p->oppntype == ctWorker && !p->leader && p->htk > 0 && (p->flags & 0x80);
    return false;
  });
  // Groups have three or four men. With six qualifying and 5 as the highest group number, the
  // command asks for group 6 with count 4, and takes 4 + 2 * 4 = 12 words.
  if (qualifying < 3) return;
  AddCommandWord(cmdGroupTeam);
  AddCommandWord(uint16_t(aiTeam));
  AddCommandWord(uint16_t(largest + 1));
  AddCommandWord(uint16_t(count));
  for (int32_t i = 0; i < count; i++) {
    AddCommandWord(uint16_t(picked[i]->id));
    AddCommandWord(uint16_t(OppnIndex(picked[i])));
  }
  SendCommands();
}

// Sends workers to the headquarters for the next type KindToTrain names; AIConvertWorkers trains
// them once enough are inside. Nothing happens in the first 180 units of GameTime after StartTime
// or without a headquarters.
void AISendMenToHQ(int32_t& delay) {
  TeamData& t = TeamRecords[aiTeam];
  if (GameTime < t.StartTime + 180 || !t.HQ) return;
  const int32_t kind = KindToTrain(t);
  if (kind < 0) {
    delay = 100;
    return;
  }
  const int32_t need = int32_t(MenNeededAtHQ(kind, aiTeam));
  int32_t idle = 0;
  ForEachMan(aiTeam, [&](OPPN* p) {
    idle += p->oppntype == ctWorker && !p->leader && p->htk > 0;
    return false;
  });
  // Three workers are kept back: with a need of 2, at least five must qualify before two are sent.
  if (idle < need + 3) return;
  int32_t sent = 0;
  ForEachMan(aiTeam, [&](OPPN* p) {
    if (sent >= need) return true;
    if (p->oppntype == ctWorker && !p->leader && p->htk > 0) {
      StartTask(p, tkWork, ActListAt(alToHQ));
      p->targetSite = t.HQ;
      sent++;
    }
    return false;
  });
}

// Second half of the training that AISendMenToHQ begins. It counts the leaderless workers inside
// the headquarters and, on the server, sends the command when they are enough.
void AIConvertWorkers(int32_t& delay) {
  TeamData& t = TeamRecords[aiTeam];
  if (GameTime < t.StartTime + 180 || !t.HQ) return;
  int32_t inside = 0;
  ForEachMan(aiTeam, [&](OPPN* p) {
    inside += p->oppntype == ctWorker && p->sqf_inhouse && p->currSite == t.HQ && !p->leader;
    return false;
  });
  const int32_t kind = KindToTrain(t);
  if (kind < 0) {
    delay = 100;
    return;
  }
  if (int32_t(MenNeededAtHQ(kind, aiTeam)) <= inside && IsServer()) {
    AddCommandWord(cmdWrkr2Fixer);
    AddCommandWord(uint16_t(aiTeam));
    // The type travels in the command, so cmdWrkr2Fixer is sent for gangsters too. The last word
    // is the number of workers inside, which can exceed the number needed.
    AddCommandWord(uint16_t(kind));
    AddCommandWord(uint16_t(inside));
    SendCommands();
  }
}

// Moves armed gangsters one tool up per call once their experience reaches the threshold for the
// tool they hold: 56 for TOOL_GKNIFE, 68 for the next, 80 for the one after. A knife holder older
// than 1800 moves up whatever his experience. The step and the table index both rely on
// consecutive tool numbers.
void AIPromoteMen(int32_t&) {
  static constexpr int32_t Threshold[3] = {56, 68, 80};
  ForEachInChain<&OPPN::nextgangster>([](OPPN* p) {
    if (p->teamno != aiTeam || p->tool < TOOL_GKNIFE || p->tool > TOOL_GSHOTGUN) return false;
    const bool old = p->tool == TOOL_GKNIFE && GameTime - p->birthdate > 1800;
    if (p->experience >= Threshold[p->tool - TOOL_GKNIFE] || old) SetOppnTool(p, p->tool + 1);
    return false;
  });
}

// Draws an empty abode, one of its kind's acts and a target team, then lets ActTarget find the
// house. The abode list holds at most 64 entries, so later houses are not considered. A call
// without an abode or a target team leaves delay as it was.
void AILaunchUndesAct(int32_t& delay) {
  HOUSE* abodes[64];
  int32_t n = 0;
  for (HOUSE* h = FirstHouse(); h && n < 64; h = NextHouse(h))
    if (h->team == aiTeam && (h->FLAGS & HF_COMPLETE) && (h->FLAGS & HF_PRODUCES) && !h->tenantOppn &&
        !(h->FLAGS2 & 0x1) && h->kind >= HK_HOODS && h->kind <= HK_SABOTR)
      abodes[n++] = h;
  if (!n) return;
  HOUSE* abode = abodes[Draw(n)];
  const UndesType& k = UndesTypes[HouseKinds[abode->kind].undestype];
  const int32_t act = k.acts[Draw(k.actCount)];
  const int32_t target = PickTargetTeam();
  if (target < 0) return;
  HOUSE* h = ActTarget(act, target);
  if (!h) {
    // The act found no suitable house; a delay of 0 lets another draw follow soon.
    delay = 0;
    return;
  }
  // Counted before StartUndesAct, so an attempt that yields no undesirable counts as well.
  TeamRecords[aiTeam].Stats[0][4]++;  // row 0: the sample being gathered
  if (OPPN* u = StartUndesAct(abode, act)) {
    const UndesAct& a = UndesActs[act];
    StartTask(u, act == ACT_PRIEST5_FREE ? 2 : 0, ActListRef::FromOffset(a.actList.off));
    u->targetSite = h;
  }
  delay = fDemo ? 0 : DifficultyWord(11);
  DemoShowAIAction(h, nullptr);
}

// Posts one fixer with TOOL_AUTOTOOL per call to a block where TeamComplete is set for the team. A
// man's post is kept in aivar as 256 plus the block index, so 259 means block 3 and 0 means no
// post.
void AIGuardEstates(int32_t& delay) {
  if (TeamRecords[aiTeam].Status & 0x1) return;
  for (int32_t b = 0; b < HBlkCount; b++) {
    const HBlk& blk = HBlkList[b];
    if (!blk.TeamComplete[aiTeam]) continue;
    bool guarded = false;
    OPPN* cand = nullptr;
    ForEachInChain<&OPPN::nextfixer>([&](OPPN* p) {
      if (p->teamno != aiTeam || p->htk <= 0) return false;
      const bool here = p->aivar == 256 + b;
      const bool inPlace = p->blkxpos >= blk.x0 && p->blkxpos <= blk.x1 && p->blkypos >= blk.y0 && p->blkypos <= blk.y1;
      if (here && p->tool == TOOL_AUTOTOOL && inPlace) {
        guarded = true;
        return true;
      }
      const bool free = IsFreeMan(p);
      // A man busy with something else loses his post, so he can be chosen again once he is free.
      // The guard in place was recognised above and does not reach this line.
      if (p->aivar >= 256 && !free) p->aivar = 0;
      if (!cand && free) {
        // For an aivar below 256 post is negative, and the range test keeps it from indexing
        // HBlkList.
        const int32_t post = p->aivar - 256;
        const bool lostPost = post >= 0 && post < HBlkCount && !HBlkList[post].TeamComplete[aiTeam];
        if ((here && !inPlace) || p->aivar == 0 || lostPost) cand = p;
      }
      return false;
    });
    if (guarded || !blk.pFirstHouse) continue;
    if (!cand) cand = NewManAtHQ(aiTeam, ctFixer);
    // Without a candidate and without a new man the walk ends, leaving later blocks for another
    // call.
    if (!cand) return;
    SetOppnTool(cand, TOOL_AUTOTOOL);
    cand->aivar = 256 + b;
    SendToDoor(cand, blk.pFirstHouse);
    delay /= 2;
    return;
  }
}

void AIHireWorker(int32_t& delay) {
  TeamData& t = TeamRecords[aiTeam];
  if (t.Status & 0x1) return;
  const int32_t workers = t.PeopleCount[ctWorker];
  // The limit matches AISendMenToHQ, which needs the same number plus three. With a need of 2 and
  // no fixer, hiring goes on while there are fewer than 5 workers; otherwise only a team with none
  // hires.
  const bool want = workers == 0 || (t.PeopleCount[ctFixer] == 0 && workers < int32_t(MenNeededAtHQ(ctFixer, aiTeam)) + 3);
  if (want && t.HQ && (t.HQ->FLAGS & HF_COMPLETE)) NewManAtHQ(aiTeam, ctWorker);
  delay = DifficultyWord(10);
}

// Sends one free fixer to take over a house of a target team. Raids come in waves: the wave word
// starts at HousesLost, falls by one per raid and starts again once it is below 0. A team that has
// lost no house waits for the time in AIFirstRaidWord.
void AIRaidTeam(int32_t& delay) {
  TeamData& t = TeamRecords[aiTeam];
  int32_t* w = AIWords(aiTeam);
  if (t.HousesLost == 0 && GameTime < w[AIFirstRaidWord]) return;
  if (w[AIRaidWaveWord] < 0) w[AIRaidWaveWord] = t.HousesLost;
  const int32_t target = PickTargetTeam();
  if (target < 0) return;
  OPPN* raider = FreeFixer(aiTeam);
  if (!raider) return;
  int32_t total = 0;
  // A house that can be taken weighs 1, plus 2 for the 0x100 flag and plus 3 in a block that
  // aiTeam owns, so at most 6. Other houses weigh 0 and cannot be drawn.
  auto weight = [&](const HOUSE* h) {
    if (h->team != target || !(h->FLAGS & HF_COMPLETE) || !(h->FLAGS & HF_TAKEOVER)) return 0;
    int32_t v = 1;
    if (h->FLAGS2 & 0x100) v += 2;
    if (h->hblk >= 0 && h->hblk < HBlkCount && HBlkList[h->hblk].Owner == aiTeam) v += 3;
    return v;
  };
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) total += weight(h);
  if (!total) return;
  int32_t r = Draw(total);
  HOUSE* pick = nullptr;
  for (HOUSE* h = FirstHouse(); h && !pick; h = NextHouse(h)) {
    const int32_t v = weight(h);
    // With weights 1, 3 and 6 and r at 5, the first house leaves 4, the second leaves 1, and the
    // third is picked because 1 is below 6.
    if (r < v) pick = h;
    r -= v;
  }
  if (!pick) return;
  SendToTakeOver(raider, pick);
  DemoShowAIAction(pick, nullptr);
  w[AIRaidWaveWord]--;
  // With HousesLost at 2 the wave has three raids: the word goes to 1 and 0, both followed by the
  // delay from words 7 and 8, then to -1, followed by the one from words 5 and 6.
  if (w[AIRaidWaveWord] < 0) delay = DifficultyWord(5) + Draw(DifficultyWord(6));
  else delay = DifficultyWord(7) + Draw(DifficultyWord(8));
}

// Sends the nearest free gangster to the team's first house with WorkHold set. He goes to a random
// point of the door cell, so for door cell 20 his x lies from 320 to 335, and distance is the sum
// of the x and y differences.
void AIHelpHouse(int32_t&) {
  if (TeamRecords[aiTeam].PeopleCount[ctGangster] <= 0) return;
  HOUSE* h = FirstHouse();
  while (h && !(h->team == aiTeam && h->WorkHold)) h = NextHouse(h);
  if (!h) return;
  const int32_t x = h->doorx * 16 + Draw(16), y = h->doory * 16 + Draw(16);
  OPPN* best = nullptr;
  int32_t bestDist = 0;
  ForEachInChain<&OPPN::nextgangster>([&](OPPN* p) {
    if (p->teamno != aiTeam || !IsFreeMan(p)) return false;
    const int32_t d = std::abs(p->xpos - x) + std::abs(p->ypos - y);
    if (!best || d < bestDist) best = p, bestDist = d;
    return false;
  });
  if (!best) return;
  StartTask(best, tkWork, ActListAt(alBuild));
  best->DestnX = x;
  best->DestnY = y;
  best->destSite = h;
}

// Plants one tree per call at a let, complete house older than 359 that has fewer than two. A
// missing HK_GADGET or five placed objects sets delay to 60, success sets it to 30, and a
// fruitless walk leaves 0.
void AIBuildDefences(int32_t& delay) {
  TeamData& t = TeamRecords[aiTeam];
  if (!t.KindComplete[HK_GADGET] || t.PlacedObjectCount >= 5) {
    delay = 60;
    return;
  }
  delay = 0;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    if (h->team != aiTeam || (h->FLAGS & (HF_COMPLETE | HF_LET)) != (HF_COMPLETE | HF_LET)) continue;
    if (GameTime - h->buildtime <= 359) continue;
    // Only the low four bits of an object byte are the count used here.
    const int32_t trees = (h->ObjectBytes[PlacedObjectType(PROD_PINETREE1)] & 0xf) +
                          (h->ObjectBytes[PlacedObjectType(PROD_APPLETREE1)] & 0xf);
    if (trees >= 2) continue;
    const bool apple = Draw(2) == 0;
    const int32_t product = apple ? PROD_APPLETREE1 + Draw(6) : PROD_PINETREE1 + Draw(2);
    // An apple tree needs a wider inset, free cells around it and no object near; a pine needs
    // just its own cell. If no spot is found, the next house is tried.
    if (PlaceOnPlot(h, product, apple ? 2 : 1, apple ? 1 : 0, apple, aiTeam)) {
      delay = 30;
      return;
    }
  }
}

// Does two jobs per block: has a beacon brought where the team owns houses and something happened
// lately, and has an old beacon taken back to PoliceHQ. The beacon and man cursors keep their
// place between blocks, so one call does not deliver a beacon twice or give one man two tasks.
void AIHandlePolice(int32_t&) {
  if (!PoliceList) return;
  const int32_t team = aiTeam;
  int32_t beacon = 0;                       // runs on from block to block
  OPPN* man = TeamRecords[team].ManList;    // likewise
  auto nextFreeMan = [&]() -> OPPN* {
    for (int32_t guard = 0; man && guard < 4096; man = man->nextteam, guard++)
      if (IsFreeMan(man)) {
        OPPN* p = man;
        // The cursor moves past the man before he is returned, so the next request starts behind
        // him.
        man = man->nextteam;
        return p;
      }
    return nullptr;
  };
  for (int32_t b = 0; b < HBlkCount; b++) {
    const HBlk& blk = HBlkList[b];
    const bool houses = blk.TeamHouses[team] != 0;
    if (blk.Beacons == 0) {
      if (!houses) continue;
      if (blk.LastEvent && GameTime - blk.LastEvent < 360) {
        for (; beacon < PoliceListSize; beacon++) {
          const PoliceRecord& r = PoliceList[beacon];
          const OPPN* o = r.Target;
          if (o && !(o->flags2 & Carried) && !r.Officer) break;
        }
        if (beacon < PoliceListSize) {
          if (OPPN* p = nextFreeMan()) {
            StartTask(p, tkWork, ActListAt(alBeaconDeliver));
            p->targetOppn = PoliceList[beacon].Target;
            p->taskcount = b;
          }
          // The record is passed over even when no man was free to carry it.
          beacon++;
        }
      }
    }
    if (!blk.TeamBeacons[team]) continue;
    for (int32_t i = 0; i < PoliceListSize; i++) {
      const PoliceRecord& r = PoliceList[i];
      if (!r.Target || r.PayingTeam != team || r.HBlkIndex != b) continue;
      if (GameTime - r.Since <= 360 || GameTime - r.ArrestDay <= 360) continue;
      if (OPPN* p = nextFreeMan()) {
        StartTask(p, tkWork, ActListAt(alBeaconReturn));
        p->targetOppn = r.Target;
        p->targetSite = PoliceHQ;
      }
      // At most one return per block and call, whether or not a man was found.
      break;
    }
  }
}

void AIPlaceLateObject(int32_t& delay) {
  TeamData& t = TeamRecords[aiTeam];
  if (!t.KindComplete[HK_BRICK] || t.PlacedObjectCount >= 5 || LevelNo <= 10) return;
  HOUSE* list[64];
  int32_t n = 0;
  for (HOUSE* h = FirstHouse(); h && n < 64; h = NextHouse(h))
    if (h->team == aiTeam && (h->FLAGS & HF_COMPLETE) && !(h->FLAGS & HF_PRODUCES) && !(h->FLAGS2 & 0x800000) &&
        GameTime - h->buildtime > 359 && h->ObjectBytes[PlacedObjectType(PROD_DOGKENNEL)] == 0 && h->extraarea > 14)
      list[n++] = h;
  if (!n) return;
  delay = 0;
  // The walk starts at a random entry and does not wrap: with five houses and a draw of 3, only
  // entries 3 and 4 are tried. When none takes the kennel, delay stays 0.
  for (int32_t i = Draw(n); i < n; i++)
    if (PlaceOnPlot(list[i], PROD_DOGKENNEL, 2, 1, true, aiTeam)) {
      delay = 30;
      return;
    }
}

// Has the nearest free man lead one undesirable to a cell in front of one of the team's houses. An
// undesirable inside the headquarters goes first, then one whose taskcount is 4 or less; a higher
// taskcount marks those already posted, and their places influence the choice of cell.
void AIEscortToHouse(int32_t&) {
  const int32_t team = aiTeam;
  HOUSE* hq = TeamRecords[team].HQ;
  if (!hq) return;
  auto movable = [&](const OPPN* u) { return u->teamno == team && !(u->flags2 & (LeftInPlace | Carried)); };
  OPPN* subject = nullptr;
  ForEachInChain<&OPPN::nextundes>([&](OPPN* u) {
    if (movable(u) && u->currSite.get() == hq) subject = u;
    return subject != nullptr;
  });
  if (!subject)
    ForEachInChain<&OPPN::nextundes>([&](OPPN* u) {
      if (movable(u) && u->taskcount <= 4) subject = u;
      return subject != nullptr;
    });
  if (!subject) return;
  OPPN* escort = nullptr;
  int32_t near = 0;
  ForEachMan(team, [&](OPPN* p) {
    if (p == subject || !IsFreeMan(p)) return false;
    const int32_t d = std::abs(p->xpos - subject->xpos) + std::abs(p->ypos - subject->ypos);
    if (!escort || d < near) escort = p, near = d;
    return false;
  });
  if (!escort) return;
  // How far a cell is from ten cells off the headquarters, or off a posted undesirable.
  auto offTen = [](int32_t x, int32_t y, int32_t ox, int32_t oy) {
    // Distance is the larger of the x and y differences. A cell 13 away scores 3, one 10 away
    // scores 0, and lower is better.
    return std::abs(std::max(std::abs(x - ox), std::abs(y - oy)) - 10);
  };
  int32_t best = 0, bestX = 0, bestY = 0;
  bool found = false;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    if (h->team != team || h->STATE <= 2 || ((ControlAt(h->doorx, h->doory) >> 2) & 7) != 0) continue;
    int32_t x = h->doorx, y = h->doory;
    // Steps to the cell just outside the plot on the door's side. With farx 20 and sizex 6, side 0
    // gives x 21 and side 2 gives x 13.
    switch (h->doorside & 3) {
      case 0: x = h->farx + 1; break;
      case 1: y = h->fary + 1; break;
      case 2: x = h->farx - h->sizex - 1; break;
      default: y = h->fary - h->sizey - 1; break;
    }
    int32_t score = offTen(x, y, hq->cornerx, hq->cornery);
    ForEachInChain<&OPPN::nextundes>([&](OPPN* u) {
      if (u != subject && u->teamno == team && u->taskcount > 4)
        score = std::min(score, offTen(x, y, u->blkxpos, u->blkypos));
      return false;
    });
    if (!found || score < best) found = true, best = score, bestX = x, bestY = y;
  }
  // A score of 10 or more means that no reference point is from 1 to 19 cells away, so nobody is
  // sent.
  if (!found || best >= 10) return;
  StartTask(escort, tkWork, ActListAt(alEscort));
  escort->targetOppn = subject;
  // The cast holds for cells up to 2047, which gives 32760.
  escort->NextDestX = int16_t(bestX * 16 + 8);
  escort->NextDestY = int16_t(bestY * 16 + 8);
}

// Runs only outside network games, for the team in TeamOrder[3], against the first active human
// team. Level 21 sends gangsters to attack a house, level 22 a fixer to take one over; on other
// levels nothing happens.
void AIMissionScript(int32_t& delay) {
  if (fNetworkGame) return;
  const int32_t slot3 = TeamOrder[3];
  if (aiTeam != slot3) return;
  int32_t human = -1;
  for (int32_t t = 1; t < TeamCount && human < 0; t++)
    if (TeamInfo[t].Active && !TeamInfo[t].Computer) human = t;
  if (human < 0) return;
  if (LevelNo == 21) {
    int32_t ready = 0;
    ForEachInChain<&OPPN::nextgangster>([&](OPPN* p) {
      const OppnState s = GetOppnState(p);
      ready += p->teamno == aiTeam && (s == osIdle || s == osAtHQ);
      return false;
    });
    const int32_t days = GameTime - MissionStartTime;
    // The attack needs at least five gangsters idle or at headquarters and more than 120 on the
    // mission clock.
    if (ready <= 4 || days <= 120) return;
    HOUSE* h = PickTeamHouse(human, 0x10000, ~0u, 0, 0);
    if (!h) h = PickTeamHouse(human, 0x2, ~0u, 0, 0);
    if (!h) return;
    // The party shrinks as the mission goes on: 3 men up to 360, 2 at 400, 1 beyond 720.
    int32_t send = days > 720 ? 1 : days > 360 ? 2 : 3;
    ForEachInChain<&OPPN::nextgangster>([&](OPPN* p) {
      if (p->teamno == aiTeam && IsFreeMan(p) && send > 0) {
        StartAttackHouse(p, h);
        send--;
      }
      return send == 0;
    });
    delay = 180;
  } else if (LevelNo == 22) {
    OPPN* fixer = FreeFixer(aiTeam);
    if (!fixer) return;
    // The first complete HK_KNOCK2 house that passes the tenant or InsideCount test is taken;
    // without one, delay keeps its value.
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
      if (h->team == human && h->kind == HK_KNOCK2 && (h->FLAGS & HF_COMPLETE) &&
          (h->tenantclass == TC_COUSINA || h->InsideCount[3] != 0)) {
        SendToTakeOver(fixer, h);
        delay = 60;
        return;
      }
  }
}

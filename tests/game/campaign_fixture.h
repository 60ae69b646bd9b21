// A campaign mission on its generated chapter map, set up as a new game
// starts it, with the orders a player gives and the game step that runs it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/council_tasks.h"
#include "game/placed_objects.h"
#include "game/game_modes.h"
#include "game/game_tables.h"
#include "game/game_state.h"
#include "game/kills.h"
#include "game/mission_end.h"
#include "game/mission_setup.h"
#include "game/mission_tables.h"
#include "game/team_money.h"
#include "game/game_fixture.h"
#include "media/colour_tables.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/end_game_reasons.h"
#include "net/game_start.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "service_calls.h"
#include "support/chapter_game.h"
#include "support/kept_screen.h"
#include "support/site_plot.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/house_work.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/tasks.h"
#include "sim/tool_ids.h"
#include "sim/tool_types.h"
#include "ui/gadget_screens.h"
#include "ui/homebase.h"
#include "ui/input_codes.h"
#include "ui/map_view.h"
#include "ui/radar.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/house_plot.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "host/events.h"
#include "media/work_screen.h"
#include "media/colour_tables.h"
#include "platform/exit_routines.h"
#include "platform/window_proc.h"
#include "ui/frame_pacing.h"
#include "ui/game_messages.h"
#include "ui/keys.h"
#include "world/tenant_class_ids.h"

namespace campaign {

constexpr int32_t Me = 1;

// The houses the map view shows, as a player looking the map over cell by
// cell from its top corner comes upon them: the house the pointer names over
// each cell (the one whose plot holds it), each house once.
inline std::vector<HOUSE*> HousesOnMap() {
  std::vector<HOUSE*> seen;
  for (int32_t cy = 0; cy < MapHeight; cy++)
    for (int32_t cx = 0; cx < MapWidth; cx++) {
      HOUSE* h = HouseAtMapPos(cx * 16 + 8, cy * 16 + 8);
      if (h && std::find(seen.begin(), seen.end(), h) == seen.end()) seen.push_back(h);
    }
  return seen;
}
// A finished house of the kind of the team's, as the map shows it (its look
// tells the kind, its colours the team); null when the map shows none.
inline HOUSE* SeenHouse(int32_t team, int32_t kind) {
  for (HOUSE* h : HousesOnMap())
    if (h->team == team && h->kind == kind && (h->FLAGS & HF_COMPLETE)) return h;
  return nullptr;
}

// The team's headquarters as the map shows it; null when it shows none.
inline HOUSE* SeenHeadquarters(int32_t team) {
  for (HOUSE* h : HousesOnMap())
    if (h->team == team && (h->FLAGS & HF_HQ)) return h;
  return nullptr;
}

// How much of the world around the game logic is real.
enum class Services {
  Watched,  // messages recorded, a stand-in travel point; the raids go on
  Real,     // every service as the game has it: the pop-ups show and are closed
};

class Mission {
 public:
  // The seed argument when the random sequence goes on as the test left it.
  static constexpr int64_t KeepSeed = -1;
  explicit Mission(int32_t level, Services services = Services::Watched, int32_t difficulty = 1,
                   int64_t seed = KeepSeed) {
    if (services == Services::Watched) {
      calls = std::make_unique<ServiceCalls>();
      calls->arrivalsGoOn = true;  // the mission's timed arrivals come
      calls->raidsGoOn = true;  // and the police raids
    }
    std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
    ReadKVFile();
    FreeMapData();
    // A hand-run sweep (bench/campaign_sweep.py) names the seed and the
    // difficulty in place of the row's.
    if (const char* d = std::getenv("BF_CAMPAIGN_DIFFICULTY")) difficulty = std::atoi(d);
    FreshGame(Me, difficulty, level);
    if (!ColourTables) ColourTables = static_cast<uint16_t*>(MemAlloc(ColourTablesSize, "mission colour tables"));
    PixelFormat = 2;
    LevelNo = level;
    FillTeamSlots();
    AddMissionRivals();
    if (const char* s = std::getenv("BF_CAMPAIGN_SEED")) seed = int64_t(std::strtoul(s, nullptr, 10));
    // Both sequences start from a seed named, whatever the tests before left.
    if (seed != KeepSeed) RndSeed = RndSeed2 = uint32_t(seed);
    LoadMap(level, 1);
    // The screen the pop-ups draw on, and the frame wait that moves the clock
    // on while one shows, answering it as the player does: Esc closes it.
    if (!UpdateList) {
      // The folders the pop-ups' palettes, art and animations come from.
      for (auto [dir, name] : {std::pair{PalettesDir, "palettes"}, {FlicsDir, "flics"}, {GfxDir, "gfx"}})
        if (!*dir) std::snprintf(dir, DirSize, "%s/%s/", BF_GAMEDATA, name);
      exitRoutines = ExitRoutineCount();
      keptScreen.emplace();  // as before the mission
      FreePalettes();
      InitScreenBuffers();
      ownScreen = true;
    }
    keptFrameWait = FrameWaitHook;
    FrameWaitHook = [] {
      InternalClock += 1;
      if (GameWindowMode == 2) WindowProc(WindowMessage{MsgKind::Char, VKey{}, keyEsc, 0, 0});
    };
    RunMissionStart(level);
    InternalClock = 0;
    fGameActive = 1;
    fGamePaused = fGameHalted = 0;
    // Watched: the map's first tube site stands for every travel point.
    if (services == Services::Watched) {
      TubeList[0].cellx = TubeList[0].celly = 4;
      calls->travelPoint = 0;
    }
  }
  ~Mission() {
    FreeMapData();
    FrameWaitHook = keptFrameWait;
    if (!ownScreen) return;
    FreePalettes();
    FreeScreenBuffers();
    keptScreen->Restore();
    ForgetExitRoutines(exitRoutines);
  }
  // The won mission's level-complete screen left with Continue: within a
  // chapter the next mission's modes follow on the same map, with every
  // house and person kept. The start's save and the briefing screen are
  // passed over as their Continue leaves them (the briefing lets the game
  // run again); false when the game was not at the level-complete screen.
  bool GoOnToNextMission() {
    if (CurrMode != gmLevelComplete) return false;
    LevelComplete();
    for (int32_t i = 0; i < ModeStackSize && CurrMode != gmScrollMap; i++) {
      if (CurrMode == gmStartMission) StartMission();
      else if (CurrMode == gmReStartMission) ReStartMission();
      else PullMode();
    }
    fGameHalted = 0;
    return CurrMode == gmScrollMap;
  }

  bool Complete() const {
    if (CurrMode == gmLevelComplete) return true;
    for (int32_t i = 0; i < ModeDepth; i++)
      if (ModeStack[i] == gmLevelComplete) return true;
    return false;
  }
  // Runs game days until the mission is complete or the player's game has
  // ended; false when neither came within the days.
  bool RunUntilEnd(int32_t days) {
    const int32_t end = GameTime + days;
    for (int32_t i = 0; GameTime < end && !Complete() && EndGameReason == ReasonNone; i++) {
      if (i > days * 400) return false;
      Step();
    }
    return Complete() || EndGameReason != ReasonNone;
  }
  void RunDays(int32_t days) {
    const int32_t end = GameTime + days;
    for (int32_t i = 0; GameTime < end && i < days * 400; i++) Step();
  }
  // One pass of the map view's loop: the message due pops up (and is closed
  // by the frame wait), then a game step; the guards answer raids on the
  // player's houses.
  void Step() {
    InternalClock += 1;
    if (CurrMode == gmScrollMap) PopUpMessage(0);
    NetworkTick();
    UpdateGame(0);
    if (guards && InternalClock % 25 == 0) DefendHouses();
    if (daily && GameTime != lastDaily) {
      lastDaily = GameTime;
      daily();
    }
  }
  // Orders the row gives once a game day as the player looks his houses
  // and his cash over; none when empty.
  std::function<void()> daily;
  int32_t lastDaily = -1;
  // Gangsters made of workers bought at the headquarters, who from now on
  // set upon every rival man sent against the player's houses or men, as a
  // player does when a house of his is raided.
  void Guard(int32_t n) {
    Promote(n, ctGangster);
    RunTicks(12);
    guards = n;
  }
  // The head of a move order to a map point as the map view gives it for a
  // click there: it names the house whose plot holds the point when the
  // point is free ground, so the walk there ends on that plot.
  static std::vector<uint16_t> MoveOrder(int32_t x, int32_t y) {
    const HOUSE* h = (ColdAt(x >> 4, y >> 4) & COLD_FREE) ? HouseAtMapPos(x, y) : nullptr;
    return {cmdMove, h ? uint16_t(HouseIndex(h)) : uint16_t(0xFFFF), h ? uint16_t(h->id) : uint16_t(0xFFFF),
            uint16_t(x), uint16_t(y), 0};
  }
  // A rival man on his way to take over or attack a house of the player's,
  // picketing one, or attacking one of his men.
  static bool Raider(const OPPN* o) {
    if (!o->id || o->teamno == Me || o->teamno == TEAM_COUNCIL || o->htk <= 0) return false;
    const HOUSE* h = o->targetSite;
    const bool atHouse = h && h->team == Me;
    if (o->subactionLoop.get() == ActListAt(alTakeOver)) return atHouse;
    if (o->sqf_hostile && atHouse && h->Picket) return true;  // the picket stops the house's work
    if (o->task == tkAttackHouse) return atHouse;
    return o->task == tkAttack && o->destOppn && o->destOppn->teamno == Me;
  }
  // The player's gangsters ordered to attack each raider whom none of them
  // is fighting yet.
  void DefendHouses() {
    for (OPPN* o = OppnList->next; o && o->next; o = o->next) {
      if (!Raider(o)) continue;
      std::vector<uint16_t> order{cmdAttack, uint16_t(OppnIndex(o)), uint16_t(o->id)};
      bool answered = false;
      for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get()) {
        if (p->oppntype != ctGangster || p->htk <= 0 || !(p->flags & 0x80)) continue;
        answered = answered || p->destOppn.get() == o;
        order.push_back(uint16_t(p->id));
        order.push_back(uint16_t(OppnIndex(p)));
      }
      if (answered || order.size() == 3) continue;
      order.push_back(0);
      Queue(order);
    }
  }
  bool ownScreen = false;           // the screen buffers were set up here
  std::optional<KeptScreenPlaces> keptScreen;  // the screen's places before them
  int32_t exitRoutines = 0;         // those registered before
  void (*keptFrameWait)() = nullptr;  // the frame wait before the mission
  int32_t guards = 0;  // gangsters Guard made; 0: raids go unanswered
  int32_t mostGangsters = 1 << 30;  // Promote makes none past this many (a count that would end the mission)
  std::unique_ptr<ServiceCalls> calls;  // messages posted and shown, while watched
  void Queue(std::vector<uint16_t> words) {
    for (uint16_t w : words) AddCommandWord(w);
    SendCommands();
  }

  static int32_t Slot(int32_t n) { return TeamOrder[n]; }
  // Up to n men of the type made at the player's headquarters through its
  // screen's button, which takes MenNeededAtHQ workers inside the house for
  // each (a gangster more the more the team has): they are bought first, so
  // that the workers the player had are kept for their work. Stops at the
  // type's limit, or when the workers could not be bought; the men made.
  int32_t Promote(int32_t n, int32_t type) {
    const int32_t button = type == ctFixer ? pbMakeFixer : pbMakeGangster;
    const int8_t& count = TeamRecords[Me].PeopleCount[type];
    int32_t made = 0;
    const int32_t most = type == ctGangster ? std::min(CharTypeLimit(type, Me), mostGangsters) : CharTypeLimit(type, Me);
    for (; made < n && count < most; made++) {
      const int32_t need = int32_t(MenNeededAtHQ(type, Me));
      if (BuyWorkers(need) < need) break;
      const int32_t had = count;
      ClickAtHeadquarters(button, [&] { return count != had; });
      if (count == had) break;
    }
    return made;
  }
  // The player's workers inside his headquarters, whom its screen counts as
  // at home and its promotions take.
  static int32_t WorkersAtHeadquarters() {
    const HOUSE* hq = TeamRecords[Me].HQ;
    int32_t n = 0;
    for (const OPPN* p = OppnList->nextchar.get(); p && p->nextchar && hq; p = p->nextchar.get())
      n += p->teamno == Me && p->oppntype == ctWorker && p->sqf_inhouse && p->currSite.get() == hq;
    return n;
  }
  // A button of the headquarters screen clicked, the screen opened from the
  // map and left again around the click as the player does, and steps run
  // until the order it gave is carried out (done) or a short while has gone.
  void ClickAtHeadquarters(int32_t button, const std::function<bool()>& done) {
    HOUSE* const house = CurrHouse;
    const int32_t houseId = CurrHouseID;
    HomebaseScreen screen;
    screen.Enter();
    screen.Handle(LeftClickCode(button));
    screen.Leave();
    CurrHouse = house;
    CurrHouseID = houseId;
    for (int32_t i = 0; i < 12 && !done(); i++) Step();
  }
  // The far corner of room for the plot along the far edges of one of the
  // player's own blocks, every cell claimed ground not yet laid as the
  // placing order checks them, its door on the edge by the road; false when
  // no block has room.
  static bool RoomOnOwnBlock(HousePlot* plot) {
    for (int32_t b = 0; b < HBlkCount; b++)
      if (HBlkList[b].Owner == Me && RoomOnBlock(plot, b)) return true;
    return false;
  }
  // The same on one block, whoever owns it.
  static bool RoomOnBlock(HousePlot* plot, int32_t b) {
    const int32_t sizex = plot->sizex, sizey = plot->sizey;
    const HBlk& blk = HBlkList[b];
    for (int32_t y = blk.y1 - 1; y - sizey > blk.y0; y--)
      for (int32_t x = blk.x1 - 1; x - sizex > blk.x0; x--) {
        if (x != blk.x1 - 1 && y != blk.y1 - 1) continue;  // by the block's road
        bool free = true;
        for (int32_t cy = y - sizey; cy <= y && free; cy++)
          for (int32_t cx = x - sizex; cx <= x && free; cx++)
            free = OnMap(cx, cy) && (ColdAt(cx, cy) & COLD_CLAIMED) && !(ColdAt(cx, cy) & COLD_LAID);
        if (free) {
          plot->farx = x, plot->fary = y;
          plot->doorside = x == blk.x1 - 1 ? 0 : 1;  // the far x side, else the far y side
          return true;
        }
      }
    return false;
  }
  // A site for a house of the kind in the far corner of the nearest free
  // block to the headquarters, the block bought through the radar, or else
  // (or first, when ownBlocksFirst) where one of the player's own blocks has
  // room; the plot placed through the estate agent's order; null when no
  // block takes it. With a block named, only there (a block another team
  // owns takes half the price).
  HOUSE* PlaceSite(int32_t kind, int32_t onBlock = -1) {
    const HouseKind& k = HouseKinds[kind];
    const HOUSE* hq = TeamRecords[Me].HQ;
    HousePlot plot = SitePlot(kind);
    int32_t best = -1;
    int64_t bestD = 0;
    if (onBlock >= 0 && !RoomOnBlock(&plot, onBlock)) return nullptr;
    for (int32_t b = 0; b < HBlkCount && onBlock < 0 && !(ownBlocksFirst && RoomOnOwnBlock(&plot)); b++) {
      const HBlk& blk = HBlkList[b];
      if (blk.pFirstHouse || blk.Owner >= 0) continue;
      if (blk.x1 - blk.x0 - 1 < k.footw + k.marginx + 5 || blk.y1 - blk.y0 - 1 < k.footh + k.marginy + 5) continue;
      const int64_t dx = blk.x1 - hq->farx, dy = blk.y1 - hq->fary, d = dx * dx + dy * dy;
      if (best < 0 || d < bestD) best = b, bestD = d;
    }
    if (best >= 0) {
      Queue({cmdWorldRadarBuy, uint16_t(Me), uint16_t(best)});
      RunTicks(12);
      if (HBlkList[best].Owner != Me) return nullptr;
      plot.farx = HBlkList[best].x1 - 1;
      plot.fary = HBlkList[best].y1 - 1;
    } else if (onBlock < 0 && !RoomOnOwnBlock(&plot)) {
      return nullptr;
    }
    std::vector<uint16_t> place{cmdPlaceHouse, uint16_t(Me)};
    for (int32_t i = 0; i < 16; i++) place.push_back(uint16_t((&plot.kind)[i]));
    Queue(place);
    RunTicks(12);
    for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
      if (h->farx == plot.farx && h->fary == plot.fary && h->team == Me && h->STATE < HS_COMPLETE) return h;
    return nullptr;
  }
  // The player's workers, shared out among the sites through move orders.
  void SendWorkers(const std::vector<HOUSE*>& sites) {
    std::vector<std::vector<uint16_t>> orders;
    for (HOUSE* h : sites)
      orders.push_back({cmdMove, uint16_t(HouseIndex(h)), uint16_t(h->id), uint16_t(h->doorx * 16 + 8),
                        uint16_t(h->doory * 16 + 8), 0});
    size_t n = 0;
    for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get())
      if (p->oppntype == ctWorker && !AtWorks(p)) {
        std::vector<uint16_t>& o = orders[n++ % orders.size()];
        o.push_back(uint16_t(p->id));
        o.push_back(uint16_t(OppnIndex(p)));
      }
    for (std::vector<uint16_t>& o : orders) {
      o.push_back(0);
      Queue(o);
    }
  }
  // The player's workers, none of whom is at the site or on his way to it
  // (a fight on the site drives them off, and they do not come back).
  static bool SiteLeft(const HOUSE* h) {
    for (const OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get())
      if (p->oppntype == ctWorker && p->htk > 0 && (p->currSite.get() == h || p->destSite.get() == h)) return false;
    return true;
  }
  // A house of the kind the player has built: a site placed (on the block
  // when one is named), the workers sent, and sent again whenever all have
  // left it, days until it stands; null when it did not.
  HOUSE* BuildOne(int32_t kind, int32_t days = 100, int32_t onBlock = -1) {
    HOUSE* h = PlaceSite(kind, onBlock);
    if (!h) return nullptr;
    SendWorkers({h});
    for (int32_t d = 0; d < days && !(h->FLAGS & HF_COMPLETE) && EndGameReason == ReasonNone; d++) {
      RunDays(1);
      if (!(h->FLAGS & HF_COMPLETE) && h->team == Me && SiteLeft(h)) SendWorkers({h});
    }
    return (h->FLAGS & HF_COMPLETE) ? h : nullptr;
  }
  // Houses of the kinds built one after the other; false when one did not stand.
  bool Build(const std::vector<int32_t>& kinds) {
    for (int32_t kind : kinds)
      if (!BuildOne(kind)) return false;
    return true;
  }
  // The player's house upgraded through the house screen's order, his workers
  // sent to do the work and sent again whenever all have left it; false when
  // it did not reach the next kind, or the store lacks the materials the next
  // kind takes (the screen then refuses).
  bool Upgrade(HOUSE* h, int32_t days = 100) {
    const int32_t next = h->kind + 1;
    for (int32_t d = 0; d < days && h->STATE != HS_COMPLETE; d++) RunDays(1);  // the new house settles
    if (!Stocked(next)) return false;
    Queue({cmdUpgrade, uint16_t(HouseIndex(h)), uint16_t(h->id)});
    RunTicks(12);
    SendWorkers({h});
    for (int32_t d = 0; d < days && h->kind != next && EndGameReason == ReasonNone; d++) {
      RunDays(1);
      if (!HangCurtains(h)) return false;
      if (h->kind != next && h->STATE == HS_UPGRADING && h->team == Me && SiteLeft(h)) SendWorkers({h});  // driven off
    }
    for (int32_t d = 0; d < days && h->STATE < HS_COMPLETE && EndGameReason == ReasonNone; d++) RunDays(1);
    return h->kind == next && (h->FLAGS & HF_COMPLETE);
  }
  // Tenants who complain of the works next door get the curtain they ask
  // for: while their complaint stands, no upgrade work is done on the house.
  bool HangCurtains(HOUSE* h) {
    constexpr int32_t WorksNextDoor = 4;  // the complaint a curtain settles
    if (h->ComplaintKind != WorksNextDoor || h->GadgetCondition[PlacedObjectType(PROD_CURTAIN)]) return true;
    return FitGadgets(h, {PROD_CURTAIN});
  }
  void RunTicks(int32_t n) {
    for (int32_t i = 0; i < n; i++) Step();
  }
  // The radar buys the first unowned blocks.
  void BuyBlocks(int32_t n) {
    for (int32_t b = 0; b < HBlkCount && n > 0; b++)
      if (HBlkList[b].Owner < 0) {
        Queue({cmdWorldRadarBuy, uint16_t(Me), uint16_t(b)});
        n--;
      }
  }
  // Gangsters of the team ordered to take the house over: the player's
  // bought and promoted at his headquarters (OwnGangsters), another team's
  // made outside its headquarters.
  void TakeOver(HOUSE* h, int32_t team = Me, int32_t gangsters = 3) {
    std::vector<OPPN*> men;
    if (team == Me) {
      men = OwnGangsters(gangsters);
    } else {
      int32_t x, y;
      HouseDoorPosn(TeamRecords[team].HQ, &x, &y, 1);
      for (int32_t i = 0; i < gangsters; i++) men.push_back(CreateChar(team, ctGangster, x, y + 8));
    }
    for (OPPN* g : men) Queue({cmdTakeOver, uint16_t(OppnIndex(g)), g->id, uint16_t(HouseIndex(h)), h->id});
  }
  // The player's gangsters who take orders and are in no fight.
  static std::vector<OPPN*> IdleGangsters() {
    std::vector<OPPN*> g;
    for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get())
      if (p->oppntype == ctGangster && p->htk > 0 && (p->flags & 0x80) && p->task != tkAttack &&
          p->task != tkAttackHouse && p->subactionLoop.get() != ActListAt(alTakeOver))
        g.push_back(p);
    return g;
  }
  // n gangsters of the player's for an order: his idle ones, and as many more
  // as he lacks made of workers bought at the headquarters and promoted there
  // through its screen.
  std::vector<OPPN*> OwnGangsters(int32_t n) {
    RunTicks(12);  // the orders given so far are carried out
    std::vector<OPPN*> g = IdleGangsters();
    if (int32_t(g.size()) < n) {
      const int32_t more = n - int32_t(g.size());
      Promote(more, ctGangster);
      RunTicks(12);
      g = IdleGangsters();
    }
    if (int32_t(g.size()) > n) g.resize(size_t(n));
    return g;
  }
  // Whether a man of the player's, up, is on an attack on him.
  static bool UnderOwnAttack(const OPPN* o) {
    for (const OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get())
      if (p->htk > 0 && p->task == tkAttack && p->destOppn.get() == o) return true;
    return false;
  }
  // The attack order: the men set upon the target.
  void Attack(const OPPN* target, const std::vector<OPPN*>& by) {
    std::vector<uint16_t> order{cmdAttack, uint16_t(OppnIndex(target)), uint16_t(target->id)};
    for (const OPPN* p : by) {
      order.push_back(uint16_t(p->id));
      order.push_back(uint16_t(OppnIndex(p)));
    }
    order.push_back(0);
    Queue(order);
  }
  // Up to n of the player's gangsters who take orders, fighting or not.
  static std::vector<OPPN*> Gang(int32_t n) {
    std::vector<OPPN*> g;
    for (OPPN* p = TeamRecords[Me].ManList.get(); p && int32_t(g.size()) < n; p = p->nextteam.get())
      if (FreeGangster(p)) g.push_back(p);
    return g;
  }
  // The move order to the map point for the men, when there are any.
  void MoveMen(int32_t x, int32_t y, const std::vector<OPPN*>& men) {
    if (men.empty()) return;
    std::vector<uint16_t> move = MoveOrder(x, y);
    for (const OPPN* p : men) {
      move.push_back(uint16_t(p->id));
      move.push_back(uint16_t(OppnIndex(p)));
    }
    move.push_back(0);
    Queue(move);
  }
  // Of the men, those farther than the reach from the map point.
  static std::vector<OPPN*> FartherThan(const std::vector<OPPN*>& men, int32_t x, int32_t y, int32_t reach) {
    std::vector<OPPN*> far;
    for (OPPN* p : men)
      if (std::abs(p->xpos - x) + std::abs(p->ypos - y) > reach) far.push_back(p);
    return far;
  }
  // The player's gangsters (OwnGangsters) sent through the attack order at a
  // man out in the open whom the test picks: one on his last life first, else
  // the one farthest from the door of his home (he runs home when set upon).
  // While he lies knocked out they stand round him, to set upon him again as
  // he gets up; one on his last life who got home is waited for at his door,
  // where he comes out again. Until the game has ended (a death the mission
  // forbids) or the days have run; true when the game ended.
  bool BeatToDeath(const std::function<bool(const OPPN*)>& quarry, int32_t gangsters, int32_t days) {
    constexpr uint32_t KnockedOut = 0x4000000, Targetable = 0x4;
    constexpr int32_t Reach = 24;      // map units: standing by him
    constexpr int32_t DoorWait = 40;   // days a man at home is waited for
    constexpr int32_t FarOut = 300;    // map units from his door: far enough to be beaten down twice
    constexpr int32_t FarOutWait = 200;  // days one so far out is waited for
    const int32_t end = GameTime + days;
    OPPN* target = nullptr;
    int32_t targetId = 0, homeSince = -1;
    auto homeDoor = [](const OPPN* o, int32_t* x, int32_t* y) {
      const HOUSE* h = o->owner;
      if (!h) return false;
      HouseDoorCell(h, x, y);
      return true;
    };
    // How far from his door a man out in the open is, as the map shows the
    // two; one on his last life counts as farther than any.
    auto away = [&](const OPPN* o) {
      int32_t x = o->xpos, y = o->ypos;
      homeDoor(o, &x, &y);
      return std::abs(x - o->xpos) + std::abs(y - o->ypos) + (o->sqf_lives == 0 ? 1 << 20 : 0);
    };
    const int32_t start = GameTime;
    while (GameTime < end && EndGameReason == ReasonNone) {
      if (target && target->id != targetId) target = nullptr;  // gone from the map
      int32_t ticks = 25;
      if (target && !target->sqf_inhouse && target->htk <= 0 && (target->flags & KnockedOut)) {
        homeSince = -1;
        MoveMen(target->xpos, target->ypos, FartherThan(Gang(gangsters), target->xpos, target->ypos, Reach));
        ticks = 4;
      } else if (target && target->sqf_inhouse && target->sqf_lives == 0 && target->currSite.get() == target->owner.get() &&
                 (homeSince < 0 || GameTime - homeSince < DoorWait)) {
        if (homeSince < 0) homeSince = GameTime;
        int32_t x, y;
        HouseDoorPosn(target->currSite, &x, &y, 1);
        MoveMen(x, y, FartherThan(Gang(gangsters), x, y, Reach));
      } else if (target && !target->sqf_inhouse && target->htk > 0) {
        homeSince = -1;
        std::vector<OPPN*> off;
        for (OPPN* p : Gang(gangsters))
          if (!(p->task == tkAttack && p->destOppn.get() == target)) off.push_back(p);
        if (!off.empty()) Attack(target, off);
      } else {
        target = nullptr;
        homeSince = -1;
        int32_t bestD = -1;
        for (OPPN* o = OppnList->next; o && o->next; o = o->next) {
          if (!o->id || o->htk <= 0 || o->sqf_inhouse || !(o->flags & Targetable) || !quarry(o)) continue;
          if (away(o) > bestD) target = o, bestD = away(o);
        }
        // One near his door gets home before he is beaten down: the player
        // waits a while for one farther out.
        if (target && bestD < FarOut && GameTime - start < FarOutWait) target = nullptr;
        if (target) {
          targetId = target->id;
          OwnGangsters(gangsters);  // as many as he lacks made
          Attack(target, Gang(gangsters));
        }
      }
      RunTicks(ticks);
    }
    return EndGameReason != ReasonNone;
  }
  // The same for men who stand about in the open, one of whom, beaten down
  // on his way home, would be home before the second defeat: the player's gangsters walk up to him first and set upon him only
  // once most of them stand by him, so that he goes down where he stood, far
  // from his door, and they beat him down again before he gets home as he
  // gets up. Of the men the test takes who stand still at least `away` map
  // units from their door, the farthest first; one who walks off before the
  // gangsters are there is set upon at once while he is still far out, else
  // let go. With `fallen`, the gangsters are armed as the tool shop lets them
  // whenever they go after a man, those lost while he lies knocked out are
  // made again each day, one who lies knocked out in the open on his last
  // life is taken first wherever he lies, and one on his last life is set
  // upon the moment he is up, whoever stands by him. True when the game
  // ended within the days.
  bool SurroundAndBeatToDeath(const std::function<bool(const OPPN*)>& quarry, int32_t gangsters, int32_t days,
                              int32_t away = 150, bool fallen = false) {
    constexpr uint32_t KnockedOut = 0x4000000, Targetable = 0x4, Fleeing = 0x10000;
    constexpr int32_t Reach = 24;  // map units: standing by him
    constexpr int32_t Still = 4;   // map units moved between two looks by a man who stands
    auto fromDoor = [](const OPPN* o) {
      int32_t x = o->xpos, y = o->ypos;
      if (const HOUSE* h = o->owner) HouseDoorCell(h, &x, &y);
      return std::abs(x - o->xpos) + std::abs(y - o->ypos);
    };
    struct Seen {
      int32_t id;
      int32_t x, y;
    };
    std::vector<Seen> seen;  // where the men out in the open stood at the last look
    auto stood = [&](const OPPN* o) {
      for (const Seen& s : seen)
        if (s.id == o->id) return std::abs(s.x - o->xpos) + std::abs(s.y - o->ypos) <= Still;
      return false;
    };
    // A point a little way from the man towards his door.
    auto aheadOf = [](const OPPN* o, int32_t* x, int32_t* y) {
      constexpr int32_t Ahead = 32;  // map units
      int32_t dx = o->xpos, dy = o->ypos;
      if (const HOUSE* h = o->owner) HouseDoorCell(h, &dx, &dy);
      dx -= o->xpos, dy -= o->ypos;
      const int32_t d = std::abs(dx) + std::abs(dy);
      if (d > Ahead) *x = o->xpos + dx * Ahead / d, *y = o->ypos + dy * Ahead / d;
    };
    for (OPPN* p : OwnGangsters(gangsters)) Arm(p);
    const int32_t end = GameTime + days;
    OPPN* target = nullptr;
    int32_t targetId = 0;
    bool struck = false;
    int32_t lastX = 0, lastY = 0, madeOn = -1;
    while (GameTime < end && EndGameReason == ReasonNone) {
      if (target && (target->id != targetId || target->sqf_inhouse)) target = nullptr;  // gone from the map, or home
      int32_t ticks = 4;
      if (!target) {
        struck = false;
        int32_t bestD = -1;
        std::vector<Seen> now;
        for (OPPN* o = OppnList->next; o && o->next; o = o->next) {
          if (fallen && o->id && !o->sqf_inhouse && o->htk <= 0 && (o->flags & KnockedOut) && o->sqf_lives == 0 &&
              quarry(o) && bestD < INT32_MAX) {
            target = o, bestD = INT32_MAX;
            continue;
          }
          if (!o->id || o->htk <= 0 || o->sqf_inhouse || !(o->flags & Targetable) || !quarry(o)) continue;
          now.push_back({o->id, o->xpos, o->ypos});
          if ((o->flags & Fleeing) || !stood(o) || fromDoor(o) < away || fromDoor(o) <= bestD) continue;
          target = o, bestD = fromDoor(o);
        }
        seen = now;
        if (target) {
          targetId = target->id;
          lastX = target->xpos, lastY = target->ypos;
          OwnGangsters(gangsters);  // as many as he lacks made
          if (fallen)
            for (OPPN* p : Gang(gangsters)) Arm(p);
          MoveMen(target->xpos, target->ypos, Gang(gangsters));
        }
        ticks = 25;
      } else if (target->htk <= 0 && (target->flags & KnockedOut)) {
        // Half stand by him and half a little way on towards his door, where
        // he walks into them; watched from tick to tick, he is set upon again
        // the moment he is up.
        if (fallen && madeOn != GameTime) {
          madeOn = GameTime;
          for (OPPN* p : OwnGangsters(gangsters)) Arm(p);
        }
        const std::vector<OPPN*> gang = Gang(gangsters);
        int32_t ax = target->xpos, ay = target->ypos;
        aheadOf(target, &ax, &ay);
        const std::vector<OPPN*> first(gang.begin(), gang.begin() + long(gang.size() / 2));
        const std::vector<OPPN*> second(gang.begin() + long(gang.size() / 2), gang.end());
        MoveMen(target->xpos, target->ypos, FartherThan(first, target->xpos, target->ypos, Reach));
        MoveMen(ax, ay, FartherThan(second, ax, ay, Reach));
        ticks = 1;
      } else if (!struck) {
        const std::vector<OPPN*> gang = Gang(gangsters);
        const size_t by = gang.size() - FartherThan(gang, target->xpos, target->ypos, Reach).size();
        const bool walks = std::abs(target->xpos - lastX) + std::abs(target->ypos - lastY) > Still;
        const bool lastLife = fallen && target->sqf_lives == 0;  // any blow kills him: no waiting
        if (by >= std::min<size_t>(3, gang.size()) || (walks && fromDoor(target) >= away) || lastLife) {
          Attack(target, gang);
          struck = true;
        } else if (walks) {
          target = nullptr;  // too near home to be caught
        } else {
          MoveMen(target->xpos, target->ypos, FartherThan(gang, target->xpos, target->ypos, Reach));
          ticks = 12;
        }
      } else {
        std::vector<OPPN*> off;
        for (OPPN* p : Gang(gangsters))
          if (!(p->task == tkAttack && p->destOppn.get() == target)) off.push_back(p);
        if (!off.empty()) Attack(target, off);
      }
      if (target) lastX = target->xpos, lastY = target->ypos;
      RunTicks(ticks);
    }
    return EndGameReason != ReasonNone;
  }
  // --- a rival gang put out ---
  // The player's gangster takes orders: up, free and out of prison.
  static bool FreeGangster(const OPPN* p) {
    return p->oppntype == ctGangster && p->htk > 0 && (p->flags & 0x80) && !(p->flags & 0x800);
  }
  // The gangster bought the best weapon the tool shop opens to his
  // experience, when he has a lesser one and the cash covers it.
  void Arm(OPPN* p) {
    const int32_t best = TOOL_GKNIFE + OpenWeaponTools(p->experience) - 1;
    if (best < TOOL_GKNIFE || (p->tool >= best && p->tool <= TOOL_GUZI)) return;
    if (TeamRecords[Me].Cash < ToolTypes[best].price) return;
    Queue({cmdBuyTool, uint16_t(OppnIndex(p)), uint16_t(p->id), uint16_t(best)});
  }
  // The slot's headquarters brought down by the player's gangsters, made of
  // workers bought at his headquarters as Promote makes them, each armed as
  // the tool shop lets him, and sent on it through the attack order. Those
  // who come away (beaten, or the house beaten down) are sent again each
  // day, and new ones made for those lost or held, until the gang has left
  // the game or the game ended. The days it took; -1 when the gang was still
  // in after the days. Adds the gangsters made to `made`.
  int32_t BringDownHeadquarters(int32_t slot, int32_t n = 6, int32_t days = 400, int32_t* made = nullptr) {
    const int32_t team = Slot(slot);
    for (int32_t d = 0; d < 30 && !(TeamInfo[team].Active && SeenHeadquarters(team)); d++) RunDays(1);  // its arrival
    HOUSE* hq = SeenHeadquarters(team);
    if (!TeamInfo[team].Active || !hq) return -1;
    const int32_t start = GameTime;
    while (TeamInfo[team].Active && GameTime - start < days && !Complete() && EndGameReason == ReasonNone) {
      int32_t free = 0;
      for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get()) free += FreeGangster(p);
      if (free < n) {
        const int32_t promoted = Promote(n - free, ctGangster);
        RunTicks(12);
        if (made) *made += promoted;
      }
      std::vector<uint16_t> order{cmdAttackHouse, uint16_t(HouseIndex(hq)), uint16_t(hq->id), 0};
      for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get()) {
        // Once beaten down it burns and nobody may mend it: the gangsters
        // keep away from the fall, which kills whoever is on its plot.
        if ((hq->FLAGS2 & 0x8) && hq->ExtraDamage > 0) break;
        if (!FreeGangster(p) || (p->task == tkAttackHouse && p->targetSite.get() == hq)) continue;
        Arm(p);
        order.push_back(uint16_t(p->id));
        order.push_back(uint16_t(OppnIndex(p)));
      }
      order.push_back(0);
      if (order.size() > 5) Queue(order);
      RunDays(1);
    }
    return TeamInfo[team].Active ? -1 : GameTime - start;
  }
  // Days until the task of the kind is offered and its marker has walked
  // from the travel point it arrives by into the headquarters; for another
  // house, the marker then sent in at its door by the move order a click on
  // the door gives, and days until it is in there (moving in hands the task
  // to the house). False when a step did not come about.
  bool OfferAndPlace(int32_t kind, HOUSE* h) {
    for (int32_t d = 0; d < 60 && !GetCouncilTask(Me, kind).Deadline; d++) RunDays(1);
    OPPN* marker = TaskMarkerOppn(GetCouncilTask(Me, kind));
    if (!GetCouncilTask(Me, kind).Deadline || !marker) return false;
    const HOUSE* hq = TeamRecords[Me].HQ;
    auto in = [&](const HOUSE* at) { return marker->sqf_inhouse && marker->currSite.get() == at; };
    for (int32_t d = 0; d < 15 && !in(hq); d++) RunDays(1);
    if (!in(hq)) return false;
    if (h == hq) return true;
    int32_t x, y;
    HouseDoorPosn(h, &x, &y, 1);
    Queue({cmdMove, uint16_t(HouseIndex(h)), h->id, uint16_t(x), uint16_t(y), 1, marker->id,
           uint16_t(OppnIndex(marker)), 0});
    auto moved = [&] { return TaskMarkerHouse(GetCouncilTask(Me, kind)) == h || in(h); };
    for (int32_t d = 0; d < 15 && !moved(); d++) RunDays(1);
    return moved();
  }

  // --- the material yards ---
  // The worker works inside one of the team's yards or factories.
  static bool AtWorks(const OPPN* p) {
    const HOUSE* h = p->currSite;
    return p->sqf_inhouse && h && h->team == p->teamno && (HouseKinds[h->kind].resource >= 0 || (h->FLAGS & HF_FACTORY));
  }
  // Up to n workers bought through the headquarters screen's button, which
  // buys only while the cash is above a worker's price: when it is not, a
  // loan is taken first as long as the bank lends. The workers bought.
  int32_t BuyWorkers(int32_t n) {
    const int32_t& cash = TeamRecords[Me].Cash;
    const int8_t& workers = TeamRecords[Me].PeopleCount[ctWorker];
    int32_t bought = 0;
    for (; bought < n; bought++) {
      if (cash <= WorkerPurchaseCost) BorrowFor(WorkerPurchaseCost + 1);
      if (cash <= WorkerPurchaseCost) break;
      const int32_t had = workers;
      ClickAtHeadquarters(pbBuyWorker, [&] { return workers != had; });
      if (workers == had) break;
    }
    return bought;
  }
  // A worker bought at the headquarters, as its screen buys him: the new man;
  // null when none came.
  OPPN* BuyWorker() {
    std::vector<const OPPN*> before;
    for (const OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get()) before.push_back(p);
    BuyWorkers(1);
    for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get())
      if (p->oppntype == ctWorker && std::find(before.begin(), before.end(), p) == before.end()) return p;
    return nullptr;
  }
  // A worker of the player's for an errand: one standing idle in the open or
  // waiting in the headquarters, else one bought there.
  OPPN* IdleWorker() {
    for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get()) {
      const OppnState s = GetOppnState(p);
      if (p->oppntype == ctWorker && !p->leader && (s == osIdle || s == osAtHQ)) return p;
    }
    return BuyWorker();
  }
  // Up to n of the player's free workers sent in at the door of the finished
  // house, as a click on it sends the selected men, and days until they are
  // inside; false when fewer than n went in.
  bool SendInside(HOUSE* h, int32_t n) {
    int32_t x, y;
    HouseDoorPosn(h, &x, &y, 1);
    std::vector<uint16_t> order{cmdMove, uint16_t(HouseIndex(h)), uint16_t(h->id), uint16_t(x), uint16_t(y), 1};
    std::vector<OPPN*> sent;
    for (OPPN* p = TeamRecords[Me].ManList.get(); p && int32_t(sent.size()) < n; p = p->nextteam.get())
      if (p->oppntype == ctWorker && !AtWorks(p) && p->htk > 0) {
        order.push_back(uint16_t(p->id));
        order.push_back(uint16_t(OppnIndex(p)));
        sent.push_back(p);
      }
    order.push_back(0);
    Queue(order);
    auto inside = [&] {
      return std::all_of(sent.begin(), sent.end(), [&](const OPPN* p) { return p->sqf_inhouse && p->currSite == h; });
    };
    for (int32_t d = 0; d < 30 && !inside(); d++) RunDays(1);
    return int32_t(sent.size()) == n && inside();
  }
  // A fixer made of a worker bought at the headquarters, switched to
  // repairing on his own through the view panel and sent to the house's door:
  // from there he keeps the houses of its block repaired as they age; false
  // when he did not get there.
  bool PostRepairer(HOUSE* h) {
    std::vector<OPPN*> before;
    for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get()) before.push_back(p);
    Promote(1, ctFixer);
    RunTicks(12);
    OPPN* fixer = nullptr;
    for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get())
      if (p->oppntype == ctFixer && std::find(before.begin(), before.end(), p) == before.end()) fixer = p;
    if (!fixer) return false;
    Queue({cmdAutoRepair, uint16_t(OppnIndex(fixer)), uint16_t(fixer->id)});
    RunTicks(12);
    int32_t x, y;
    HouseDoorPosn(h, &x, &y, 1);
    Queue({cmdMove, uint16_t(HouseIndex(h)), uint16_t(h->id), uint16_t(x), uint16_t(y), 0, uint16_t(fixer->id),
           uint16_t(OppnIndex(fixer)), 0});
    for (int32_t d = 0; d < 30 && fixer->currSite.get() != h; d++) RunDays(1);
    return fixer->currSite.get() == h && fixer->tool == TOOL_AUTOTOOL;
  }
  // The player's yards for cement, brick and steel that the mission offers,
  // built one after the other, each staffed with workers bought for it and
  // tended by a repairing fixer (a yard nobody repairs falls with age); false
  // when one did not stand. With lostOnly, only those the player no longer has.
  bool MaterialYards(int32_t staff = 1, bool lostOnly = false) {
    yardStaff = staff;
    for (int32_t kind : {HK_CEMENT, HK_BRICK, HK_STEEL}) {
      if (CanBuyHouseType(kind, HouseKinds[kind].buymask, 0) <= 0) continue;  // not on offer in the mission
      if (lostOnly && YardStands(kind)) continue;
      HOUSE* yard = BuildOne(kind);
      if (!yard) return false;
      BuyWorkers(staff);
      if (!SendInside(yard, staff) || !PostRepairer(yard)) return false;
    }
    return true;
  }
  // The yards for the materials the store lacks for a house of the kind,
  // built and staffed as MaterialYards builds them; false when one is not
  // on offer or did not stand.
  bool YardsFor(int32_t kind, int32_t staff = 1) {
    for (int32_t yard : {HK_CEMENT, HK_BRICK, HK_STEEL}) {
      const int32_t m = HouseKinds[yard].resource;
      if (m < 0 || m >= 3 || TeamRecords[Me].ResourceStock[m] >= HouseKinds[kind].materials[m] || YardStands(yard))
        continue;
      if (CanBuyHouseType(yard, HouseKinds[yard].buymask, 0) <= 0) return false;
      HOUSE* h = BuildOne(yard);
      if (!h) return false;
      BuyWorkers(staff);
      if (!SendInside(h, staff) || !PostRepairer(h)) return false;
    }
    return true;
  }
  // A finished yard of the kind of the player's stands.
  static bool YardStands(int32_t kind) {
    for (const HOUSE* h = pHouseList->next; h && h->next; h = h->next)
      if (h->team == Me && h->kind == kind && (h->FLAGS & HF_COMPLETE) && h->STATE < HS_DESTROYED) return true;
    return false;
  }
  // The player's store holds the materials of the kind.
  static bool Stocked(int32_t kind) {
    for (int32_t m = 0; m < 3; m++)
      if (TeamRecords[Me].ResourceStock[m] < HouseKinds[kind].materials[m]) return false;
    return true;
  }
  // Days until the store holds the materials of the kind; false when it did
  // not. A yard of the player's (MaterialYards) lost meanwhile for a material
  // the store lacks is built again.
  bool AwaitMaterials(int32_t kind, int32_t days = 60) {
    for (int32_t i = 0; i < days && !Stocked(kind) && EndGameReason == ReasonNone; i++) {
      if (yardStaff && !Stocked(kind))
        for (int32_t yard : {HK_CEMENT, HK_BRICK, HK_STEEL}) {
          const int32_t m = HouseKinds[yard].resource;
          if (m >= 0 && m < 3 && TeamRecords[Me].ResourceStock[m] < HouseKinds[kind].materials[m] &&
              !YardStands(yard) && !MaterialYards(yardStaff, true))
            return false;
        }
      RunDays(1);
    }
    return Stocked(kind);
  }
  int32_t yardStaff = 0;  // workers in each yard MaterialYards built; 0: none built
  // Loans from the bank at the headquarters until the cash covers the amount
  // or the bank lends no more (the most a player may borrow at the difficulty).
  void BorrowFor(int32_t amount) {
    const int32_t limit = pDifficultyDef ? pDifficultyDef->words[1] : 0;
    TeamData& d = TeamRecords[Me];
    for (int32_t i = 0; i < 100 && d.Cash < amount && d.Loan < limit; i++) {
      Queue({cmdSupplyLoan, uint16_t(Me)});
      lastBorrowed = GameTime;
      RunTicks(12);
    }
  }
  // The loans paid back at the headquarters, a step at a time as its
  // screen pays them (not below the cash it asks for), while the cash stays
  // above the reserve; not in the days after a loan, which was taken for
  // what is being bought.
  void RepayLoans(int32_t reserve) {
    constexpr int32_t Step = 5000;  // one repayment, and the least cash the screen takes one from
    constexpr int32_t Spending = 5;  // days a loan is kept for the purchase it was taken for
    TeamData& d = TeamRecords[Me];
    if (GameTime - lastBorrowed < Spending) return;
    // The orders are carried out at the next step.
    for (int32_t cash = d.Cash, loan = d.Loan; loan > 0 && cash >= Step && cash - Step >= reserve;) {
      Queue({cmdRepayLoan, uint16_t(Me)});
      cash -= Step, loan -= Step;
    }
  }
  int32_t lastBorrowed = -1000;  // the day of the last loan
  // The house upgraded once the store holds what the house screen asks for
  // the next kind and the screen offers the upgrade (the gadgets the kind
  // needs fitted first), borrowing for it when short; false when it did not
  // reach it.
  bool UpgradeWhenStocked(HOUSE* h) {
    if (screenUpgrades && !MeetUpgradeNeeds(h)) return false;
    if (!AwaitMaterials(h->kind + 1)) return false;
    BorrowFor(HouseKinds[h->kind + 1].baseprice + 10000);  // and the running costs meanwhile
    if (screenUpgrades && CanUpgradeHouse(h) <= 0) return false;
    return Upgrade(h);
  }
  // A house of the kind built at the first level of its line and upgraded to
  // it with the yards' materials, borrowing when short (a new house also pays
  // for its block); null when a step did not come about. On the block when
  // one is named.
  HOUSE* RaiseTo(int32_t kind, int32_t onBlock = -1) {
    int32_t first = kind;
    while (first > 0 && CanUpgradeKind(first - 1)) first--;
    if (!AwaitMaterials(first)) return nullptr;
    BorrowFor(2 * HouseKinds[first].baseprice);
    HOUSE* h = BuildOne(first, 100, onBlock);
    if (h && letWhileRaised) {  // through the tenant choice, as BuyTenant below
      Queue({cmdBuyTenant, uint16_t(HouseIndex(h)), uint16_t(h->id), uint16_t(TC_LEVEL1A), 1, 2});
      RunTicks(12);
    }
    while (h && h->kind < kind)
      if (!UpgradeWhenStocked(h)) return nullptr;
    return h;
  }

  // --- the gadget factory ---
  // A cell of the house's plot where the product may be put down, as the
  // placing order checks it, and not in the gate or next to it (a player
  // leaves the way in free); false when none.
  static bool GadgetCell(const HOUSE* h, int32_t product, int32_t* cx, int32_t* cy) {
    const ProductType& pt = ProductTypes[product];
    const int32_t w = pt.footw > 0 ? pt.footw : 1, hgt = pt.footh > 0 ? pt.footh : 1;
    for (int32_t y = h->fary; y >= h->fary - h->sizey; y--)
      for (int32_t x = h->farx; x >= h->farx - h->sizex; x--) {
        if (HouseAtMapPos(x * 16, y * 16) != h) continue;
        if (!pt.indoor && std::abs(x - h->doorx) <= 1 && std::abs(y - h->doory) <= 1) continue;
        bool ok = true;
        for (int32_t yy = y - hgt + 1 - pt.marginy; yy <= y + pt.marginy && ok; yy++)
          for (int32_t xx = x - w + 1 - pt.marginx; xx <= x + pt.marginx && ok; xx++)
            ok = OnMap(xx, yy) && (ColdAt(xx, yy) & pt.cellMask) == pt.cellValue && SpfxAt(xx, yy) == 0;
        // Nothing may stand where it goes (the house's own animations neither).
        if (pt.clearw && pt.clearh)
          for (OPPN* o = OppnList->next; o && o->next && ok; o = o->next)
            ok = !(o->blkxpos > x - pt.clearw && o->blkxpos <= x && o->blkypos > y - pt.clearh && o->blkypos <= y);
        if (ok) {
          *cx = x, *cy = y;
          return true;
        }
      }
    return false;
  }
  // The player's gadget factory, built (borrowing for it when short) and
  // staffed the first time it is wanted, and again once it was lost (burnt
  // down, or its record taken by another house); null when it did not stand.
  HOUSE* Factory() {
    if (factory && (factory->id != factoryId || factory->team != Me || factory->kind != HK_GADGET ||
                    factory->STATE >= HS_DESTROYED))
      factory = nullptr;
    if (factory) return factory;
    if (!AwaitMaterials(HK_GADGET)) return nullptr;
    BorrowFor(2 * HouseKinds[HK_GADGET].baseprice + 10000);  // the factory, its block and the gadgets
    HOUSE* f = BuildOne(HK_GADGET);
    if (!f) return nullptr;
    BuyWorkers(2);
    if (!SendInside(f, 2)) return nullptr;
    factoryId = f->id;
    return factory = f;
  }
  // One of the product made to the factory screen's order and put down in
  // the house, the delivery left to fit it; false when it was not made
  // within the days or the house has no cell for it.
  bool MakeAndPlace(HOUSE* h, int32_t product, int32_t days) {
    HOUSE* f = Factory();
    if (!f || !IsGadgetAvailable(product)) return false;  // the factory screen offers it
    if (TeamGadgetStock(product, Me) <= 0) {
      BorrowFor(ProductTypes[product].values[2] + 10000);  // what the factory screen says it costs
      Queue({cmdManufacture, uint16_t(HouseIndex(f)), uint16_t(f->id), uint16_t(product)});
    }
    for (int32_t d = 0; d < days && TeamGadgetStock(product, Me) <= 0 && EndGameReason == ReasonNone; d++) RunDays(1);
    int32_t x, y;
    if (TeamGadgetStock(product, Me) <= 0 || !GadgetCell(h, product, &x, &y)) return false;
    Queue({cmdPlaceObject, uint16_t(Me), uint16_t(product), uint16_t(x), uint16_t(y)});
    RunTicks(12);
    // An outdoor order's marker comes up out of the ground; nothing else is
    // put down next to it while it does.
    for (int32_t i = 0; i < 100 && !ProductTypes[product].indoor && SpfxAt(x, y) >= 0x6000; i++) RunTicks(1);
    return true;
  }
  // Days until the deliveries have fitted the products and installed the
  // counted one n times in the house; false when they did not.
  bool AwaitFitted(const HOUSE* h, const std::vector<int32_t>& products, int32_t counted, int32_t n, int32_t days) {
    auto fitted = [&] {
      if (counted && (h->ObjectBytes[PlacedObjectType(counted)] >> 4) < n) return false;
      return std::all_of(products.begin(), products.end(),
                         [&](int32_t p) { return h->GadgetCondition[PlacedObjectType(p)] != 0; });
    };
    for (int32_t d = 0; d < days && !fitted() && EndGameReason == ReasonNone; d++) RunDays(1);
    return fitted();
  }
  // The products made in the player's gadget factory, each put down in the
  // house and fitted there by the delivery; false when one was not fitted
  // within the days per product (the factory sends one delivery man at a
  // time, and each walks there and back before the next sets out).
  bool FitGadgets(HOUSE* h, const std::vector<int32_t>& products, int32_t days = 120) {
    for (int32_t p : products)
      if (!h->GadgetCondition[PlacedObjectType(p)] && !MakeAndPlace(h, p, days)) return false;
    return AwaitFitted(h, products, 0, 0, days * int32_t(products.size()));
  }
  // The gadgets the house screen wants fitted before it offers the upgrade,
  // made and fitted; false when the screen still does not offer it.
  bool MeetUpgradeNeeds(HOUSE* h, int32_t days = 120) {
    for (int32_t d = 0; d < days && h->STATE != HS_COMPLETE; d++) RunDays(1);  // the new house settles
    if (CanUpgradeHouse(h) > 0) return true;
    const UpgradeNeed* need = FindUpgradeNeed(h->kind);
    if (!need) return false;
    std::vector<int32_t> products;
    for (int32_t g : need->has)
      if (g) products.push_back(g);
    if (!FitGadgets(h, products, days)) return false;
    if (need->counted) {
      const int32_t type = PlacedObjectType(need->counted);
      // One at a time: the factory keeps no more in stock than a house takes.
      for (int32_t i = (h->ObjectBytes[type] >> 4) & 0x0f; i < need->atLeast; i++)
        if (!MakeAndPlace(h, need->counted, days) || !AwaitFitted(h, {}, need->counted, i + 1, days)) return false;
    }
    return CanUpgradeHouse(h) > 0;  // an undertaker's also wants a death in it
  }
  HOUSE* factory = nullptr;  // the player's gadget factory, once built
  int32_t factoryId = 0;     // its id: the record is another house's once it is gone
  // Upgrades wait for the house screen to offer them (the gadgets fitted);
  // false: the order is given once the materials are in, as the screen's
  // button checks them (the order itself takes what the store holds).
  bool screenUpgrades = true;
  // A house RaiseTo builds is let at once, its rent coming in while the
  // gadgets for its upgrades are made and delivered. Nobody repairs it
  // meanwhile: once its damage stresses the tenant past bearing (about a
  // fifth of its strength gone) the tenant leaves, often before the last upgrade.
  bool letWhileRaised = false;
  // A new house goes where the player's own blocks have room before another
  // block is bought.
  bool ownBlocksFirst = false;
};


// Orders of the player's that objectives are played through.

// A tenant of the class bought for the house through the tenant choice, then
// told what to turn out through the house screen (none: left rented out).
inline void BuyTenant(Mission& m, HOUSE* h, int32_t cls, int32_t occupant = -1) {
  m.Queue({cmdBuyTenant, uint16_t(HouseIndex(h)), uint16_t(h->id), uint16_t(cls), 1, 2});
  m.RunTicks(12);
  if (occupant < 0) return;
  m.Queue({cmdChangeChildType, uint16_t(HouseIndex(h)), uint16_t(h->id), uint16_t(occupant)});
  m.RunTicks(12);
}

// The player's beacons the council has handed out, not yet carried off.
inline std::vector<OPPN*> LooseBeacons(int32_t posted = 2) {
  std::vector<OPPN*> found;
  for (OPPN* o = OppnList->next; o && o->next; o = o->next)
    if (o->id && o->oppntype == ctBeacon && o->teamno == Me && !(o->flags2 & 0x80) && o->policeindex >= 0 &&
        PoliceList[o->policeindex].Level != posted)
      found.push_back(o);
  return found;
}
// The bribe a team's men leave at its headquarters' door, or null.
inline OPPN* BribeAtDoor(int32_t team) {
  int32_t x, y;
  HouseDoorCell(TeamRecords[team].HQ, &x, &y);
  for (OPPN* o = OppnList->next; o && o->next; o = o->next)
    if (o->oppntype == ctBribe && o->teamno == team && o->id && o->xpos == x && o->ypos == y) return o;
  return nullptr;
}
// A team's objects of one type on the map.
inline int32_t CountOfType(int32_t team, int32_t type) {
  int32_t n = 0;
  for (OPPN* o = OppnList->next; o && o->next; o = o->next) n += o->id && o->oppntype == type && o->teamno == team;
  return n;
}
// The player's police posts watching over open ground of a block (level 2),
// or over the street round their beacon (level 1).
inline int32_t PostsWatching(int32_t level = 2) {
  int32_t n = 0;
  for (int32_t i = 0; i < PoliceListSize; i++)
    n += PoliceList[i].Officer && PoliceList[i].PayingTeam == Me && PoliceList[i].Level == level;
  return n;
}
// The far corner of the nearest block to the player's headquarters with no
// house on it: open ground of the block that the road reaches. When every
// block has houses, the free ground of the headquarters' own block nearest
// to its door, off every plot.
inline bool OpenGround(int32_t* x, int32_t* y) {
  const HOUSE* hq = TeamRecords[Me].HQ;
  int64_t bestD = -1;
  auto nearer = [&](int32_t cx, int32_t cy, int32_t tx, int32_t ty) {
    const int64_t dx = cx - tx, dy = cy - ty, d = dx * dx + dy * dy;
    if (bestD < 0 || d < bestD) bestD = d, *x = cx * 16 + 8, *y = cy * 16 + 8;
  };
  for (int32_t b = 0; b < HBlkCount; b++)
    if (!HBlkList[b].pFirstHouse) nearer(HBlkList[b].x1, HBlkList[b].y1, hq->farx, hq->fary);
  if (bestD >= 0 || hq->hblk < 0 || hq->hblk >= HBlkCount) return bestD >= 0;
  const HBlk& k = HBlkList[hq->hblk];
  for (int32_t cy = k.y0; cy <= k.y1; cy++)
    for (int32_t cx = k.x0; cx <= k.x1; cx++)
      if (FindHBlk(cx, cy) == hq->hblk && !HouseAtMapPos(cx * 16, cy * 16) && (ColdAt(cx, cy) & COLD_FREE))
        nearer(cx, cy, hq->doorx, hq->doory);
  return bestD >= 0;
}
// Police posts the player pays for: each beacon the council hands out is
// fetched by a worker of his (IdleWorker) on a pick-up order and carried by
// a move order to the map position, where it is dropped; the police then
// send an officer to the post. False when fewer than n watch at the level
// within the days.
inline bool PostBeaconsAt(Mission& m, int32_t n, int32_t x, int32_t y, int32_t level = 2, int32_t days = 60) {
  for (int32_t d = 0; d < days && PostsWatching(level) < n; d++) {
    for (OPPN* b : LooseBeacons(level)) {
      OPPN* w = m.IdleWorker();
      if (!w) return false;
      m.Queue({cmdGoPickup, uint16_t(OppnIndex(w)), uint16_t(w->id), uint16_t(OppnIndex(b)), uint16_t(b->id)});
      for (int32_t t = 0; t < 4000 && !(b->flags2 & 0x80); t++) m.RunTicks(1);
      if (!(b->flags2 & 0x80)) return false;
      std::vector<uint16_t> move = Mission::MoveOrder(x, y);
      for (uint16_t word : {uint16_t(w->id), uint16_t(OppnIndex(w)), uint16_t(0)}) move.push_back(word);
      m.Queue(move);
      for (int32_t t = 0; t < 4000 && (b->flags2 & 0x80); t++) m.RunTicks(1);
    }
    m.RunDays(1);
  }
  return PostsWatching(level) >= n;
}
// The posts on open ground near the headquarters.
inline bool PostBeacons(Mission& m, int32_t n, int32_t days = 60) {
  int32_t x, y;
  return OpenGround(&x, &y) && PostBeaconsAt(m, n, x, y, 2, days);
}

// The abode's mark of the act: the slot the act holds in its kind's list.
inline uint8_t* AbodeMark(HOUSE* abode, int32_t act) {
  const int32_t kind = HouseKinds[abode->kind].undestype;
  for (int32_t s = 0; kind >= 0 && s < 5; s++)
    if (UndesTypes[kind].acts[s] == act) return &abode->AbodeMarks[s];
  return nullptr;
}
// The abode's screen opened from the map as the player opens it, the act's
// button pressed and the send button clicked, the screen left again; the
// undesirable it sent out, once the order is carried out, or null when the
// screen refused: the act's button is shut (its uses at the abode spent, or
// its condition not met; the pointer finds no shut button, so it takes no
// press), or the abode's undesirable is out.
inline OPPN* SendFromAbode(Mission& m, HOUSE* abode, int32_t act) {
  for (int32_t d = 0; d < 10 && abode->STATE < HS_COMPLETE && EndGameReason == ReasonNone; d++) m.RunDays(1);
  HOUSE* const house = CurrHouse;
  const int32_t houseId = CurrHouseID;
  const int32_t mode = CurrMode;
  OpenHouseScreen(abode);  // a house still settling shows its site's screen
  const int32_t opened = CurrMode;
  bool sent = false;
  if (opened == gmUndesAbodes) {
    UndesAbodeScreen screen;
    screen.Enter();
    int32_t slot = -1;
    for (int32_t i = 0; i < 2; i++)
      if (screen.ActOf(i) == act) slot = i;
    if (slot >= 0 && screen.ActOpen(slot)) {
      screen.Handle(LeftPressCode(pbActFirst + slot));
      screen.Handle(LeftClickCode(pbSendUndes));
    }
    sent = CurrMode != opened;  // the screen closes once it gave the order
  }
  if (CurrMode == opened) PullMode();
  EXPECT_EQ(CurrMode, mode) << "the abode's screen left";
  CurrHouse = house;
  CurrHouseID = houseId;
  if (!sent) return nullptr;
  m.RunTicks(12);
  return abode->tenantOppn;
}
// Uses of the act the abode's screen still offers: none while its button is shut.
inline int32_t AbodeUsesLeft(HOUSE* abode, int32_t act) {
  HOUSE* const house = CurrHouse;
  CurrHouse = abode;
  UndesAbodeScreen screen;
  screen.Enter();
  CurrHouse = house;
  for (int32_t i = 0; i < 2; i++)
    if (screen.ActOf(i) == act) return screen.ActOpen(i) ? screen.UsesLeft(i) : 0;
  return 0;
}
// The player's abodes of one kind that he gives an act's orders at.
struct Abodes {
  struct Built {
    HOUSE* h;
    int32_t id;
    int32_t outSince;  // the day its undesirable was first seen out, -1 home
  };
  int32_t kind;
  int32_t longOut = 60;  // days out before the player calls the act off
  size_t most = 0;  // while fewer stand, another is built rather than waiting for an undesirable to come home
  bool jailedAway = false;  // an abode whose undesirable the police hold is not waited for: another is built
  std::vector<Built> built;
  Abodes(int32_t k, HOUSE* first = nullptr) : kind(k) {
    if (first) Add(first);
  }
  void Add(HOUSE* h) { built.push_back({h, h->id, -1}); }
  bool Holds(const Built& b) const {
    const HOUSE* h = b.h;
    return h->id == b.id && h->team == Me && h->kind == kind && h->STATE != HS_DESTROYED;
  }
  // The abodes that still stand and are the player's.
  std::vector<HOUSE*> Held() const {
    std::vector<HOUSE*> v;
    for (const Built& b : built)
      if (Holds(b)) v.push_back(b.h);
    return v;
  }
  // An undesirable out on its act for long is called home by the abode
  // page's call-off order, which it offers while the act may still be called
  // off.
  void CallOffLongOutings(Mission& m) {
    constexpr uint32_t Committed = 0x200;  // actioncode: the act can no longer be called off
    for (Built& b : built) {
      OPPN* u = Holds(b) ? b.h->tenantOppn.get() : nullptr;
      if (!u) {
        b.outSince = -1;
        continue;
      }
      if (b.outSince < 0) b.outSince = GameTime;
      if (GameTime - b.outSince < longOut || (u->actioncode & Committed)) continue;
      m.Queue({cmdAbortTask, uint16_t(OppnIndex(u)), uint16_t(u->id)});
      b.outSince = GameTime;
    }
  }
  // An abode whose undesirable is at home and whose screen offers the act,
  // the days run (up to the number given) while the only ones with uses left
  // have theirs out; another raised, borrowing for it, once every one's uses
  // of the act are spent (or rather than wait, while fewer than most stand),
  // the yards for its materials built first when the store lacks them. Null
  // when none came within the days, or the new abode could not be built or
  // does not offer the act either.
  HOUSE* For(Mission& m, int32_t act, int32_t days = 30) {
    for (int32_t d = 0; EndGameReason == ReasonNone; d++) {
      CallOffLongOutings(m);
      bool waiting = false;
      for (HOUSE* h : Held()) {
        if (AbodeUsesLeft(h, act) < 1) continue;
        if (!h->tenantOppn) return h;
        if (jailedAway && (h->tenantOppn->flags & 0x800)) continue;  // in prison: not home soon
        waiting = true;
      }
      if (!waiting || Held().size() < most) {
        if (!Mission::Stocked(kind) && !m.yardStaff && !m.YardsFor(kind)) return nullptr;
        HOUSE* h = m.RaiseTo(kind);
        if (!h) return nullptr;
        Add(h);
        for (int32_t i = 0; i < 10 && h->STATE < HS_COMPLETE && EndGameReason == ReasonNone; i++) m.RunDays(1);
        return AbodeUsesLeft(h, act) > 0 && !h->tenantOppn ? h : nullptr;
      }
      if (d >= days) return nullptr;
      m.RunDays(1);
    }
    return nullptr;
  }
};
// The undesirable out on its act aimed at the map position by the pointer's
// order, as a click with the target pointer gives it: on the one it follows,
// if any, once it is ready for it; false when it was not within a few ticks.
inline bool AimUndes(Mission& m, OPPN* u, int32_t x, int32_t y) {
  constexpr uint32_t Busy = 0x300;  // actioncode: not ready for a target
  for (int32_t t = 0; t < 50 && u && u->htk > 0; t++) {
    OPPN* actor = u->leader ? u->leader.get() : u;
    if (!(actor->actioncode & Busy)) {
      m.Queue({cmdTargetUndes, uint16_t(OppnIndex(actor)), uint16_t(actor->id), uint16_t(actor->actioncode),
               uint16_t(x), uint16_t(y)});
      return true;
    }
    m.RunTicks(1);
  }
  return false;
}
// The abode's undesirable sent out on the act through the abode's screen,
// then aimed at the map position by the pointer's order; days run until the
// act has succeeded and the abode's mark of it has risen. False when the
// screen refused the order too.
inline bool AbodeActSucceeds(Mission& m, HOUSE* abode, int32_t act, int32_t x, int32_t y, int32_t days = 60) {
  uint8_t* mark = AbodeMark(abode, act);
  if (!mark) return false;
  const uint8_t before = *mark;
  OPPN* u = SendFromAbode(m, abode, act);
  if (!u || !AimUndes(m, u, x, y)) return false;
  for (int32_t d = 0; d < days && *mark == before && EndGameReason == ReasonNone; d++) m.RunDays(1);
  return *mark != before;
}

// The door of the first complete house of another team than the player's
// that is no headquarters and that the test takes; false when there is none.
inline bool DoorOfRivalHouse(int32_t* x, int32_t* y, const std::function<bool(const HOUSE*)>& fits) {
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
    if (h->team != Me && (h->FLAGS & HF_COMPLETE) && !(h->FLAGS & HF_HQ) && h->STATE != HS_DESTROYED && fits(h)) {
      HouseDoorPosn(h, x, y, 1);
      return true;
    }
  return false;
}

// The graves of a cemetery: the deaths on its plot, of every type.
inline int32_t Graves(const HOUSE* h) {
  int32_t n = 0;
  for (uint8_t d : h->DeathCounts) n += d;
  return n;
}

// Whether the briefing's goal line n shows as met on the briefing screen the
// player opens during the mission (an unmet goal's line is drawn in red).
inline bool GoalShownMet(int32_t n) {
  CheckObjectives(Me, 0);
  return n >= 0 && n < ObjectiveFlagCount && ObjectiveFlags[n] != 0;
}

// Gangsters of the team (men of another type when named), each on his last
// life, at the map position set upon one of the player's gangsters each, and
// two of the player's gangsters fight each of them through the attack order.
// The player's are his own: hired at the headquarters through its screen
// (OwnGangsters) and walked there by the move order before the fight.
inline void GangstersAttackAt(Mission& m, int32_t team, int32_t n, int32_t x, int32_t y, int32_t type = ctGangster) {
  std::vector<OPPN*> mine = m.OwnGangsters(2 * n);
  m.MoveMen(x, y, mine);
  auto there = [&] { return Mission::FartherThan(mine, x, y, 32).empty(); };
  for (int32_t t = 0; t < 30 * 60 && !there(); t++) m.RunTicks(1);
  for (int32_t i = 0; i < n && 2 * i + 1 < int32_t(mine.size()); i++) {
    OPPN* rival = CreateChar(team, type, x, y);
    rival->sqf_lives = 0;  // on his last life: the next defeat kills him
    std::vector<OPPN*> pair{mine[size_t(2 * i)], mine[size_t(2 * i + 1)]};
    m.Attack(pair[0], {rival});
    m.Attack(rival, pair);
  }
}

}  // namespace campaign

// Selecting men with the mouse and ordering them: the words a click queues,
// their execution at the step the stream gives them, the same world on a
// second computer that only receives the stream, and hostile order words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/game_state.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/lockstep.h"
#include "net_harness.h"
#include "platform/random.h"
#include "platform/mode_stack.h"
#include "platform/window_proc.h"
#include <functional>
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/programs.h"
#include "sim/tasks.h"
#include "support/walker_world.h"
#include "ui/input_codes.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/select_box.h"
#include "ui/screen_state.h"
#include "ui/ui_state.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "net/relay.h"
#include "net/transport.h"

namespace {

constexpr int32_t Mission = 0;

// The men of the test: three own Gangsters and two own Workers side by side,
// two foreign Gangsters a little off.
struct World {
  std::vector<OPPN*> mine, foreign;
  std::vector<int32_t> streets;
};

MousePointerObject* Pointer() {
  if (!MousePointer) MousePointer = MousePointerInit();
  return MousePointer;
}

// Puts the pointer over the map view at map position (x, y).
void PointAt(int32_t x, int32_t y) {
  MousePointerObject* m = Pointer();
  const int32_t a = x - Xorigin * 16, b = y - Yorigin * 16;
  m->offsetX = a - b;
  m->offsetY = (a + b) / 2 - 8;
  m->hoveredCode = MapViewButton;
}

// The offset in the map view where a character is drawn (the band box's coordinates).
void BoxCorner(const OPPN* o, int32_t* ox, int32_t* oy) {
  *ox = o->scrnx - (Xorigin - Yorigin) * 16 - 1;
  *oy = o->scrny - ((Xorigin + Yorigin + 1) * 16) / 2;
}

// A street cell whose neighbours in +x are streets too.
int32_t OpenStreet(const std::vector<int32_t>& streets, int32_t skip) {
  for (int32_t c : streets) {
    const int32_t x = c % MapWidth, y = c / MapWidth;
    bool ok = x > 4 && y > 4 && x + 8 < MapWidth && y + 4 < MapHeight;
    for (int32_t i = 0; i < 8 && ok; i++) ok = (ColdAt(x + i, y) & COLD_FREE) && !(ColdAt(x + i, y) & COLD_HOUSE);
    if (ok && skip-- == 0) return c;
  }
  return streets.front();
}

World MakeWorld() {
  World w;
  RndSeed = 12345;
  RndSeed2 = 54321;
  w.streets = LoadWalkerMap(Mission);
  SetWalkerType();
  for (int32_t t : {ctFixer, ctGangster}) {
    CharTypes[t].maxHtk = 100;
    CharTypes[t].lives = 1;
    CharTypes[t].moveSpeed = 4;
    CharTypes[t].slowMoveSpeed = 2;
    CharTypes[t].slowSpeed = 1;
  }
  fGameActive = 1;
  CommandsRefused = 0;
  const int32_t c = OpenStreet(w.streets, 0);
  const int32_t x = (c % MapWidth) * 16 + 8, y = (c / MapWidth) * 16 + 8;
  for (int32_t i = 0; i < 3; i++) w.mine.push_back(CreateChar(1, ctGangster, x + i * 16, y));
  for (int32_t i = 0; i < 2; i++) w.mine.push_back(CreateChar(1, ctWorker, x + (3 + i) * 16, y));
  for (int32_t i = 0; i < 2; i++) w.foreign.push_back(CreateChar(2, ctGangster, x + (6 + i) * 16, y + 2));
  for (OPPN* o : w.mine) StartTask(o, tkWork, ActListAt(alStand));
  for (OPPN* o : w.foreign) StartTask(o, tkWork, ActListAt(alStand));
  // The view shows the men near its middle.
  MapViewX = 0, MapViewY = 0, MapViewW = 640, MapViewH = 432;
  Xorigin = (x >> 4) - 10;
  Yorigin = (y >> 4) + 10;
  CurrMode = gmScrollMap;
  GameWindowMode = 0;
  ClearSelection(1);
  CurrFunction = 0;
  return w;
}

int32_t Selected(const World& w) {
  int32_t n = 0;
  for (auto* v : {&w.mine, &w.foreign})
    for (OPPN* o : *v) n += o->sqf_selected;
  return n;
}

// A left click at a map position, with Ctrl held when adding.
void LeftClick(int32_t x, int32_t y, bool adding = false) {
  fCtrlKey = adding;
  PointAt(x, y);
  ProcessMapMouse(LeftPressCode(MapViewButton));
  ProcessMapMouse(LeftClickCode(MapViewButton));
  fCtrlKey = 0;
}

// A drag in the map view from one offset to another, drawn for a frame, then released.
void Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool adding = false) {
  fCtrlKey = adding;
  MousePointerObject* m = Pointer();
  m->hoveredCode = MapViewButton;
  m->offsetX = x0, m->offsetY = y0;
  ProcessMapMouse(LeftPressCode(MapViewButton));
  m->offsetX = x1, m->offsetY = y1;
  DrawSelectBox();
  ProcessMapMouse(LeftClickCode(MapViewButton));
  DrawSelectBox();
  fCtrlKey = 0;
}

class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved_, CharTypes, sizeof saved_);
    w = MakeWorld();
  }
  void TearDown() override {
    std::memcpy(CharTypes, saved_, sizeof saved_);
    ClearSelection(1);
    EndMouseDrag();
  }
  CharType saved_[CharTypeCount];
  World w;
};

TEST_F(Selection, ClicksAndTheBandBoxSelectOwnMenAndForeignOnesOnlyAlone) {
  OPPN* g0 = w.mine[0];
  OPPN* g1 = w.mine[1];
  OPPN* f0 = w.foreign[0];
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<OPPN*> selected;  // exactly these afterwards
    OPPN* current;
  };
  int32_t ax, ay, bx, by;
  BoxCorner(w.mine[0], &ax, &ay);
  BoxCorner(w.mine[4], &bx, &by);
  const Step steps[] = {
      {"a click on a man selects him alone", [&] { LeftClick(g0->xpos + 3, g0->ypos); }, {g0}, g0},
      {"a click on another replaces him", [&] { LeftClick(g1->xpos, g1->ypos + 2); }, {g1}, g1},
      {"Ctrl+click adds", [&] { LeftClick(g0->xpos, g0->ypos, true); }, {g1, g0}, nullptr},
      {"Ctrl+click on a foreign man while own are selected does nothing",
       [&] { LeftClick(f0->xpos, f0->ypos, true); }, {g1, g0}, nullptr},
      {"Ctrl+click on a selected man takes him out", [&] { LeftClick(g1->xpos, g1->ypos, true); }, {g0}, g0},
      {"a click on empty ground with Ctrl keeps the selection",
       [&] { LeftClick(g0->xpos, g0->ypos + 64 * 16, true); }, {g0}, g0},
      {"a click on empty ground clears it", [&] { LeftClick(g0->xpos, g0->ypos + 64 * 16); }, {}, nullptr},
      {"a foreign man alone can be selected", [&] { LeftClick(f0->xpos, f0->ypos); }, {f0}, f0},
      {"a 5 x 5 drag is a click", [&] { Drag(ax - 2, ay - 2, ax + 2, ay + 2); }, {g0}, g0},
      {"a band over all own and foreign men selects the own ones",
       [&] {
         int32_t fx, fy;
         BoxCorner(w.foreign[1], &fx, &fy);
         Drag(ax - 4, ay - 20, fx + 4, fy + 20);
       },
       {w.mine[0], w.mine[1], w.mine[2], w.mine[3], w.mine[4]}, nullptr},
      {"a band of 6 x 1 over one man selects him", [&] { Drag(ax - 3, ay, ax + 2, ay); }, {g0}, g0},
      {"a band with Ctrl adds the man in it",
       [&] {
         int32_t cx, cy;
         BoxCorner(w.mine[3], &cx, &cy);
         Drag(cx - 3, cy - 3, cx + 3, cy + 3, true);
       },
       {g0, w.mine[3]}, nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(NumSelected, int32_t(s.selected.size()));
    EXPECT_EQ(Selected(w), int32_t(s.selected.size()));
    for (OPPN* o : s.selected) EXPECT_TRUE(o->sqf_selected) << "index " << OppnIndex(o);
    EXPECT_EQ(CurrOppn, s.current);
  }
}

TEST_F(Selection, MarkersAreLocalObjectsThatFollowTheirManAndEndWithTheSelection) {
  const int32_t freeBefore = OppnLocalFreeCount, mainBefore = OppnFreeCount;
  const uint32_t seed = RndSeed;
  LeftClick(w.mine[0]->xpos, w.mine[0]->ypos);
  LeftClick(w.mine[1]->xpos, w.mine[1]->ypos, true);
  EXPECT_EQ(OppnLocalFreeCount, freeBefore - 2);
  EXPECT_EQ(OppnFreeCount, mainBefore);
  int32_t markers = 0;
  for (OPPN* o = OppnList->next; o && o->next; o = o->next)
    if (o->main_prg == PrgId::Highlight_prg) {
      markers++;
      EXPECT_TRUE(o->flags & OF_LOCAL);
      EXPECT_GE(OppnIndex(o), OppnMainSlots);
      EXPECT_TRUE(o->destOppn == w.mine[0] || o->destOppn == w.mine[1]);
    }
  EXPECT_EQ(markers, 2);
  EXPECT_EQ(RndSeed, seed);  // selecting draws nothing from the world's numbers
  // The world's step moves the marker with its man; deselected, it ends.
  w.mine[0]->xpos += 5;
  AllowedSyncCount = SyncCount + 1;
  SyncStep(1);
  for (OPPN* o = OppnList->next; o && o->next; o = o->next)
    if (o->main_prg == PrgId::Highlight_prg && o->destOppn == w.mine[0]) EXPECT_EQ(o->xpos, w.mine[0]->xpos - 1);
  ClearSelection(0);
  AllowedSyncCount = SyncCount + 1;
  SyncStep(1);
  AllowedSyncCount = SyncCount + 1;
  SyncStep(1);
  for (OPPN* o = OppnList->next; o && o->next; o = o->next) EXPECT_NE(o->main_prg, PrgId::Highlight_prg);
}

TEST_F(Selection, AManWhoDiesOrIsKilledWhileSelectedLeavesTheSelection) {
  LeftClick(w.mine[0]->xpos, w.mine[0]->ypos);
  LeftClick(w.mine[1]->xpos, w.mine[1]->ypos, true);
  LeftClick(w.mine[2]->xpos, w.mine[2]->ypos, true);
  ASSERT_EQ(NumSelected, 3);
  Deselect(w.mine[1]);  // death, entering a house or being carried
  EXPECT_EQ(NumSelected, 2);
  EXPECT_FALSE(w.mine[1]->sqf_selected);
  KillOppn(w.mine[2]);
  EXPECT_EQ(NumSelected, 1);
  UpdateCurrOppn();
  EXPECT_EQ(CurrOppn, w.mine[0]);
  Deselect(w.mine[0]);
  EXPECT_EQ(NumSelected, 0);
  EXPECT_EQ(CurrOppn, nullptr);
}

// ---------------------------------------------------------------------------
// Orders

// One step of the server: a marker, then the game step and the commands.
void ServerStep() {
  TimerSyncCount += 1;
  AddAdvanceSync();
  SyncStep(0);
}

// The master-stream words from a position to the committed end.
std::vector<uint16_t> StreamFrom(uint32_t pos) {
  std::vector<uint16_t> out;
  for (uint32_t p = pos; p != NetTeam[0].E; p++) out.push_back(RingOf(0)[RingIndex(p)]);
  return out;
}

// The world as every computer must hold it: the main pool without the
// selection byte, the houses and the world's random numbers.
std::vector<uint8_t> WorldBytes() {
  std::vector<uint8_t> b;
  for (uint32_t i = 0; i < OppnMainSlots; i++) {
    OPPN o = OppnArea->Slot[i];
    o.sqf_selected = 0;
    o.next = o.prev = o.orignext = o.origprev = nullptr;  // may name this computer's own markers
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&o);
    b.insert(b.end(), p, p + sizeof o);
  }
  for (OPPN* o = OppnList; o; o = o->next)  // the world's objects in drawing order
    if (!(o->flags & OF_LOCAL)) b.push_back(uint8_t(OppnIndex(o))), b.push_back(uint8_t(OppnIndex(o) >> 8));
  const uint8_t* h = reinterpret_cast<const uint8_t*>(HouseArea);
  b.insert(b.end(), h, h + sizeof *HouseArea);
  for (int s = 0; s < 4; s++) b.push_back(uint8_t(RndSeed >> (8 * s)));
  return b;
}

// The character runs the list of `words` words at pos.
bool InList(const OPPN* p, uint32_t pos, uint32_t words) {
  const uint32_t* at = p->subactionLoop.get();
  return at && at >= ActListAt(pos) && at < ActListAt(pos) + words;
}

// Order words no computer's player would send; each is refused.
void QueueHostileWords(const World& w) {
  OPPN* g = w.mine[0];
  const uint16_t W = uint16_t(MapWidth * 16);
  for (uint16_t word : {uint16_t(cmdMove), uint16_t(0xffff), uint16_t(0xffff), W, uint16_t(8), uint16_t(0),
                        uint16_t(g->id), uint16_t(OppnIndex(g)), uint16_t(0)})
    AddCommandWord(word);
  for (uint16_t word : {uint16_t(cmdGroupTeam), uint16_t(2), uint16_t(3), uint16_t(1), uint16_t(g->id),
                        uint16_t(OppnIndex(g))})
    AddCommandWord(word);
  SendCommands();
}

struct Order {
  const char* what;
  std::function<void(World&)> select;   // the selection before the right click
  std::function<void(World&, int32_t*, int32_t*)> place;  // where the pointer is
  std::function<void(World&, const std::vector<uint16_t>&)> words;  // the words queued
  std::function<void(World&)> executed;  // what the step did
};

class Orders : public Selection {};

TEST_F(Orders, EachRightClickQueuesItsWordsWhichRunAtTheirStepAndGiveTheSameWorldOnAReceivingComputer) {
  auto idx = [](OPPN* o) { return uint16_t(OppnIndex(o)); };
  auto id = [](OPPN* o) { return uint16_t(o->id); };
  const std::vector<Order> orders = {
      {"move across the map",
       [](World& w) { LeftClick(w.mine[0]->xpos, w.mine[0]->ypos); LeftClick(w.mine[1]->xpos, w.mine[1]->ypos, true); },
       [](World& w, int32_t* x, int32_t* y) {
         const int32_t c = OpenStreet(w.streets, 40);
         *x = (c % MapWidth) * 16 + 8, *y = (c / MapWidth) * 16 + 8;
       },
       [&](World& w, const std::vector<uint16_t>& v) {
         int32_t x, y;
         const int32_t c = OpenStreet(w.streets, 40);
         x = (c % MapWidth) * 16 + 8, y = (c / MapWidth) * 16 + 8;
         EXPECT_EQ(v, (std::vector<uint16_t>{cmdMove, 0xffff, 0xffff, uint16_t(x), uint16_t(y), 0, id(w.mine[1]),
                                             idx(w.mine[1]), id(w.mine[0]), idx(w.mine[0]), 0}));
       },
       [](World& w) {
         for (int i : {0, 1}) EXPECT_TRUE(InList(w.mine[i], alWalk, 4)) << i;
         EXPECT_FALSE(InList(w.mine[2], alWalk, 4));
       }},
      {"set on a rival",
       [](World& w) { LeftClick(w.mine[0]->xpos, w.mine[0]->ypos); LeftClick(w.mine[1]->xpos, w.mine[1]->ypos, true); },
       [](World& w, int32_t* x, int32_t* y) { *x = w.foreign[1]->xpos, *y = w.foreign[1]->ypos; },
       [&](World& w, const std::vector<uint16_t>& v) {
         EXPECT_EQ(v, (std::vector<uint16_t>{cmdAttack, idx(w.foreign[1]), id(w.foreign[1]), id(w.mine[1]),
                                             idx(w.mine[1]), id(w.mine[0]), idx(w.mine[0]), 0}));
       },
       [](World& w) {
         for (int i : {0, 1}) {
           EXPECT_EQ(w.mine[i]->task, tkAttack) << i;
           EXPECT_EQ(w.mine[i]->destOppn.get(), w.foreign[1]) << i;
         }
       }},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.what);
    // Computer A: its player clicks; the stream it runs is recorded.
    w = MakeWorld();
    const std::vector<uint8_t> start = WorldBytes();
    for (int i = 0; i < 3; i++) ServerStep();
    const uint32_t from = NetTeam[0].E;
    order.select(w);
    NumNodes = 2;  // selecting as in a game of two computers: no world change
    int32_t x, y;
    order.place(w, &x, &y);
    PointAt(x, y);
    SetCurrFunction();
    ProcessMapMouse(RightPressCode(MapViewButton));
    NumNodes = 1;
    const std::vector<uint16_t> queued = StreamFrom(from);
    order.words(w, queued);
    QueueHostileWords(w);
    const int32_t stepBefore = SyncCount;
    ServerStep();
    EXPECT_EQ(SyncCount, stepBefore + 1);
    order.executed(w);
    for (int i = 0; i < 20; i++) ServerStep();
    const std::vector<uint16_t> stream = StreamFrom(0);
    const std::vector<uint8_t> endA = WorldBytes();
    const int32_t refusedA = CommandsRefused, stepsA = SyncCount;
    EXPECT_GE(refusedA, 2);  // the hostile words
    ClearSelection(1);

    // Computer B: the same start, nothing clicked, the stream received.
    w = MakeWorld();
    const std::vector<uint8_t> startB = WorldBytes();
    ASSERT_EQ(startB.size(), start.size());
    for (size_t i = 0; i < start.size(); i++) ASSERT_EQ(startB[i], start[i]) << "byte " << i;
    PutInMasterStream(stream);
    for (int i = 0; i < 24; i++) SyncStep(0);
    EXPECT_EQ(SyncCount, stepsA);
    EXPECT_EQ(CommandsRefused, refusedA);
    const std::vector<uint8_t> endB = WorldBytes();
    ASSERT_EQ(endB.size(), endA.size());
    for (size_t i = 0; i < endA.size(); i++)
      if (endB[i] != endA[i]) {
        ADD_FAILURE() << "the worlds differ at byte " << i << ": object " << i / sizeof(OPPN) << ", offset "
                      << i % sizeof(OPPN);
        break;
      }
  }
}

TEST_F(Orders, HostileOrderWordsAreRefusedAlikeAndLeaveTheWorldAsItWas) {
  OPPN* g = w.mine[0];
  OPPN* f = w.foreign[0];
  auto idx = [](OPPN* o) { return uint16_t(OppnIndex(o)); };
  auto id = [](OPPN* o) { return uint16_t(o->id); };
  const uint16_t W = uint16_t(MapWidth * 16), H = uint16_t(MapHeight * 16);
  KillOppn(w.foreign[1]);
  OPPN* dead = w.foreign[1];
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
  };
  const Case cases[] = {
      {"move to a cell off the map", {cmdMove, 0xffff, 0xffff, W, 8, 0, id(g), idx(g), 0}},
      {"move below the map", {cmdMove, 0xffff, 0xffff, 8, H, 1, id(g), idx(g), 0}},
      {"move naming a Local-pool object", {cmdMove, 0xffff, 0xffff, 16, 16, 0, 0x8001, 500, 0}},
      {"move with a pool index past the pool", {cmdMove, 0xffff, 0xffff, 16, 16, 0, id(g), 9999, 0}},
      {"move to a house slot past the pool", {cmdMove, 400, 1, 16, 16, 1, id(g), idx(g), 0}},
      {"attack a dead target", {cmdAttack, idx(dead), id(f), id(g), idx(g), 0}},
      {"attack with a stale id", {cmdAttack, idx(f), uint16_t(id(f) + 1), id(g), idx(g), 0}},
      {"group a wrong team", {cmdGroupTeam, 7, 2, 1, id(g), idx(g)}},
      {"group another team's men", {cmdGroupTeam, 2, 2, 1, id(g), idx(g)}},
      {"demolish with a stale house", {cmdKillHouse, idx(g), id(g), 319, 0}},
      {"remove an object off the map", {cmdRemoveObject, idx(g), id(g), uint16_t(MapWidth), 0, 0}},
      {"target an act past the table", {cmdTargetUndes, idx(g), id(g), 22, 16, 16}},
      {"target a spot off the map", {cmdTargetUndes, idx(g), id(g), 12, W, 16}},
      {"move an undesirable off the map", {cmdMoveUndes, idx(g), id(g), 16, H}},
      {"pick up a Local-pool object", {cmdGoPickup, idx(g), id(g), 500, 0x8001}},
  };
  for (int i = 0; i < 2; i++) ServerStep();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t refused = CommandsRefused;
    for (uint16_t word : c.words) AddCommandWord(word);
    SendCommands();
    ServerStep();
    EXPECT_GT(CommandsRefused, refused);
    EXPECT_EQ(NetTeam[0].R, NetTeam[0].E);  // read to its end, the stream stays aligned
    EXPECT_EQ(fGameActive, 1);
    EXPECT_EQ(g->groups, 0);
    EXPECT_NE(g->task, tkAttack);
  }
}

// Team 2's computer as the server sees it: every run it sends comes from node 1.
class ClientLink : public NetTransport {
 public:
  // One run of team 2's words, the next in its ring.
  void Send(const std::vector<uint16_t>& words) {
    NetMsgHeader h{uint32_t(int32_t(NextSync)), XFER_TOSERVER, uint16_t(2 * words.size()), 2, sent_,
                   sent_ + uint32_t(words.size()), -1};
    std::vector<uint8_t> m(sizeof h + 2 * words.size());
    std::memcpy(m.data(), &h, sizeof h);
    std::memcpy(m.data() + sizeof h, words.data(), 2 * words.size());
    inbox_.push_back(m);
    sent_ += uint32_t(words.size());
  }
  int32_t SendTo(int32_t, const uint8_t*, uint32_t) override { return 0; }
  int32_t Receive(uint8_t* buf, uint32_t cap, int32_t* from) override {
    if (inbox_.empty()) return -1;
    const std::vector<uint8_t> m = inbox_.front();
    inbox_.erase(inbox_.begin());
    std::memcpy(buf, m.data(), std::min<size_t>(cap, m.size()));
    *from = 1;
    return int32_t(m.size());
  }

 private:
  std::vector<std::vector<uint8_t>> inbox_;
  uint32_t sent_ = 0;
};

// The first house of a team that still stands.
HOUSE* HouseOf(int32_t team) {
  for (HOUSE* h = pHouseList ? pHouseList->next : nullptr; h && h->next; h = h->next)
    if (h->team == team && h->STATE < 6) return h;
  return nullptr;
}

// A client orders another team's men and houses as if they were its own:
// each such command (or listed man) is refused and counted where it runs,
// alike on the server and on a computer that only receives the stream; the
// client's orders to its own men and houses run, and so do the server's
// player's orders after them.
TEST_F(Orders, AClientsOrdersThroughAnotherTeamsMenOrHousesAreRefusedAlikeEverywhere) {
  auto idx = [](OPPN* o) { return uint16_t(OppnIndex(o)); };
  auto id = [](OPPN* o) { return uint16_t(o->id); };
  auto at = [](OPPN* o) { return std::vector<uint16_t>{uint16_t(o->xpos + 64), uint16_t(o->ypos)}; };
  struct Case {
    const char* what;
    std::function<std::vector<uint16_t>(World&)> words;  // in team 2's run
  };
  const std::vector<Case> cases = {
      {"move a man of team 1 with one of its own",
       [&](World& w) {
         const auto [x, y] = std::pair{at(w.foreign[0])[0], at(w.foreign[0])[1]};
         return std::vector<uint16_t>{cmdMove, 0xffff, 0xffff, x, y, 0, id(w.mine[0]), idx(w.mine[0]),
                                      id(w.foreign[0]), idx(w.foreign[0]), 0};
       }},
      {"set a man of team 1 on his own mate",
       [&](World& w) {
         return std::vector<uint16_t>{cmdAttack, idx(w.mine[2]), id(w.mine[2]), id(w.mine[1]), idx(w.mine[1]), 0};
       }},
      {"switch a worker of team 1 to repairing",
       [&](World& w) { return std::vector<uint16_t>{cmdAutoRepair, idx(w.mine[3]), id(w.mine[3])}; }},
      {"bribe for a house of team 1",
       [&](World&) { return std::vector<uint16_t>{cmdSetBribe, uint16_t(HouseIndex(HouseOf(1))), uint16_t(HouseOf(1)->id), 3}; }},
      {"sell a house of team 1",
       [&](World&) { return std::vector<uint16_t>{cmdSellHouse, uint16_t(HouseIndex(HouseOf(1))), uint16_t(HouseOf(1)->id)}; }},
      {"bribe for its own house",
       [&](World&) { return std::vector<uint16_t>{cmdSetBribe, uint16_t(HouseIndex(HouseOf(2))), uint16_t(HouseOf(2)->id), 2}; }},
  };
  constexpr int32_t Foreign = 5;  // the listed man of team 1 and the next four

  // Team 2 holds one of the map's houses on every computer.
  // Team 2 plays on a computer of its own (node 1).
  auto world = [] {
    World made = MakeWorld();
    if (!HouseOf(2) && HouseOf(0)) HouseOf(0)->team = 2;
    NetTeam[2].Node = 1;
    TeamInfo[2].Active = 1;
    TeamInfo[2].Computer = 0;
    return made;
  };

  // The server (team 1): team 2's runs arrive, its own player orders after them.
  w = world();
  ASSERT_NE(HouseOf(1), nullptr);
  ASSERT_NE(HouseOf(2), nullptr);
  const std::vector<uint8_t> start = WorldBytes();
  const int32_t sold = TeamRecords[1].HousesSold;
  ClientLink link;
  SetNetTransport(&link);
  NumNodes = 2;
  CommandsForeign = 0;
  ServerStep();
  for (const Case& c : cases) link.Send(c.words(w));
  ReceiveNetMessages();
  Queue({cmdAutoRepair, idx(w.mine[4]), id(w.mine[4])});  // the server's player's own
  const int32_t tool = w.mine[3]->tool;
  ServerStep();
  for (int i = 0; i < 5; i++) ServerStep();
  NumNodes = 1;
  SetNetTransport(nullptr);
  EXPECT_EQ(CommandsForeign, Foreign);
  EXPECT_FALSE(InList(w.mine[0], alWalk, 4)) << "team 1's man stays";
  EXPECT_TRUE(InList(w.foreign[0], alWalk, 4)) << "team 2's man walks";
  EXPECT_NE(w.mine[1]->task, tkAttack);
  EXPECT_EQ(w.mine[3]->tool, tool);
  EXPECT_EQ(HouseOf(1)->BribeLevel, 0);
  EXPECT_EQ(TeamRecords[1].HousesSold, sold);
  EXPECT_EQ(HouseOf(2)->BribeLevel, 2);
  EXPECT_EQ(w.mine[4]->tool, 11) << "the server's own order after the client's ran";
  EXPECT_EQ(fGameActive, 1);
  const std::vector<uint16_t> stream = StreamFrom(0);
  const std::vector<uint8_t> endA = WorldBytes();
  const int32_t refusedA = CommandsRefused, stepsA = SyncCount;

  // A computer that receives the stream refuses the same and ends alike.
  w = world();
  ASSERT_EQ(WorldBytes(), start);
  CommandsForeign = 0;
  PutInMasterStream(stream);
  NumNodes = 2;
  LocalNode = 1;  // a client
  for (int i = 0; i < 12; i++) SyncStep(0);
  NumNodes = 1;
  LocalNode = 0;
  EXPECT_EQ(SyncCount, stepsA);
  EXPECT_EQ(CommandsForeign, Foreign);
  EXPECT_EQ(CommandsRefused, refusedA);
  EXPECT_TRUE(WorldBytes() == endA) << "the worlds differ";
}

}  // namespace

namespace {

constexpr int32_t ActDistract = 12, ActDervish = 17;  // rows of the act table

// A hooker sent at a police officer holds him up with the waylay list until
// she lets go; a dervish sent at a spot runs the whirl list.
TEST_F(Orders, TheDistractionAndTheWhirlStartTheirOwnLists) {
  auto idx = [](OPPN* o) { return uint16_t(OppnIndex(o)); };
  auto id = [](OPPN* o) { return uint16_t(o->id); };
  OPPN* g = w.mine[0];
  OPPN* cop = CreateChar(0, ctPolice, g->xpos + 20, g->ypos);
  StartTask(cop, tkWork, ActListAt(alStand));
  struct Case {
    const char* what;
    int32_t type, act;
    uint32_t list, words;
    int32_t task;
  };
  const Case cases[] = {
      {"distraction", ctHooker, ActDistract, alWaylay, 8, tkAttack},
      {"whirl", ctBruto, ActDervish, alWhirlAct, 12, tkWork},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPPN* u = CreateChar(1, c.type, g->xpos, g->ypos + 16);
    u->flags |= 0x80;
    u->actioncode = uint32_t(c.act);
    const int32_t refused = CommandsRefused;
    for (uint16_t word : {uint16_t(cmdTargetUndes), idx(u), id(u), uint16_t(c.act), uint16_t(cop->xpos),
                          uint16_t(cop->ypos)})
      AddCommandWord(word);
    SendCommands();
    ServerStep();
    EXPECT_EQ(CommandsRefused, refused);
    EXPECT_EQ(u->task, c.task);
    EXPECT_TRUE(InList(u, c.list, c.words));
    if (c.act == ActDistract) EXPECT_EQ(u->destOppn.get(), cop);
    KillOppn(u);
  }
}

// The officer's side of a waylay: held by the list each tick, he waits until
// the flag is set, then resumes what he was doing.
TEST_F(Orders, AWaylaidOfficerWaitsForTheFlagThenResumesHisTask) {
  OPPN* cop = CreateChar(0, ctPolice, w.mine[0]->xpos + 20, w.mine[0]->ypos);
  cop->htk = 100;
  StartTask(cop, tkWork, ActListAt(alStand));
  ASSERT_TRUE(InterruptTask(cop, tkWork, ActListAt(alWaylaid)));
  cop->sqf_gp0 = 0;
  for (int i = 0; i < 4; i++) ServerStep();
  EXPECT_TRUE(InList(cop, alWaylaid, 6));
  EXPECT_TRUE(cop->sqf_interrupted);
  cop->sqf_gp0 = 1;
  for (int i = 0; i < 4; i++) ServerStep();
  EXPECT_FALSE(cop->sqf_interrupted);
  EXPECT_TRUE(InList(cop, alStand, 2));
}


constexpr int32_t ActPossess = 8, ActInvis = 10;  // rows of the act table

// An undesirable sent at a spot where its act finds no victim (nobody there,
// or the victim walked off before the order's step) is left free: the next
// order, aimed well, starts the act, and he does not idle on the map for good.
TEST_F(Orders, AnActThatFindsNoVictimLeavesTheUndesirableFreeForTheNextOrder) {
  auto idx = [](OPPN* o) { return uint16_t(OppnIndex(o)); };
  auto id = [](OPPN* o) { return uint16_t(o->id); };
  auto send = [&](OPPN* u, int32_t act, int32_t x, int32_t y) {
    for (uint16_t word : {uint16_t(cmdTargetUndes), idx(u), id(u), uint16_t(act), uint16_t(x), uint16_t(y)})
      AddCommandWord(word);
    SendCommands();
    ServerStep();
  };
  OPPN* g = w.mine[0];
  OPPN* cop = CreateChar(0, ctPolice, w.foreign[1]->xpos + 40, w.foreign[1]->ypos);
  StartTask(cop, tkWork, ActListAt(alStand));
  // A street far from every man of the test.
  int32_t ex = 0, ey = 0;
  for (int32_t c : w.streets) {
    const int32_t x = (c % MapWidth) * 16 + 8, y = (c / MapWidth) * 16 + 8;
    bool far = true;
    for (OPPN* o = OppnList ? OppnList->next.get() : nullptr; o && o->next && far; o = o->next)
      far = o->id == 0 || std::abs(o->xpos - x) > 96 || std::abs(o->ypos - y) > 96;
    if (far) {
      ex = x, ey = y;
      break;
    }
  }
  ASSERT_NE(ex, 0);
  struct Case {
    const char* what;
    int32_t type, act;
    OPPN* victim;  // who the well-aimed order finds
    uint32_t list, words;
  };
  const Case cases[] = {
      {"a ghost hiding nobody", ctGhost, ActInvis, w.foreign[0], 0, 0},
      {"a ghost possessing nobody", ctGhost, ActPossess, w.foreign[0], 0, 0},
      {"a hooker distracting no officer", ctHooker, ActDistract, cop, alWaylay, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPPN* u = CreateChar(1, c.type, g->xpos, g->ypos + 16);
    u->flags |= 0x80;
    u->actioncode = uint32_t(c.act);
    StartTask(u, tkWork, ActListAt(alAbodeOut));
    const int32_t refused = CommandsRefused;
    send(u, c.act, ex, ey);
    EXPECT_TRUE(InList(u, alAbodeOut, 3)) << "no act begun";
    EXPECT_EQ(u->actioncode & 0x100, 0u) << "not marked as acting";
    send(u, c.act, c.victim->xpos, c.victim->ypos);
    EXPECT_EQ(CommandsRefused, refused) << "the well-aimed order is taken";
    EXPECT_EQ(u->task, tkAttack);
    EXPECT_EQ(u->destOppn.get(), c.victim);
    if (c.list) EXPECT_TRUE(InList(u, c.list, c.words));
    EXPECT_NE(u->actioncode & 0x100, 0u);
    KillOppn(u);
  }
}


// The words of one order, queued and carried out at the next step.
void Order(std::initializer_list<uint16_t> words) {
  for (uint16_t w : words) AddCommandWord(w);
  SendCommands();
  ServerStep();
}
uint16_t Ix(const OPPN* o) { return uint16_t(OppnIndex(o)); }
uint16_t Id(const OPPN* o) { return uint16_t(o->id); }

// A Fixer's automatic repair switch: on gives him the automatic tool, off
// gives the plain tool back and stops him where he is.
TEST_F(Orders, AutoRepairSwitchesTheFixersToolBothWaysAndOffStopsHim) {
  OPPN* f = CreateChar(1, ctFixer, w.mine[0]->xpos, w.mine[0]->ypos + 16);
  f->flags |= 0x80;
  SetOppnTool(f, 10);
  StartTask(f, tkWork, ActListAt(alWalk));
  Order({cmdAutoRepair, Ix(f), Id(f)});
  EXPECT_EQ(f->tool, 11) << "on";
  StartTask(f, tkWork, ActListAt(alWalk));
  Order({cmdAutoRepair, Ix(f), Id(f)});
  EXPECT_EQ(f->tool, 10) << "off";
  EXPECT_TRUE(InList(f, alStand, 2)) << "and stopped";
}

// A house the men may not act on never sends Gangsters to its front garden,
// whatever the order's mode says; one they may act on does.
TEST_F(Orders, AttackHouseSendsGangstersToTheFrontGardenOnlyOfAHouseMenMayActOn) {
  HOUSE* h = pHouseList ? pHouseList->next.get() : nullptr;
  ASSERT_TRUE(h && h->next) << "a house on the map";
  OPPN* g = w.mine[0];
  const uint32_t flags = h->FLAGS;
  for (bool actable : {false, true}) {
    SCOPED_TRACE(actable ? "may act on it" : "may not act on it");
    h->FLAGS = actable ? (flags | 0x2000000u) : (flags & ~0x2000000u);
    StartTask(g, tkWork, ActListAt(alStand));
    Order({cmdAttackHouse, uint16_t(HouseIndex(h)), uint16_t(h->id), 0x8000, Id(g), Ix(g), 0});
    EXPECT_EQ(InList(g, alFrontGarden, 4), actable);
    EXPECT_EQ(g->task == tkAttackHouse, !actable);
    EXPECT_EQ(g->targetSite.get(), h);
  }
  h->FLAGS = flags;
}

// Move with flag 1 and no house: every man walks to the spot itself, into no
// house, at his walking speed; Flee is the same at the slowed speed.
TEST_F(Orders, MoveWithFlagOneSendsEveryManToTheSpotAndFleeSlowsThem) {
  const int32_t c = OpenStreet(w.streets, 30);
  const uint16_t x = uint16_t((c % MapWidth) * 16 + 8), y = uint16_t((c / MapWidth) * 16 + 8);
  for (uint16_t code : {uint16_t(cmdMove), uint16_t(cmdFlee)}) {
    SCOPED_TRACE(code == cmdMove ? "move" : "flee");
    for (OPPN* o : w.mine) SetMoveSpeed(o, 4, 2);
    Order({code, 0xffff, 0xffff, x, y, 1, Id(w.mine[0]), Ix(w.mine[0]), Id(w.mine[1]), Ix(w.mine[1]),
           Id(w.mine[2]), Ix(w.mine[2]), 0});
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(w.mine[i]->DestnX, x) << i;
      EXPECT_EQ(w.mine[i]->DestnY, y) << i;
      EXPECT_EQ(w.mine[i]->destSite.get(), nullptr) << i;
      EXPECT_TRUE(InList(w.mine[i], alWalkIn, 3)) << i;
      EXPECT_EQ(w.mine[i]->movespeed, code == cmdFlee ? CharTypes[ctGangster].slowSpeed : 4) << i;
    }
  }
}

// GroupTeam with no pairs only dissolves the group's present members; with
// more than 40 pairs the first 40 make the group, the rest are read past, and
// the words after it are carried out as they come.
TEST_F(Orders, GroupTeamWithNoPairsDissolvesAndWithTooManyReadsThemAll) {
  Order({cmdGroupTeam, 1, 3, 2, Id(w.mine[0]), Ix(w.mine[0]), Id(w.mine[1]), Ix(w.mine[1])});
  ASSERT_EQ(w.mine[1]->leader.get(), w.mine[0]);
  Order({cmdGroupTeam, 1, 3, 0});
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(w.mine[i]->groups, 0) << i;
    EXPECT_EQ(w.mine[i]->leader.get(), nullptr) << i;
  }
  std::vector<OPPN*> men(w.mine.begin(), w.mine.end());
  while (men.size() < 45) men.push_back(CreateChar(1, ctGangster, w.mine[0]->xpos, w.mine[0]->ypos));
  for (OPPN* o : men) StartTask(o, tkWork, ActListAt(alWalk));
  AddCommandWord(cmdGroupTeam), AddCommandWord(1), AddCommandWord(4), AddCommandWord(uint16_t(men.size()));
  for (OPPN* o : men) AddCommandWord(Id(o)), AddCommandWord(Ix(o));
  for (uint16_t word : {uint16_t(cmdWait), Id(men[44]), Ix(men[44]), uint16_t(0)}) AddCommandWord(word);
  SendCommands();
  ServerStep();
  EXPECT_EQ(NetTeam[0].R, NetTeam[0].E) << "every word read";
  int32_t grouped = 0;
  for (OPPN* o : men) grouped += o->groups == 4;
  EXPECT_EQ(grouped, 40);
  EXPECT_EQ(men[39]->leader.get(), men[0]);
  EXPECT_EQ(men[40]->groups, 0);
  EXPECT_TRUE(InList(men[44], alStand, 2)) << "the order after the group is carried out";
}


// A Gangster standing idle on his team's ground goes for an enemy man close
// by, unless a police officer stands within 144 screen pixels across.
TEST_F(Orders, AGangsterGuardsHisGroundUnlessThePoliceAreNear) {
  ASSERT_TRUE(ControlMap);
  const int32_t c0 = OpenStreet(w.streets, 20);
  const int32_t cx = c0 % MapWidth, cy = c0 / MapWidth, x = cx * 16 + 8, y = cy * 16 + 8;
  uint8_t& ground = ControlMap[(cy + 10) * (MapWidth + 20) + cx + 10];
  const uint8_t kept = ground;
  ground = uint8_t((ground & ~0x1C) | (1 << 2));
  struct Case {
    const char* what;
    int32_t policeDx;  // map units along x from the gangster; 0: no officer
    bool attacks;
  } cases[] = {
      {"no officer about", 0, true},
      {"an officer 100 across", 100, false},
      {"an officer 143 across", 143, false},
      {"an officer 150 across", 150, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPPN* g = CreateChar(1, ctGangster, x, y);
    StartTask(g, tkWork, ActListAt(0));  // nothing to do
    OPPN* enemy = CreateChar(2, ctGangster, x + 20, y);
    StartTask(enemy, tkWork, ActListAt(alStand));
    OPPN* cop = c.policeDx ? CreateChar(0, ctPolice, x + c.policeDx, y) : nullptr;
    if (cop) StartTask(cop, tkWork, ActListAt(alStand)), cop->htk = 100;
    for (int i = 0; i < 2; i++) ServerStep();
    EXPECT_EQ(g->task == tkDefendGround && g->destOppn.get() == enemy, c.attacks)
        << "task " << g->task;
    KillOppn(g);
    KillOppn(enemy);
    if (cop) KillOppn(cop);
    ServerStep();
  }
  ground = kept;
}

}  // namespace

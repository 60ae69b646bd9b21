// The control panel on a generated map: what each input code queues, which
// screen it opens and what the status line says; the radar drag's clamps;
// the gadget pages' visible and pressed buttons; gadget availability.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "sim/product_ids.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "platform/game_constants.h"
#include "platform/mode_stack.h"
#include "platform/window_proc.h"
#include "sim/product_types.h"
#include "support/walker_world.h"
#include "ui/buttons.h"
#include "ui/game_events.h"
#include "ui/game_messages.h"
#include "ui/input_codes.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/panel_gadgets.h"
#include "ui/radar.h"
#include "ui/input.h"
#include "media/work_screen.h"
#include "media/printers.h"
#include "media/sprite_numbers.h"
#include "ui/screen_state.h"
#include "ui/select_box.h"
#include "ui/ui_state.h"
#include "world/fence_types.h"
#include "world/hblk_list.h"
#include "world/house_blocks.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/tenant_class_ids.h"

// Pop-ups shown while a test records: kind, text, argument, and the answer given.
struct PopUpSeen {
  // The complaint test tells 5, a complaint not yet seen, from 6, one seen before.
  uint32_t kind;
  int32_t text, arg;
  bool yesNo;
};
// The switch for the wrapper below: SetUp turns it on and TearDown off, so tests outside this
// fixture get the real pop-up.
static bool gRecordPopUps;
static std::vector<PopUpSeen> gPopUps;
// Handed back for each recorded pop-up: 1 is yes, 0 is no, and the complaint test uses
// PopUpAnswer2 for Next.
static int32_t gAnswer;

// These names work with the linker's --wrap option, which sends calls of a symbol to __wrap_ plus
// its name and lets __real_ plus its name reach the replaced function. The rest of the name is the
// mangled ShowMessageNow: j for the unsigned kind, seven i for the int32_t arguments, then the
// BUTTON pointer. If the signature changes, both names must change with it, and extern "C" keeps
// the compiler from mangling them again.
extern "C" int32_t __real__Z14ShowMessageNowjiiiiiiiP6BUTTON(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                  int32_t, BUTTON*);
extern "C" int32_t __wrap__Z14ShowMessageNowjiiiiiiiP6BUTTON(uint32_t kind, int32_t sender, int32_t recipient,
                                                             int32_t x, int32_t y, int32_t text, int32_t sound,
                                                             int32_t picture, BUTTON* buttons) {
  if (!gRecordPopUps)
    return __real__Z14ShowMessageNowjiiiiiiiP6BUTTON(kind, sender, recipient, x, y, text, sound, picture, buttons);
  // The argument is not a parameter of the call but is read from the ring's immediate slot, so it
  // is right only if the caller fills the slot before showing the pop-up. The yes/no kind is told
  // by the address of the button list.
  gPopUps.push_back({kind, text, MessageRing ? MessageRing[MessageImmediate].arg : 0, buttons == YesNoButtons});
  return gAnswer;
}

namespace {

using Words = std::vector<uint16_t>;

// A text table whose entry n reads "Tn", so that the status line names its text.
struct NumberedTexts {
  // The table holds pointers into these strings, so they must not be changed or moved while the
  // table is installed. Both vectors get their full size at once for that reason.
  std::vector<std::string> texts;
  std::vector<const char*> table;
  const char** saved = nullptr;
  NumberedTexts() : texts(MessageTableEntries), table(MessageTableEntries) {
    for (int32_t i = 0; i < MessageTableEntries; i++) texts[size_t(i)] = "T" + std::to_string(i), table[size_t(i)] = texts[size_t(i)].c_str();
    // The table found here is put back by the destructor, so these objects can be nested: one test
    // makes a second inside the fixture's, and they end in reverse order. The destructor's body
    // runs before the vectors are freed, so MessageTable does not point at dead strings.
    saved = MessageTable;
    MessageTable = table.data();
  }
  ~NumberedTexts() { MessageTable = saved; }
};

constexpr int32_t Mission = 0;

// Loads the map anew for each test and puts the panel into a known state: scroll mode, nothing
// selected, no current house, an empty status line. Tests then feed input codes through Serve, or
// call the panel's functions directly, and look at the queued words, CurrMode, StatusText and
// gPopUps. Much of the state is global, so what a test changes beyond the list in TearDown it has
// to put back itself.
class ControlPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before SetWalkerType and the loop below write to the table, so that TearDown gives
    // later tests the values found here.
    std::memcpy(saved_, CharTypes, sizeof saved_);
    // A fixed seed set before the map is loaded, so that random draws from here on repeat from run
    // to run.
    RndSeed = 777;
    streets_ = LoadWalkerMap(Mission);
    SetWalkerType();
    for (int32_t t : {ctFixer, ctGangster}) CharTypes[t].maxHtk = 100;
    fGameActive = 1;
    NumNodes = 1;
    MapViewX = 0, MapViewY = 0, MapViewW = 640, MapViewH = 432;
    CurrMode = gmScrollMap;
    ModeDepth = 0;
    GameWindowMode = 0;
    fGamePanel = 1;
    // A pointer that already exists is used as it is; only one made here is deleted in TearDown.
    ownPointer_ = !MousePointer;
    if (ownPointer_) MousePointer = MousePointerInit();
    SetupGameButtons();
    SetPanelGadgets(0, 0, 0);
    ClearSelection(1);
    CurrFunction = 0;
    CurrHouse = nullptr;
    StatusText[0] = 0;
    gPopUps.clear();
    gAnswer = 1;
    gRecordPopUps = true;
    savedRing_ = MessageRing;
    // The pop-up wrapper reads its argument from the ring, so one is supplied if the game has
    // none. It is a member of the fixture, which is why TearDown must put the old pointer back.
    if (!MessageRing) MessageRing = ring_;
    savedConstants_[0] = StrengthPerDollar, savedConstants_[1] = FencePanelRepairCost, savedConstants_[2] = UninfestCost;
    // Round figures to reckon with in the repair tests: 10 points of strength cost a dollar, so
    // 1000 points lost cost 100, and a broken fence cell costs 25.
    StrengthPerDollar = 10, FencePanelRepairCost = 25, UninfestCost = 300;
  }
  void TearDown() override {
    gRecordPopUps = false;
    std::memcpy(CharTypes, saved_, sizeof saved_);
    ClearSelection(1);
    ClearButtonLists();
    fGamePanel = 0;
    fGamePaused = 0;
    fCtrlKey = 0;
    GameSpeed = 1;
    RadarZoom = 256;
    fRadarDrag = 0;
    MessageRing = savedRing_;
    if (ownPointer_) {
      MousePointerDelete(MousePointer);
      MousePointer = nullptr;
    }
    StrengthPerDollar = savedConstants_[0], FencePanelRepairCost = savedConstants_[1], UninfestCost = savedConstants_[2];
  }
  // A man of the player's team on a street cell.
  OPPN* Man(int32_t type, int32_t skip = 0) {
    // Men with different skip values stand 7 entries of the street list apart: skip 2 takes entry
    // 14. The remainder wraps on a short list, and the list must not be empty or this divides by
    // 0.
    const int32_t c = streets_[size_t(skip * 7) % streets_.size()];
    OPPN* o = CreateChar(MyTeam, type, (c % MapWidth) * 16 + 8, (c / MapWidth) * 16 + 8);
    StartTask(o, tkWork, ActListAt(alStand));
    return o;
  }
  HOUSE* MyHouse() {
    // The list has an end node at either side: the walk begins after the head and stops at the
    // node that has no next, which is not a house. The same form is used for the other house loops
    // and for OppnList.
    for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
      if (h->team == MyTeam) return h;
    return nullptr;
  }
  // The input code served: what came back and the words it queued.
  std::pair<int32_t, Words> Serve(int32_t code) {
    // The queue is taken to grow only at its end, so the words added are what remains after
    // cutting off as many as there were before. An event that emptied the queue would break this.
    const Words before = MasterWords();
    const int32_t back = ProcessGameEvent(code);
    Words after = MasterWords();
    after.erase(after.begin(), after.begin() + std::ptrdiff_t(before.size()));
    return {back, after};
  }
  CharType saved_[CharTypeCount];
  int32_t savedConstants_[3];
  GameMsg ring_[MessageRingCount]{};
  GameMsg* savedRing_ = nullptr;
  bool ownPointer_ = false;  // the pointer was made here, and is freed here
  std::vector<int32_t> streets_;
  // Its constructor installs the numbered table, so the texts are in place before SetUp runs and
  // stay until the fixture is destroyed.
  NumberedTexts texts_;
};

// The queue holds 16-bit words, and a man or house goes in as both index and id. The order depends
// on the command: wait, return home and move put a man's id first, auto repair and abort his index
// first, while a house is index first throughout.
uint16_t Idx(const OPPN* o) { return uint16_t(OppnIndex(o)); }
uint16_t Id(const OPPN* o) { return uint16_t(o->id); }
uint16_t HIdx(const HOUSE* h) { return uint16_t(HouseIndex(h)); }
uint16_t HId(const HOUSE* h) { return uint16_t(h->id); }

TEST_F(ControlPanel, EachInputCodeQueuesItsWordsOpensItsScreenAndSaysItsText) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    int32_t code;
    std::function<Words()> words;  // exactly these are queued
    int32_t mode;                  // the current mode afterwards
    const char* status;            // the status line starts with this ("" unchanged)
    int32_t returned;              // what ProcessGameEvent hands back
  };
  // Filled by a case's setUp and read by its words function, so both lambdas hold it by reference.
  OPPN* man = nullptr;
  HOUSE* house = MyHouse();
  ASSERT_NE(house, nullptr);
  // The sale cases change the house's STATE and the price of its whole kind, so both are kept to
  // be put back after each case.
  const HOUSE savedHouse = *house;
  const int32_t savedPrice = HouseKinds[house->kind].baseprice;
  const Case cases[] = {
      {"a press on no button while paused resumes", [] { fGamePaused = 1; }, LeftPressCode(InNoButton),
       [] { return Words{cmdMainPause}; }, gmScrollMap, "", 0},
      {"a press on no button while running is swallowed", [] {}, LeftPressCode(InNoButton), [] { return Words{}; },
       gmScrollMap, "", 0},
      {"a right press on no button while paused resumes", [] { fGamePaused = 1; }, RightPressCode(InNoButton),
       [] { return Words{cmdMainPause}; }, gmScrollMap, "", 0},
      {"normal speed from double", [] { GameSpeed = 2; }, LeftClickCode(524),
       [] { return Words{cmdAdjustSpeed, 1}; }, gmScrollMap, "", 0},
      {"normal speed at normal speed does nothing", [] { GameSpeed = 1; }, LeftClickCode(524),
       [] { return Words{}; }, gmScrollMap, "", 0},
      {"double speed doubles", [] { GameSpeed = 4; }, LeftClickCode(525), [] { return Words{cmdAdjustSpeed, 8}; },
       gmScrollMap, "", 0},
      {"double speed at 16 does nothing", [] { GameSpeed = 16; }, LeftClickCode(525), [] { return Words{}; },
       gmScrollMap, "", 0},
      {"pause", [] {}, LeftClickCode(526), [] { return Words{cmdMainPause}; }, gmScrollMap, "", 0},
      {"wait with two selected men", [&] { SelectOppn(Man(ctGangster, 1)); SelectOppn(Man(ctWorker)); },
       LeftClickCode(551),
       [&] {
         // The men are expected in the order of OppnList, not in the order they were selected, and
         // a 0 ends the list. Walking the list here gives the right words whichever way new men
         // are linked in.
         Words w{cmdWait};
         for (OPPN* o = OppnList->nextchar; o && o->nextchar; o = o->nextchar)
           if (o->sqf_selected) w.push_back(Id(o)), w.push_back(Idx(o));
         w.push_back(0);
         return w;
       },
       gmScrollMap, "", 0},
      {"wait with the current man names him", [&] { man = Man(ctWorker); SelectOppn(man); UpdateCurrOppn(); },
       LeftClickCode(551), [&] { return Words{cmdWait, Id(man), Idx(man), 0}; }, gmScrollMap, "T290", 0},
      {"home with one man", [&] { man = Man(ctWorker); SelectOppn(man); }, LeftClickCode(559),
       [&] { return Words{cmdReturnHome, Id(man), Idx(man), 0}; }, gmScrollMap, "T707", 0},
      {"auto repair for the current fixer", [&] { man = Man(ctFixer); SelectOppn(man); UpdateCurrOppn(); }, LeftClickCode(554),
       [&] { return Words{cmdAutoRepair, Idx(man), Id(man)}; }, gmScrollMap, "", 0},
      {"auto repair without a man queues nothing", [] {}, LeftClickCode(554), [] { return Words{}; }, gmScrollMap, "",
       0},
      {"abort the current man's task", [&] { man = Man(ctGangster); SelectOppn(man); UpdateCurrOppn(); }, LeftClickCode(583),
       [&] { return Words{cmdAbortTask, Idx(man), Id(man)}; }, gmScrollMap, "", 0},
      {"demolish asks for a house", [] {}, LeftClickCode(555), [] { return Words{}; }, gmScrollMap, "T691", 0},
      {"demolish off", [] { CurrFunction = 6; }, LeftOffCode(555), [] { return Words{}; }, gmScrollMap, "T287", 0},
      {"the estate agent page", [] {}, LeftClickCode(656), [] { return Words{}; }, gmEstateAgent, "", 0},
      {"the world radar page", [] {}, LeftClickCode(542), [] { return Words{}; }, gmWorldRadar, "", 0},
      {"the all-men page", [] {}, LeftClickCode(690), [] { return Words{}; }, gmAllMen, "", 0},
      {"the messages page", [] {}, LeftClickCode(647), [] { return Words{}; }, gmMessages, "", 0},
      {"the home base page", [] {}, LeftClickCode(541), [] { return Words{}; }, gmHomebase, "", 0},
      {"the city hall page", [] {}, LeftClickCode(543), [] { return Words{}; }, gmCityHall, "", 0},
      {"the in-game options", [] {}, LeftClickCode(527), [] { return Words{}; }, gmToInGameOpts, "", 0},
      {"the missions button", [] {}, LeftPressCode(718), [] { return Words{}; }, gmViewMissions, "", 0},
      {"the toggle-up of a page button goes back to the screen", [] {}, LeftOffCode(656), [] { return Words{}; },
       gmScrollMap, "", LeftOffCode(656)},
      {"a right press on a page button goes back", [] {}, RightPressCode(541), [] { return Words{}; }, gmScrollMap,
       "", RightPressCode(541)},
      {"a code no table lists goes back", [] {}, LeftClickCode(999), [] { return Words{}; }, gmScrollMap, "",
       LeftClickCode(999)},
      {"no complaint anywhere", [] {}, LeftPressCode(546), [] { return Words{}; }, gmScrollMap, "T698", 0},
      {"no alert yet", [] { AlertMarker.time = 0; }, LeftPressCode(547), [] { return Words{}; }, gmScrollMap, "T699",
       0},
      {"no recent event", [] { ClearRecentEvents(); }, LeftPressCode(548), [] { return Words{}; }, gmScrollMap,
       "T700", 0},
      {"no cement works", [] {}, LeftPressCode(538), [] { return Words{}; }, gmScrollMap, "T695", 0},
      {"repair without a house", [] { CurrHouse = nullptr; }, LeftClickCode(557), [] { return Words{}; },
       gmScrollMap, "", 0},
      {"repair of a damaged house, yes", [&] {
         house = MyHouse();
         // 100 dollars' worth of damage: 100 * 10 = 1000 points below full strength.
         house->HTK = house->maxhtk - 100 * StrengthPerDollar;
         CurrHouse = house;
       },
       LeftClickCode(557), [&] { return Words{cmdRepairFence, 0, HIdx(house), HId(house)}; }, gmScrollMap, "", 0},
      {"repair of a damaged house, no", [&] {
         house = MyHouse();
         house->HTK = house->maxhtk - 100 * StrengthPerDollar;
         CurrHouse = house;
         gAnswer = 0;
       },
       LeftClickCode(557), [] { return Words{}; }, gmScrollMap, "", 0},
      {"repair of a damaged house without the cash", [&] {
         house = MyHouse();
         house->HTK = house->maxhtk - 100 * StrengthPerDollar;
         CurrHouse = house;
         // The loop gives each team a million before setUp runs, so this is what makes the repair
         // too dear.
         TeamRecords[house->team].Cash = 0;
       },
       LeftClickCode(557), [] { return Words{}; }, gmScrollMap, "", 0},
      {"sell a house worth something, yes", [&] {
         house = MyHouse();
         house->STATE = 1;
         HouseKinds[house->kind].baseprice = 4000;
         CurrHouse = house;
         // The sale is made from the house screen, so the mode tells the outcome: back to
         // gmScrollMap when sold, still gmHouseData when there is nothing to sell.
         PushMode(gmHouseData);
       },
       LeftClickCode(580), [&] { return Words{cmdSellHouse, HIdx(house), HId(house)}; }, gmScrollMap, "", 0},
      {"sell a house worth nothing", [&] {
         house = MyHouse();
         house->STATE = 1;
         HouseKinds[house->kind].baseprice = 0;
         CurrHouse = house;
         PushMode(gmHouseData);
       },
       LeftClickCode(580), [] { return Words{}; }, gmHouseData, "", 0},
      {"the back button", [] { PushMode(gmHouseData); }, LeftClickCode(565), [] { return Words{}; }, gmScrollMap,
       "", 0},
      {"a right press on the panel area goes back", [] { PushMode(gmPolice); }, RightPressCode(536),
       [] { return Words{}; }, gmScrollMap, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Men made by earlier cases stay in the world, so clearing the selection is what keeps them
    // out of this case's words. The resets come before setUp, which may override any of them.
    ClearSelection(1);
    CurrHouse = nullptr;
    CurrMode = gmScrollMap;
    ModeDepth = 0;
    fGamePaused = 0;
    GameSpeed = 1;
    gAnswer = 1;
    CurrFunction = 0;
    StatusText[0] = 0;
    for (int32_t t = 0; t < TeamCount; t++) TeamRecords[t].Cash = 1000000;
    c.setUp();
    const auto [back, words] = Serve(c.code);
    EXPECT_EQ(back, c.returned);
    // The expected words are worked out only now, because the man they name did not exist before
    // setUp ran.
    EXPECT_EQ(words, c.words());
    EXPECT_EQ(CurrMode, c.mode);
    // Only the start is compared, as a name or other text may follow the number. With an empty
    // expectation this would pass for anything, so the next line then asks for a line that is
    // really empty.
    EXPECT_EQ(std::string(StatusText).substr(0, std::strlen(c.status)), c.status) << StatusText;
    if (!*c.status) EXPECT_STREQ(StatusText, "");
    // The damage of the repair cases is undone here, so that the next case starts with undamaged
    // houses.
    for (HOUSE* h = pHouseList->next; h && h->next; h = h->next) h->HTK = h->maxhtk;
    house->STATE = savedHouse.STATE;
    HouseKinds[house->kind].baseprice = savedPrice;
  }
}

// Sets broken cells and damage on one house's plot and checks which pop-up the repair button
// shows, the cost it names and the number of cells queued. Text 309 is nothing to repair, 308 has
// fence in the bill and 310 is damage alone.
TEST_F(ControlPanel, RepairAsksWithTheCostAndCountsBrokenFenceCellsOnceEach) {
  HOUSE* h = MyHouse();
  ASSERT_NE(h, nullptr);
  CurrHouse = h;
  // Effect rows of their own for the broken fence and the cordon.
  const int32_t savedBroken = FenceTypes[FENCE_BROKEN].postRow, savedCordon = FenceTypes[FENCE_CORDON].postRow;
  // The two rows must differ from each other, or a broken cell could not be told from a cordon.
  FenceTypes[FENCE_BROKEN].postRow = 40;
  FenceTypes[FENCE_CORDON].postRow = 50;
  const int32_t broken = 40;
  // The far corner is part of the plot, so a plot of size 3 by 2 covers 4 by 3 cells, and an
  // offset equal to the size lies on the far row or column.
  const int32_t x0 = h->farx - h->sizex, y0 = h->fary - h->sizey;
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> brokenCells;  // offsets from the plot's near corner
    int32_t damage;                                         // strength lost
    int32_t text, cost;
    bool queued;
  };
  // Cost is lost strength / 10 plus 25 a broken cell. Two cells and 600 points lost give 60 + 50 =
  // 110. Damage alone must come to at least 50 dollars: 500 points ask, 490 do not. Broken fence
  // has no such limit, so one cell at 25 is enough.
  const Case cases[] = {
      {"undamaged, no fence broken: nothing to repair", {}, 0, 309, 0, false},
      {"one broken cell on the near row", {{1, 0}}, 0, 308, FencePanelRepairCost, true},
      {"a corner cell is on a row and a column, counted once", {{0, 0}}, 0, 308, FencePanelRepairCost, true},
      {"a broken cell inside the plot does not count", {{1, 1}}, 0, 309, 0, false},
      {"two cells and damage", {{h->sizex, 1}, {0, h->sizey}}, 60 * StrengthPerDollar, 308,
       60 + 2 * FencePanelRepairCost, true},
      {"damage alone of 50 asks", {}, 50 * StrengthPerDollar, 310, 50, true},
      {"damage alone of 49 does not", {}, 49 * StrengthPerDollar, 309, 49, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint16_t> saved(size_t(MapWidth * MapHeight));
    // The whole effect map is copied because the next loop wipes the plot; otherwise effects the
    // map already has there could add to the count. The factor 2 is the size of a cell in bytes.
    std::memcpy(saved.data(), SpfxMap, saved.size() * 2);
    for (int32_t y = y0; y <= h->fary; y++)
      for (int32_t x = x0; x <= h->farx; x++) SpfxMap[y * MapWidth + x] = 0;
    // An effect cell holds its row times 5, so a broken cell is 40 * 5 = 200.
    for (auto [dx, dy] : c.brokenCells) SpfxMap[(y0 + dy) * MapWidth + x0 + dx] = uint16_t(broken * 5);
    h->HTK = h->maxhtk - c.damage;
    gPopUps.clear();
    const auto [back, words] = Serve(LeftClickCode(557));
    ASSERT_EQ(gPopUps.size(), 1u);
    EXPECT_EQ(gPopUps[0].text, c.text);
    if (c.text != 309) EXPECT_EQ(gPopUps[0].arg, c.cost);
    // The number of broken cells goes into the second word of the command. The single cell at 1,1
    // lies inside the plot and counts as 0; in the other cases all the cells listed count.
    const uint16_t n = uint16_t(c.brokenCells.size() == 1 && c.brokenCells[0] == std::pair{1, 1} ? 0 : c.brokenCells.size());
    const Words expected = c.queued ? Words{cmdRepairFence, n, HIdx(h), HId(h)} : Words{};
    EXPECT_EQ(words, expected);
    std::memcpy(SpfxMap, saved.data(), saved.size() * 2);
  }
  h->HTK = h->maxhtk;
  FenceTypes[FENCE_BROKEN].postRow = savedBroken;
  FenceTypes[FENCE_CORDON].postRow = savedCordon;
}

// Three tries at the same upgrade, each clearing one obstacle: cash one dollar short gives 325, a
// material one unit short gives 326, and with exactly enough of each the pop-up 324 asks and the
// yes from gAnswer queues the command.
TEST_F(ControlPanel, UpgradeShortOfAMaterialOrOfCashRefusesAndQueuesNothing) {
  HOUSE* h = MyHouse();
  ASSERT_NE(h, nullptr);
  CurrHouse = h;
  TeamData& d = TeamRecords[MyTeam];
  // An upgrade turns a house into the next kind in the table, so the price and materials are set
  // on that row and the whole row is put back at the end.
  const int32_t next = h->kind + 1;
  ASSERT_LT(next, HouseKindCount);
  const HouseKind savedKind = HouseKinds[next];
  HouseKinds[next].upgradebase = 5000;
  // At least one material is needed for the second try. With this the search below stops at index
  // 0 or 1.
  HouseKinds[next].materials[1] = 4;
  d.Cash = 4999;
  auto [b1, w1] = Serve(LeftClickCode(574));
  ASSERT_EQ(gPopUps.size(), 1u);
  EXPECT_EQ(gPopUps[0].text, 325);
  EXPECT_TRUE(w1.empty());
  d.Cash = 100000000;
  // Stock equal to the need, so taking one unit away is enough to cause the refusal.
  for (int32_t m = 0; m < 3; m++) d.ResourceStock[m] = HouseKinds[next].materials[m];
  int32_t m = 0;
  while (m < 3 && HouseKinds[next].materials[m] == 0) m++;
  if (m < 3) {
    d.ResourceStock[m] -= 1;
    gPopUps.clear();
    auto [b2, w2] = Serve(LeftClickCode(574));
    ASSERT_EQ(gPopUps.size(), 1u);
    EXPECT_EQ(gPopUps[0].text, 326);
    EXPECT_TRUE(w2.empty());
    d.ResourceStock[m] += 1;
  }
  gPopUps.clear();
  auto [b3, w3] = Serve(LeftClickCode(574));
  ASSERT_EQ(gPopUps.size(), 1u);
  EXPECT_EQ(gPopUps[0].text, 324);
  EXPECT_EQ(w3, (Words{cmdUpgrade, HIdx(h), HId(h)}));
  HouseKinds[next] = savedKind;
}

TEST_F(ControlPanel, RightClicksOnTheRadarSwitchTheZoomAndBack) {
  // Works the scale out for the present zoom first, so that the value kept is a true base for the
  // doubling checked below.
  CalcMapLimits(RadarZoom);
  const int32_t scale = RadarScaleX16;
  EXPECT_EQ(Serve(RightPressCode(530)).first, 0);
  EXPECT_EQ(RadarZoom, 512);
  EXPECT_EQ(RadarScaleX16, 2 * scale);
  Serve(RightPressCode(530));
  EXPECT_EQ(RadarZoom, 256);
  EXPECT_EQ(RadarScaleX16, scale);
}

// A drag anywhere on the radar keeps the view inside its clamps, and the
// radar point of a cell brings that cell to the view's middle.
// The group keys: F-keys select a numbered group (Shift adds to the
// selection) or, with a house open, send the group to it.
TEST_F(ControlPanel, GroupKeysSelectAGroupAddToTheSelectionOrSendItToTheHouse) {
  OPPN* a = Man(ctWorker, 0);
  OPPN* b = Man(ctFixer, 1);
  OPPN* other = Man(ctWorker, 2);
  // In group 3 and on the same cell as a, but of another team: only the team check can keep him
  // out.
  OPPN* rival = CreateChar(MyTeam == 2 ? 3 : 2, ctWorker, a->xpos, a->ypos);
  a->groups = b->groups = rival->groups = 4;  // group 3
  // The field holds the group number plus one: 4 above is group 3, and 2 is group 1.
  other->groups = 2;
  for (OPPN* o : {a, b, other, rival}) ASSERT_TRUE(o->flags & 0x1) << "people can be picked";
  // A second table on top of the fixture's, with the same numbered entries.
  NumberedTexts texts;

  SelectOppn(other);
  SelectGroup(3);
  EXPECT_TRUE(a->sqf_selected && b->sqf_selected);
  EXPECT_FALSE(other->sqf_selected) << "the old selection goes";
  EXPECT_FALSE(rival->sqf_selected) << "only own people";
  EXPECT_EQ(NumSelected, 2);
  EXPECT_EQ(CurrOppn, nullptr);
  EXPECT_EQ(std::string(StatusText).substr(0, 9), "T683 3 T6") << StatusText;
  EXPECT_NE(std::string(StatusText).find("T687"), std::string::npos) << StatusText;

  SelectGroup(1);  // group 1 is the "other" man's
  EXPECT_TRUE(other->sqf_selected);
  EXPECT_EQ(NumSelected, 1);
  EXPECT_EQ(CurrOppn, other) << "the only one selected is the current man";
  // The bit 0x80 in the number stands for Shift; the low part is still the group.
  SelectGroup(0x80 + 3);
  EXPECT_TRUE(other->sqf_selected && a->sqf_selected && b->sqf_selected) << "Shift adds";
  EXPECT_EQ(NumSelected, 3);

  SelectGroup(7);  // nobody
  EXPECT_EQ(NumSelected, 0);
  EXPECT_EQ(CurrOppn, nullptr);
  EXPECT_NE(std::string(StatusText).find("T688"), std::string::npos) << StatusText;

  fGamePaused = 1;
  // The empty group 7 has left nothing selected, so a count of 0 shows that this call did nothing.
  SelectGroup(3);
  EXPECT_EQ(NumSelected, 0) << "nothing while paused";
  fGamePaused = 0;
  CurrFunction = 6;  // the demolish pointer
  SelectGroup(3);
  EXPECT_EQ(NumSelected, 0) << "nothing while another function holds the pointer";
  CurrFunction = 0;

  HOUSE* house = MyHouse();
  ASSERT_NE(house, nullptr);
  // With a house open the same key also sends the group there, so the next call must queue a move.
  CurrHouse = house;
  b->htk = 0;  // no strength left: listed neither
  const Words before = MasterWords();
  SelectGroup(3);
  Words words = MasterWords();
  words.erase(words.begin(), words.begin() + std::ptrdiff_t(before.size()));
  int32_t tx, ty;
  HouseDoorCell(house, &tx, &ty);
  // The move names the house, then the middle of its door's cell, a 0, each man's id and index,
  // and a closing 0. The shifts round down to the cell: 100 becomes 6 * 16 + 8 = 104. Only a is
  // listed, as b has no strength.
  const Words expected = {uint16_t(cmdMove), HIdx(house), HId(house), uint16_t((tx >> 4) * 16 + 8),
                          uint16_t((ty >> 4) * 16 + 8), 0, Id(a), Idx(a), 0};
  EXPECT_EQ(words, expected);
  EXPECT_TRUE(a->sqf_selected);
  EXPECT_FALSE(b->sqf_selected);
  EXPECT_EQ(CurrOppn, a);
  EXPECT_NE(std::string(StatusText).find("T686"), std::string::npos) << StatusText;
  CurrHouse = nullptr;
}

// Each running animation shows frame (SyncCount - start) / 2 and the slot
// is free once the frames are shown.
TEST_F(ControlPanel, TheRadarShowsEachMapAnimationFrameByFrame) {
  // The checks below count on the two animations taking slots 0 and 1, so the slots must be free
  // first.
  ResetMapAnims();
  const int32_t start = SyncCount, updateAll = fUpdateAll;
  fUpdateAll = 1;  // no update list here
  AddMapAnim(MapAnimDestroyed, 20, 20, 2);
  AddMapAnim(MapAnimCompleted, 30, 30, 3);
  SyncCount = start + 5;
  DrawPanelRadar(1);
  // Entry 0 of a list is its number of frames, so frame n is entry n + 1. After 5 counts 5 / 2 = 2
  // frames have passed and the slot points at entry 3. Its start moves on by 4, not 5, so the odd
  // count is kept for the next frame.
  EXPECT_EQ(MapAnim[0].list, MapAnimDestroyed + 3) << "frame 2 is shown";
  EXPECT_EQ(MapAnim[0].list[0], spr::FxSprite(spr::FxExplosion, 2));
  EXPECT_EQ(MapAnim[0].frames, MapAnimDestroyed[0] - 2);
  EXPECT_EQ(MapAnim[0].start, start + 4);
  EXPECT_EQ(MapAnim[1].list[0], spr::FxSprite(spr::FxSelect, 0));
  EXPECT_EQ(PrintTeam, 1) << "the team colours are back to the plain ones after the print";
  // Two counts a frame for six frames makes 12 counts: the ring is over, while the explosion,
  // begun at the same time, has reached frame 12 / 2 = 6.
  SyncCount = start + 2 * MapAnimCompleted[0];
  DrawPanelRadar(1);
  EXPECT_EQ(MapAnim[1].list, nullptr) << "the completion ring has run its six frames";
  EXPECT_EQ(MapAnim[0].list[0], spr::FxSprite(spr::FxExplosion, 6));
  AddMapAnim(MapAnimBurning, 40, 40, 4);
  EXPECT_EQ(MapAnim[1].x, 40) << "the freed slot is taken again";
  ResetMapAnims();
  SyncCount = start;
  fUpdateAll = updateAll;
}

TEST_F(ControlPanel, RadarDragKeepsTheViewInsideTheMapOnEverySize) {
  const int32_t savedW = MapWidth, savedH = MapHeight;
  const struct {
    int32_t w, h;
  } sizes[] = {{8, 8}, {12, 9}, {40, 40}, {savedW, savedH}, {200, 120}};
  for (auto s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
    MapWidth = s.w, MapHeight = s.h;
    for (int32_t zoom : {256, 512}) {
      // The limits depend on the map's size and the zoom, so they are worked out again after each
      // change of either and before the radar is used.
      CalcMapLimits(zoom);
      const int32_t w = ViewW / 64, h = ViewH / 32;
      for (int32_t py = 0; py < 140; py++)
        for (int32_t px = 0; px < 140; px++) {
          ScrollToRadarPoint(px, py);
          // The four limits are easier to read for the cell in the middle of the view, which is
          // Xorigin + w + h across and Yorigin - w + h down. They keep that cell between 5 and the
          // map's size less 1, so on the 8 by 8 map it may be 5, 6 or 7.
          ASSERT_LE(Xorigin, MapWidth - w - h - 1) << px << "," << py;
          ASSERT_GE(Xorigin, 5 - w - h) << px << "," << py;
          ASSERT_GE(Yorigin, w - h + 5) << px << "," << py;
          ASSERT_LE(Yorigin, MapHeight + w - h - 1) << px << "," << py;
        }
    }
  }
  MapWidth = 200, MapHeight = 200;
  CalcMapLimits(256);
  for (auto [cx, cy] : {std::pair{100, 100}, std::pair{80, 120}, std::pair{120, 90}}) {
    int32_t rx, ry;
    // There and back: the cell is turned into a radar point and a drag to that point must bring
    // the cell to the middle. The tolerance of 2 allows for rounding to whole radar pixels.
    RadarPointOfCell(cx, cy, &rx, &ry);
    ScrollToRadarPoint(rx, ry);
    const int32_t a = ViewW / 64, b = ViewH / 32;
    EXPECT_NEAR(Xorigin, cx - a - b, 2) << cx << "," << cy;
    EXPECT_NEAR(Yorigin, cy + a - b, 2) << cx << "," << cy;
  }
  MapWidth = savedW, MapHeight = savedH;
  CalcMapLimits(256);
}

TEST_F(ControlPanel, TheRadarPansAtMostEightPixelsAFrameTowardsTheView) {
  const int32_t savedW = MapWidth, savedH = MapHeight;
  MapWidth = 200, MapHeight = 200;
  // The origin is set before the limits are worked out, so the radar starts where this first view
  // is; the jump to 100,100 below then leaves it a long way to go.
  Xorigin = 10, Yorigin = 10;
  CalcMapLimits(512);
  const int32_t startX = RadarOffsetX, startY = RadarOffsetY;
  Xorigin = 100, Yorigin = 100;  // far below on the radar
  int32_t bx, by, w, h, frames = 0, lastY = RadarOffsetY;
  for (; frames < 100; frames++) {
    KeepViewBoxOnRadar(&bx, &by, &w, &h);
    ASSERT_LE(RadarOffsetY - lastY, 8);
    // The total shift is checked here, not the step: after frames + 1 calls at most 8 pixels for
    // each.
    ASSERT_LE(std::abs(RadarOffsetX - startX), 8 * (frames + 1));
    // A frame without movement down means the radar has caught up. The limit of 100 only keeps the
    // loop from running on if that does not happen.
    if (RadarOffsetY == lastY) break;
    lastY = RadarOffsetY;
  }
  EXPECT_GT(frames, 1);  // more than 8 pixels to go: several frames
  EXPECT_GT(RadarOffsetY, startY);
  // The box from the last call must lie within the radar's 140 pixels from top to bottom.
  EXPECT_GE(by, 0);
  EXPECT_LE(by + h, 140);
  MapWidth = savedW, MapHeight = savedH;
  CalcMapLimits(256);
}

// The buttons of the installed page that are visible and that are on.
std::vector<int32_t> Visible() {
  // An entry without a pointer sprite ends the list, and visible buttons without a face are left
  // out. The codes keep the list's order, so the expected lists below must be in that order too.
  std::vector<int32_t> v;
  for (BUTTON* b = CurrentPageList(); b && b->pointerSprite; b++)
    if (b->visible && b->face) v.push_back(b->code);
  return v;
}
// A code that no active list holds counts as not pressed.
bool On(int32_t code) {
  BUTTON* b = FindMessage(code);
  return b && b->on;
}

// Puts the selection, the team's data or the page's two arguments into a given situation, installs
// the page and compares the buttons on show. A button that depends on a condition is tried on both
// sides of it.
TEST_F(ControlPanel, EachGadgetPageShowsTheButtonsItsSituationAllows) {
  TeamData& d = TeamRecords[MyTeam];
  struct Case {
    const char* what;
    std::function<void()> setUp;
    // What a and b mean depends on the page. For the rows of page 631 they are the first row shown
    // and the total: 0 of 10 gives only button 641, 6 of 10 only 640.
    int32_t page, a, b;
    std::vector<int32_t> visible;
    // Codes that must be on. Others that happen to be on as well are not noticed.
    std::vector<int32_t> pressed;
  };
  // Compare the pairs: 560 needs a finished hospital, 689 needs GameTime to have reached
  // TaxDueDate, 603 needs the two tool arguments to differ, 646 needs inmates, and a man without
  // strength keeps only 531 and 556.
  const Case cases[] = {
      {"a worker without a hospital", [&] { SelectOppn(Man(ctWorker)); d.KindComplete[HK_HOSPITAL] = 0; }, 528, 0, 0,
       {551, 559, 531, 556}, {}},
      {"a worker with a hospital", [&] { SelectOppn(Man(ctWorker)); d.KindComplete[HK_HOSPITAL] = 1; }, 528, 0, 0,
       {551, 560, 559, 531, 556}, {}},
      {"a fixer on automatic repair", [&] {
         OPPN* f = Man(ctFixer);
         SelectOppn(f);
         // This tool value is what makes button 554 come up pressed.
         f->tool = 11;
       },
       528, 0, 0, {551, 555, 554, 559, 531, 556}, {554}},
      {"a gangster", [&] { SelectOppn(Man(ctGangster)); }, 528, 0, 0, {551, 592, 559, 531, 556}, {}},
      {"a dead man", [&] {
         OPPN* o = Man(ctGangster);
         SelectOppn(o);
         o->htk = 0;
       },
       528, 0, 0, {531, 556}, {}},
      {"a group", [] {}, 529, 0, 0, {551, 559, 556}, {}},
      {"city hall with the tax due", [&] { d.TaxDueDate = GameTime; }, 543, 0, 0, {689, 565}, {543}},
      {"city hall before the tax is due", [&] { d.TaxDueDate = GameTime + 1; }, 543, 0, 0, {565}, {543}},
      {"gadget rows from the top of ten", [] {}, 631, 0, 10, {641, 565}, {}},
      {"gadget rows at the bottom of ten", [] {}, 631, 6, 10, {640, 565}, {}},
      {"tool shop with the tool held", [] {}, 592, 3, 3, {565}, {}},
      {"tool shop with another tool", [] {}, 592, 3, 4, {603, 565}, {}},
      {"tenants list in the middle", [] {}, 724, 5, 20, {726, 727, 725, 565}, {724}},
      {"tenants list empty", [] {}, 724, 0, 0, {565}, {724}},
      {"all men below the top, no selection", [] {}, 690, 12, 1, {692, 693, 565}, {690}},
      {"police", [] {}, 642, 1, 0, {565}, {642}},
      {"prison with inmates", [] {}, 644, 1, 0, {646, 557, 565}, {}},
      {"prison without", [] {}, 644, 0, 0, {557, 565}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearSelection(1);
    d.KindComplete[HK_HOSPITAL] = 0;
    // Sets the buttons up again, so that neither pressed states nor hidden buttons carry over from
    // the page before.
    SetupGameButtons();
    SetPanelGadgets(0, 0, 0);
    c.setUp();
    // Makes the single selected man the current one, which the man page reads; it must run after
    // setUp and before the page is installed.
    UpdateCurrOppn();
    SetPanelGadgets(c.page, c.a, c.b);
    EXPECT_EQ(Visible(), c.visible);
    for (int32_t p : c.pressed) EXPECT_TRUE(On(p)) << p;
  }
  // The police and prison pages came after the all-men page and left the mode as it was.
  EXPECT_EQ(RadarMode, 2);  // the all-men page's radar
  SetPanelGadgets(724, 0, 0);
  EXPECT_EQ(RadarMode, 6);
}

TEST_F(ControlPanel, AnUnknownPageKeepsThePreviousList) {
  SetPanelGadgets(543, 0, 0);
  BUTTON* before = CurrentPageList();
  SetPanelGadgets(12345, 0, 0);
  EXPECT_EQ(CurrentPageList(), before);
  // Button 689 belongs to page 543, so finding it shows that the old list is still active, whether
  // or not the button is visible.
  EXPECT_NE(FindMessage(689), nullptr);
  EXPECT_STREQ(StatusText, "Null Mode initialised.....?....");
}

// Borrows one product's row and sets its two conditions, the level, the flag, the cheat and the
// network for each case, then asks whether the gadget can be had.
TEST_F(ControlPanel, GadgetAvailabilityFollowsItsConditionTheCheatAndTheNetwork) {
  ProductType& p = ProductTypes[PROD_CURTAIN];
  const ProductType saved = p;
  // An index into Flags. A product names such an index as its condition, and 0 there means it has
  // none.
  constexpr int32_t Condition = 140;
  struct Case {
    int32_t product, early, late, level, flag;
    uint32_t cheat;
    int32_t network, expected;
  };
  // Numbers outside the table and row 0 stay unavailable even with the cheat and the network on.
  // For a real product the early condition counts at level 5 and the late one at level 12, so with
  // only the early one set level 12 is free. Cheat bit 0x800 or a network game lifts an unmet
  // condition.
  const Case cases[] = {
      {-1, 0, 0, 0, 0, 0, 0, 0},
      {PROD_COUNT, 0, 0, 0, 0, 0x800, 1, 0},
      {0, 0, 0, 0, 0, 0x800, 1, 0},  // the placeholder row
      {PROD_CURTAIN, 0, 0, 0, 0, 0, 0, 1},
      {PROD_CURTAIN, Condition, 0, 5, 0, 0, 0, 0},
      {PROD_CURTAIN, Condition, 0, 5, 1, 0, 0, 1},
      {PROD_CURTAIN, Condition, 0, 12, 0, 0, 0, 1},  // from mission 11 the other condition holds
      {PROD_CURTAIN, 0, Condition, 12, 0, 0, 0, 0},
      {PROD_CURTAIN, 0, Condition, 12, 0, 0x800, 0, 1},
      {PROD_CURTAIN, 0, Condition, 12, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    // One number names the case: the last three digits are the level, the rest the product.
    SCOPED_TRACE(c.product * 1000 + c.level);
    p.researchEarly = c.early, p.researchLate = c.late;
    LevelNo = c.level;
    Flags[Condition] = c.flag;
    CheatMask = c.cheat;
    fNetworkGame = c.network;
    EXPECT_EQ(IsGadgetAvailable(c.product), c.expected);
  }
  p = saved;
  Flags[Condition] = 0;
  CheatMask = 0;
  fNetworkGame = 0;
  LevelNo = Mission;
}

}  // namespace

namespace {

TEST_F(ControlPanel, NextComplaintGoesOnToSeenOnesAndStopsAtAHouseAlone) {
  std::vector<HOUSE*> houses;
  // The first three houses in list order. The order matters, as Next goes on along the list and
  // then wraps to its start.
  for (HOUSE* h = pHouseList->next; h && h->next && houses.size() < 3; h = h->next) houses.push_back(h);
  ASSERT_EQ(houses.size(), 3u);
  std::vector<HOUSE> saved;
  // The copy is taken before the changes to the same house, and the comma keeps it in that order.
  // Bit 0x80 of FLAGS2 marks a complaint as seen.
  for (HOUSE* h : houses) saved.push_back(*h), h->team = MyTeam, h->ComplaintKind = 0, h->FLAGS2 &= ~0x80u;
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
    if (std::find(houses.begin(), houses.end(), h) == houses.end()) h->ComplaintKind = 0;
  // Presses the complaint button and answers the pop-up with Next. QueuedCode is cleared first, so
  // what it holds afterwards comes from this answer.
  auto answerNext = [&] {
    gAnswer = PopUpAnswer2;
    gPopUps.clear();
    QueuedCode = 0;
    Serve(LeftPressCode(546));
  };
  // One complaining house alone: Next finds nothing else.
  houses[1]->ComplaintKind = 2;
  answerNext();
  ASSERT_EQ(gPopUps.size(), 1u);
  EXPECT_EQ(gPopUps[0].kind, 5u);
  EXPECT_EQ(gPopUps[0].arg, houses[1]->id);
  // With no other complaint to go to, Next must not queue another press, or the same pop-up would
  // come back again and again.
  EXPECT_EQ(QueuedCode, 0);
  EXPECT_EQ(NextComplaintHouse, nullptr);
  // The first house complains too and is seen; the third complains unseen.
  houses[0]->ComplaintKind = 1;
  houses[0]->FLAGS2 |= 0x80;
  houses[2]->ComplaintKind = 3;
  // The first round has shown this house, so its mark is taken off to begin the second round
  // unseen.
  houses[1]->FLAGS2 &= ~0x80u;
  CurrHouse = houses[1];
  answerNext();  // shows the current house; Next goes on to the unseen third
  EXPECT_EQ(gPopUps[0].arg, houses[1]->id);
  // The low 24 bits are 0x222, which is 546: Next works by queuing another left press of the
  // complaint button and leaving the house to show in NextComplaintHouse.
  EXPECT_EQ(QueuedCode, 0x2000222);
  EXPECT_EQ(NextComplaintHouse, houses[2]);
  // A current house with a complaint is shown first, so it is cleared to let the remembered one
  // have its turn.
  CurrHouse = nullptr;
  answerNext();  // the queued press shows the third; Next wraps to the seen ones
  EXPECT_EQ(gPopUps[0].arg, houses[2]->id);
  EXPECT_EQ(gPopUps[0].kind, 5u);
  EXPECT_EQ(NextComplaintHouse, houses[0]);
  answerNext();
  EXPECT_EQ(gPopUps[0].arg, houses[0]->id);
  EXPECT_EQ(gPopUps[0].kind, 6u);  // it was seen
  // Copies the whole house back, its links in the list too, which holds as long as no house is
  // added or removed during the test.
  for (size_t i = 0; i < houses.size(); i++) *houses[i] = saved[i];
  NextComplaintHouse = nullptr;
  QueuedCode = 0;
}

}  // namespace

namespace {

// States 8 and 9 share an icon, as do 4 and 10. A state past either end of the table gives 0, no
// icon.
TEST(ManStatus, EachStateHasItsIcon) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0x9a056}, {1, 0x9a057}, {2, 0x9a05a}, {3, 0x9a058},
                                               {4, 0x9a059}, {5, 0x9a05e}, {6, 0x9a05c}, {7, 0x9a05d},
                                               {8, 0x9a060}, {9, 0x9a060}, {10, 0x9a059}, {11, 0},
                                               {-1, 0}};
  for (auto [state, icon] : cases) EXPECT_EQ(ManStateIcon(state), icon) << state;
}

TEST(HouseBar, DaysLeftAtTodaysLosses) {
  struct Case {
    const char* what;
    int32_t htk, extra, age, flood, stress;
    uint32_t flags;
    int32_t tenant, letFor, trap, expected;
    int32_t repairedFor = -1;  // days since a repair found it vacant; -1 never
  };
  const int32_t roach = TenantClasses[TC_COCKROACH].StressDamage;
  // The cases with an empty house reckon the loss after the nest comes with this figure, so it is
  // set here and put back at the end.
  TenantClasses[TC_COCKROACH].StressDamage = 10;
  const int32_t savedTime = GameTime;
  // Days are strength divided by the day's losses: 1000 / (6 + 4) = 100, or 900 / 300 = 3 with
  // fire. An empty house loses nothing until its nest comes, after 360 days by these rows: let for
  // 300 it has 60 to wait, then 1000 / 10 = 100 more, so 160. At 500 the wait is over and 100
  // remain.
  const Case cases[] = {
      {"nothing lost a day", 5000, 0, 0, 0, 0, HF_COMPLETE, TC_EMPTY + 1, 0, 0, 999},
      {"age and flood", 1000, 0, 6, 4, 0, 0, 0, 0, 0, 100},
      {"stress counts only when complete", 1000, 0, 5, 0, 5, 0, 0, 0, 0, 200},
      {"stress of a complete house", 1000, 0, 5, 0, 5, HF_COMPLETE, 0, 0, 0, 100},
      {"fire damage", 900, 300, 0, 0, 0, 0, 0, 0, 0, 3},
      {"at most 999", 100000, 0, 1, 0, 0, 0, 0, 0, 0, 999},
      {"an empty house counts down to its nest", 1000, 0, 0, 0, 0, HF_COMPLETE, TC_EMPTY, 300, 0, 160},
      {"a mouse trap keeps the nest away", 1000, 0, 0, 0, 0, HF_COMPLETE, TC_EMPTY, 300, 1, 999},
      {"the wait runs from the letting, not from a repair", 1000, 0, 0, 0, 0, HF_COMPLETE, TC_EMPTY, 300, 0, 160, 0},
      {"a nest overdue comes no sooner than today", 1000, 0, 0, 0, 0, HF_COMPLETE, TC_EMPTY, 500, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HOUSE h{};
    h.HTK = c.htk, h.ExtraDamage = c.extra, h.AgeDecayToday = c.age, h.FloodDamageToday = c.flood;
    h.StressDamageToday = c.stress, h.FLAGS = c.flags, h.tenantclass = c.tenant;
    GameTime = 1000;
    // The letting is dated back from a fixed day 1000, so that the longest case, 500 days, still
    // gives a date above 0.
    h.changetime = GameTime - c.letFor;
    // 0 means no repair has found the house vacant. The case with a repair today still expects
    // 160, so this date must not restart the wait.
    h.VacantSince = c.repairedFor < 0 ? 0 : GameTime - c.repairedFor;
    // One trap is stored as 16, so the count sits above the low four bits of the byte.
    h.ObjectBytes[PROD_MOUSETRAP] = uint8_t(c.trap * 16);
    EXPECT_EQ(HouseDaysLeft(&h), c.expected);
  }
  TenantClasses[TC_COCKROACH].StressDamage = roach;
  GameTime = savedTime;
}

}  // namespace

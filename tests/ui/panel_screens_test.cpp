// The panel screens on a generated map: what each screen's own switch does
// with an input code, why the shared inner loop ends, help boxes at the
// screen's edges and the choice of tutorial hint.
#include <gtest/gtest.h>
#include "media/fonts.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "panel_screen_fixture.h"
#include "game/game_state.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/net_team.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "platform/user_settings.h"
#include "sim/char_types.h"
#include "support/fatal_catch.h"
#include "support/paths.h"
#include "support/walker_world.h"
#include "ui/buttons.h"
#include "ui/frame_pacing.h"
#include "ui/game_messages.h"
#include "ui/help_boxes.h"
#include "ui/input_codes.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/modal_exit.h"
#include "ui/mouse_pointer.h"
#include "ui/panel_layout.h"
#include "ui/panel_screen_kinds.h"
#include "ui/text_ids.h"
#include "support/language_files.h"
#include "ui/ui_state.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/pools.h"
#include "sim/map_cursor.h"
#include "world/team_info.h"

namespace {

// Drives the panel screens piece by piece: it feeds input codes to a screen's Handle, runs the
// shared PanelInnerLoop on a scripted screen, or calls the drawing steps by hand. It then compares
// globals, the command words queued in the team's ring, the status text, the printed texts or the
// pixels. Most of the state involved is global, so the cases reset the mode stack, flags and
// records they depend on before they act. The switch tests share RunCases and its SwitchCase
// tables; the tests that draw a whole screen keep the order Open, Enter, BeforePicture,
// DrawPanelPicture, Draw, FreePanelPicture.
constexpr int32_t Me = PanelScreenTest::Me;

// The map view current, no help box or hint waved away.
class PanelScreens : public PanelScreenTest {
 protected:
  // Rebuilds the mode stack as the main menu with the map view on top. ModeChanged is cleared
  // after the push, so a test starts with no mode change pending.
  void SetUp() override {
    PanelScreenTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so the failure has to be
    // asked for here before anything else is set up.
    if (HasFatalFailure()) return;
    ModeDepth = 0;
    CurrMode = gmMainMenu;
    PushMode(gmScrollMap);
    ModeChanged = 0;
    // The fixture's TearDown does not put these settings back, and the messages screen's cases
    // change them, so they are cleared ahead of each test.
    fIgnoreHelpMess = fIgnoreHints = fIgnoreHelpBox = 0;
  }
  // Walks the chain from the entry after the head and stops at the entry that has no successor, so
  // the two end entries are not returned as houses. Destroyed houses are passed over; null means
  // that no standing house has the kind.
  static HOUSE* FirstHouseOfKind(int32_t kind) {
    for (HOUSE* h = pHouseList->next.get(); h && h->next; h = h->next.get())
      if (h->kind == kind && h->STATE < HS_DESTROYED) return h;
    return nullptr;
  }
};

// One case of a screen's switch: the code, what is set up first, and what follows.
struct SwitchCase {
  // Printed with each failed check, since the cases of a table share the same EXPECT lines.
  const char* what;
  int32_t code;
  // Runs after the table's shared reset, so it can override what the reset set. Null means that
  // the case needs no set-up of its own.
  std::function<void()> before;
  bool pulled;                   // the screen's mode was left
  bool redraw;                   // the switch asked for a redraw
  // Compared as a whole, so an empty list demands that the code queued no words.
  std::vector<uint16_t> words;   // the command queued
  // With 0 the status text is not compared at all, which is weaker than demanding an empty one.
  int32_t status;                // the status text shown, 0 none looked at
  std::function<bool()> after;   // a further check, null none
};

// Runs the cases in table order on one screen object. What a case leaves in the screen or in the
// globals therefore reaches the next one, unless reset or the next case's own set-up overwrites
// it.
void RunCases(PanelScreens* t, int32_t mode, PanelScreen& s, const std::vector<SwitchCase>& cases,
              const std::function<void()>& reset) {
  for (const SwitchCase& c : cases) {
    ModeDepth = 0;
    CurrMode = gmMainMenu;
    // The map view lies directly under the screen's mode, so a screen that leaves uncovers
    // gmScrollMap. The pulled check below rests on this.
    PushMode(gmScrollMap);
    PushMode(mode);
    ModeChanged = 0;
    // Emptied before the switch runs, so a status text left by an earlier case cannot satisfy this
    // one.
    StatusText[0] = 0;
    reset();
    if (c.before) c.before();
    bool redraw = false;
    // Taken after the set-up, so that words queued by the set-up itself would not be counted as
    // the switch's answer.
    const uint32_t from = NetTeam[Me].W;
    redraw = s.Handle(c.code);
    std::vector<uint16_t> words;
    // W is a running position that RingIndex turns into a slot of the ring. The loop ends on
    // equality rather than on less-than, so it also holds when the 32-bit position wraps round to
    // 0.
    for (uint32_t p = from; p != NetTeam[Me].W; p++) words.push_back(RingOf(Me)[RingIndex(p)]);
    // Checked in both directions: a case that expects the screen to stay fails if the screen left,
    // and the other way round.
    EXPECT_EQ(CurrMode == gmScrollMap, c.pulled) << c.what;
    EXPECT_EQ(redraw, c.redraw) << c.what;
    EXPECT_EQ(words, c.words) << c.what;
    if (c.status) EXPECT_STREQ(StatusText, GetMessageText(c.status)) << c.what;
    // Comes last because such a check may change state itself; the prison's go-to check moves the
    // map origin.
    if (c.after) EXPECT_TRUE(c.after()) << c.what;
  }
  (void)t;
}

// The same button sends different codes for a click and for a toggle up, and just the latter
// leaves. Leaving does not ask for a redraw as well: the changed mode is enough to end the inner
// loop.
TEST_F(PanelScreens, PoliceScreenLeavesOnTheToggleUpOfItsPageButtonOnly) {
  PoliceScreen s;
  RunCases(this, gmPolice, s,
           {
               {"toggle up of 642", LeftOffCode(pbPolice), nullptr, true, false, {}, 0, nullptr},
               {"click of 642", LeftClickCode(pbPolice), nullptr, false, false, {}, 0, nullptr},
               {"right press on the panel", RightPressCode(pbPanelArea), nullptr, false, false, {}, 0, nullptr},
               {"a key", 'a', nullptr, false, false, {}, 0, nullptr},
           },
           [] {});
}

// A press on the list carries no line number in its code. The line follows from the mouse
// pointer's height, so the cases move the pointer first. The selection is held as a pool index
// together with the character's id.
TEST_F(PanelScreens, PrisonScreenPicksAnInmateByItsLineAndGoesToIt) {
  std::vector<OPPN*> inmates;
  for (int32_t i = 0; i < 3; i++) {
    OPPN* o = CreateChar(2, ctGangster, 400 + 16 * i, 400);
    // Being listed takes both this flag and a strength above zero; the fourth character below has
    // the flag but no strength.
    o->flags |= 0x800;
    o->htk = 40;
    // Each inmate gets a map cell of its own, (10, 12), (15, 15) and (20, 18), so that going to
    // one of them can be told from going to another.
    o->blkxpos = 10 + 5 * i;
    o->blkypos = 12 + 3 * i;
    inmates.push_back(o);
  }
  // A locked-up character at no strength is not listed.
  OPPN* gone = CreateChar(2, ctGangster, 300, 300);
  gone->flags |= 0x800;
  gone->htk = 0;
  // The list's order is the character chain's: find where ours stand in it.
  std::vector<OPPN*> listed;
  // The walk skips the chain's head and its closing entry, and applies the same two conditions
  // that an inmate needs to be shown.
  for (OPPN* o = OppnList->nextchar.get(); o && o->nextchar; o = o->nextchar.get())
    if ((o->flags & 0x800) && o->htk) listed.push_back(o);
  // The cases index this list up to 2, so a wrong count has to stop the test here. Exactly three
  // also shows that the generated map brought no inmates of its own.
  ASSERT_EQ(listed.size(), 3u);
  // The top of the first line: 40 pixels and two text lines below the panel's top. Were h 12,
  // first + 13 would fall on the second line, first on the first, first - 1 above the list, and
  // first + 36 just past the third line.
  const int32_t h = pBodyFont->lineHeight, first = PanelY + 40 + 2 * h;
  MousePointerObject* mp = MousePointer;
  ASSERT_NE(mp, nullptr);
  PrisonScreen s;
  // Takes a screen row, while the pointer's offsetY is counted from the panel's top, hence the
  // subtraction.
  auto pointAt = [&](int32_t y) { mp->offsetY = y - PanelY; };
  RunCases(this, gmPrison, s,
           {
               {"right press on the list", RightPressCode(pbPrisonList), nullptr, true, false, {}, 0, nullptr},
               {"left press on the second line", LeftPressCode(pbPrisonList), [&] { pointAt(first + h + 1); }, false,
                true, {}, 0, [&] { return s.Selected() == listed[1]; }},
               {"left press on the first line's top row", LeftPressCode(pbPrisonList), [&] { pointAt(first); },
                false, true, {}, 0, [&] { return s.Selected() == listed[0]; }},
               {"left press above the lines", LeftPressCode(pbPrisonList), [&] { pointAt(first - 1); }, false,
                false, {}, 0, [&] { return s.Selected() == nullptr; }},
               {"left press below the last line", LeftPressCode(pbPrisonList), [&] { pointAt(first + 3 * h); },
                false, false, {}, 0, [&] { return s.Selected() == nullptr; }},
               {"go to the selected inmate", LeftClickCode(pbGoToPrisoner),
                [&] {
                  // Sets the selection by hand, without a press on the list. Index and id must
                  // name the same character.
                  s.selected = int32_t(OppnIndex(listed[2]));
                  s.selectedId = listed[2]->id;
                  // Starts from the map's corner, so that a move can be seen afterwards.
                  Xorigin = Yorigin = 0;
                },
                false, false, {}, 0,
                [&] {
                  // Keeps where the screen left the map, because the next line moves it again to
                  // work out the expected place.
                  const int32_t x = Xorigin, y = Yorigin;
                  CentreMapOn(listed[2]->blkxpos, listed[2]->blkypos, -1);
                  // The last condition rules out a false match: with both origins at 0 the
                  // comparison would hold even if the screen had not moved the map.
                  return x == Xorigin && y == Yorigin && (x || y);
                }},
               {"go with nobody selected", LeftClickCode(pbGoToPrisoner), [&] { Xorigin = Yorigin = 0; }, false,
                false, {}, 0, [&] { return Xorigin == 0 && Yorigin == 0; }},
               {"a selected inmate set free is no longer selected", 0,
                [&] {
                  s.selected = int32_t(OppnIndex(listed[0]));
                  s.selectedId = listed[0]->id;
                  // Nothing sets the flag again, so a case added after this one would find just
                  // two inmates on the list.
                  listed[0]->flags &= ~0x800u;
                },
                false, false, {}, 0, [&] { return s.Selected() == nullptr; }},
           },
           [&] {
             // An index of -1 stands for nobody. As each case starts from it, the presses above
             // and below the lines show that they select nobody, not that they clear a selection.
             s.selected = -1;
             s.selectedId = 0;
           });
}

TEST_F(PanelScreens, UtilityScreenScrollsItsListByKeysAndScreenEdges) {
  UtilityScreen s;
  MousePointerObject* mp = MousePointer;
  ASSERT_NE(mp, nullptr);
  // Makes a set-up step that places the list and takes the pointer off the screen edges. The
  // numbers are captured by copy because the parameters are gone when the step runs. The edge
  // cases call the step at once and set hoveredCode afterwards, since the step clears it.
  auto rows = [&](int32_t first, bool more) {
    return [&s, first, more, mp] {
      s.firstRow = first;
      s.moreBelow = more;
      mp->hoveredCode = 0;
    };
  };
  // Makes the matching check. The screen is captured by reference, so firstRow is read after the
  // switch has run.
  auto first = [&](int32_t n) { return [&s, n] { return s.firstRow == n; }; };
  // Scrolling goes one row at a time and stops at both ends: up needs a row above, down needs
  // moreBelow. Code 0 means no input, and then the pointer resting on an edge scrolls instead,
  // from row 1 to row 0 or row 2. A step that does not move the list asks for no redraw.
  RunCases(this, gmUtility, s,
           {
               {"up from row 2", keyUp, rows(2, false), false, true, {}, 0, first(1)},
               {"up at row 0", keyUp, rows(0, true), false, false, {}, 0, first(0)},
               {"down with more below", keyDown, rows(0, true), false, true, {}, 0, first(1)},
               {"down at the list's end", keyDown, rows(3, false), false, false, {}, 0, first(3)},
               {"resting on the top edge", 0, [&] { rows(1, false)(); mp->hoveredCode = pbTopEdge; }, false, true, {},
                0, first(0)},
               {"resting on the bottom edge", 0, [&] { rows(1, true)(); mp->hoveredCode = pbBottomEdge; }, false,
                true, {}, 0, first(2)},
               {"no input elsewhere", 0, rows(1, true), false, false, {}, 0, first(1)},
           },
           [] {});
  mp->hoveredCode = 0;
}

// The sum to pay is the tax owed plus its interest, and the cash must reach it: with 500 + 20 =
// 520, a team holding 520 can pay and one holding 519 queues nothing.
TEST_F(PanelScreens, CityHallPaysTheTaxOnlyWithTheCashForIt) {
  CityHallScreen s;
  TeamData& t = TeamRecords[Me];
  auto owing = [&t](int32_t owed, int32_t interest, int32_t cash) {
    // The amounts are copied into the step, while the team's record is written through a reference
    // to the global one.
    return [&t, owed, interest, cash] {
      t.TaxOwed = owed;
      t.TaxInterest = interest;
      t.Cash = cash;
    };
  };
  // The command is two words, its code and the paying team. The cases look at the queued words and
  // not at the team's cash.
  const std::vector<uint16_t> pay = {cmdPayTax, Me};
  RunCases(this, gmCityHall, s,
           {
               {"cash above the sum", LeftClickCode(pbPayTax), owing(500, 20, 1000), false, false, pay, 0, nullptr},
               {"cash equal to the sum", LeftClickCode(pbPayTax), owing(500, 20, 520), false, false, pay, 0, nullptr},
               {"cash one short of the sum", LeftClickCode(pbPayTax), owing(500, 20, 519), false, false, {}, 0,
                nullptr},
               {"a toggle-off of 689 pays nothing", LeftOffCode(pbPayTax), owing(500, 0, 1000), false, false, {}, 0,
                nullptr},
           },
           [] {});
}

// The texts a screen prints while drawn, in order, the line breaks left out.
std::vector<std::string> PrintedWhile(const std::function<void()>& draw) {
  // PrintWitness is a plain function pointer, which takes a lambda only if it captures nothing.
  // The list therefore reaches the lambda through this static pointer. It holds one list at a
  // time, so draw must not call PrintedWhile again.
  static std::vector<std::string>* out = nullptr;
  std::vector<std::string> texts;
  out = &texts;
  // Kept so that a witness installed earlier is back in place after the drawing.
  auto* kept = PrintWitness;
  PrintWitness = [](const char* text, int32_t, int32_t, int32_t, int32_t, int32_t) {
    // The cast matters where char is signed: a text that starts with a byte above 127, such as an
    // accented letter, would otherwise compare as negative and be dropped. An empty text is left
    // out too, its first byte being 0.
    if (uint8_t(text[0]) >= 24) out->push_back(text);  // new lines and colour changes apart
  };
  draw();
  PrintWitness = kept;
  out = nullptr;
  return texts;
}

// The city hall's last line counts the beacons of every team and says so:
// the player's braziers are another count, told on the lines above it.
TEST_F(PanelScreens, CityHallsLastLineNamesWhatItCounts) {
  CityHallScreen hall;
  // With all teams cleared first, the beacons add up to 2 + 1 = 3. The player's own beacons are 2
  // and his braziers 5, so none of the separate counts could pass for the expected total.
  for (int32_t t = 0; t < TeamCount; t++) TeamRecords[t].PeopleCount[ctBeacon] = 0;
  TeamRecords[Me].PeopleCount[ctBeacon] = 2;
  TeamRecords[2].PeopleCount[ctBeacon] = 1;
  TeamRecords[Me].PeopleCount[ctBrazier] = 5;
  Open(gmCityHall);
  hall.Enter();
  hall.BeforePicture();
  DrawPanelPicture(hall.Picture());
  const std::vector<std::string> texts = PrintedWhile([&] { hall.Draw(); });
  // Comes before the ASSERT below, which returns from the test when it fails and would leave the
  // picture loaded.
  FreePanelPicture();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), std::string(GetMessageText(838)) + ": 3") << "the beacons, by their name";
  // The texts installed by the fixture are the English ones, so the English word is enough to
  // search for.
  for (const std::string& t : texts) EXPECT_EQ(t.find("Brazier"), std::string::npos) << t;
  for (int32_t t = 0; t < TeamCount; t++) TeamRecords[t].PeopleCount[ctBeacon] = 0;
  TeamRecords[Me].PeopleCount[ctBrazier] = 0;
  // Every language's line names the beacons as its own word for them does.
  for (const std::string& ext : LanguageExts()) {
    const LanguageFile f(ext);
    ASSERT_TRUE(f.Read()) << ext;
    // Searching backwards from position 0 can match at the very start alone, so this is a
    // starts-with test: the entry TXT_BEACONS must begin with the whole of entry 838.
    EXPECT_EQ(f.Entry(TXT_BEACONS).rfind(f.Entry(838), 0), 0u) << ext << ": " << f.Entry(TXT_BEACONS);
  }
}

// The cemetery screen's fullness: its graves against a capacity of a grave
// for every four cells of the plot's inside less four, at least one, and
// never more than full.
TEST_F(PanelScreens, TheCemeteryShowsHowFullItIs) {
  // The expected figures count the inside as one cell less each way. A side of 7 gives 6 x 6 = 36,
  // less four is 32, and a quarter of that is 8, so 4 graves show 50. A side of 11 gives (100 - 4)
  // / 4 = 24, and 6 graves show 25. A side of 3 gives 0, raised to 1. Twelve graves on a plot for
  // 8 stop at 100.
  struct Case {
    const char* what;
    int32_t size, graves;
    const char* full;  // the percentage shown
  } cases[] = {
      {"a 3 x 3 plot holds one grave", 3, 1, "100"},
      {"a 3 x 3 plot with none", 3, 0, "0"},
      {"a 7 x 7 plot holds eight", 7, 4, "50"},
      {"a 7 x 7 plot overfull", 7, 12, "100"},
      {"an 11 x 11 plot holds twenty-four", 11, 6, "25"},
  };
  HOUSE* house = pHouseList->next.get();
  // The map's first house is turned into a cemetery for the test. The whole record is kept, so one
  // assignment at the end restores kind, size and counts together.
  const HOUSE kept = *house;
  UtilityScreen screen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    house->kind = HK_CEMETERY;
    house->sizex = house->sizey = c.size;
    // DeathCounts is an array and graves may stand in more than one slot. All slots are cleared so
    // that the case's number in slot 0 is the total.
    for (uint8_t& d : house->DeathCounts) d = 0;
    house->DeathCounts[0] = uint8_t(c.graves);
    Open(gmUtility);
    // The screen object is not handed a house; the one to show is set as the current house before
    // Enter.
    CurrHouse = house;
    screen.Enter();
    screen.BeforePicture();
    DrawPanelPicture(screen.Picture());
    const std::vector<std::string> texts = PrintedWhile([&] { screen.Draw(); });
    FreePanelPicture();
    // Stays empty if the caption is not printed, and no case expects an empty text, so a lost
    // caption fails as well.
    std::string shown;
    // The percentage is the text printed right after the caption. Stopping one short of the end
    // keeps the look at the next text inside the list.
    for (size_t i = 0; i + 1 < texts.size(); i++)
      if (texts[i] == GetMessageText(TXT_CEMETERY_FULL)) shown = texts[i + 1];
    EXPECT_EQ(shown, c.full);
  }
  *house = kept;
  CurrHouse = nullptr;
}

// The cousin serves as the task's marker. Whether the screen went to it is read from CurrOppn, the
// current character.
TEST_F(PanelScreens, MissionsScreenLeavesOnARightPressAndGoesToTheTasksMarker) {
  MissionsScreen s;
  OPPN* cousin = CreateChar(0, ctCousin, 600, 520);
  cousin->blkxpos = 30;
  cousin->blkypos = 25;
  // Fills a task record of ten 32-bit words: the offer day in word 0, the deadline in word 1 and
  // the marker in word 4, the rest zero. The whole record is overwritten, so nothing of an earlier
  // case stays in it.
  auto task = [](int32_t kind, int32_t offer, int32_t deadline, uint32_t marker) {
    int32_t w[10] = {offer, deadline, 0, 0, int32_t(marker), 0, 0, 0, 0, 0};
    std::memcpy(TeamRecords[Me].TeamCouncilTasks[kind], w, sizeof w);
  };
  // A marker that is a character is written as 0x4000 plus the character's pool index.
  const uint32_t tag = 0x4000 + OppnIndex(cousin);
  RunCases(this, gmViewMissions, s,
           {
               {"right press on the panel", RightPressCode(pbMissionsArea), nullptr, true, false, {}, 0, nullptr},
               {"right press on the row", RightPressCode(pbTaskRow), nullptr, true, false, {}, 0, nullptr},
               {"left press on the row", LeftPressCode(pbTaskRow), nullptr, false, false, {}, 0, nullptr},
               {"go to the marker", LeftClickCode(pbGoToTask),
                [&] {
                  task(2, 10, 500, tag);
                  // Set by hand because the cases do not draw the screen, and drawing is what
                  // picks the task to show.
                  s.shownKind = 2;
                  // Cleared first, so that finding the cousin there afterwards can only come from
                  // this click.
                  CurrOppn = nullptr;
                },
                false, false, {}, 0, [&] { return CurrOppn == cousin; }},
               {"a task without a deadline goes nowhere", LeftClickCode(pbGoToTask),
                [&] {
                  // The marker and the offer are those of the case before; the deadline of 0 is
                  // the one difference, and it alone keeps the click from going anywhere.
                  task(2, 10, 0, tag);
                  s.shownKind = 2;
                  CurrOppn = nullptr;
                },
                false, false, {}, 0, [&] { return CurrOppn == nullptr; }},
           },
           [] {});
}

// A deadline of 0 makes a task inactive whatever its offer day says. Draw makes the choice and
// leaves it in shownKind, with -1 for no task.
TEST_F(PanelScreens, MissionsRowShowsTheEarliestOfferedActiveTaskOfKindsOneToFour) {
  struct Row {
    int32_t offer, deadline;
  };
  // Offers on days 50, 20 and 30 for kinds 1 to 3 give kind 2. With two offers on day 40 the lower
  // kind, 3, stays. The offer of -12345 is the smallest number in its row and must still lose to
  // day 60.
  const struct {
    const char* what;
    Row tasks[5];
    int32_t shown;
  } cases[] = {
      {"none active", {{0, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}, -1},
      {"kind 0 is never shown", {{0, 100}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}, -1},
      {"the earliest offer", {{0, 0}, {50, 400}, {20, 400}, {30, 400}, {0, 0}}, 2},
      {"equal offers: the lower kind", {{0, 0}, {0, 0}, {0, 0}, {40, 400}, {40, 500}}, 3},
      {"an offer asked for is not yet shown", {{0, 0}, {-12345, 400}, {0, 0}, {0, 0}, {60, 600}}, 4},
  };
  Open(gmViewMissions);
  MissionsScreen s;
  for (const auto& c : cases) {
    for (int32_t k = 0; k < 5; k++) {
      // The eight words not named here are set to zero by the initialiser, so the copy also wipes
      // what an earlier case wrote.
      int32_t w[10] = {c.tasks[k].offer, c.tasks[k].deadline};
      std::memcpy(TeamRecords[Me].TeamCouncilTasks[k], w, sizeof w);
    }
    // Each pass returns to day 100 and draws before it asks. OwnRedrawTest answers no on the day
    // of the last drawing and yes once the day has moved on to 101.
    GameTime = 100;
    s.Draw();
    EXPECT_EQ(s.shownKind, c.shown) << c.what;
    EXPECT_FALSE(s.OwnRedrawTest()) << c.what;
    GameTime = 101;
    EXPECT_TRUE(s.OwnRedrawTest()) << c.what << ": a new day redraws";
  }
}

TEST_F(PanelScreens, MessagesScreenOptionsChatAndLeaving) {
  MessagesScreen s;
  // Teams 1 to 4 play and team 3 is a computer player. With the player as team 1, the other humans
  // are teams 2 and 4. Team t has bit t - 1, which gives the mask 0b1010 expected below.
  for (int32_t t = 1; t <= 4; t++) TeamInfo[t].Active = 1, TeamInfo[t].Computer = t == 3;
  // Holds the setting's address and not its value, so the comparison sees what the switch has
  // written.
  auto opt = [](int32_t* setting, int32_t v) { return [setting, v] { return *setting == v; }; };
  // The settings say what is ignored, so pressing a button in stores 1 and shows the OFF text. The
  // table's reset does nothing, which is why each case that switches back on stores its own 1
  // first.
  RunCases(this, gmMessages, s,
           {
               {"toggle up 647", LeftOffCode(pbMessages), nullptr, true, false, {}, 0, nullptr},
               {"right press on the log", RightPressCode(pbLogArea), nullptr, true, false, {}, 0, nullptr},
               {"help messages off", LeftClickCode(pbIgnoreHelpMess), nullptr, false, true, {}, TXT_HELP_MESS_OFF,
                opt(&fIgnoreHelpMess, 1)},
               {"help messages on", LeftOffCode(pbIgnoreHelpMess), [] { fIgnoreHelpMess = 1; }, false, true, {},
                TXT_HELP_MESS_ON, opt(&fIgnoreHelpMess, 0)},
               {"hints off", LeftClickCode(pbIgnoreHints), nullptr, false, true, {}, TXT_HINTS_OFF,
                opt(&fIgnoreHints, 1)},
               {"hints on", LeftOffCode(pbIgnoreHints), [] { fIgnoreHints = 1; }, false, true, {}, TXT_HINTS_ON,
                opt(&fIgnoreHints, 0)},
               {"help boxes off", LeftClickCode(pbIgnoreHelpBox), nullptr, false, true, {}, TXT_HELP_BOX_OFF,
                opt(&fIgnoreHelpBox, 1)},
               {"help boxes on", LeftOffCode(pbIgnoreHelpBox), [] { fIgnoreHelpBox = 1; }, false, true, {},
                TXT_HELP_BOX_ON, opt(&fIgnoreHelpBox, 0)},
               {"chat on: to the other human players", LeftClickCode(pbChat), nullptr, false, false, {}, 0,
                [&] { return s.chat.on && s.chat.recipients == 0b1010 && !s.chat.text[0]; }},
               {"chat off", LeftOffCode(pbChat), [&] { s.chat.on = true; }, false, true, {}, TXT_CHAT_DROPPED,
                [&] { return !s.chat.on; }},
               {"a click below the last message shown", LeftPressCode(pbLogArea),
                [&] {
                  // With no message shown, a press anywhere on the log lies below the last one.
                  s.shown = 0;
                  // A value planted in the slot for immediate messages. Finding it unchanged shows
                  // that the press wrote no text there.
                  MessageRing[MessageImmediate].text = 77;
                },
                false, false, {}, 0, [] { return MessageRing[MessageImmediate].text == 77; }},
           },
           [] {});
}

TEST_F(PanelScreens, ChatLineKeys) {
  for (int32_t t = 1; t <= 4; t++) TeamInfo[t].Active = 1, TeamInfo[t].Computer = t == 3;
  TeamInfo[4].Active = 1;
  // One chat line carries on through most of this test, so the order counts: the single letter
  // left after the deletions is the text that Enter sends further down.
  ChatLine c;
  c.on = true;
  c.recipients = 0b1010;
  // Key answers false while the line stays open and true once Enter or Esc has ended it.
  for (int32_t k : {int32_t('a'), int32_t('b'), 200, int32_t('c')}) EXPECT_FALSE(c.Key(k));
  EXPECT_STREQ(c.text, "abc") << "a key above 122 is not typed in single-byte text";
  // Backspace and Delete both take away the last character: abc becomes ab, then a.
  EXPECT_FALSE(c.Key(keyBackspace));
  EXPECT_FALSE(c.Key(keyDelete));
  EXPECT_STREQ(c.text, "a");
  // F1 .. F4: only an active human team other than ours is toggled.
  const struct {
    // The rows are steps of one sequence. From 0b1010, F1 is the player's own team and changes
    // nothing, F2 clears bit 1, F3 is the computer team and changes nothing, F4 clears bit 3, and
    // F2 again sets bit 1.
    int32_t key;
    uint32_t after;
  } fkeys[] = {{keyF1, 0b1010}, {keyF1 + 1, 0b1000}, {keyF1 + 2, 0b1000}, {keyF1 + 3, 0}, {keyF1 + 1, 0b0010}};
  for (const auto& f : fkeys) {
    c.Key(f.key);
    EXPECT_EQ(c.recipients, f.after) << f.key;
  }
  // The text stops growing at 74 bytes.
  ChatLine full;
  // Six more keys than the line holds; the surplus ones are dropped without disturbing the text.
  for (int32_t i = 0; i < 80; i++) full.Key('x');
  EXPECT_EQ(std::strlen(full.text), size_t(ChatLine::MaxBytes));
  // Enter sends the text to the recipients; an empty text or no recipient sends nothing.
  c.recipients = 0b0010;
  const std::vector<uint16_t> sent = WordsOf([&] { EXPECT_TRUE(c.Key(keyEnter)); });
  // The words are the command, the sender, the recipients' mask, the length in bytes with the
  // closing zero, and the text. For "a" the length is 2, and both bytes fit one word: the letter
  // in the low half, the zero in the high half.
  EXPECT_EQ(sent, (std::vector<uint16_t>{cmdSendMessage, Me, 0b0010, 2, 'a'}));
  EXPECT_STREQ(StatusText, GetMessageText(TXT_CHAT_SENT));
  EXPECT_FALSE(c.on);
  // Enter on an empty text still ends the line, so Key answers true although no words are queued.
  ChatLine empty;
  empty.on = true;
  empty.recipients = 0b0010;
  EXPECT_TRUE(WordsOf([&] { EXPECT_TRUE(empty.Key(keyEnter)); }).empty());
  // The recipients are left as a new ChatLine has them, which has to mean nobody for this case to
  // hold.
  ChatLine nobody;
  nobody.on = true;
  nobody.Key('h');
  EXPECT_TRUE(WordsOf([&] { EXPECT_TRUE(nobody.Key(keyEnter)); }).empty());
  ChatLine esc;
  esc.on = true;
  esc.recipients = 1;
  esc.Key('h');
  // Enter has written to the status text above, so it is emptied to show that the text checked
  // next comes from Esc.
  StatusText[0] = 0;
  EXPECT_TRUE(WordsOf([&] { EXPECT_TRUE(esc.Key(keyEsc)); }).empty());
  EXPECT_STREQ(StatusText, GetMessageText(TXT_CHAT_DROPPED));
  EXPECT_FALSE(esc.on);
}

TEST_F(PanelScreens, ChatWordsHoldTheTextTwoBytesAWordWithItsClosingZero) {
  // The fourth word is the length with the closing zero, so "abc" gives 4. Each text word holds
  // the earlier character in its low byte: 'a' is 0x61 and 'b' is 0x62, hence 0x6261. An even
  // number of letters needs one more word, just for the zero.
  const struct {
    const char* text;
    std::vector<uint16_t> words;
  } cases[] = {
      {"ab", {cmdSendMessage, 2, 5, 3, 0x6261, 0x0000}},
      {"abc", {cmdSendMessage, 2, 5, 4, 0x6261, 0x0063}},
      {"abcd", {cmdSendMessage, 2, 5, 5, 0x6261, 0x6463, 0x0000}},
  };
  for (const auto& c : cases) {
    // Ample for the longest chat text: 74 bytes and the closing zero take 38 words, which with the
    // four leading words makes 42.
    uint16_t w[64];
    int32_t n = 0;
    ChatCommandWords(2, 5, c.text, w, &n);
    EXPECT_EQ(std::vector<uint16_t>(w, w + n), c.words) << c.text;
  }
}

// A screen driven by a script of input codes.
class ScriptScreen : public PanelScreen {
 public:
  const char* Picture() override { return "BGMESS."; }
  void Draw() override {}
  // Counts from 1, so the nth read gives entry n - 1 of the script. After the script's end it
  // gives 0, no input, and the loop has to end for some other reason.
  int32_t ReadInput() override {
    if (++reads > 100) ModeChanged = 1;  // a loop that does not end fails its case instead of hanging
    return reads <= int32_t(script.size()) ? script[size_t(reads - 1)] : 0;
  }
  // Leaving the mode is not reported through the result; the loop has to notice it by itself.
  bool Handle(int32_t code) override {
    if (code == pullOn) PullMode();
    return code == redrawOn;
  }
  HOUSE* House() override { return house; }
  int32_t Timeout() override { return timeout; }
  // An ownAfter of 0 switches the test off. Otherwise it answers true from that read on.
  bool OwnRedrawTest() override { return ownAfter && reads >= ownAfter; }
  std::vector<int32_t> script;
  // The values of -1 match none of the codes used in the scripts, not even the 0 of no input, so
  // an untouched screen neither leaves nor asks for a redraw.
  int32_t reads = 0, pullOn = -1, redrawOn = -1, timeout = 0, ownAfter = 0;
  HOUSE* house = nullptr;
};

// Ends PanelInnerLoop once for each reason, and checks the reason it returns, how many codes it
// read first and whether the screen's mode is gone.
TEST_F(PanelScreens, TheInnerLoopEndsForEachOfItsReasons) {
  HOUSE* hospital = FirstHouseOfKind(HK_HOSPITAL);
  HOUSE* any = pHouseList->next.get();
  ASSERT_NE(any, nullptr);
  // The counts show when a reason is looked at. A mode changed beforehand ends the loop with no
  // read at all, while a changed panel or a house's redraw request ends it after one. The script
  // 0, 0, 7 ends at its third read. A destroyed house and a pending close request also take the
  // screen off the mode stack.
  const struct {
    const char* what;
    std::function<void(ScriptScreen&)> set;
    PanelExit reason;
    // A value of -1 leaves the count unchecked, as for the time-out, where the clock decides when
    // the loop ends.
    int32_t reads;      // input codes read
    bool pulled;        // the screen's mode was left
  } cases[] = {
      {"the mode changed before", [](ScriptScreen&) { ModeChanged = 1; }, PanelExit::ModeChanged, 0, false},
      {"the switch leaves", [](ScriptScreen& s) { s.script = {0, 0, 7}; s.pullOn = 7; }, PanelExit::ModeChanged, 3,
       true},
      {"the switch asks for a redraw", [](ScriptScreen& s) { s.script = {0, 9}; s.redrawOn = 9; },
       PanelExit::Redraw, 2, false},
      {"the panel changed", [](ScriptScreen&) { fPanelChanged = 1; }, PanelExit::LoopExit, 1, false},
      {"the idle time ran out", [](ScriptScreen& s) { s.timeout = 4; }, PanelExit::LoopExit, -1, false},
      {"the own test before a long time-out", [](ScriptScreen& s) { s.timeout = 1000; s.ownAfter = 3; },
       PanelExit::OwnTest, 3, false},
      {"the house asks for a redraw", [any](ScriptScreen& s) { s.house = any; any->Redraw = 1; },
       PanelExit::LoopExit, 1, false},
      {"the house is destroyed", [any](ScriptScreen& s) { s.house = any; any->STATE = HS_DESTROYED; },
       PanelExit::ModeChanged, 1, true},
      {"a right-click quit is pending", [](ScriptScreen&) { fPanelCloseRequest = 1; }, PanelExit::ModeChanged, 1,
       true},
      {"the screen's own test", [](ScriptScreen& s) { s.ownAfter = 5; }, PanelExit::OwnTest, 5, false},
  };
  (void)hospital;
  for (const auto& c : cases) {
    ModeDepth = 0;
    CurrMode = gmMainMenu;
    PushMode(gmScrollMap);
    // Open builds the stack afresh, so each case starts on the messages mode over the map,
    // whatever the case before has pulled.
    Open(gmMessages);
    any->Redraw = 0;
    // One case marks this house as destroyed. Its state is put back after each pass so that later
    // cases find it standing.
    const int32_t state = any->STATE;
    fPanelChanged = fPanelCloseRequest = fMapJumpRequest = 0;
    ScriptScreen s;
    // Starts the idle time anew, since clock ticks from earlier cases would otherwise count
    // towards this one's time-out.
    ResetIdleTimer();
    // Must follow the clearing above, because several cases raise the very flags that were just
    // cleared.
    c.set(s);
    EXPECT_EQ(PanelInnerLoop(s), c.reason) << c.what;
    if (c.reads >= 0) EXPECT_EQ(s.reads, c.reads) << c.what;
    // The clock moves through the fixture's frame wait, one tick for each call, so the time-out is
    // measured in ticks and needs no real waiting.
    if (s.timeout && c.reason == PanelExit::LoopExit) EXPECT_GE(InternalClock - IdleBase, s.timeout) << c.what;
    EXPECT_EQ(CurrMode == gmScrollMap, c.pulled) << c.what;
    any->STATE = state;
    any->Redraw = 0;
    ModeChanged = 0;
  }
}

// Checks where a box of some length ends up for points at the edges, in the corners and in the
// middle. A tail of 0 puts the box below the point, 1 stands for a tail pointing down, and 2 for a
// box without a tail.
TEST_F(PanelScreens, HelpBoxesStayInsideTheScreenAtEveryEdge) {
  const char* text = "Right-click to send your men somewhere.";
  const struct {
    const char* what;
    int32_t x, y, tail;
    int32_t tailAfter;
  } cases[] = {
      {"left edge", 0, 300, 0, 0},      {"left, near", 10, 300, 0, 0},   {"right edge", 799, 300, 0, 0},
      {"top left", 0, 0, 0, 0},         {"top right", 799, 0, 1, 1},     {"bottom, tail up", 400, 590, 0, 1},
      {"bottom, tail down", 400, 590, 1, 1}, {"bottom, no tail", 400, 599, 2, 2}, {"bottom right", 799, 599, 0, 1},
      {"bottom left", 0, 599, 1, 1},    {"middle", 400, 300, 2, 2},
  };
  for (const auto& c : cases) {
    SetHelpBox(1, text, c.x, c.y, c.tail);
    const HelpSlot& s = HelpSlots[1];
    EXPECT_GE(s.x, 0) << c.what;
    // The right end is the first column after the box, so it may equal ScreenWidth; the same goes
    // for the bottom end and ScreenHeight.
    EXPECT_LE(s.x + s.w, ScreenWidth) << c.what;
    EXPECT_GE(s.y, 0) << c.what;
    EXPECT_LE(s.y + s.h, ScreenHeight) << c.what;
    EXPECT_EQ(s.tail, c.tailAfter) << c.what;
    // The tail keeps 8 pixels from both sides of the box, even where the point itself is closer to
    // the screen's edge.
    EXPECT_GE(s.tailX, s.x + 8) << c.what;
    EXPECT_LE(s.tailX, s.x + s.w - 8) << c.what;
    // A box that does not fit under its point is turned over: its tail goes from 0 to 1 and it
    // ends above the point.
    if (c.tail == 0 && c.tailAfter == 1) EXPECT_LT(s.y + s.h, c.y) << c.what << ": the box goes above the point";
    // A box asked for with its tail down is not turned over near the bottom; it is shifted until
    // it ends exactly at the screen's last row.
    if (c.tail == 1 && c.y + s.h > ScreenHeight) EXPECT_EQ(s.y + s.h, ScreenHeight) << c.what;
  }
  // The point at 3 is closer to the edge than the tail may come, so the tail stands at 8. From 10
  // on the tail can meet the point, although the box still starts at 0.
  SetHelpBox(1, text, 3, 300, 0);
  EXPECT_EQ(HelpSlots[1].x, 0);
  EXPECT_EQ(HelpSlots[1].tailX, 8);
  SetHelpBox(1, text, 10, 300, 0);
  EXPECT_EQ(HelpSlots[1].tailX, 10) << "the tail points at the point itself";
  // A null text changes nothing.
  const HelpSlot before = HelpSlots[1];
  SetHelpBox(1, nullptr, 400, 300, 0);
  EXPECT_EQ(HelpSlots[1].x, before.x);
  EXPECT_EQ(HelpSlots[1].given, before.given);
  // At 256 characters the text must be refused with a fatal error; the wrapping test below lays
  // out one of 255.
  const std::string tooLong(256, 'x');
  EXPECT_EQ(FatalTextOf([&] { SetHelpBox(1, tooLong.c_str(), 0, 0, 0); }), "Help text TOO long.");
  // The slots are global, so they are emptied to leave no box standing for another test.
  for (HelpSlot& s : HelpSlots) s = HelpSlot{};
}

TEST_F(PanelScreens, HelpTextWrapsAtItsWidthWithEveryLineCentred) {
  // Widths and line heights are measured in the current font, so it must be chosen before any
  // expected size is worked out.
  CurrFont = &Fonts[1];
  const char* shortText = "Hints on";
  int32_t w = 0, h = 0;
  // The laid-out text carries control bytes: 0x16 ahead of each line centres it, and 0x10 starts a
  // new line. A text that fits one line gets just the leading 0x16, a height of one line plus 2
  // and its own width plus 8.
  const char* laid = RenderHelpText(1, shortText, &w, &h);
  EXPECT_EQ(std::string(laid), std::string("\x16") + shortText);
  EXPECT_EQ(h, CurrFont->lineHeight + 2);
  EXPECT_EQ(w, TextWidth(shortText, 0) + 8);
  const char* longText = "Send workers here to make building materials for the houses of your estate.";
  // Makes sure that the text is clearly wider than the 160 pixels of a line, since otherwise the
  // checks on wrapping would have nothing to look at.
  ASSERT_GE(TextWidth(longText, 0), 200);
  laid = RenderHelpText(1, longText, &w, &h);
  int32_t lines = 1;
  for (const char* p = laid; *p; p++) {
    if (*p == 0x10) {
      lines++;
      EXPECT_EQ(p[1], 0x16) << "every line is centred";
    }
  }
  EXPECT_GT(lines, 1);
  EXPECT_EQ(h, lines * CurrFont->lineHeight + 2);
  // The bound is made of 160 for the line, 8 for the margin that the short text showed, and 16 for
  // the end of a word that runs past the line.
  EXPECT_LE(w, 160 + 8 + 16) << "lines wrap at 160 pixels (a word may end past it)";
  // Every byte survives the wrap: a wrapped line starts with the blank it broke at.
  std::string bytes;
  // Undoes the layout by dropping the two control bytes; what is left must be the given text,
  // blanks included.
  for (const char* p = laid; *p; p++)
    if (*p != 0x16 && *p != 0x10) bytes += *p;
  EXPECT_EQ(bytes, longText);
  for (const char* p = laid; *p; p++)
    if (*p == 0x10) EXPECT_EQ(p[2], ' ');
  // A text of one unbroken word that cannot fit stays within the layout buffer.
  const std::string unbroken(255, 'm');
  laid = RenderHelpText(1, unbroken.c_str(), &w, &h);
  EXPECT_LT(std::strlen(laid), size_t(HelpLayoutSize));
}

TEST_F(PanelScreens, ShowHelpHoldsTheFirstTextForItsTime) {
  for (HelpSlot& s : HelpSlots) s = HelpSlot{};
  // A fixed clock, so that the end of the hold can be stated as a number.
  InternalClock = 500;
  const char* first = GetMessageText(TXT_CHAT_SENT);
  const char* second = GetMessageText(TXT_CHAT_DROPPED);
  ShowHelp(1, first, 400, 300, 0);
  EXPECT_EQ(HelpSlots[1].given, first);
  EXPECT_EQ(HelpSlots[1].holdUntil, 500 + HelpHoldTicks);
  // A hundred ticks later the hold is still running, so the call below must leave the slot as it
  // is.
  InternalClock = 600;
  ShowHelp(1, second, 400, 300, 0);
  EXPECT_EQ(HelpSlots[1].given, first) << "the second text waits for the hold to pass";
  // Ends the hold by hand instead of moving the clock: at 600, a hold until 0 is long past.
  HelpSlots[1].holdUntil = 0;
  ShowHelp(1, second, 400, 300, 0);
  EXPECT_EQ(HelpSlots[1].given, second);
  for (HelpSlot& s : HelpSlots) s = HelpSlot{};
}

TEST_F(PanelScreens, TutorialHintChoice) {
  // These flags remember which hints are done: 0 for not yet, -1 for done. They are global and
  // start from zero here.
  for (int32_t e = 101; e <= 124; e++) Flags[e] = 0;
  // The situation that each case starts from: the map view, 32 pixels down and 800 wide, with
  // nothing selected or pointed at.
  HintSituation map;
  map.mode = gmScrollMap;
  map.viewY = 32;
  map.viewW = 800;
  // The rows fix which hint wins. The demo's text shows even with hints off, while a pop-up or
  // hints off silence the rest. Most texts stand at 128, 48, which is 16 below the view's top.
  // With the pointer on the left half the object hint moves over to 800 - 128 = 672.
  const struct {
    const char* what;
    std::function<void(HintSituation&)> set;
    int32_t text, x, y, flash;
  } cases[] = {
      {"nothing to say on the map", [](HintSituation&) {}, TXT_TUT_MAP, 380, 48, 0},
      {"hints off", [](HintSituation& s) { s.ignoreHints = true; }, 0, 0, 0, 0},
      {"a pop-up is up", [](HintSituation& s) { s.windowMode = 2; }, 0, 0, 0, 0},
      {"the demo runs, even with hints off",
       [](HintSituation& s) { s.demoRunning = s.ignoreHints = true; }, TXT_TUT_DEMO, 402, 20, 0},
      {"an object under the map cursor", [](HintSituation& s) { s.cursorImage = true; }, TXT_TUT_CURSOR_OBJECT,
       128, 48, 0},
      {"the pointer on the view's left half", [](HintSituation& s) { s.cursorImage = s.pointerOnMapLeft = true; },
       TXT_TUT_CURSOR_OBJECT, 672, 48, 0},
      {"men selected", [](HintSituation& s) { s.selected = 2; }, TXT_TUT_SELECTED, 128, 320, 0},
      {"men selected, another team's current: the next row", [](HintSituation& s) { s.selected = 1; s.currOwnReady = false; },
       TXT_TUT_BUY_ESTATE, 438, 390, 656},
      {"the map hint done, no estate yet", [](HintSituation&) { Flags[110] = -1; }, TXT_TUT_BUY_ESTATE, 438, 390,
       656},
      {"in German", [](HintSituation& s) { Flags[110] = -1; s.language = 2; }, TXT_TUT_BUY_ESTATE, 438, 364, 656},
      {"house data, a let house", [](HintSituation& s) { s.mode = gmHouseData; s.haveHouse = s.houseLet = true; },
       TXT_TUT_HOUSE_LET_DONE, 670, 170, 0},
      {"house data, empty", [](HintSituation& s) { s.mode = gmHouseData; s.haveHouse = true; }, TXT_TUT_HOUSE_LET,
       290, 120, 604},
      {"house data, no house", [](HintSituation& s) { s.mode = gmHouseData; }, TXT_TUT_RIGHT_CLICK, 128, 48, 0},
      {"world radar, one estate", [](HintSituation& s) { s.mode = gmWorldRadar; s.estates = 1; },
       TXT_TUT_WORLD_RADAR, 290, 48, 705},
      {"world radar, two estates", [](HintSituation& s) { s.mode = gmWorldRadar; s.estates = 2; }, 0, 0, 0, 0},
      {"the police screen has none", [](HintSituation& s) { s.mode = gmPolice; }, 0, 0, 0, 0},
      {"an own site under the cursor", [](HintSituation& s) { s.cursorHouseOwn = true; s.cursorHouseState = 1; },
       TXT_TUT_OWN_SITE, 128, 48, 0},
      {"an own site, its hint done", [](HintSituation& s) {
         s.cursorHouseOwn = true;
         // With its hint marked as done, the own site no longer speaks and the choice falls
         // through to the map hint.
         Flags[HintMarkOwnSite] = -1;
       }, TXT_TUT_MAP, 380, 48, 0},
      {"an own complete house under the cursor",
       [](HintSituation& s) { s.cursorHouseOwn = s.cursorHouseComplete = true; s.cursorHouseState = 3; },
       TXT_TUT_OWN_HOUSE, 128, 48, 0},
      {"another team's site under the cursor", [](HintSituation& s) { s.cursorHouseState = 1; }, TXT_TUT_MAP, 380,
       48, 0},
      {"men selected and ordered once", [](HintSituation& s) { s.selected = 1; ResetTutorialHints(); }, TXT_TUT_MAP,
       380, 48, 0},
      {"estate agent, a kind not available",
       [](HintSituation& s) { s.mode = gmEstateAgent; s.canBuyKind = false; s.plotStage = 0; },
       TXT_TUT_ESTATE_NO_CASH, 530, 180, 0},
      {"estate agent, the plot does not fit",
       [](HintSituation& s) { s.mode = gmEstateAgent; s.plotStage = 0; s.plotFits = false; }, TXT_TUT_PLOT_NO_FIT,
       128, 48, 0},
      {"estate agent, the plot not yet shown on the map",
       [](HintSituation& s) { s.mode = gmEstateAgent; s.plotStage = 0; s.plotFits = false; s.plotTried = false; },
       TXT_TUT_PLOT_PLACE, 128, 48, 0},
      {"estate agent, a fitting plot", [](HintSituation& s) { s.mode = gmEstateAgent; s.plotStage = 0; },
       TXT_TUT_PLOT_PLACE, 128, 48, 0},
      {"estate agent, stage 1", [](HintSituation& s) { s.mode = gmEstateAgent; s.plotStage = 1; },
       TXT_TUT_PLOT_STAGE1, 128, 48, 0},
      {"estate agent, stage 2", [](HintSituation& s) { s.mode = gmEstateAgent; s.plotStage = 2; },
       TXT_TUT_PLOT_STAGE2, 128, 48, 0},
      {"estate agent after the first house, a new kind", [](HintSituation& s) {
         s.mode = gmEstateAgent;
         s.plotStage = 2;
         // Once the first house is marked, the texts for the plot's stages no longer show. With
         // flag 119 set as well, the text on an added house appears; the next case leaves 119 at 0
         // and gets no hint.
         Flags[HintMarkFirstHouse] = Flags[119] = -1;
       }, TXT_TUT_HOUSE_ADDED, 530, 180, 0},
      {"estate agent after the first house", [](HintSituation& s) {
         s.mode = gmEstateAgent;
         s.plotStage = 1;
         Flags[HintMarkFirstHouse] = -1;
       }, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Cleared for each case and before its set-up: choosing a hint can write these flags, and some
    // cases set a few of their own.
    for (int32_t e = 101; e <= 124; e++) Flags[e] = 0;
    HintSituation s = map;
    c.set(s);
    const TutorialHint h = ChooseTutorialHint(s);
    EXPECT_EQ(h.text, c.text) << c.what;
    // With no hint there is no position to speak of, so the remaining fields are not compared.
    if (!c.text) continue;
    EXPECT_EQ(h.x, c.x) << c.what;
    EXPECT_EQ(h.y, c.y) << c.what;
    EXPECT_EQ(h.flash, c.flash) << c.what;
  }
  // Showing the object hint marks the map hint as done.
  for (int32_t e = 101; e <= 124; e++) Flags[e] = 0;
  HintSituation s = map;
  s.cursorImage = true;
  ChooseTutorialHint(s);
  EXPECT_NE(Flags[110], 0);
  // The brazier hint shows while an own brazier is current, and is over once it is not.
  for (int32_t e = 101; e <= 124; e++) Flags[e] = -1;
  Flags[123] = Flags[124] = 0;
  s = map;
  s.hasCurrOppn = s.currBrazier = true;
  EXPECT_EQ(ChooseTutorialHint(s).text, TXT_TUT_BRAZIER);
  // Flag 123 goes through three values: 0 before the hint, 1 while it shows and 2 once the brazier
  // is no longer current. The last is final, so selecting a brazier again brings nothing back.
  EXPECT_EQ(Flags[123], 1);
  s.currBrazier = false;
  EXPECT_EQ(ChooseTutorialHint(s).text, 0);
  EXPECT_EQ(Flags[123], 2);
  s.currBrazier = true;
  EXPECT_EQ(ChooseTutorialHint(s).text, 0) << "over for the rest of the game";
  for (int32_t e = 101; e <= 124; e++) Flags[e] = 0;
}

// The situation is read from the map cursor's house and the player's plot.
TEST_F(PanelScreens, TutorialHintSituationReadsTheCursorAndThePlot) {
  for (int32_t e = 101; e <= 124; e++) Flags[e] = 0;
  HOUSE* own = nullptr;
  HOUSE* other = nullptr;
  // Picks the first two standing houses of the chain, one to give to the player and one to give to
  // another team.
  for (HOUSE* h = pHouseList->next.get(); h && h->next; h = h->next.get()) {
    if (h->STATE >= HS_DESTROYED) continue;
    if (!own) own = h;
    else if (!other) other = h;
  }
  ASSERT_TRUE(own && other);
  own->team = Me;
  other->team = Me + 1;
  // The loop below alters the state and the flags, and both are put back from this copy.
  const HOUSE saved = *own;
  for (const auto& c : std::vector<std::tuple<int32_t, uint32_t, int32_t>>{
           {1, 0u, TXT_TUT_OWN_SITE}, {3, HF_COMPLETE, TXT_TUT_OWN_HOUSE}}) {
    own->STATE = std::get<0>(c);
    // The completion bit is taken out first and then added for the second case alone, so the
    // outcome does not depend on how the map built the house.
    own->FLAGS = (saved.FLAGS & ~HF_COMPLETE) | std::get<1>(c);
    HoverHouse = own;
    EXPECT_EQ(ChooseTutorialHint(CurrentHintSituation()).text, std::get<2>(c)) << own->STATE;
  }
  HoverHouse = other;
  EXPECT_FALSE(CurrentHintSituation().cursorHouseOwn);
  // No house is pointed at from here on, so the hints below come from the plot.
  HoverHouse = nullptr;
  own->STATE = saved.STATE;
  own->FLAGS = saved.FLAGS;
  Open(gmEstateAgent);
  CurrHouseNo = HK_DINER1;
  // farx -1: the plot not yet shown on the map.
  for (const auto& [phase, placed, farx, text] : std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>>{
           {0, 0, -1, TXT_TUT_PLOT_PLACE},
           {0, 0, 12, TXT_TUT_PLOT_NO_FIT},
           {0, 1, 12, TXT_TUT_PLOT_PLACE},
           {1, 1, 12, TXT_TUT_PLOT_STAGE1},
           {2, 1, 12, TXT_TUT_PLOT_STAGE2}}) {
    PlayerPlot.fitphase = phase;
    PlayerPlot.placed = placed;
    PlayerPlot.farx = farx;
    const HintSituation s = CurrentHintSituation();
    EXPECT_EQ(s.plotStage, phase);
    Flags[109] = -1;  // the kind hint is not the one looked at here
    EXPECT_EQ(ChooseTutorialHint(s).text, text) << phase << " " << placed << " " << farx;
  }
  // The player's plot is global, so it goes back to an empty one.
  PlayerPlot = HousePlot{};
  for (int32_t e = 101; e <= 124; e++) Flags[e] = 0;
}

}  // namespace

namespace {

// Each screen drawn over a patterned screen: it draws only inside its panel
// and keeps its texts off the page-button column at the panel's left.
TEST_F(PanelScreens, EachScreenDrawsInsideItsPanel) {
  // The data set's names of kinds and types, and the hospital's recovery rate.
  std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
  ReadKVFile();
  GameTime = 500;
  TeamData& t = TeamRecords[Me];
  // The records that follow give each screen something to print, as the check at the end wants a
  // minimum of drawn pixels from all of them.
  t.TaxPerHouse = 120, t.TaxPerMan = 15, t.TaxPerAbode = 300, t.TaxPerEstateArea = 2;
  t.HouseCount = 7, t.AbodeCount = 1, t.EstateArea = 640;
  t.TaxOwed = 1410, t.TaxInterest = 35, t.TaxDueDate = GameTime + 40;
  // Offered 30 days ago and due in 300, so the task is active and the missions screen has a row to
  // show.
  int32_t task[10] = {GameTime - 30, GameTime + 300, 0, 0, 0, 0, 120};
  std::memcpy(t.TeamCouncilTasks[2], task, sizeof task);
  for (int32_t i = 0; i < 5; i++) {
    GameMsg* m = AddMessage(0, 0, Me, 0, 0, TXT_TUT_HOUSE_LET_DONE + i, -1, 0, 0);
    m->arg = i;
  }
  // Moves the read position up to the write position, so the five messages stand in the log with
  // none left unread.
  MsgRead = MsgWrite;
  for (int32_t i = 0; i < 3; i++) {
    OPPN* o = CreateChar(2, ctGangster, 400 + 16 * i, 400);
    o->flags |= 0x800;
    o->htk = 40;
    o->activitycount = LoopCounter + 2000 * i;
  }
  // Patients of ours inside the first house, and graves in it.
  HOUSE* first = pHouseList->next.get();
  for (int32_t i = 0; i < 4; i++) {
    OPPN* o = CreateChar(Me, ctWorker, 500 + 16 * i, 420);
    o->currSite = first;
    // A patient needs both the site and this mark of being indoors. Their strengths run 0, 10, 20,
    // 30, so one of them has none left.
    o->sqf_inhouse = 1;
    o->htk = 10 * i;
  }
  first->DeathCounts[0] = 3;
  first->DeathCounts[2] = 2;
  struct Shown {
    const char* name;
    int32_t mode;
    int32_t kind;  // the house kind the screen shows, -1 none
    PanelScreen* screen;
  };
  PoliceScreen police;
  PrisonScreen prison;
  // Two objects of one class, so that the cemetery does not inherit list positions from the
  // hospital.
  UtilityScreen hospital, cemetery;
  CityHallScreen hall;
  MissionsScreen missions;
  MessagesScreen messages;
  const Shown screens[] = {
      {"police", gmPolice, -1, &police},       {"prison", gmPrison, HK_PRISON, &prison},
      {"hospital", gmUtility, HK_HOSPITAL, &hospital}, {"cemetery", gmUtility, HK_CEMETERY, &cemetery},
      {"cityhall", gmCityHall, -1, &hall},     {"missions", gmViewMissions, -1, &missions},
      {"messages", gmMessages, -1, &messages},
  };
  // Without this variable no files are written. When set, it names an existing directory that
  // receives one picture for each screen.
  const char* keep = std::getenv("BF_SHOWCASE_PANELS");
  for (const Shown& s : screens) {
    Open(s.mode);
    // The chapter map's first house stands in for the building shown.
    HOUSE* house = pHouseList->next.get();
    const int32_t kind = house->kind;
    // The same house plays each building in turn, so its own kind is put back at the end of the
    // pass.
    if (s.kind >= 0) house->kind = s.kind;
    CurrHouse = s.kind >= 0 ? house : nullptr;
    // Neighbouring pixels differ by 7, so a stray line or patch in a single colour cannot blend in
    // with the pattern.
    for (int i = 0; i < ScreenWidth * ScreenHeight; i++) WorkScreen[i] = uint16_t(i * 7 + 1);
    std::vector<uint16_t> before(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight);
    s.screen->Enter();
    s.screen->BeforePicture();
    DrawPanelPicture(s.screen->Picture());
    // A second copy, taken between the picture and the texts: it tells what Draw adds, while the
    // first copy tells what was touched at all.
    std::vector<uint16_t> picture(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight);
    s.screen->Draw();
    // The screen's own buttons stand in the column; the view panel below the
    // map shows the screen's picture.
    auto onButton = [](int32_t x, int32_t y) {
      // Buttons are drawn in Draw and stand in the column, so their rectangles have to be left out
      // of the column's count.
      for (BUTTON* b = FirstActiveButton(); b; b = NextButton(b))
        if (x >= b->x && x < b->x + b->w && y >= b->y && y < b->y + b->h) return true;
      return false;
    };
    constexpr int32_t ViewPanelX = 652, ViewPanelY = 454, ViewPanelSize = 140;
    auto inViewPanel = [&](int32_t x, int32_t y) {
      return x >= ViewPanelX && x < ViewPanelX + ViewPanelSize && y >= ViewPanelY && y < ViewPanelY + ViewPanelSize;
    };
    int32_t outside = 0, column = 0, inside = 0;
    for (int32_t y = 0; y < ScreenHeight; y++)
      for (int32_t x = 0; x < ScreenWidth; x++) {
        const size_t i = size_t(y) * ScreenWidth + x;
        const bool inPanel = x >= PanelX && y >= PanelY && y < PanelY + PanelH;
        // Compared with the pattern and not with the picture, so a background that spills out of
        // the panel is caught as well as a text.
        if (!inPanel && !inViewPanel(x, y)) outside += WorkScreen[i] != before[i];
        // Covers the leftmost 56 pixels of the panel. The comparison is with the picture, which
        // may fill this column; the texts may not.
        if (inPanel && x < PanelX + 56 && !onButton(x, y)) column += WorkScreen[i] != picture[i];
        if (inPanel) inside += WorkScreen[i] != picture[i];
      }
    EXPECT_EQ(outside, 0) << s.name;
    EXPECT_EQ(column, 0) << s.name << ": the page-button column stays clear";
    EXPECT_GT(inside, 500) << s.name << ": the screen's texts are drawn";
    // Written before the picture is freed and the mode is left, while the work screen still holds
    // the finished panel.
    if (keep) WriteWorkScreenBmp(std::string(keep) + "/" + s.name + ".bmp");
    FreePanelPicture();
    PullMode();
    house->kind = kind;
  }
  CurrHouse = nullptr;
}

}  // namespace

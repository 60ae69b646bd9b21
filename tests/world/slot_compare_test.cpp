// Slot comparison and the people-counter check: two slots of one world, of
// worlds that differ in one field, in a Local-pool object only, or that
// cannot be compared; the counter check off, on, and quiet the second time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "media/screen_fixture.h"
#include "game/housekeeping.h"
#include "platform/debug_log.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "platform/window_proc.h"
#include "ui/keys.h"
#include "support/walker_world.h"
#include "platform/mode_stack.h"
#include "ui/buttons.h"
#include "ui/english_text.h"
#include "ui/front_end.h"
#include "ui/input_codes.h"
#include "ui/mouse_pointer.h"
#include "ui/ui_modes.h"
#include "ui/frame_pacing.h"
#include "ui/game_messages.h"
#include "ui/screen_state.h"
#include "world/consistency_checks.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/saved_slots.h"
#include "world/slot_compare.h"

namespace fs = std::filesystem;

namespace {

// Each frame wait of the report's box: time passes and the player presses Esc.
int32_t BoxWaits;
// Installed as FrameWaitHook while a message box is up. Advancing InternalClock lets time-based
// waits move on, and BoxWaits lets a test prove that something really waited for frames.
void PressEsc() {
  InternalClock++;
  BoxWaits++;
  // A key that has not been read yet is left in place, not overwritten.
  if (!PendingKey) PendingKey = keyEsc;
}

// The search resumes one character after each hit, so overlapping matches count: "aa" occurs twice
// in "aaa". A check that a row of stars occurs once therefore also fails if the row is longer than
// the pattern.
int CountOf(const std::string& log, const std::string& what) {
  int n = 0;
  for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
  return n;
}

// Each test starts from the same small world: map 11, 30 walkers placed from fixed seeds, then 120
// housekeeping steps. Slots go to a folder of the test's own, and stderr carries the log that the
// tests read.
class SlotCompare : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Copied before SetWalkerType runs and put back in TearDown, so one test's character table
    // does not carry over into the next.
    std::memcpy(savedTypes_, CharTypes, sizeof savedTypes_);
    SetWalkerType();
    // The process id and the test name together keep test processes running at the same time out
    // of each other's folders.
    dir_ = fs::temp_directory_path() / ("bf_compare_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::snprintf(SaveGameDir, sizeof SaveGameDir, "%s/", dir_.c_str());
    // The variable is in place before ErrLogOpen runs. TearDown follows the same order, clearing
    // it and then opening the log again.
    setenv("BRICKFEUD_DEBUG_LOG", "1", 1);
    ErrLogOpen("ERR.TXT");
    auto streets = LoadWalkerMap(11);
    CreateOPPNs1();
    StreetPicker pick{streets, 5};
    RndSeed = 99;
    men_ = AddWalkers(30, pick);
    NewRegionLists();  // the world's set-up emptied the arena
    for (int32_t s = 0; s < 120; s++) Housekeeping();
  }
  void TearDown() override {
    fCheckPeople = 0;
    unsetenv("BRICKFEUD_DEBUG_LOG");
    ErrLogOpen("ERR.TXT");
    FreeMapData();
    std::memcpy(CharTypes, savedTypes_, sizeof savedTypes_);
    // With an error code, remove_all reports a failure without throwing, so the base class's
    // TearDown still runs.
    std::error_code ec;
    fs::remove_all(dir_, ec);
    ScreenTest::TearDown();
  }
  // Returns what the comparison wrote to stderr and passes its result out through the pointer.
  // GoogleTest allows one stderr capture at a time, so a caller must not have one open.
  std::string Compare(int32_t a, int32_t b, int32_t* result) {
    testing::internal::CaptureStderr();
    *result = CompareSlots(a, b);
    return testing::internal::GetCapturedStderr();
  }
  std::string SlotPath(int32_t slot) const { return (dir_ / ("SLOT" + std::to_string(slot) + ".DAT")).string(); }

  fs::path dir_;
  std::vector<OPPN*> men_;
  CharType savedTypes_[CharTypeCount];
};

TEST_F(SlotCompare, TwoSlotsOfOneWorldGiveOnlyTheFrameAndTheDumps) {
  ASSERT_EQ(WriteSlot(1), 1) << SlotError;
  // The map cursor belongs to this computer only: moving it is no difference.
  ASSERT_NE(CursorOppn, nullptr);
  // An index from OppnMainSlots up puts the cursor in the Local pool. Without this the test would
  // not exercise the case it is for.
  ASSERT_GE(OppnIndex(CursorOppn), OppnMainSlots);
  CursorOppn->xpos += 48;
  CursorOppn->teamno ^= 1;
  ASSERT_EQ(WriteSlot(2), 1) << SlotError;
  int32_t ok = 0;
  const std::string log = Compare(1, 2, &ok);
  EXPECT_EQ(ok, 1);
  // rfind with position 0 can match only at the very start, so this requires the log to begin with
  // the title line.
  EXPECT_EQ(log.rfind("********* COMPARING FILES *********", 0), 0u) << log.substr(0, 200);
  for (const char* line : {"Slot 1 & 2 opened OK", "Prg Size = ", "About to compare houses", "About to compare OPPNs",
                           "Free Buffers = ", "Set 1", "Set 2", "Testing ", "Files SYNC'ed OK",
                           "***********************************"})
    EXPECT_EQ(CountOf(log, line), 1) << line;
  for (const char* diff : {"Var[", "Flags[", "different", "TeamData[", "OPPN[", "mismatch", "HOUSE ", "HBlk[",
                           "PoliceList[", "TubeList[", "NetInfo[", "does not agree"})
    EXPECT_EQ(CountOf(log, diff), 0) << diff << "\n" << log.substr(0, 2000);
  // Every man shows in both dumps; the Local-pool cursor is listed once per set, before it is taken out.
  EXPECT_EQ(CountOf(log, "Buff "), CountOf(log, "Oppn ") - CountOf(log, ":type "));
  // At least one such line per set. Without this bound the equality above would also hold for a
  // log with none of these lines, as 0 = 0 - 0.
  EXPECT_GE(CountOf(log, ":type "), 2);
}

TEST_F(SlotCompare, AFieldThatDiffersIsNamedWithItsRecordAndValues) {
  ASSERT_EQ(WriteSlot(1), 1) << SlotError;
  OPPN* man = men_[3];
  const int32_t x = man->experience;
  man->experience = x + 16;
  ASSERT_EQ(WriteSlot(2), 1) << SlotError;
  int32_t ok = 0;
  const std::string log = Compare(1, 2, &ok);
  EXPECT_EQ(ok, 1);
  // The first slot's value comes before the second's: an experience of 100 would have to end as
  // "(experience) = 100,116".
  const std::string want = "OPPN[" + std::to_string(OppnIndex(man)) + "] offset " +
                           std::to_string(offsetof(OPPN, experience)) + " (experience) = " + std::to_string(x) + "," +
                           std::to_string(x + 16);
  EXPECT_EQ(CountOf(log, want), 1) << log.substr(0, 3000);
  // Together with the line above, this shows that the changed record is reported and no other one
  // is.
  EXPECT_EQ(CountOf(log, "OPPN["), 1);
  EXPECT_EQ(CountOf(log, "Files SYNC'ed OK"), 1);
}

TEST_F(SlotCompare, SlotsThatCannotBeComparedEndWithNought) {
  ASSERT_EQ(WriteSlot(1), 1) << SlotError;
  ASSERT_EQ(WriteSlot(2), 1) << SlotError;
  // Starts at 1 so that the 0 expected below must come from the call.
  int32_t ok = 1;
  // No file.
  std::string log = Compare(1, 5, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(CountOf(log, "opened OK"), 0);
  // The closing row of stars is written even when the comparison gives up early.
  EXPECT_EQ(CountOf(log, "***********************************"), 1);
  // A file cut short.
  fs::resize_file(SlotPath(2), fs::file_size(SlotPath(2)) / 2);
  log = Compare(1, 2, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(CountOf(log, "Files SYNC'ed OK"), 0);
  // Another map shape of the same area: the layout reads, the comparison stops at the map.
  ASSERT_EQ(WriteSlot(2), 1) << SlotError;
  std::vector<uint8_t> b;
  {
    std::ifstream f(SlotPath(2), std::ios::binary);
    b.assign(std::istreambuf_iterator<char>(f), {});
  }
  const int64_t maps = SlotSectionAt(b.data(), b.size(), ssMaps);
  ASSERT_GT(maps, 0);
  int32_t w, h;
  std::memcpy(&w, &b[maps], 4);
  std::memcpy(&h, &b[maps + 4], 4);
  // On a square map the swap below would change nothing and the test would prove nothing.
  ASSERT_NE(w, h);
  // Swapping width and height keeps their product: 64 by 32 and 32 by 64 both have 2048 cells, so
  // sections sized by area still fit and only the shape disagrees.
  std::memcpy(&b[maps], &h, 4);
  std::memcpy(&b[maps + 4], &w, 4);
  {
    // The inner block closes the stream, so all bytes are in the file before the comparison opens
    // it.
    std::ofstream f(SlotPath(2), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  log = Compare(1, 2, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(CountOf(log, "MapWidth & MapHeight do not agree"), 1);
  EXPECT_EQ(CountOf(log, "About to compare houses"), 0);
}

using SlotScreens = SlotCompare;

TEST_F(SlotScreens, TheLoadScreenShowsScannedSlotsAndRefusesADamagedOne) {
  // The description and header are set before WriteSlot, because the rescan below must find this
  // name in the file.
  std::snprintf(SlotDescription, sizeof SlotDescription, "%s", "Harbour raid");
  MakeSlotHeader(AutoSaveSlot);
  ASSERT_EQ(WriteSlot(3), 1) << SlotError;
  fs::copy_file(SlotPath(3), SlotPath(4));
  // Three bytes off the end are enough to spoil the end marker, while slot 3 stays whole for the
  // second half of the test.
  fs::resize_file(SlotPath(4), fs::file_size(SlotPath(4)) - 3);
  EnglishText english;
  ASSERT_TRUE(english.Read());
  english.Install();
  RescanSlots();
  EXPECT_EQ(SlotHeader[3].used, 1);
  EXPECT_STREQ(SlotNames[3], "Harbour raid");
  // A damaged slot and an empty one both have used at 0, so the name is what tells them apart.
  EXPECT_EQ(SlotHeader[4].used, 0);
  EXPECT_EQ(SlotHeader[5].used, 0);
  EXPECT_STREQ(SlotNames[4], "Damaged saved game");  // not shown as empty
  EXPECT_STRNE(SlotNames[4], SlotNames[5]);

  MousePointerObject* const keptPointer = MousePointer;
  MousePointer = MousePointerInit();
  ClearButtonLists();
  InitButtonList(SlotButtons);
  // From here to the restoring lines at the end there are EXPECT checks and no ASSERT, so a failed
  // check cannot skip putting the globals back.
  const int32_t keptDepth = ModeDepth, keptMode = CurrMode;
  ModeDepth = 0;
  for (int32_t m : {gmExit2Dos, gmMainMenu}) ModeStack[ModeDepth++] = m;
  CurrMode = gmLoadGame;
  void (*const keptHook)() = FrameWaitHook;
  FrameWaitHook = PressEsc;
  const int32_t keptActive = fGameActive;
  fGameActive = 0;
  BoxWaits = 0;
  LoadFromSlot = 0;
  // The damaged slot: the screen stays and the player is told why.
  EXPECT_EQ(MenuButton(LeftPressCode(mcSlotFirst + 4), 16, 0, 0), 1);
  EXPECT_EQ(CurrMode, gmLoadGame);
  EXPECT_EQ(LoadFromSlot, 0);
  EXPECT_GT(BoxWaits, 0);
  EXPECT_STREQ(ErrorMsg, "This saved game is damaged and cannot be loaded.");
  EXPECT_STREQ(SlotError, "The saved game is damaged (end marker)");  // the reason kept for the log
  // The good one starts the game from the slot.
  EXPECT_EQ(MenuButton(LeftPressCode(mcSlotFirst + 3), 16, 0, 0), 1);
  EXPECT_EQ(CurrMode, gmStartGame);
  EXPECT_EQ(LoadFromSlot, 1);
  LoadFromSlot = 0;
  FrameWaitHook = keptHook;
  fGameActive = keptActive;
  PendingKey = 0;
  ClearButtonLists();
  // The pointer made for this test is deleted before the kept one goes back, while MousePointer
  // still refers to it.
  MousePointerDelete(MousePointer);
  MousePointer = keptPointer;
  ModeDepth = keptDepth;
  CurrMode = keptMode;
  english.Restore();
}

// Covers exact offsets, a position before the record and ones far past its end. The lookup must
// give a name for each of them; a null name in the table means that any name will do.
TEST(OppnFieldNames, SharedAndNearestPositions) {
  struct Case {
    int32_t pos;
    const char* name;
  } cases[] = {{0, "next"}, {offsetof(OPPN, xpos), "xpos"}, {220, "count"}, {-50, "next"}, {100000, nullptr}};
  for (const Case& c : cases) {
    const char* n = OppnFieldName(c.pos);
    ASSERT_NE(n, nullptr) << c.pos;
    if (c.name) EXPECT_STREQ(n, c.name) << c.pos;
  }
  // A position inside a field gives the field nearest to it.
  const int32_t inside = offsetof(OPPN, xpos) + 1;
  EXPECT_STREQ(OppnFieldName(inside), "xpos");
  // This ties the test to entry 136 of the table, so a change in the table's length or order may
  // need a new index here.
  EXPECT_STREQ(OppnFieldName(sizeof(OPPN) + 1000), OppnFieldTable[136].name);
}

TEST_F(SlotCompare, PeopleCountsAreCheckedOnlyWhenSwitchedOnAndEachDifferenceOnce) {
  // Differences already reported stay quiet, so the memory of them is cleared first.
  ClearPeopleCountReports();
  const int32_t team = men_[0]->teamno;
  const int32_t type = men_[0]->oppntype;
  // The stored count is now one higher than the people present, which gives the check a single
  // known difference.
  TeamRecords[team].PeopleCount[type] += 1;
  testing::internal::CaptureStderr();
  CheckPeopleCounts();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  fCheckPeople = 1;
  void (*const keptHook)() = FrameWaitHook;
  FrameWaitHook = PressEsc;
  const int32_t keptActive = fGameActive;
  fGameActive = 0;
  BoxWaits = 0;
  testing::internal::CaptureStderr();
  CheckPeopleCounts();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_GT(BoxWaits, 0);  // the report's box was shown
  EXPECT_NE(std::strstr(ErrorMsg, "NumPeople team="), nullptr) << ErrorMsg;
  EXPECT_EQ(CountOf(log, "NumPeople team="), 1) << log;
  // "Exp=" carries the stored count, already raised by one, and not the number of people found.
  EXPECT_EQ(CountOf(log, "Exp=" + std::to_string(TeamRecords[team].PeopleCount[type])), 1) << log;
  testing::internal::CaptureStderr();
  CheckPeopleCounts();
  log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountOf(log, "NumPeople"), 0) << log;
  FrameWaitHook = keptHook;
  fGameActive = keptActive;
  PendingKey = 0;
  // Takes back the added one, so the stored count matches the world again before TearDown.
  TeamRecords[team].PeopleCount[type] -= 1;
}

}  // namespace

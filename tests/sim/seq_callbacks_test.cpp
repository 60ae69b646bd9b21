/*
 * Calls the functions that scripts use as callbacks directly, on objects and houses set up by
 * hand, without playing any script. A condition gets a branch target and returns it when it holds,
 * or 0 to go on with the next item. The conditions on houses share one table-driven test;
 * callbacks that also write to the object, the overlay map or the ambient level have tests of
 * their own. Each test starts from the fresh world of ScriptWorld, but tables and view settings
 * changed outside it are put back by the test itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "media/sound.h"
#include "script_fixture.h"
#include "sim/seq_callbacks.h"
#include "ui/map_view.h"
#include "ui/ui_state.h"
#include "world/fence_types.h"
#include "world/house_kind_ids.h"
#include "world/map_file.h"
#include "world/tenant_class_ids.h"

namespace {

using Branch = int32_t (*)(OPPN*, int32_t);
using Setup = std::function<void(HOUSE&, OPPN&)>;

// One callback, the state it is asked about and whether it should take the branch.
struct CallbackCase {
  const char* what;
  Branch fn;
  bool owner;     // the house is the object's owner (else its currSite)
  Setup setup;    // null: the object has no such house
  bool branches;
};

// Takes the parameter through WithParamInterface because ScriptWorld is already a gtest Test;
// TestWithParam would bring in a second one.
class Conditions : public ScriptWorld, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(Conditions, ReturnTheirArgumentWhenTheyHold) {
  const CallbackCase& c = GetParam();
  OPPN* p = Object();
  HOUSE* h = AllocHouse();
  // Without a setup the house is made but never linked to the object, so the callback meets a null
  // owner or currSite.
  if (c.setup) {
    c.setup(*h, *p);
    (c.owner ? p->owner : p->currSite) = h;
  }
  // The argument has a bit above the low 16, so a callback that cut its result down to a word
  // would return 0x42 and fail.
  EXPECT_EQ(c.fn(p, 0x10042), c.branches ? 0x10042 : 0);
}

// The flags are captured by value, since the returned function is called long after this one has
// returned.
Setup Flags(uint32_t f) {
  return [f](HOUSE& h, OPPN&) { h.FLAGS = f; };
}

// The cases without a house show that a missing house has no common answer: "not haunted" then
// takes the branch, while "upgrading" and "free" do not.
INSTANTIATE_TEST_SUITE_P(
    Houses, Conditions,
    ::testing::Values(
        CallbackCase{"upgrading", SeqIfOwnerUpgrading, true, [](HOUSE& h, OPPN&) { h.STATE = 5; }, true},
        CallbackCase{"not upgrading", SeqIfOwnerUpgrading2, true, [](HOUSE& h, OPPN&) { h.STATE = 3; }, false},
        CallbackCase{"upgrading without a house", SeqIfOwnerUpgrading, true, nullptr, false},
        CallbackCase{"flag 0x800", SeqIfOwnerFlag800, true, Flags(0x800), true},
        CallbackCase{"party", SeqIfCurrSiteParty, false, [](HOUSE& h, OPPN&) { h.PartyStart = 12; }, true},
        CallbackCase{"no party", SeqIfCurrSiteParty, false, [](HOUSE&, OPPN&) {}, false},
        CallbackCase{"not haunted", SeqIfCurrSiteNotHaunted, false, Flags(0x80), true},
        CallbackCase{"haunted", SeqIfCurrSiteNotHaunted, false, Flags(0x400000), false},
        CallbackCase{"not haunted without a house", SeqIfCurrSiteNotHaunted, false, nullptr, true},
        CallbackCase{"free without a tenant", SeqIfCurrSiteFree, false, [](HOUSE&, OPPN&) {}, true},
        CallbackCase{"free with its tenant at home", SeqIfCurrSiteFree, false,
                     [](HOUSE& h, OPPN&) {
                       // A tenant is at home when its currSite is this very house. A house with no
                       // tenant or with one at home is free; one whose tenant is elsewhere is not.
                       h.tenantOppn = AllocOppn();
                       h.tenantOppn->currSite = &h;
                     },
                     true},
        CallbackCase{"not free: tenant kidnapped", SeqIfCurrSiteFree, false,
                     [](HOUSE& h, OPPN&) {
                       // The tenant is at home exactly as in the case before, so the flag
                       // 0x40000000 alone turns the answer round.
                       h.tenantOppn = AllocOppn();
                       h.tenantOppn->currSite = &h;
                       h.FLAGS = 0x40000000;
                     },
                     false},
        CallbackCase{"not free: tenant out", SeqIfCurrSiteFree, false,
                     [](HOUSE& h, OPPN&) { h.tenantOppn = AllocOppn(); }, false},
        CallbackCase{"free without a house", SeqIfCurrSiteFree, false, nullptr, false},
        CallbackCase{"empty", SeqIfOwnerEmpty, true, [](HOUSE& h, OPPN&) { h.tenantclass = TC_EMPTY; }, true},
        CallbackCase{"cockroaches", SeqIfOwnerCockroaches, true, [](HOUSE& h, OPPN&) { h.tenantclass = TC_COCKROACH; }, true},
        CallbackCase{"council", SeqIfOwnerCouncil, true, [](HOUSE& h, OPPN&) { h.FLAGS2 = 0x100000; }, true},
        CallbackCase{"another team's", SeqIfOwnerCouncil, true,
                     [](HOUSE& h, OPPN&) {
                       // The same flag as in the case before; only the team differs, so the
                       // condition must look at both.
                       h.FLAGS2 = 0x100000;
                       h.team = 2;
                     },
                     false},
        CallbackCase{"water spout", SeqIfOwnerWaterSpout, true, Flags(0x40000), true},
        CallbackCase{"haunted owner", SeqIfOwnerHaunted, true, Flags(0x400000), true},
        CallbackCase{"count 1", SeqIfOwnerCount, true, [](HOUSE& h, OPPN&) { h.newtenantmark = 1; }, true},
        CallbackCase{"count -1", SeqIfOwnerCount, true, [](HOUSE& h, OPPN&) { h.newtenantmark = -1; }, false},
        CallbackCase{"count 0", SeqIfOwnerCount, true, [](HOUSE& h, OPPN&) { h.newtenantmark = 0; }, false},
        CallbackCase{"kidnapped", SeqIfOwnerKidnapped, true, Flags(0x40000000), true},
        CallbackCase{"gate shut", SeqIfOwnerGateShut, true, [](HOUSE& h, OPPN&) { h.FLAGS2 = 0x200; }, true},
        CallbackCase{"byte after the charges", SeqIfOwnerByteSet, true,
                     [](HOUSE& h, OPPN&) { h.PendingIndoor = 1; }, true},
        CallbackCase{"picketed", SeqIfOwnerPicketed, true, [](HOUSE& h, OPPN&) { h.Picket = 3; }, true},
        CallbackCase{"let at setting 8", SeqIfOwnerLetSetting8, true,
                     [](HOUSE& h, OPPN&) {
                       // Both the flag 0x80 and the setting are needed; the next case keeps the
                       // setting, drops the flag and must not branch.
                       h.FLAGS = 0x80;
                       h.OccupantType = 8;
                     },
                     true},
        CallbackCase{"setting 8 but not let", SeqIfOwnerLetSetting8, true,
                     [](HOUSE& h, OPPN&) { h.OccupantType = 8; }, false},
        CallbackCase{"let at another setting", SeqIfOwnerLetSettingNot8, true,
                     [](HOUSE& h, OPPN&) {
                       h.FLAGS = 0x80;
                       h.OccupantType = 3;
                     },
                     true},
        CallbackCase{"prisoners elsewhere", SeqIfOwnerPrisonersNotHoods, true,
                     [](HOUSE& h, OPPN&) {
                       // Two callbacks share the prisoner count between them according to whether
                       // the kind is HK_HOODS. The last case has the right kind but no prisoners,
                       // and so no branch.
                       h.prisoners = 2;
                       h.kind = HK_PRISON;
                     },
                     true},
        CallbackCase{"prisoners at the Hoods'", SeqIfOwnerPrisonersHoods, true,
                     [](HOUSE& h, OPPN&) {
                       h.prisoners = 2;
                       h.kind = HK_HOODS;
                     },
                     true},
        CallbackCase{"no prisoners at the Hoods'", SeqIfOwnerPrisonersHoods, true,
                     [](HOUSE& h, OPPN&) { h.kind = HK_HOODS; }, false}));

// Asks three times: with no destOppn, with one outside and with one inside. Only the last takes
// the branch, so a null reference counts as not in a house.
TEST_F(ScriptWorld, DestOppnInHouse) {
  OPPN* p = Object();
  EXPECT_EQ(SeqIfDestOppnInHouse(p, 5), 0);
  OPPN* d = Object();
  p->destOppn = d;
  EXPECT_EQ(SeqIfDestOppnInHouse(p, 5), 0);
  d->sqf_inhouse = 1;
  EXPECT_EQ(SeqIfDestOppnInHouse(p, 5), 5);
}

// Checks both sides of each threshold. The level is 0 from 50001, 1 from 70000, 2 from 90000 and 0
// again at 110000, while the flag 0x200000 gives level 4 whatever the value, even at 0.
TEST_F(ScriptWorld, ValueLevelFollowsTheCrimeValueAndTheRaid) {
  OPPN* p = Object();
  EXPECT_EQ(SeqSetValueLevel(p, 9), 0);
  HOUSE* h = AllocHouse();
  p->owner = h;
  struct Row {
    int32_t value;
    uint32_t flags2;
    int32_t result, level;
  } rows[] = {{50000, 0, 0, -1},      {50001, 0, 9, 0},       {69999, 0, 9, 0},  {70000, 0, 9, 1},
              {89999, 0, 9, 1},       {90000, 0, 9, 2},       {109999, 0, 9, 2}, {110000, 0, 9, 0},
              {0, 0x200000, 9, 4},    {100000, 0x200000, 9, 4}};
  for (const Row& r : rows) {
    // A value no level uses, so the first row can show that activitycount is left alone when the
    // branch is not taken.
    p->activitycount = -1;
    h->PoliceInterest = r.value;
    h->FLAGS2 = r.flags2;
    EXPECT_EQ(SeqSetValueLevel(p, 9), r.result) << r.value;
    EXPECT_EQ(p->activitycount, r.level) << r.value;
  }
}

// Each call moves x by 1 and z by up to 3 towards zero. From 2 and -7 that gives 1 and -4, then 0
// and -1, then 0 and 0. The call that brings both to zero clears the flag 0x2000 but still returns
// its argument, as the second half shows.
TEST_F(ScriptWorld, SettlingMovesTheAdjustsToZero) {
  OPPN* p = Object();
  p->xadjust = 2;
  p->zadjust = -7;
  EXPECT_EQ(SeqSettleAdjust(p, 4), 0);  // only while flags2 has 0x2000
  p->flags2 = 0x2000;
  EXPECT_EQ(SeqSettleAdjust(p, 4), 4);
  EXPECT_EQ(p->xadjust, 1);
  EXPECT_EQ(p->zadjust, -4);
  SeqSettleAdjust(p, 4);
  SeqSettleAdjust(p, 4);
  EXPECT_EQ(p->xadjust, 0);
  EXPECT_EQ(p->zadjust, 0);
  EXPECT_EQ(p->flags2, 0u);
  // From above: 7, 4, 1, 0 in steps of up to 3; x from below.
  p->flags2 = 0x2000 | 0x10;
  p->xadjust = -3;
  p->zadjust = 7;
  for (int32_t z : {4, 1, 0}) {
    EXPECT_EQ(SeqSettleAdjust(p, 4), 4);
    EXPECT_EQ(p->zadjust, z);
  }
  EXPECT_EQ(p->xadjust, 0);
  EXPECT_EQ(p->flags2, 0x10u) << "only the settling bit goes";
}

// The count follows columns[2] of the house's own fence type: 50 gives 4 repeats, and a negative
// entry gives 0 instead of a negative count.
TEST_F(ScriptWorld, FenceRepeatsComeFromTheFenceConstants) {
  OPPN* p = Object();
  HOUSE* h = AllocHouse();
  // FenceTypes outlives this test, so the entry is put back at the end. EXPECT failures do not
  // leave the function, so that line is reached even then.
  int32_t saved = FenceTypes[4].columns[2];
  FenceTypes[4].columns[2] = 50;
  h->fence = 4;
  p->currSite = h;
  SeqSetFenceRepeats(p);
  EXPECT_EQ(p->seq_reploop, 4);
  FenceTypes[4].columns[2] = -20;
  SeqSetFenceRepeats(p);
  EXPECT_EQ(p->seq_reploop, 0);
  FenceTypes[4].columns[2] = saved;
}

// Hearing depends on the distance dx across the screen from the view centre: full level up to 350,
// then falling evenly to nothing at 650. Each move below adds to xpos what it takes from ypos,
// which changes x - y by twice the amount and leaves the height on the screen as it was.
TEST_F(ScriptWorld, TheAmbientLevelIsTheLoudestNearTheViewCentre) {
  int32_t savedW = ViewW, savedH = ViewH, savedX = Xorigin, savedY = Yorigin;
  ViewW = 800;
  ViewH = 600;
  Xorigin = Yorigin = 0;
  AmbientLevel = 0;
  OPPN* p = Object();
  // The view centre is at screen (400, 300 + 8): map point x - y = 400, (x + y) / 2 = 308.
  p->xpos = 508;
  p->ypos = 108;
  EXPECT_EQ(SeqNoteSoundLevel(p, 3), 3);
  EXPECT_EQ(AmbientLevel, 65535);
  // Cleared before the next call, or the louder value from the last one could stand and hide the
  // result.
  AmbientLevel = 0;
  p->scalevolume = 0x8000;
  p->xpos += 250;  // dx 500: (650 - 500) / 300 of the level
  p->ypos -= 250;
  SeqNoteSoundLevel(p, 3);
  // 0x8000 is 32768, and half of it is 16384.
  EXPECT_EQ(AmbientLevel, 0x8000 * 150 / 300);
  p->xpos -= 80;  // dx 340: within 350 the full level
  p->ypos += 80;
  AmbientLevel = 0;
  SeqNoteSoundLevel(p, 3);
  EXPECT_EQ(AmbientLevel, 0x8000);
  // These two moves undo the last one, back to dx 500, and then add 400, which makes 900 in all
  // and is well past 650.
  p->xpos += 80;
  p->ypos -= 80;
  p->xpos += 200;  // dx 700: out of hearing
  p->ypos -= 200;
  AmbientLevel = 0;
  SeqNoteSoundLevel(p, 3);
  EXPECT_EQ(AmbientLevel, 0);
  ViewW = 0;  // no map view: nothing is heard, the branch still goes
  EXPECT_EQ(SeqNoteSoundLevel(p, 3), 3);
  ViewW = savedW;
  ViewH = savedH;
  Xorigin = savedX;
  Yorigin = savedY;
}

// Uses a map of 8 by 8 cells, where cell (x, y) is entry y * 8 + x. Revealing takes 0xC000 off a
// marked cell and keeps the rest, so 0xC001 becomes 1 and 0xE000 becomes 0x2000.
TEST_F(ScriptWorld, OverlayCallbacksRevealMarkedCellsOnly) {
  uint16_t cells[8 * 8] = {};
  // SpfxMap is pointed at an array on the stack, so the old pointer has to be back in place before
  // the test returns.
  uint16_t* savedMap = SpfxMap;
  int32_t savedW = MapWidth, savedH = MapHeight;
  SpfxMap = cells;
  MapWidth = MapHeight = 8;
  cells[2 * 8 + 3] = 0xC001;  // (3, 2)
  cells[3 * 8 + 3] = 0xC000;  // (3, 3): not above 0xC000
  cells[5 * 8 + 5] = 0xD000;  // (5, 5): inside the plot
  OPPN* p = Object();
  p->xpos = 3 * 16 + 7;
  p->ypos = 2 * 16 + 7;
  SeqRevealTile(p);
  EXPECT_EQ(cells[2 * 8 + 3], 0x0001);
  HOUSE* h = AllocHouse();
  // The far corner (6, 6) less the size 3 gives 3, so the border runs along row 3 and columns 3
  // and 6. Cell (3, 3) lies on it but is not above 0xC000, and (5, 5) is marked but lies inside;
  // neither may change.
  h->farx = 6;
  h->fary = 6;
  h->sizex = 3;
  h->sizey = 3;
  h->cornerx = 3;
  h->cornery = 4;
  cells[3 * 8 + 4] = 0xE000;  // (4, 3): on the plot's border
  cells[4 * 8 + 3] = 0xC005;  // (3, 4) and (6, 5): the side columns below the top row
  cells[5 * 8 + 6] = 0xC00A;
  p->destSite = h;
  SeqRevealSiteBorder(p);
  EXPECT_EQ(cells[3 * 8 + 4], 0x2000);
  EXPECT_EQ(cells[4 * 8 + 3], 0x0005);
  EXPECT_EQ(cells[5 * 8 + 6], 0x000A);
  EXPECT_EQ(cells[3 * 8 + 3], 0xC000);
  EXPECT_EQ(cells[5 * 8 + 5], 0xD000);
  p->owner = h;  // overlay behind the house: (4, 3) and (4, 2)
  EXPECT_EQ(SeqIfOwnerSpfxBehind(p, 7), 7);
  // Clears the nearer of the two cells and fills the farther, so each is shown to be enough alone.
  // The 5 is far below 0xC000: here any overlay counts, marked or not.
  cells[3 * 8 + 4] = 0;
  cells[2 * 8 + 4] = 5;
  EXPECT_EQ(SeqIfOwnerSpfxBehind(p, 7), 7);
  cells[2 * 8 + 4] = 0;
  EXPECT_EQ(SeqIfOwnerSpfxBehind(p, 7), 0);
  SpfxMap = savedMap;
  MapWidth = savedW;
  MapHeight = savedH;
}

// Scripts reach globals and callbacks by their index in a table. Reading and writing through the
// entry must act on the real variable, and an unknown callback name must give -1 and not some
// valid index.
TEST_F(ScriptWorld, TheHouseAnimationHoldFlagIsAScriptGlobal) {
  int32_t i = FindScriptGlobal("fHoldHouseAnims");
  ASSERT_GE(i, 0);
  fHoldHouseAnims = 1;
  EXPECT_EQ(ScriptGlobals[i].get(), 1);
  ScriptGlobals[i].set(0);
  EXPECT_EQ(fHoldHouseAnims, 0);
  EXPECT_EQ(FindSeqCallback("SeqRevealTile"), 26);
  EXPECT_EQ(FindSeqCallback("NoSuchCallback"), -1);
}

}  // namespace

/*
 * Checks the interpreters of the SEQ and MOV scripts by running small scripts and reading the
 * object's fields afterwards. A test assembles its scripts with Install, finds one by name with
 * At, attaches it to an object with InitSeq or InitMov, and then calls ProcessSeq or ProcessMov
 * once per sub-tick. Install has to come first, because At looks up what it installed. Scripts
 * also read and change global state, such as GameSpeed, SyncCount, the two random seeds and the
 * action and template tables, so tests set what they depend on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "media/sound_ids.h"
#include "script_fixture.h"
#include "sim/mov.h"
#include "sim/programs.h"
#include "sim/scheduler.h"
#include "sim/seq.h"
#include "support/fatal_catch.h"

namespace {

// Field commands name their target by its byte offset within OPPN, so these follow the struct when
// its layout changes.
constexpr int32_t oGp0 = offsetof(OPPN, sqf_gp0);
constexpr int32_t oTrigger = offsetof(OPPN, sqf_trigger);
constexpr int32_t oZadjust = offsetof(OPPN, zadjust);
constexpr int32_t oFlags = offsetof(OPPN, flags);

// Frame ids 'A', 'B', ... so that the shown frames read as a word.
uint32_t F(char c) { return uint32_t(c); }

using Writer = std::function<void(ScriptAsm&)>;

// The length of shown also sets how many calls the test makes, so a longer string checks what
// happens after the script has ended.
struct TimeCase {
  const char* what;
  int32_t gameSpeed;
  Writer script;
  const char* shown;  // the frame drawn after each call
};

// Each call takes 3 from seq_repeats, then reads commands while the account is below zero, and
// each frame or wait adds its delay. With delay 4 the account after successive calls is 1, 2, 3,
// 0, 1, which shows A, B, C, C, D: the third frame lasts one call longer because the remainders
// add up.
class TimeAccounting : public ScriptWorld, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeAccounting, ShowsFramesForTheirTime) {
  const TimeCase& c = GetParam();
  Install([&](ScriptAsm& s) {
    s.Seq("t");
    c.script(s);
    s.End();
  });
  GameSpeed = c.gameSpeed;
  OPPN* p = Object();
  InitSeq(p, At("t"));
  std::string shown;
  for (size_t i = 0; i < std::string(c.shown).size(); i++) {
    ProcessSeq(p);
    // A gfx of 0 means nothing has been drawn yet and is written as '-'. The cast gives back the
    // script's letter because the object faces direction 0, where the frame id is drawn unchanged.
    shown += char(p->gfx ? p->gfx : '-');
  }
  EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TimeAccounting,
    ::testing::Values(
        TimeCase{"one frame per sub-tick at delay 3", 1,
                 [](ScriptAsm& s) {
                   // The fourth call finds the end of the script, and the last frame stays, hence
                   // the second C.
                   s.Frame(3, F('A'));
                   s.Frame(3, F('B'));
                   s.Frame(3, F('C'));
                 },
                 "ABCC"},
        TimeCase{"delay 9 stays three sub-ticks", 1,
                 [](ScriptAsm& s) {
                   s.Frame(9, F('A'));
                   s.Frame(9, F('B'));
                 },
                 "AAABBB"},
        TimeCase{"three frames of delay 1 pass in one call", 1,
                 [](ScriptAsm& s) {
                   // The first call owes 3 and each frame pays 1, so A and B are passed over
                   // within the call and only C is left to be seen.
                   s.Frame(1, F('A'));
                   s.Frame(1, F('B'));
                   s.Frame(1, F('C'));
                   s.Frame(3, F('D'));
                 },
                 "CD"},
        TimeCase{"delay 4 carries the remainder over", 1,
                 [](ScriptAsm& s) {
                   for (char f : std::string("ABCDE")) s.Frame(4, F(f));
                 },
                 "ABCCD"},
        TimeCase{"seqWait keeps the frame", 1,
                 [](ScriptAsm& s) {
                   s.Frame(3, F('A'));
                   s.Wait(6);
                   s.Frame(3, F('B'));
                 },
                 "AAAB"},
        TimeCase{"commands take no time", 1,
                 [](ScriptAsm& s) {
                   s.Frame(3, F('A'));
                   s.SetByte(oGp0);
                   s.SetRepeat(2);
                   s.Frame(3, F('B'));
                 },
                 "AB"},
        TimeCase{"plain delays shorten as the game speeds up", 2,
                 [](ScriptAsm& s) {
                   // A plain delay is not multiplied by GameSpeed: 6 still covers 6 / 3 = 2 calls
                   // at speed 2.
                   s.Frame(6, F('A'));
                   s.Frame(6, F('B'));
                 },
                 "AABB"},
        TimeCase{"seqScaledFrame scales with the game speed", 2,
                 [](ScriptAsm& s) {
                   // Here the delay is multiplied: 3 * 2 = 6 gives two calls for each scaled
                   // frame, while the plain frame after them keeps its 3.
                   s.ScaledFrame(3, F('A'));
                   s.ScaledFrame(3, F('B'));
                   s.Frame(3, F('C'));
                 },
                 "AABBC"},
        TimeCase{"seqEnd leaves the last frame", 1, [](ScriptAsm& s) { s.Frame(3, F('A')); }, "AAA"},
        TimeCase{"a loop restarts on the sub-tick its last frame ends", 1,
                 [](ScriptAsm& s) {
                   s.Frame(3, F('A'));
                   s.Frame(3, F('B'));
                   s.Frame(3, F('C'));
                   s.Restart();
                 },
                 "ABCABCA"},
        TimeCase{"a one-frame loop shows its frame every sub-tick", 1,
                 [](ScriptAsm& s) {
                   s.Frame(3, F('A'));
                   s.Restart();
                 },
                 "AAAA"},
        TimeCase{"short frames run round the loop within one call", 1,
                 [](ScriptAsm& s) {
                   // Going back to the start costs no time. The first call reads A, B and A again
                   // before its 3 are paid and shows A; the next reads B, A, B and shows B.
                   s.Frame(1, F('A'));
                   s.Frame(1, F('B'));
                   s.Restart();
                 },
                 "ABAB"},
        TimeCase{"a loop that starts with a command runs it on each restart", 1,
                 [](ScriptAsm& s) {
                   // The wait is part of the loop, so it runs on each pass. At first there is no
                   // frame to hold, hence '-'; later it holds B for one more call, hence BB.
                   s.Wait(3);
                   s.Frame(3, F('A'));
                   s.Frame(3, F('B'));
                   s.Restart();
                 },
                 "-ABBABB"}));

// The account goes on falling after the script has ended, by 3 a call: 0, -3, -6. Starting another
// script therefore has to reset it, or the new script would rush through its first frames to pay
// the debt.
TEST_F(ScriptWorld, EveryCallConsumesTicksPerSyncEvenWithoutAScript) {
  Install([](ScriptAsm& s) {
    s.Seq("t");
    s.Frame(3, F('A'));
    s.End();
  });
  OPPN* p = Object();
  InitSeq(p, At("t"));
  ProcessSeq(p);
  EXPECT_EQ(p->seq_repeats, 0);
  ProcessSeq(p);  // reads seqEnd
  EXPECT_EQ(p->seq_ptr, nullptr);
  EXPECT_EQ(p->seq_repeats, -3);
  ProcessSeq(p);
  EXPECT_EQ(p->seq_repeats, -6);
  p->seq_repeats = INT32_MIN + 1;  // the account wraps instead of overflowing
  ProcessSeq(p);
  // INT32_MIN + 1 - 3 lies two below the smallest value and wraps to INT32_MAX - 1. The
  // subtraction must not be done as plain signed arithmetic, where overflow is undefined.
  EXPECT_EQ(p->seq_repeats, INT32_MAX - 1);
  EXPECT_EQ(p->gfx, F('A'));
}

// The drawing key follows the position the object has now, left of and
// above the map origin too (an arithmetic shift rounds down).
TEST_F(ScriptWorld, ScreenPositionFollowsThePositionEveryCall) {
  struct Row {
    int32_t x, y, scrnx, scrny;
  };
  for (Row r : {Row{100, 40, 60, 70}, Row{-17, 2, -19, -8}, Row{-1, -2, 1, -2}, Row{-3, 0, -3, -2},
                Row{SENTINEL_LO, SENTINEL_LO, 0, SENTINEL_LO}}) {
    OPPN* p = Object();
    InitSeq(p, nullptr);
    p->xpos = r.x;
    p->ypos = r.y;
    ProcessSeq(p);
    EXPECT_EQ(p->scrnx, r.scrnx) << r.x << "," << r.y;
    EXPECT_EQ(p->scrny, r.scrny) << r.x << "," << r.y;
  }
}

// How often the body of a repeat loop runs.
int32_t BodyRuns(OPPN* p, const uint16_t* script) {
  InitSeq(p, script);
  p->sqf_gp0 = 0;
  int32_t runs = 0;
  for (int32_t i = 0; i < 200 && p->seq_ptr; i++) {
    ProcessSeq(p);
    if (p->gfx == F('B')) runs++;
  }
  return runs;
}

TEST_F(ScriptWorld, RepeatRunsTheBodyNTimesAndOnceForZero) {
  Install([](ScriptAsm& s) {
    for (int32_t n : {0, 1, 3}) {
      s.Seq("r" + std::to_string(n));
      s.SetRepeat(n);
      // The label stands after the command that sets the count. If the loop jumped back to before
      // it, the count would be set afresh on each pass and the loop would never end.
      s.Label("body");
      s.Frame(3, F('B'));
      s.Frame(3, F('C'));
      s.Repeat("body");
      s.End();
    }
  });
  OPPN* p = Object();
  // The count is tested at the end of the body, so the body has already run once when a count of 0
  // is looked at.
  EXPECT_EQ(BodyRuns(p, At("r0")), 1);
  EXPECT_EQ(BodyRuns(p, At("r1")), 1);
  EXPECT_EQ(BodyRuns(p, At("r3")), 3);
}

TEST_F(ScriptWorld, RandomRepeatCountsIncludeBothBounds) {
  Install([](ScriptAsm& s) {
    s.Seq("r");
    // The upper bound comes first: the counts run from 2 to 5, both included.
    s.SetRepeatRnd(5, 2);
    s.Label("body");
    s.Frame(3, F('B'));
    s.Frame(3, F('C'));
    s.Repeat("body");
    s.End();
  });
  OPPN* p = Object();
  std::set<int32_t> seen;
  for (uint32_t seed = 1; seed < 200; seed++) {
    RndSeed = seed * 7919;
    uint32_t before = RndSeed2;
    seen.insert(BodyRuns(p, At("r")));
    // Repeat counts must come from RndSeed and leave RndSeed2 alone; random waits, tested below,
    // do the opposite.
    EXPECT_EQ(RndSeed2.load(), before) << "only the lockstep generator is drawn";
  }
  EXPECT_EQ(seen, (std::set<int32_t>{2, 3, 4, 5}));
}

TEST_F(ScriptWorld, RandomWaitExcludesItsUpperBoundAndScalesWithGameSpeed) {
  Install([](ScriptAsm& s) {
    s.Seq("w");
    // Same argument order as the random repeat, but here 5 is never drawn: the draws are 2, 3 and
    // 4.
    s.WaitRnd(5, 2);
    s.Frame(3, F('A'));
    s.End();
  });
  OPPN* p = Object();
  for (int32_t speed : {1, 2}) {
    GameSpeed = speed;
    std::set<int32_t> ticks;
    for (uint32_t seed = 1; seed < 100; seed++) {
      RndSeed2 = seed * 104729;
      uint32_t lockstep = RndSeed;
      InitSeq(p, At("w"));
      ProcessSeq(p);  // the wait alone is long enough to end the call
      // The call has already taken its 3, so adding them back gives the whole wait. A draw of 2 at
      // speed 1 waits 2 * 3 = 6 ticks; a draw of 4 at speed 2 waits 4 * 3 * 2 = 24.
      ticks.insert(p->seq_repeats + 3);
      EXPECT_EQ(RndSeed.load(), lockstep);
    }
    EXPECT_EQ(ticks, (std::set<int32_t>{6 * speed, 9 * speed, 12 * speed}));
  }
}

TEST_F(ScriptWorld, IfRandomBranchesWhenTheDrawIsBelowK) {
  Install([](ScriptAsm& s) {
    for (int32_t k : {0, 1, 4}) {
      s.Seq("k" + std::to_string(k));
      // The draw lies in 0 to 3 and branches when it is below k, so k = 0 never branches and k = 4
      // does so each time.
      s.IfRandom(k, 4, "yes");
      s.Frame(3, F('N'));
      s.End();
      s.Label("yes");
      s.Frame(3, F('Y'));
      s.End();
    }
  });
  OPPN* p = Object();
  for (int32_t k : {0, 1, 4}) {
    int32_t yes = 0;
    for (uint32_t seed = 1; seed <= 400; seed++) {
      RndSeed = seed * 2654435761u;
      InitSeq(p, At("k" + std::to_string(k)));
      ProcessSeq(p);
      yes += p->gfx == F('Y');
    }
    if (k == 0) { EXPECT_EQ(yes, 0); }
    if (k == 4) { EXPECT_EQ(yes, 400); }
    // One chance in four over 400 seeds gives about 100 branches. The wide margin asks only that
    // the draw is roughly even, not for an exact count from the generator.
    if (k == 1) { EXPECT_TRUE(yes > 50 && yes < 150) << yes; }
  }
}

struct GfxCase {
  uint32_t frame;
  int32_t direction;
  uint8_t noflip;
  uint32_t gfx;
};

class FrameMapping : public ScriptWorld, public ::testing::WithParamInterface<GfxCase> {};

// Directions 1 and 2 add the bit M, and directions 2 and 3 use the next frame id, so frame 100 in
// direction 2 becomes 101 | M. With noflip set, or in direction 4, the id passes through
// unchanged.
TEST_P(FrameMapping, DirectionAndFlagsChooseTheDrawnFrame) {
  const GfxCase& c = GetParam();
  Install([&](ScriptAsm& s) {
    s.Seq("f");
    s.SetStart();
    s.Frame(3, c.frame);
    s.Restart();
  });
  OPPN* p = Object(100, 40);
  InitSeq(p, At("f"));
  p->direction = c.direction;
  p->sqf_noflip = c.noflip;
  ProcessSeq(p);
  EXPECT_EQ(p->gfx, c.gfx);
  // frameno keeps the id as the script wrote it, and only gfx carries the effect of the direction.
  EXPECT_EQ(uint32_t(p->frameno), c.frame);
  EXPECT_EQ(p->scrnx, 60);
  EXPECT_EQ(p->scrny, 70);
}

// M is the bit added in directions 1 and 2. NB is part of the script's frame id and stops the step
// to the next id in directions 2 and 3; M is still added. Frame 0 stays 0 in directions 2 and 3,
// so an empty frame never turns into a real one.
constexpr uint32_t M = 0x10000000, NB = 0x2000000;
INSTANTIATE_TEST_SUITE_P(Directions, FrameMapping,
                         ::testing::Values(GfxCase{100, 0, 0, 100}, GfxCase{100, 1, 0, 100 | M},
                                           GfxCase{100, 2, 0, 101 | M}, GfxCase{100, 3, 0, 101},
                                           GfxCase{100 | NB, 1, 0, 100 | NB | M}, GfxCase{100 | NB, 2, 0, 100 | NB | M},
                                           GfxCase{100 | NB, 3, 0, 100 | NB}, GfxCase{100, 4, 0, 100},
                                           GfxCase{100, 0, 1, 100}, GfxCase{100, 1, 1, 100},
                                           GfxCase{100, 2, 1, 100}, GfxCase{100, 3, 1, 100},
                                           GfxCase{0, 2, 0, 0}, GfxCase{0, 3, 0, 0}));

struct TurnCase {
  int32_t direction, a, b, dx, dy;
};

class Turning : public ScriptWorld, public ::testing::WithParamInterface<TurnCase> {};

// The first value runs along the facing direction and the second across it. This is not a true
// rotation: the second value keeps its sign, so (4, 2) becomes (2, 4) in direction 1, (-4, 2) in 2
// and (2, -4) in 3. Direction 7 acts like 0, so values are not reduced modulo 4.
TEST_P(Turning, MoveRelAndMovStepsTurnAlike) {
  const TurnCase& c = GetParam();
  Install([&](ScriptAsm& s) {
    s.Seq("seq");
    s.MoveRel(c.a, c.b);
    s.Frame(3, F('A'));
    s.End();
    s.Mov("mov");
    s.Step(c.a, c.b, 0);
    s.End();
  });
  OPPN* p = Object(500, 500);
  p->direction = c.direction;
  InitSeq(p, At("seq"));
  ProcessSeq(p);
  EXPECT_EQ(p->xpos - 500, c.dx);
  EXPECT_EQ(p->ypos - 500, c.dy);
  // A second object starts from the same place, so the MOV step is measured alone and not on top
  // of the SEQ move.
  OPPN* q = Object(500, 500);
  q->direction = c.direction;
  InitMov(q, At("mov"));
  ProcessMov(q);
  EXPECT_EQ(q->xpos - 500, c.dx);
  EXPECT_EQ(q->ypos - 500, c.dy);
}

INSTANTIATE_TEST_SUITE_P(Directions, Turning,
                         ::testing::Values(TurnCase{0, 4, 2, 4, 2}, TurnCase{1, 4, 2, 2, 4}, TurnCase{2, 4, 2, -4, 2},
                                           TurnCase{3, 4, 2, 2, -4}, TurnCase{7, 4, 2, 4, 2},
                                           TurnCase{1, 3, 1, 1, 3}, TurnCase{2, 3, 1, -3, 1}));

// None of these commands takes time, so a single call runs them all and stops at the frame. They
// act in script order: zadjust ends at 40 - 3 = 37, and flags go from 3 to 0x4003 to 0x4002.
TEST_F(ScriptWorld, FieldCommandsActOnTheNamedOffsets) {
  Install([](ScriptAsm& s) {
    s.Seq("f");
    s.SetDword(oZadjust, 40);
    s.AddDword(oZadjust, -3);
    s.OrDword(oFlags, 0x4000);
    s.AndDword(oFlags, ~0x1u);
    s.XorDword(offsetof(OPPN, direction), 1);
    // The source offset comes first and the destination second, so the 7 in numcarried arrives in
    // teamremap.
    s.CopyDword(offsetof(OPPN, numcarried), offsetof(OPPN, teamremap));
    s.SetByte(oGp0);
    s.Op(seqToggleByte, {oTrigger});
    s.ClrByte(offsetof(OPPN, sqf_recoil));
    s.TurnBack();
    s.Op(seqSetPos, {33, 44});
    s.Frame(3, F('A'));
    s.End();
  });
  OPPN* p = Object();
  p->flags = 0x3;
  p->direction = 0;
  p->numcarried = 7;
  p->sqf_recoil = 1;
  InitSeq(p, At("f"));
  ProcessSeq(p);
  EXPECT_EQ(p->zadjust, 37);
  EXPECT_EQ(p->flags, 0x4002u);
  EXPECT_EQ(p->direction, 2);  // 0 xor 1 = 1, turned back = 2
  EXPECT_EQ(p->teamremap, 7);
  EXPECT_EQ(p->sqf_gp0, 1);
  EXPECT_EQ(p->sqf_trigger, 1);
  EXPECT_EQ(p->sqf_recoil, 0);
  EXPECT_EQ(p->xpos, 33);
  EXPECT_EQ(p->ypos, 44);
}

// A script that puts its object into the second pass during the first has the
// object run again in the second pass of the same sub-tick.
TEST_F(ScriptWorld, AnObjectItsScriptMovesToTheSecondPassRunsAgainInIt) {
  Install([](ScriptAsm& s) {
    s.Seq("j");
    s.OrDword(oFlags, OF_SECONDPASS);
    for (char f : std::string("ABC")) s.Frame(3, F(f));
    s.End();
  });
  OPPN* p = Object();
  p->main_prg = PrgId::SimpleIcon_prg;
  InitSeq(p, At("j"));
  ProcessNME();
  // The first pass shows A and sets the flag, and the second pass of the same ProcessNME call runs
  // the object again and shows B. In the next call it belongs to the second pass alone and moves
  // on by one frame, to C.
  EXPECT_EQ(p->gfx, F('B'));
  ProcessNME();
  EXPECT_EQ(p->gfx, F('C'));
}

TEST_F(ScriptWorld, TestsBranchOnFieldsBytesGlobalsAndOtherRecords) {
  Install([](ScriptAsm& s) {
    // Each test becomes a script of its own that shows Y if the branch is taken and N if not.
    // Labels belong to their script, so all of them can use the name yes.
    auto test = [&](const char* name, std::function<void(ScriptAsm&)> branch) {
      s.Seq(name);
      branch(s);
      s.Frame(3, F('N'));
      s.End();
      s.Label("yes");
      s.Frame(3, F('Y'));
      s.End();
    };
    // The mask comes before the value: 0x135 & 0xF0 is 0x30 and matches, 0x145 & 0xF0 is 0x40 and
    // does not.
    test("eq", [](ScriptAsm& s) { s.IfDwordEq(oFlags, 0xF0, 0x30, "yes"); });
    test("ne", [](ScriptAsm& s) { s.IfDwordNe(oFlags, 0xF0, 0x30, "yes"); });
    test("set", [](ScriptAsm& s) { s.IfByteSet(oGp0, "yes"); });
    test("clr", [](ScriptAsm& s) { s.IfByteClr(oGp0, "yes"); });
    // Globals are masked in the same way: 16 & 7 is 0 and matches, 17 & 7 is 1 and does not.
    test("geq", [](ScriptAsm& s) { s.Op(seqIfGlobalEq, {"SyncCount", 7, 0, "yes"}); });
    test("gne", [](ScriptAsm& s) { s.IfGlobalNe("SyncCount", 7, 0, "yes"); });
    test("objeq", [](ScriptAsm& s) {
      s.IfObjDwordEq(offsetof(OPPN, destOppn), offsetof(OPPN, flags), 0x4, 0x4, "yes");
    });
    test("objset", [](ScriptAsm& s) {
      s.Op(seqIfObjByteSet, {int32_t(offsetof(OPPN, destOppn)), oGp0, "yes"});
    });
    test("objclr", [](ScriptAsm& s) {
      s.Op(seqIfObjByteClr, {int32_t(offsetof(OPPN, destOppn)), oGp0, "yes"});
    });
  });
  OPPN* p = Object();
  OPPN* d = Object();
  auto run = [&](const char* name) {
    InitSeq(p, At(name));
    ProcessSeq(p);
    return p->gfx == F('Y');
  };
  p->flags = 0x135;
  EXPECT_TRUE(run("eq"));
  EXPECT_FALSE(run("ne"));
  p->flags = 0x145;
  EXPECT_FALSE(run("eq"));
  EXPECT_TRUE(run("ne"));
  EXPECT_FALSE(run("set"));  // InitSeq clears sqf_gp0
  EXPECT_TRUE(run("clr"));
  SyncCount = 16;
  EXPECT_TRUE(run("geq"));
  EXPECT_FALSE(run("gne"));
  SyncCount = 17;
  EXPECT_FALSE(run("geq"));
  EXPECT_TRUE(run("gne"));
  SyncCount = 0;
  // Without a destOppn none of the record tests branch.
  p->destOppn = nullptr;
  // With no other record to look at, the set test and the clear test both fail to branch, so
  // neither can stand in for the negation of the other.
  EXPECT_FALSE(run("objeq"));
  EXPECT_FALSE(run("objset"));
  EXPECT_FALSE(run("objclr"));
  p->destOppn = d;
  d->flags = 0x4;
  d->sqf_gp0 = 1;
  EXPECT_TRUE(run("objeq"));
  EXPECT_TRUE(run("objset"));
  EXPECT_FALSE(run("objclr"));
  d->flags = 0;
  d->sqf_gp0 = 0;
  EXPECT_FALSE(run("objeq"));
  EXPECT_TRUE(run("objclr"));
}

// The init script passes straight on to main, and main into sub, so the first frame is S. The jump
// skips X, and the last Restart loops on D.
TEST_F(ScriptWorld, JumpsGosubsAndSubScripts) {
  Install([](ScriptAsm& s) {
    s.Seq("main");
    s.Gosub("sub");
    s.Frame(3, F('C'));
    s.Jump("far");
    s.Frame(3, F('X'));
    s.Label("far");
    // The gosub has used the restart point to find its way back, so main sets a new one here; the
    // Restart below then returns to D.
    s.SetStartJump("loop");
    s.Label("loop");
    s.Frame(3, F('D'));
    s.Restart();
    s.Seq("sub");
    s.Frame(3, F('S'));
    s.Restart();  // back after the gosub
    s.Seq("init");
    s.InitSeq("main");
  });
  OPPN* p = Object();
  InitSeq(p, At("init"));
  std::string shown;
  for (int32_t i = 0; i < 5; i++) {
    ProcessSeq(p);
    shown += char(p->gfx);
  }
  EXPECT_EQ(shown, "SCDDD");
  EXPECT_EQ(p->seq_start.get(), At("main.loop"));
}

TEST_F(ScriptWorld, SetActionContinuesWhereTheNewActionLeavesTheScript) {
  Install([](ScriptAsm& s) {
    s.Seq("stand");
    s.SetStart();
    s.Frame(3, F('S'));
    s.Restart();
    s.Seq("oneshot");
    s.Frame(3, F('A'));
    s.SetAction(2);
    s.Frame(3, F('I'));  // reached only inside a house
    s.End();
  });
  // The action command looks its script up in this table by character type and action, so the
  // entry has to be filled in before the script runs.
  ActionSeqs[ctTenantM][2] = At("stand");
  OPPN* p = Object();
  p->oppntype = ctTenantM;
  p->action = 3;
  InitSeq(p, At("oneshot"));
  ProcessSeq(p);
  ProcessSeq(p);
  EXPECT_EQ(p->gfx, F('S'));
  EXPECT_EQ(p->action, 2);
  // Action 2 takes over within the same call: its first command moves the loop point one word on,
  // past itself, and S is shown at once.
  EXPECT_EQ(p->seq_start.get(), At("stand") + 1) << "the loop point after seqSetStart";

  OPPN* q = Object();
  q->oppntype = ctTenantM;
  // Inside a house SetAction changes only the action, so the old script runs on past the command
  // and shows I.
  q->sqf_inhouse = 1;
  InitSeq(q, At("oneshot"));
  ProcessSeq(q);
  ProcessSeq(q);
  EXPECT_EQ(q->gfx, F('I'));
  EXPECT_EQ(q->action, 2);
}

TEST_F(ScriptWorld, CallsAndCallBranchesUseTheCallbackTable) {
  Install([](ScriptAsm& s) {
    s.Seq("c");
    s.CallBranch("SeqIfDestOppnInHouse", "inside");
    s.Frame(3, F('O'));
    s.End();
    s.Label("inside");
    s.Frame(3, F('I'));
    s.End();
    s.Seq("fence");
    s.Call("SeqSetFenceRepeats");
    s.Label("body");
    s.Frame(3, F('B'));
    s.Repeat("body");
    s.End();
  });
  OPPN* p = Object();
  OPPN* d = Object();
  p->destOppn = d;
  InitSeq(p, At("c"));
  ProcessSeq(p);
  EXPECT_EQ(p->gfx, F('O'));
  // The callback looks at the object p is aimed at, not at p itself, so setting the byte on d is
  // enough to change the branch.
  d->sqf_inhouse = 1;
  InitSeq(p, At("c"));
  ProcessSeq(p);
  EXPECT_EQ(p->gfx, F('I'));
  InitSeq(p, At("fence"));  // without a current house: 3 repeats
  ProcessSeq(p);
  // Only the first B has been shown and Repeat has not been read yet, so the count is still the
  // full 3.
  EXPECT_EQ(p->seq_reploop, 3);
}

TEST_F(ScriptWorld, SpawnMakesTheTemplateObjectBesideTheParent) {
  Install([](ScriptAsm& s) {
    s.Seq("child");
    s.Frame(3, F('K'));
    s.End();
    s.Seq("parent");
    s.Spawn(5);
    s.Frame(3, F('P'));
    s.End();
    s.Mov("mparent");
    s.Spawn(5);
    s.Step(1, 0, 0);
    s.End();
  });
  // The template supplies the child's script, so its seq is pointed at the script installed by
  // this test.
  ObjTemplates[5].seq = At("child");
  OPPN* p = Object(200, 300);
  p->zadjust = -12;
  p->direction = 3;
  int32_t freeBefore = OppnFreeCount;
  InitSeq(p, At("parent"));
  ProcessSeq(p);
  OPPN* c = p->next;
  // This has to stop the test: if nothing was spawned, p->next is not the child and the checks
  // below would read some other object.
  ASSERT_EQ(OppnFreeCount, freeBefore - 1);
  EXPECT_EQ(c->destOppn.get(), p);
  EXPECT_EQ(c->zadjust, -12);
  EXPECT_EQ(c->direction, 3);
  EXPECT_EQ(c->xpos, 200);
  EXPECT_EQ(c->seq_ptr.get(), At("child"));
  EXPECT_EQ(c->main_prg, PrgId::Animate_prg);
  // From a MOV script the child keeps its own direction.
  InitMov(p, At("mparent"));
  ProcessMov(p);
  // The new child is linked directly behind the parent, ahead of the earlier one. That one faces 3
  // like its parent, so a 0 here also shows that a second child was made.
  EXPECT_EQ(p->next->direction, 0);
  EXPECT_EQ(p->next->destOppn.get(), p);
}

TEST_F(ScriptWorld, SoundsDrawFromRandom2OnlyWhenTheyPlay) {
  Install([](ScriptAsm& s) {
    s.Seq("snd");
    s.RandomSound({SND_HAMMR3, SND_HAMMR4, SND_HAMMR5});
    s.Sound(SND_HAMMR1);
    s.Frame(3, F('A'));
    s.End();
  });
  OPPN* p = Object();
  // Bit 0x4000 marks a character and a null region means it is off screen; the two together
  // silence both sound commands.
  p->flags = 0x4000;  // a character: heard only on screen
  p->pRegion = nullptr;
  uint32_t before = RndSeed2;
  InitSeq(p, At("snd"));
  ProcessSeq(p);
  EXPECT_EQ(RndSeed2.load(), before);
  // The random sound carries a list of ids in the script. If silence left them unread, the next
  // one would be taken for a command.
  EXPECT_EQ(p->gfx, F('A')) << "the ids are skipped with the command";
  p->flags = 0;  // any other object always plays
  InitSeq(p, At("snd"));
  ProcessSeq(p);
  EXPECT_NE(RndSeed2.load(), before);
}

TEST_F(ScriptWorld, IllegalWordsStopWithTheirTexts) {
  ScriptImage img;
  // Offsets are in bytes and words are 16 bits wide, so offset 4 is 0x4032 (16434), offset 6 is
  // 0x7FFF (32767) and offset 8 is the seqWait marked as the start of a MOV script.
  img.words = {seqEnd, seqEnd, 0x4032, 0x7FFF, seqWait, 3};
  img.item = {ScriptKind::Seq, ScriptKind::Seq, ScriptKind::Seq, ScriptKind::Seq, ScriptKind::Mov, ScriptKind::None};
  InstallScriptImage(img);
  OPPN* p = Object();
  InitSeq(p, ScriptAtOffset(4));
  EXPECT_EQ(FatalTextOf([&] { ProcessSeq(p); }), "Attempt to execute illegal SEQ command 16434.");
  InitSeq(p, ScriptAtOffset(6));
  EXPECT_EQ(FatalTextOf([&] { ProcessSeq(p); }), "Attempt to execute illegal SEQ command 32767.");
  InitMov(p, ScriptAtOffset(8));
  // The MOV interpreter stops with a text that has no number, unlike the SEQ one.
  EXPECT_EQ(FatalTextOf([&] { ProcessMov(p); }), "Attempt to execute illegal SEQ command.");
}

TEST_F(ScriptWorld, MovIllegalCommandsAllStop) {
  // Wait, WaitRnd, TurnBack and ScaledFrame run in SEQ scripts above, so what is refused here is
  // their use in a MOV script, not the words themselves.
  for (SeqCmd c : {seqWait, seqWaitRnd, seqTurnFront, seqTurnBack, seqScaledFrame}) {
    ScriptImage img;
    // The command sits at byte offset 4, after two end words, and the values behind it fill the
    // places where operands would be.
    img.words = {seqEnd, seqEnd, uint16_t(c), 3, 0, 0};
    img.item = {ScriptKind::Seq, ScriptKind::Seq, ScriptKind::Mov, ScriptKind::None, ScriptKind::None,
                ScriptKind::None};
    InstallScriptImage(img);
    OPPN* p = Object();
    InitMov(p, ScriptAtOffset(4));
    EXPECT_EQ(FatalTextOf([&] { ProcessMov(p); }), "Attempt to execute illegal SEQ command.") << c;
  }
}

}  // namespace

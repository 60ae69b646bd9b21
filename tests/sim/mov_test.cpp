/*
 * Runs short hand-assembled scripts on an object and checks where each ProcessMov call leaves it.
 * Each test installs its scripts first, because InitMov and InitSeq are given the addresses that
 * At finds for their labels. The table of cases compares whole paths, call by call. The tests
 * after it look at the state kept between calls: the repeat counter, the script pointers, and what
 * starting a SEQ script does to them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "script_fixture.h"
#include "sim/mov.h"
#include "sim/seq.h"

namespace {

struct Pos {
  int32_t x, y, z;
  bool operator==(const Pos&) const = default;
};
// Has to stay in the namespace of Pos, where gtest finds it by argument lookup and so prints
// readable positions when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Pos& p) { return o << "(" << p.x << "," << p.y << "," << p.z << ")"; }

struct MovCase {
  const char* what;
  int32_t direction;
  std::function<void(ScriptAsm&)> script;
  std::vector<Pos> after;  // position after each call, from (100, 100, 0)
};

// ScriptWorld already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MovSteps : public ScriptWorld, public ::testing::WithParamInterface<MovCase> {};

TEST_P(MovSteps, OneStepPerCall) {
  const MovCase& c = GetParam();
  Install([&](ScriptAsm& s) {
    s.Mov("m");
    c.script(s);
    s.End();
  });
  OPPN* p = Object(100, 100);
  p->direction = c.direction;
  InitMov(p, At("m"));
  std::vector<Pos> after;
  // The list's length sets the number of calls, so a last position given twice checks that a
  // finished script leaves the object where it is.
  for (size_t i = 0; i < c.after.size(); i++) {
    ProcessMov(p);
    after.push_back({p->xpos, p->ypos, p->zadjust});
  }
  EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, MovSteps,
    ::testing::Values(
        MovCase{"a prefix of -0x4000 - 3 makes the step three times", 0,
                [](ScriptAsm& s) {
                  s.Times(3);
                  s.Step(2, 0, -1);
                  s.Step(0, 5, 0);
                },
                {{102, 100, -1}, {104, 100, -2}, {106, 100, -3}, {106, 105, -3}, {106, 105, -3}}},
        MovCase{"a prefix of -0x4000 makes the step once", 0,
                [](ScriptAsm& s) {
                  s.Times(0);
                  s.Step(2, 0, 0);
                  s.Step(0, 1, 0);
                },
                {{102, 100, 0}, {102, 101, 0}}},
        MovCase{"steps turn with the direction", 1,
                [](ScriptAsm& s) {
                  // Direction 1 swaps the x and y offsets: (3, 1) moves the object by (1, 3), to
                  // (101, 103). Direction 2, in the next case, negates x alone, giving (97, 101).
                  // The z offset is not turned.
                  s.Step(3, 1, 0);
                  s.Step(3, 1, 2);
                },
                {{101, 103, 0}, {102, 106, 2}}},
        MovCase{"facing direction 2", 2, [](ScriptAsm& s) { s.Step(3, 1, 0); }, {{97, 101, 0}, {97, 101, 0}}},
        MovCase{"commands only: all in one call, no movement", 0,
                [](ScriptAsm& s) {
                  s.SetDword(offsetof(OPPN, teamremap), 3);
                  s.SetRepeat(2);
                  s.SetByte(offsetof(OPPN, sqf_gp0));
                },
                {{100, 100, 0}}},
        MovCase{"a repeat loop of steps", 0,
                [](ScriptAsm& s) {
                  // The count is the total number of passes: 2 runs the body twice. Jumping back
                  // costs no call, as the third call already makes the x step again.
                  s.SetRepeat(2);
                  s.Label("l");
                  s.Step(1, 0, 0);
                  s.Step(0, 1, 0);
                  s.Repeat("l");
                },
                {{101, 100, 0}, {101, 101, 0}, {102, 101, 0}, {102, 102, 0}, {102, 102, 0}}},
        MovCase{"a restart loops for ever", 0,
                [](ScriptAsm& s) {
                  s.SetStart();
                  s.Step(1, 0, 0);
                  s.Restart();
                },
                {{101, 100, 0}, {102, 100, 0}, {103, 100, 0}}}));

TEST_F(ScriptWorld, MovRepeatCountFallsOnEveryWordRead) {
  Install([](ScriptAsm& s) {
    s.Mov("m");
    s.Times(3);
    s.SetByte(offsetof(OPPN, sqf_gp0));  // the command read uses up one repetition
    s.Step(1, 0, 0);
    s.Step(0, 1, 0);
    s.End();
  });
  OPPN* p = Object(0, 0);
  InitMov(p, At("m"));
  ProcessMov(p);
  // The count of 3 falls to 2 at SetByte and to 1 at the step, so the step is made twice, not
  // three times.
  EXPECT_EQ(p->mov_repeats, 1);
  ProcessMov(p);
  EXPECT_EQ(p->xpos, 2);
  EXPECT_EQ(p->mov_repeats, 0);
  ProcessMov(p);
  EXPECT_EQ(p->ypos, 1);
}

TEST_F(ScriptWorld, MovCommandsUseTheMovFields) {
  Install([](ScriptAsm& s) {
    s.Seq("anim");
    s.Frame(3, 'A');
    s.End();
    s.Mov("second");
    s.Step(0, 0, 7);
    s.End();
    s.Mov("m");
    s.SetStart();
    s.InitSeq("anim");  // the MOV script goes on after it
    s.Op(seqStrike, {});
    s.InitMov("second");  // and runs the new one at once
  });
  OPPN* p = Object(0, 0);
  OPPN* v = Object(0, 0);
  // With a target set, an unchanged aggressor below cannot be put down to the strike having nobody
  // to hit.
  p->destOppn = v;
  v->flags = 0x4;
  v->htk = 10;
  InitMov(p, At("m"));
  ProcessMov(p);
  EXPECT_EQ(p->seq_ptr.get(), At("anim"));
  EXPECT_EQ(p->zadjust, 7);
  EXPECT_EQ(p->mov_start.get(), At("second"));
  EXPECT_EQ(v->aggressor.get(), nullptr) << "seqStrike does nothing in a MOV script";
}

TEST_F(ScriptWorld, InitSeqClearsTheMovCountersButKeepsTheMovScript) {
  Install([](ScriptAsm& s) {
    s.Seq("a");
    s.Frame(3, 'A');
    s.End();
    s.Mov("m");
    s.Times(5);
    s.Step(1, 0, 0);
    s.End();
  });
  OPPN* p = Object(0, 0);
  InitMov(p, At("m"));
  ProcessMov(p);
  // Set by hand, since this script has no loop, to give InitSeq a value to clear.
  p->mov_reploop = 4;
  EXPECT_EQ(p->mov_repeats, 4);
  InitSeq(p, At("a"));
  EXPECT_EQ(p->mov_repeats, 0);
  EXPECT_EQ(p->mov_reploop, 0);
  // The prefix takes one word, so this is the step, where the pointer stays while repetitions
  // remain.
  EXPECT_EQ(p->mov_ptr.get(), At("m") + 1);
  ResetSeqState(p, At("a"));
  EXPECT_EQ(p->mov_ptr.get(), At("m") + 1);
}

}  // namespace

// The block's checks find each kind of fault in a block of the test's own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "media/sprite_numbers.h"
#include "sim/script_asm.h"
#include "sim/script_check.h"
#include "world/oppn.h"

namespace {

// A sprite id the checks accept, so that a case using it fails only for the fault it is about.
constexpr uint32_t Man = uint32_t(spr::CharFrame(0, spr::CharStand, 0));
constexpr int32_t oRecoil = offsetof(OPPN, sqf_recoil);
constexpr int32_t oTrigger = offsetof(OPPN, sqf_trigger);
// Only its address is used, as the place that refers to a script; no script is ever stored in it
// here.
const uint16_t* Slot;

// One faulty block and the words its problem must contain. No name generator is passed below, so
// gtest numbers the cases and what tells the reader which fault is meant.
struct BadBlock {
  const char* what;
  std::function<void(ScriptAsm&)> write;         // after the two empty scripts
  std::function<void(ScriptImage&)> spoil;       // changes to the assembled image, or null
  const char* expect;                            // part of the problem's text
};

// Each empty script is a single two-byte word, so they fill offsets 0 and 2, where the checks
// require them. A case's own first script therefore starts at offset 4, which is words[2], and is
// entry 2 of img.scripts; the spoil functions below count on these positions.
ScriptImage Build(const BadBlock& c) {
  ScriptAsm s;
  s.Seq("empty");
  s.End();
  s.Seq("empty2");
  s.End();
  c.write(s);
  ScriptImage img = s.Finish();
  // Runs after Finish, so a case can damage the finished words, items or script list directly.
  // Calling an empty std::function would throw, hence the test for null.
  if (c.spoil) c.spoil(img);
  return img;
}

class ScriptChecks : public ::testing::TestWithParam<BadBlock> {};

// The expected text may stand anywhere in the list, so a block that breaks further rules still
// passes; the whole list is printed when the text is missing.
TEST_P(ScriptChecks, FindTheFault) {
  std::vector<std::string> problems = CheckScriptImage(Build(GetParam()));
  std::string all;
  for (const std::string& p : problems) all += p + "\n";
  EXPECT_NE(all.find(GetParam().expect), std::string::npos) << all;
}

// Registers Slot as a place that points at the named script, along with the rules that script must
// keep there. Cases about the paths through a script need this; many faults in a single item must
// be found even when nothing refers to the script.
void Refer(ScriptAsm& s, const char* name, uint32_t rules = 0, ScriptKind kind = ScriptKind::Seq) {
  s.Refer(&Slot, "test", name, kind, rules);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScriptChecks,
    ::testing::Values(
        BadBlock{"a loop of commands", [](ScriptAsm& s) {
                   // Neither SetStart, Sound nor Restart takes time, so the script would go round
                   // for ever within one step of the game.
                   s.Seq("a");
                   s.SetStart();
                   s.Sound(38);
                   s.Restart();
                   Refer(s, "a");
                 },
                 nullptr, "a loop runs without time passing"},
        BadBlock{"a loop of frames without delay", [](ScriptAsm& s) {
                   // The frame's delay is 0, so showing a frame is not enough to make time pass;
                   // the same loop with a delay of 3 appears further down as a sound one.
                   s.Seq("a");
                   s.Label("l");
                   s.Frame(0, Man);
                   s.Jump("l");
                   Refer(s, "a");
                 },
                 nullptr, "a loop runs without time passing"},
        BadBlock{"a MOV loop without a step", [](ScriptAsm& s) {
                   // In a MOV script it is a step that takes time. Writing a field does not, so
                   // this loop never gives control back.
                   s.Mov("m");
                   s.SetStart();
                   s.SetDword(offsetof(OPPN, zadjust), 1);
                   s.Restart();
                   Refer(s, "m", 0, ScriptKind::Mov);
                 },
                 nullptr, "a loop runs without time passing"},
        BadBlock{"a zero-time loop through another action's script", [](ScriptAsm& s) {
                   // Each script ends when read alone. The loop shows only when SetAction is
                   // followed through the table of type 5: action 2 plays stand, which sets action
                   // 3, whose slot plays idle, which sets action 2 again. The last argument of
                   // Refer gives that type.
                   s.Seq("stand");
                   s.SetAction(3);
                   s.End();
                   s.Seq("idle");
                   s.SetAction(2);
                   s.End();
                   s.Refer(&Slot, "ActionSeqs[5][2]", "stand", ScriptKind::Seq, 0, 5);
                   for (int a = 3; a <= 6; a++)
                     s.Refer(&Slot, "ActionSeqs[5][" + std::to_string(a) + "]", "idle", ScriptKind::Seq, 0, 5);
                 },
                 nullptr, "a loop runs without time passing"},
        BadBlock{"a hit that never clears sqf_recoil", [](ScriptAsm& s) {
                   // The random branch jumps over ClrByte, so one of the two paths reaches the end
                   // with sqf_recoil still set. The rule has to hold on every path, not just
                   // somewhere in the script.
                   s.Seq("hit");
                   s.Frame(3, Man);
                   s.IfRandom(1, 2, "skip");
                   s.ClrByte(oRecoil);
                   s.Label("skip");
                   s.SetAction(2);
                   s.End();
                   Refer(s, "hit", RuleHit);
                 },
                 nullptr, "must clear sqf_recoil"},
        BadBlock{"an attack without a blow", [](ScriptAsm& s) {
                   // The trigger is set, so RuleTrigger is met and only the missing Strike is left
                   // to report.
                   s.Seq("att");
                   s.Frame(3, Man);
                   s.SetByte(oTrigger);
                   s.SetAction(2);
                   s.End();
                   Refer(s, "att", RuleStrike | RuleTrigger);
                 },
                 nullptr, "must run seqStrike"},
        BadBlock{"an awaited script without its trigger", [](ScriptAsm& s) {
                   // The counterpart of the case above, with no SetByte(oTrigger) before the end.
                   s.Seq("w");
                   s.Frame(3, Man);
                   s.SetAction(2);
                   s.End();
                   Refer(s, "w", RuleTrigger);
                 },
                 nullptr, "must set sqf_trigger"},
        BadBlock{"a one-shot script that loops", [](ScriptAsm& s) {
                   // The frame's delay makes time pass, so the loop itself is allowed; it is wrong
                   // only because RuleEnds asks for a script that finishes.
                   s.Seq("o");
                   s.SetStart();
                   s.Frame(3, Man);
                   s.Restart();
                   Refer(s, "o", RuleEnds);
                 },
                 nullptr, "must end; it loops"},
        BadBlock{"a one-shot repeat loop that sets its own count again", [](ScriptAsm& s) {
                   // A Repeat loop satisfies RuleEnds as long as its count can run down. Here the
                   // body writes 2 back into seq_reploop on each pass, and a plain field write has
                   // to be recognised as setting the count just as SetRepeat is.
                   s.Seq("o");
                   s.SetRepeat(2);
                   s.Label("l");
                   s.Frame(3, Man);
                   s.SetDword(offsetof(OPPN, seq_reploop), 2);
                   s.Repeat("l");
                   s.SetAction(2);
                   s.End();
                   Refer(s, "o", RuleEnds);
                 },
                 nullptr, "a loop resets its own repeat count"},
        BadBlock{"a one-shot repeat loop that starts its count inside the body", [](ScriptAsm& s) {
                   // The label stands before SetRepeatRnd, so each jump back draws a new count.
                   // Moving the label below that line would make the loop end.
                   s.Seq("o");
                   s.Label("l");
                   s.SetRepeatRnd(4, 2);
                   s.Frame(3, Man);
                   s.Repeat("l");
                   s.End();
                   Refer(s, "o", RuleEnds);
                 },
                 nullptr, "a loop resets its own repeat count"},
        BadBlock{"Random2 for a repeat count", [](ScriptAsm& s) {
                   // A repeat count decides how long the script runs, which is more than sound, so
                   // it may not come from Random2. Op writes the command and its operands
                   // directly.
                   s.Seq("r");
                   s.Op(seqSetRepeatRnd2, {3, 1});
                   s.Frame(3, Man);
                   s.End();
                 },
                 nullptr, "draws from Random2 outside a sound command"},
        BadBlock{"a random wait outside a sound sequence", [](ScriptAsm& s) {
                   // The script shows a frame and is referred to without any rules, so it does not
                   // count as a sound sequence, where this wait would be allowed.
                   s.Seq("r");
                   s.WaitRnd(4, 1);
                   s.Frame(3, Man);
                   s.End();
                   Refer(s, "r");
                 },
                 nullptr, "seqWaitRnd draws from Random2 outside"},
        BadBlock{"a screen test guarding a world change", [](ScriptAsm& s) {
                   // pRegion can differ between computers, so one might take the branch to Strike
                   // while another does not, and their worlds would part. Both branches hold a
                   // frame with a delay, which keeps the zero-time check out of this case.
                   s.Seq("r");
                   s.Label("l");
                   s.IfDwordEq(offsetof(OPPN, pRegion), 0xFFFFFFFF, 0, "off");
                   s.Frame(3, Man);
                   s.Jump("l");
                   s.Label("off");
                   s.Strike();
                   s.Frame(3, Man);
                   s.Jump("l");
                   Refer(s, "r");
                 },
                 nullptr, "tests per-computer state"},
        BadBlock{"a screen test through another object's field", [](ScriptAsm& s) {
                   // The same fault by a longer way: the tested field belongs to the object
                   // destOppn points at, and the guarded change is a write to task instead of a
                   // blow. Both kinds of change have to count.
                   s.Seq("r");
                   s.Label("l");
                   s.IfObjDwordEq(offsetof(OPPN, destOppn), offsetof(OPPN, pRegion), 0xFFFFFFFF, 0, "off");
                   s.Frame(3, Man);
                   s.Jump("l");
                   s.Label("off");
                   s.SetDword(offsetof(OPPN, task), 0);
                   s.Frame(3, Man);
                   s.Jump("l");
                   Refer(s, "r");
                 },
                 nullptr, "tests per-computer state"},
        BadBlock{"an action change followed by a MOV item", [](ScriptAsm& s) {
                   // There is deliberately no End after SetAction, so the next item in the block
                   // is the first one of the MOV script.
                   s.Seq("a");
                   s.Frame(3, Man);
                   s.SetAction(2);
                   s.Mov("m");
                   s.Step(1, 0, 0);
                   s.End();
                 },
                 nullptr, "seqSetAction must be followed by an item of its own kind"},
        BadBlock{"a byte no script may use", [](ScriptAsm& s) {
                   s.Seq("b");
                   s.SetByte(offsetof(OPPN, sqf_lives));
                   s.End();
                 },
                 nullptr, "names a byte that scripts may not use"},
        BadBlock{"a write to destOppn", [](ScriptAsm& s) {
                   // Scripts may test fields through destOppn, as the good block below does, but
                   // may not change where it points.
                   s.Seq("d");
                   s.SetDword(offsetof(OPPN, destOppn), 0);
                   s.End();
                 },
                 nullptr, "may not write"},
        BadBlock{"a reference field that is none", [](ScriptAsm& s) {
                   // The first operand of seqSetObjByte is the offset of a field that refers to
                   // another object, the second a byte offset inside that object. flags holds no
                   // reference, so there is nothing to follow.
                   s.Seq("d");
                   s.Op(seqSetObjByte, {int32_t(offsetof(OPPN, flags)), 3});
                   s.End();
                 },
                 nullptr, "names no reference field"},
        BadBlock{"a house byte past the record", [](ScriptAsm& s) {
                   // owner is a proper reference field, so here the second operand is at fault:
                   // byte 488 lies beyond the end of the house record.
                   s.Seq("d");
                   s.Op(seqSetObjByte, {int32_t(offsetof(OPPN, owner)), 488});
                   s.End();
                 },
                 nullptr, "reaches outside the record"},
        BadBlock{"a frame of no generated sprite", [](ScriptAsm& s) {
                   s.Seq("f");
                   // Types count from 0 and take CharStride ids each, so this product is the first
                   // id after the last type's.
                   s.Frame(3, uint32_t(spr::Id(spr::BankMen, spr::CharTypeCount * spr::CharStride)));
                   s.End();
                 },
                 nullptr, "frame names no generated sprite"},
        BadBlock{"a frame with the mirror bit in the data", [](ScriptAsm& s) {
                   // Man alone is accepted, so the added mirror bit is the whole fault.
                   s.Seq("f");
                   s.Frame(3, Man | spr::Mirror);
                   s.End();
                 },
                 nullptr, "frame names no generated sprite"},
        BadBlock{"an action scripts may not set", [](ScriptAsm& s) {
                   s.Seq("a");
                   s.SetAction(8);
                   s.End();
                 },
                 nullptr, "may only return to action 0, 2 or 3"},
        BadBlock{"a sound outside the script range", [](ScriptAsm& s) {
                   s.Seq("a");
                   s.Sound(162);
                   s.End();
                 },
                 nullptr, "is not a script sound"},
        BadBlock{"an empty repeat range", [](ScriptAsm& s) {
                   // The operands are the maximum and then the minimum, so 1 and 3 leave no count
                   // to draw.
                   s.Seq("a");
                   s.SetRepeatRnd(1, 3);
                   s.End();
                 },
                 nullptr, "max >= min"},
        BadBlock{"a jump into an item", [](ScriptAsm& s) {
                   // The script starts at word 2 and its frame takes three words, so the jump is
                   // word 5 and its address operand word 6, the +4 below. Addresses are byte
                   // offsets: adding 2 moves the target from the frame's first word to its second.
                   s.Seq("j");
                   s.Frame(3, Man);
                   s.Jump("j");
                 },
                 [](ScriptImage& img) { img.words[img.Find("j") / 2 + 4] += 2; },
                 "address operand is not the start of an SEQ item"},
        BadBlock{"seqInitMov naming an SEQ script", [](ScriptAsm& s) {
                   // The label exists, but InitMov needs a MOV script and j is an SEQ script.
                   s.Seq("j");
                   s.InitMov("j");
                   s.Frame(3, Man);
                   s.End();
                 },
                 nullptr, "not the start of a MOV item"},
        BadBlock{"a referrer of the wrong kind", [](ScriptAsm& s) {
                   s.Mov("m");
                   s.Step(1, 0, 0);
                   s.End();
                   // Refer assumes an SEQ script unless told otherwise, while m is a MOV script.
                   Refer(s, "m");
                 },
                 nullptr, "m is not the start of an SEQ item"},
        BadBlock{"a wait in a MOV script", [](ScriptAsm& s) {
                   s.Mov("m");
                   s.Wait(3);
                   s.End();
                 },
                 nullptr, "seqWait in a MOV script"},
        BadBlock{"a gap between scripts", [](ScriptAsm& s) {
                   // Entries 0 and 1 of img.scripts are the empty scripts, so the erased entry 2
                   // is a. Its words stay in the block with no script to own them, between empty2
                   // and b.
                   s.Seq("a");
                   s.End();
                   s.Seq("b");
                   s.End();
                 },
                 [](ScriptImage& img) { img.scripts.erase(img.scripts.begin() + 2); },
                 "leave a gap"},
        BadBlock{"decoded items that differ from the recorded ones", [](ScriptAsm& s) {
                   // item runs parallel to words and marks where items start. The frame covers
                   // words 2 to 4, so a start recorded at word 3 cannot agree with what decoding
                   // the words gives.
                   s.Seq("a");
                   s.Frame(3, Man);
                   s.End();
                 },
                 [](ScriptImage& img) { img.item[3] = ScriptKind::Seq; }, "differ from the assembled ones"},
        BadBlock{"an illegal word", [](ScriptAsm& s) {
                   // words[2] is this script's only word, its seqEnd. 0x4040 is 16448 in decimal,
                   // the form in which the problem quotes it.
                   s.Seq("a");
                   s.End();
                 },
                 [](ScriptImage& img) { img.words[2] = 0x4040; }, "illegal word 16448"},
        BadBlock{"no empty script at offset 2", [](ScriptAsm& s) {
                   // words[1] is the word at offset 2, the seqEnd of the second empty script;
                   // script a itself stays intact.
                   s.Seq("a");
                   s.End();
                 },
                 [](ScriptImage& img) { img.words[1] = uint16_t(seqSetStart); },
                 "offsets 0 and 2 must each hold a lone seqEnd"},
        BadBlock{"an unknown label", [](ScriptAsm& s) {
                   // A label may be used before it is defined, as "off" is above, so a missing one
                   // is known only once the script is complete. The assembler still returns an
                   // image, and the checks must pass the error on.
                   s.Seq("a");
                   s.Jump("nowhere");
                 },
                 nullptr, "no such label: nowhere"},
        BadBlock{"an unknown callback", [](ScriptAsm& s) {
                   s.Seq("a");
                   s.Call("SeqIfOwnerEmpty");  // a condition, not an effect
                   s.End();
                 },
                 nullptr, "no such callback"}));

// Guards against checks that report too much: these scripts use the same commands as the faulty
// ones in ways that are allowed. Comparing with an empty list rather than calling empty() makes a
// failure print the problems.
TEST(ScriptChecks, AGoodBlockHasNoProblems) {
  BadBlock good{"good", [](ScriptAsm& s) {
                  s.Seq("hit");
                  s.Frame(3, Man);
                  s.ClrByte(oRecoil);
                  s.SetAction(2);
                  s.End();
                  Refer(s, "hit", RuleHit | RuleEnds);
                  s.Mov("m");
                  s.SetRepeat(2);
                  // The count is set before the label, so jumping back does not set it again. The
                  // name l is used once more in the next script, since labels belong to their own
                  // script.
                  s.Label("l");
                  s.Times(2);
                  s.Step(1, 0, 0);
                  s.Repeat("l");
                  s.End();
                  Refer(s, "m", RuleEnds, ScriptKind::Mov);
                  // A count set before its loop, and a test of the victim's own state.
                  s.Seq("att");
                  s.SetRepeat(3);
                  s.Label("l");
                  // This branch can skip the blow, yet RuleStrike must be met: a Strike on some
                  // path is enough, whereas sqf_recoil has to be cleared on every path.
                  s.IfObjDwordEq(offsetof(OPPN, destOppn), offsetof(OPPN, flags), 0x10, 0, "miss");
                  s.Strike();
                  s.Label("miss");
                  s.Frame(3, Man);
                  s.Repeat("l");
                  s.SetAction(2);
                  s.End();
                  Refer(s, "att", RuleEnds | RuleStrike);
                },
                nullptr, ""};
  EXPECT_EQ(CheckScriptImage(Build(good)), std::vector<std::string>{});
}

}  // namespace

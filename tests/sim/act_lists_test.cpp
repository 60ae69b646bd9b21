/*
 * Checks the action list table, a run of words in which a subaction number is followed by its
 * operand words. The tests keep their own operand counts, walk the table with them, and use the
 * resulting map of subaction words to judge operands, labels, list positions and the lookup
 * functions. Positions are byte offsets while the walks count words, so the two differ by a factor
 * of four. Other tests hand small made-up tables to the checker, or assemble the source again and
 * compare its layout, its stamp and the ends of its lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sim/act_list_asm.h"
#include "sim/act_lists.h"
#include "support/fatal_catch.h"
#include "support/object_world.h"

namespace {

// Starts its tests from a fresh object world. The tests declared with plain TEST have no such
// fixture and call FreshObjectWorld themselves where they read the table or resolve its operands.
class ActLists : public ::testing::Test {
 protected:
  void SetUp() override { FreshObjectWorld(); }
};

// Operand words per subaction, as the subaction table gives them.
uint32_t OperandWords(uint32_t s) {
  // A number left out here counts as having no operands, so a walk still moves on by one word. A
  // subaction that gains an operand in the table must be added to its group, or the operand is
  // read as the next subaction and the steps after it are off.
  switch (s) {
    case 22: case 32: case 74: case 91: case 119: case 122: case 142:  // numbers
    case 41: case 66: case 79: case 144:                                // labels
    case 27: case 83: case 113: case 114: case 125: case 126: case 139: // lists
    case 23: case 24: case 25: case 99: case 129: case 130: case 131: case 133:  // scripts
    case 65: case 61: case 62:
      return 1;
    // satRepeatTill takes a number and then a label, so a walk steps over three words at it.
    case 38:
      return 2;
    default:
      return 0;
  }
}

// The table decoded from its first word: which words name subactions.
std::vector<bool> Decode() {
  // One flag per word of the table; operand words stay false.
  std::vector<bool> sat(ActListWords, false);
  // In the list at 0x6C, which starts at word 27, satSentence is word 31 and has one operand, so
  // the step is 2 and the walk lands on satDummy at word 33.
  for (uint32_t w = 0; w < ActListWords; w += 1 + OperandWords(ActListData[w])) {
    EXPECT_LT(ActListData[w], SatCount) << "word +0x" << std::hex << 4 * w;
    // The operand count of an unknown number is not known, so nothing behind it can be decoded.
    // The expectation above notes the failure and the remaining flags stay false.
    if (ActListData[w] >= SatCount) break;
    sat[w] = true;
  }
  return sat;
}

TEST_F(ActLists, TheTableDecodesWithoutAGapToItsLastWord) {
  ASSERT_NE(ActListData, nullptr);
  // This walk keeps its end position, which Decode does not return. An unknown word stops it short
  // of ActListWords and a cut-off last operand carries it beyond, so the equality below catches
  // both.
  uint32_t w = 0;
  while (w < ActListWords && ActListData[w] < SatCount) w += 1 + OperandWords(ActListData[w]);
  EXPECT_EQ(w, ActListWords);  // the last list's last operand is the table's last word
  std::vector<bool> sat = Decode();
  // Operand words are compared too: IsSatWord must refuse an operand even when its value is also a
  // valid subaction number.
  for (uint32_t i = 0; i < ActListWords; i++) EXPECT_EQ(IsSatWord(ActListData + i), sat[i]) << i;
  EXPECT_TRUE(CheckActTable(ActListData, ActListWords).empty());
}

TEST_F(ActLists, EveryOperandIsOfItsKind) {
  std::vector<bool> sat = Decode();
  for (uint32_t w = 0; w < ActListWords; w++) {
    // Operand words are reached through the subaction before them, since their value alone does
    // not tell their kind.
    if (!sat[w]) continue;
    const uint32_t s = ActListData[w];
    for (uint32_t k = 1; k <= OperandWords(s); k++) {
      const uint32_t v = ActListData[w + k];
      if (s == 38 && k == 2) continue;  // satRepeatTill's label
      switch (s) {
        // Labels are bare subaction numbers and would fail the range test for numbers; the next
        // test follows them to their targets.
        case 41: case 66: case 79: case 144: break;
        case 27: case 83: case 113: case 114: case 125: case 126: case 139: {
          const uint32_t* to = nullptr;
          // The result alone is not enough, because ActListFromSlotTag also accepts 0 and then
          // gives a null list. A list operand must lead to a real one.
          EXPECT_TRUE(ActListFromSlotTag(v, &to) && to) << "list operand at +0x" << std::hex << 4 * (w + k);
          break;
        }
        case 23: case 24: case 25: case 99: case 129: case 130: case 131: case 133:
          EXPECT_TRUE(IsSeqItem(ActScriptOperand(v))) << "script operand at +0x" << std::hex << 4 * (w + k);
          break;
        case 65:
          EXPECT_NE(ActCallOperand(v), nullptr);
          break;
        // A narrower range than other numbers have: 0 to 13, stored on top of ActNumber. The
        // checker test further down refuses ActNumber + 14 after satSetTask.
        case 74:
          EXPECT_GE(v, ActNumber);
          EXPECT_LE(v, ActNumber + 13);
          break;
        default:  // numbers: never mistaken for a subaction
          // The bias matters for labels as well. A label is found by comparing raw words
          // backwards, so a plain 10 stored as a number could be taken for subaction 10.
          EXPECT_GE(v, ActNumber) << "number operand at +0x" << std::hex << 4 * (w + k);
      }
    }
  }
}

// A label holds no position, only the number of the subaction to go back to. FindLabelBack finds
// the target by searching from the label's own word towards the start of the table.
TEST_F(ActLists, EveryLabelLandsOnASubactionWord) {
  std::vector<bool> sat = Decode();
  int labels = 0;
  for (uint32_t w = 0; w < ActListWords; w++) {
    if (!sat[w]) continue;
    const uint32_t s = ActListData[w];
    // Index of the label word: the second operand for satRepeatTill, the first for the four
    // others. Zero can stand for no label, because an operand has at least its subaction before it
    // and so cannot be word 0.
    uint32_t at = s == 38 ? w + 2 : s == 41 || s == 66 || s == 79 || s == 144 ? w + 1 : 0;
    if (!at) continue;
    labels++;
    const uint32_t* found = FindLabelBack(ActListData + at, ActListData[at]);
    // An equal value is not enough: the nearest match might be an operand, and going on from there
    // would read operands as subactions.
    EXPECT_TRUE(sat[found - ActListData]) << "label at +0x" << std::hex << 4 * at;
    EXPECT_EQ(*found, ActListData[at]);
  }
  // Guards against a table or a decoding that yields hardly any labels, with which the loop would
  // pass without testing much.
  EXPECT_GE(labels, 10);
}

struct CatalogueEntry {
  // Byte offset from the start of the table, a multiple of four.
  uint32_t pos;
  std::vector<uint32_t> sats;  // the subactions in order, operands left out
};

// The subactions of the lists the program's code starts, from their first word.
const CatalogueEntry Catalogue[] = {
    {0x08, {satStartMove, satSetLoop, satStop}},
    {0x18, {satStartMove, satSetLoop, satStop}},
    {0x28, {satStartMove, satDropObject, satContMove, satSetLoop, satStop}},
    {0x40, {satStartMove, satIntoHouse}},
    {0x4C, {satIntoHouse}},
    {0x54, {satGoHome, satStartMove, satIntoHouse, satFinish, satStop}},
    {0x6C, {satGoPrison, satStartMove, satIntoHouse, satImprison, satSentence, satDummy, satRepeatTill, satRelease,
            satNewActLst}},
    {0xA0, {satStartMove, satAttackPerson, satFinish, satStop}},
    {0xB4, {satStartMove, satAttackPerson, satSetLoop, satSetupDestn, satStartMove, satFinish, satStop}},
    {0xD8, {satChooseHseAttPosn, satStartMove, satSummonTelephone, satAttackHouse, satSummonSingleSiteResponse,
            satChooseHseAttPosn, satStartMove, satAttackHouse, satSummonSingleSiteResponse, satAttackHouse,
            satRepHouseDestroy, satSetTask, satSuccess, satNewActLst}},
    {0x160, {satStop}},
    {0x168, {satDie}},
    {0x170, {satStartMove, satPickup, satSetLoop, satStop}},
    {0x188, {satDropObject, satUnconscious, satAfterKnockout, satStartMove, satBuild, satStop}},
    {0x194, {satStartMove, satBuild, satStop}},
    {0x1A4, {satStartMove, satVanish}},
    {0x2D4, {satStartMove, satVanish}},
    {0x1B0, {satStartTime, satStartMove, satDoneRoad, satBuild, satRepeatTill}},
    {0x1D0, {satRepairHouse, satStop}},
    {0x1DC, {satStartMove, satIntoHouse, satRepairHouse, satStop}},
    {0x1F0, {satStartMove, satFaceTarget, satCondemnSite, satPerformSeq, satDetonate, satSetLoop, satPerformSeq,
             satSetLoop, satStop}},
    {0x248, {satStartMove, satFaceTarget, satCondemnSite, satPerformSeq, satDemolish, satSetLoop, satPerformSeq,
             satSetLoop, satGoHome, satStartMove, satVanish}},
    {0x220, {satStartMove, satFaceTarget, satPerformSeq, satSetLoop, satPerformSeq, satSetLoop, satStop}},
    {0x280, {satStartMove, satFaceTask, satPerformSeq, satRemoveObject, satSetLoop, satPerformSeq, satSetLoop,
             satStop}},
    {0x2AC, {satStartMove, satFaceTask, satPerformSeq, satSetLoop, satPerformSeq, satSetLoop, satStop}},
    {0x2E0, {satStartMove, satStop}},
    {0x340, {satGoHomeMaybe, satStartMove, satIntoHouse, satFinish, satStop}},
    {0x35C, {satStartMove, satFinish, satStop}},
    {0x384, {satFirstPatrol, satStartMove, satStop, satWaitTrigger, satSetLoop, satPatrol, satStartMove, satStop,
             satWaitTrigger, satJump}},
    {0x3C4, {satStartMove, satStop, satCall, satWaitTrigger, satFollowLeader}},
    {0x504, {satFindTargetDoor, satStartMove, satIntoHouse, satStartTime, satSetLoop, satDummy, satRepeatTill}},
    {0xAD0, {satPerformSeq, satStartMove, satArrestPerson, satSetLoop, satStop, satSetLoop, satWaitForHeli,
             satSetLoop, satWaitTrigger, satNewActLst}},
    {0xB10, {satSetTask, satResetMoveSpeed, satNewActLst}},
    {0xB60, {satAppearOutOfHouse, satStop, satCagePerson, satNewActLst}},
    {0xB28, {satDummy, satUntilFlag, satDropToGround, satLocateSite, satStartMove, satImprison, satDummy,
             satRepeatTill, satRelease, satNewActLst}},
    {0xC54, {satPerformSeq2, satNewActLst}},
    {0xC64, {satStartMove, satSetTask, satSetLoop, satFaceDestOppn, satPerformSeq2, satNewActLst}},
    {0xC88, {satStop, satWaitTrigger, satFindUndesOnSite, satNewActLst}},
    {0xC9C, {satFindKennel, satStartMove, satFindUndesOnSite, satPerformSeq2, satVanish}},
    {0xCB8, {satFindTargetDoorOff, satStartMove, satFaceBuilding, satPerformAction, satFindTargetGate, satStartMove,
             satSummonTenant, satGoHome, satStartMove, satVanish}},
    {0xD6C, {satFindLHS, satStartMove, satSetLoop, satInitAction, satWaitTrigger, satCall, satUntilFlag, satGoHome,
             satStartMove, satVanish}},
    {0xDA4, {satFindRHS, satStartMove, satSetLoop, satInitAction, satWaitTrigger, satCall, satUntilFlag, satGoHome,
             satStartMove, satVanish}},
    {0xDDC, {satFindTargetGate, satStartMove, satSetLoop, satInitAction, satWaitTrigger, satCall, satUntilFlag,
             satGoHome, satStartMove, satVanish}},
    {0xE60, {satOperateBrazier, satVanish}},
    {0xEEC, {satOperateBeacon, satVanish}},
    {0xEFC, {satOperateBeacon, satDropMe, satKillCharacter, satVanish}},
    {0xF14, {satOperateBribe, satVanish}},
    {0xF38, {satCountdown, satVanish}},
    {0xF48, {satFindNearby, satStartMove, satInitAction, satWaitTrigger, satNewActLst}},
    {0xF64, {satNextBusiness, satStartMove, satIntoHouse, satWaitTrigger, satGotoGate, satStartMove, satNewActLst}},
    {0xFFC, {sat2FindFreeEstate, sat2Delay, sat2PlaceHQ, sat2StartPeople, satVanish}},
    {0x101C, {sat2StartPeople, satVanish}},
    // Lists whose place is given by their use: the waylaid, the thrown, the
    // distraction and the whirl sent at a spot.
    {alWaylaid, {satDummy, satUntilFlag, satFinish}},
    {alWasteHome, {satFindWaste, satStartMove, satRemoveWaste, satUntilFlag, satNewActLst}},
    {alWasteOther, {satFindWaste, satStartMove, satRemoveWaste, satUntilFlag, satGoHome, satStartMove, satIntoHouse,
                    satMoreWaste, satStop}},
    {alPrisoner2, {satNewActLst}},
    {alBrazierCarrier, {satPickup, satFrontGarden, satStartMove, satDropObject, satGoHome, satStartMove, satVanish}},
    // A waster turned away: out into the garden, a show of it, on with the round.
    {alWasterVisit, {satWaitTrigger, satThisGarden, satStartMove, satInitAction, satWaitTrigger, satNewActLst}},
    // A resting undesirable's loiter in its abode's garden, and its visit.
    {alUndesIdle2, {satStartMove, satStop, satInitAction, satWaitTrigger, satNewActLst}},
    {alUndesIdle4, {satStartMove, satVisitHouse, satWaitTrigger, satNewActLst}},
    {0xFCC, {satSetLoop, satStop}},
    {alErrand1, {satStartMove, satStop, satStartTime, satInitAction, satDummy, satRepeatTill, satNewActLst}},
    {alZombie, {satStartTime, satChooseBlkDest, satStartMove, satRepeatTill, satVanish}},
    {alErrand2, {satStartMove, satIntoHouse}},
    {alErrand3, {satStartMove, satIntoHouse, satNewActLst}},
    {alErrand4, {satStartMove, satFaceTask, satDeliverObject, satNewActLst}},
    {0xF24, {satDropObject, satFlyUp, satUnconscious, satNewActLst}},
    // The computer teams' attack on a team's fences (also the player's take-over).
    {0xBD8, {satChooseFencePosn, satStartMove, satSummonTelephone, satAttackFence, satUntilFlag, satFindTargetDoor,
             satStartMove, satCall, satStop}},
    // Named places whose lists hold nothing known: a character given one stands.
    {0x588, {satStop, satNone}},
    {0x9B8, {satStop, satNone}},
    {0xAB8, {satStop, satNone}},
    {0xFD8, {satStop, satNone}},
    {alWaylay, {satStartMove, satSignalUndesAct, satStartTime, satWaylay, satSuccess, satNewActLst}},
    {alWhirlAct, {satStartMove, satSignalUndesAct, satSetLoop, satPerformSeq, satStartTime, satSetLoop, satWhirl,
                  satSuccess, satNewActLst}},
};

// Entries may share words. The list at 0x188 begins with three subactions without operands, so its
// fourth word is at 0x188 + 12 = 0x194, where the entry for 0x194 starts.
TEST_F(ActLists, EachCataloguePositionStartsWithItsSubactions) {
  std::vector<bool> sat = Decode();
  for (const CatalogueEntry& e : Catalogue) {
    ASSERT_EQ(e.pos % 4, 0u);
    // From bytes to words: 0x6C becomes word 27.
    uint32_t w = e.pos / 4;
    for (uint32_t s : e.sats) {
      // Stops the test here, since the lines below would read beyond the table.
      ASSERT_LT(w, ActListWords);
      EXPECT_TRUE(sat[w]) << "+0x" << std::hex << e.pos;
      EXPECT_EQ(ActListData[w], s) << "+0x" << std::hex << e.pos << " word +0x" << 4 * w;
      // Steps by the word found in the table, not by the expected one, so after a mismatch the
      // walk still follows the table's real layout.
      w += 1 + OperandWords(ActListData[w]);
    }
  }
}

// Spot checks of raw operand words. A position is written as the list's start plus four times the
// word's index in the list, with operands counted: in the list at 0x6C, word 4 is satSentence and
// word 5 its number.
TEST_F(ActLists, OperandsNameTheirListsAndNumbers) {
  struct {
    uint32_t pos;  // the operand word
    // The stored form differs by kind: a number is ActNumber plus its value, a list is TagActList
    // plus its byte position, and a label is the bare subaction number.
    uint32_t value;
  } cases[] = {
      {0x6C + 4 * 5, ActNumber + 10800},           // the sentence
      {0x6C + 4 * 8, ActNumber + 1},               // the wait in prison
      {0x6C + 4 * 12, TagActList + alGoHome},      // then home
      {0xB4 + 4 * 4, TagActList + 0xFCC},          // where the defender goes back to
      {0xD8 + 4 * 11, satChooseHseAttPosn},        // the label after satRepHouseDestroy (40)
      {0xD8 + 4 * 13, ActNumber + 0},
      {0x170 + 4 * 2, TagActList + alStand},
      {0x1B0 + 4 * 5, ActNumber + 10000},
      {0x1B0 + 4 * 6, satStartMove},
      {0x340 + 4 * 1, TagActList + 0x35C},
      {0x384 + 4 * 10, satPatrol},
      {0x504 + 4 * 7, ActNumber + 100},
      {0xAD0 + 4 * 11, TagActList + 0xB10},
      {0xB10 + 4 * 1, ActNumber + 7},
      {0xB10 + 4 * 4, TagActList + alPatrol},
      {0xB60 + 4 * 4, TagActList + 0xB28},
      {0xC54 + 4 * 3, TagActList + 0xC64},
      {0xC64 + 4 * 2, ActNumber + 0},
      {0xC64 + 4 * 8, TagActList + 0xC88},
      {0xC88 + 4 * 4, TagActList + 0xC9C},
      {0xCB8 + 4 * 4, ActNumber + 20},
      {0xF48 + 4 * 6, TagActList + 0xF48},
      {0xF64 + 4 * 7, TagActList + 0xF64},
      {alWasterVisit + 4 * 4, ActNumber + 21},  // the turned-away waster's show
      {alWasterVisit + 4 * 7, TagActList + 0xF64},
      {alUndesIdle2 + 4 * 3, ActNumber + 21},   // the loiter's action
      {0xFFC + 4 * 2, ActNumber + 10},
      {0xFFC + 4 * 4, sat2FindFreeEstate},
  };
  for (auto c : cases) EXPECT_EQ(*ActListAt(c.pos), c.value) << "+0x" << std::hex << c.pos;
  // A raid role: the word 0x20 after satUntilFlag is its label, the next (26) is satGoHome.
  for (uint32_t pos : {0xD6Cu, 0xDA4u, 0xDDCu}) {
    // Word 9 of the three lists: satInitAction is word 3 with its number at 4, satWaitTrigger is
    // 5, satCall is 6 with its operand at 7, and satUntilFlag is 8.
    const uint32_t* p = ActListAt(pos + 4 * 9);
    EXPECT_EQ(p[-1], uint32_t(satUntilFlag));
    EXPECT_EQ(p[0], 0x20u);
    EXPECT_EQ(p[1], 26u);
    // The value 0x20 is itself a subaction number, 32, so IsSatWord has to tell by the word's
    // place in the table and not by what it holds.
    EXPECT_FALSE(IsSatWord(p));
    EXPECT_TRUE(IsSatWord(p + 1));
    // Searching back from word 9, the first word holding 32 is word 3. For the list at 0xD6C that
    // is position 0xD6C + 12 = 0xD78.
    EXPECT_EQ(ActListPos(FindLabelBack(p, *p)), pos + 4 * 3);  // back to satInitAction
  }
}

TEST_F(ActLists, SlotPositionsAreTakenOnlyOnSubactionWords) {
  const uint32_t* p = nullptr;
  // Tag 0 is a valid tag that means no list: the call succeeds and gives null. ActListSlotTag
  // turns null back into 0, so the pair of functions keeps an empty list as it was.
  EXPECT_TRUE(ActListFromSlotTag(0, &p));
  EXPECT_EQ(p, nullptr);
  EXPECT_TRUE(ActListFromSlotTag(TagActList + alGoHome, &p));
  EXPECT_EQ(p, ActListAt(alGoHome));
  EXPECT_EQ(ActListSlotTag(p), TagActList + alGoHome);
  EXPECT_EQ(ActListSlotTag(nullptr), 0u);
  // Each tag breaks one rule. The one past the table is the first position beyond its last word,
  // and the last two carry a good position under a tag that is not TagActList.
  struct {
    uint32_t tag;
    const char* why;
  } refused[] = {
      {TagActList + alGoHome + 2, "not a word position"},
      {TagActList + 0x6C + 4 * 5, "an operand word"},
      {TagActList + ActListBytes, "past the table"},
      {0x10000 + alGoHome, "another tag"},
      {0x130000 + alGoHome, "a tag with high bits"},
  };
  for (auto r : refused) EXPECT_FALSE(ActListFromSlotTag(r.tag, &p)) << r.why;
}

// Operands inside the table are held to a stricter rule than slot tags: one that cannot be
// resolved ends the program with a message, where ActListFromSlotTag returns false.
TEST_F(ActLists, BadOperandsAndMissingLabelsStopTheProgram) {
  EXPECT_EQ(FatalTextOf([] { ActListOperand(TagActList + 0x6C + 4 * 5); }), "Illegal List in Action List");
  // Zero passes as an empty list in a slot, but an operand must name a list.
  EXPECT_EQ(FatalTextOf([] { ActListOperand(0); }), "Illegal List in Action List");
  EXPECT_EQ(FatalTextOf([] { ActScriptOperand(TagActList); }), "Illegal Script in Action List");
  // ActCallCount is the first index past the end; the last good one is ActCallCount - 1.
  EXPECT_EQ(FatalTextOf([] { ActCallOperand(TagActCall + ActCallCount); }), "Illegal Function in Action List");
  // The scan stops at the table's start: satPatrol appears nowhere before the patrol list.
  EXPECT_EQ(FatalTextOf([] { FindLabelBack(ActListAt(alPatrol), satPatrol); }),
            "Label not found in Action List: 77");
}

TEST(ActTableCheck, FindsGapsWrongOperandsAndStrayLabels) {
  // Needed here because this test runs without the ActLists fixture.
  FreshObjectWorld();
  struct {
    // A whole table of its own, so list positions count from its first word: TagActList + 0 names
    // the satNewActLst at word 0, while TagActList + 4 names that subaction's operand and is
    // refused.
    std::vector<uint32_t> words;
    const char* fault;  // empty: the table is sound
  } cases[] = {
      {{satStop, satNone}, ""},
      {{satStop, 200}, "no subaction where one should be"},
      {{satSetTask}, "operands run past the end of the table"},
      {{satSetTask, ActNumber + 14}, "no task number"},
      {{satInitAction, 3}, "a number operand out of range"},
      {{satDummy, satJump, satDummy}, ""},
      {{satStop, satJump, satDummy}, "the label lands on no subaction word"},
      // The nearest earlier word equal to the label is another label operand.
      {{satDummy, satSetTask, ActNumber, satJump, satDummy, satJump, satDummy}, "the label lands on no subaction word"},
      {{satNewActLst, TagActList + 4}, "a list operand that names no subaction word"},
      {{satNewActLst, TagActList + 0}, ""},
      {{satPerformSeq, 0x10001}, "a script operand that names no SEQ item"},
      {{satCall, TagActCall + ActCallCount}, "no such callback"},
      {{satSetHFlags, 0x40}, "a flag mask that is not negated"},
      {{satSetHFlags, 0u - 0x40u}, ""},
  };
  // In the row with two jumps, the second label is word 6. The search back from it meets word 4,
  // the first jump's label, before it reaches the real satDummy at word 0, so the checker must
  // report it.
  for (const auto& c : cases) {
    std::vector<std::string> e = CheckActTable(c.words.data(), uint32_t(c.words.size()));
    if (!*c.fault) {
      // The first error is printed only if there is one, since front() of an empty vector is
      // undefined.
      EXPECT_TRUE(e.empty()) << (e.empty() ? "" : e.front());
    } else {
      ASSERT_FALSE(e.empty()) << c.fault;
      // Only the first error is compared, and only as a part of its text, so the checker may add a
      // position or report further faults behind it.
      EXPECT_NE(e.front().find(c.fault), std::string::npos) << e.front();
    }
  }
}

TEST(ActTableSource, EveryListStartsWhereItsPositionSays) {
  // The assembler collects the words and notes errors as it goes, so a wrongly placed list shows
  // up here by its message and not only as a wrong word count.
  ActAsm a;
  WriteActListSource(a);
  EXPECT_TRUE(a.errors.empty()) << (a.errors.empty() ? "" : a.errors.front());
  EXPECT_EQ(a.words.size(), ActListWords);
  // 4136 bytes are 1034 words. The size is a fixed number here, so a list that needs more room has
  // to find it inside the table.
  EXPECT_EQ(ActListWords * 4, 4136u);  // every list inside the fixed table
  // A list placed short of its position is reported, never moved.
  ActAsm b;
  // One word leaves the next free position at 0x4, while alWalk belongs at 0x8. At must note the
  // gap as an error and not fill it.
  b.Put({satStop});
  b.At(alWalk);
  ASSERT_EQ(b.errors.size(), 1u);
  EXPECT_EQ(b.errors.front(), "list +0x8 would start at +0x4");
}

// A table laid out another way (a list moved by a word, a word changed) has
// another stamp, and the build identifier saved slots carry follows it: a slot
// written with other list positions is refused as another version's.
TEST(ActTableSource, AnotherLayoutHasAnotherStamp) {
  ActAsm a;
  WriteActListSource(a);
  const uint32_t stamp = ActTableStamp(a);
  // The stamp worked out from a fresh assembly must equal the one the program reports, or the
  // comparisons below would say nothing about saved slots.
  EXPECT_EQ(stamp, ActListLayoutStamp());
  // The variants are copied from the untouched assembly, so each differs from it in one way only.
  ActAsm moved = a;
  moved.words.insert(moved.words.begin() + alGoHome / 4, ActWord(satNone));
  // Dropping the last word keeps the table's length, so the stamp has to change because words
  // moved and not because there are more of them.
  moved.words.pop_back();
  EXPECT_NE(ActTableStamp(moved), stamp);
  ActAsm changed = a;
  // Changes a single word, the second one of its list, and leaves length and list positions alone.
  changed.words[alActStrip / 4 + 1] = ActWord(satDummy);
  EXPECT_NE(ActTableStamp(changed), stamp);
  ActAsm placed = a;
  // The words stay as they are and one list start moves by one word, so the stamp must cover the
  // starts as well as the words.
  placed.starts.back() += 4;
  EXPECT_NE(ActTableStamp(placed), stamp);
}

// A list ends (satNone, a hand-over or a jump back) before the next list
// starts: none runs on into the words of another. The knocked-out list alone
// goes on into the building walk.
TEST(ActTableSource, NoListRunsOnIntoTheNext) {
  FreshObjectWorld();
  ActAsm a;
  WriteActListSource(a);
  // One flag more than there are words: after the last list w may equal ActListWords, and the
  // check at the end of the loop still reads start[w].
  std::vector<bool> start(ActListWords + 1, false);
  for (uint32_t p : a.starts) start[p / 4] = true;
  for (uint32_t p : a.starts) {
    if (p == alKnockedOut) continue;
    uint32_t w = p / 4;
    while (w < ActListWords) {
      const uint32_t s = ActListData[w];
      // These three do not go on to the following word: satNone ends the list, satNewActLst goes
      // over to another one and satJump goes back to its label.
      if (s == satNone || s == satNewActLst || s == satJump) break;
      w += 1 + OperandWords(s);
      if (w < ActListWords) EXPECT_FALSE(start[w]) << "+0x" << std::hex << p << " runs into +0x" << 4 * w;
      // One report per list is enough. Going on would walk through the next list's words and blame
      // this one for them.
      if (start[w]) break;
    }
  }
}

}  // namespace

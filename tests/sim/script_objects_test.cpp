// Objects made from templates and effects play the game's own scripts under the
// real game step.
#include <gtest/gtest.h>

#include <set>

#include "game/game_fixture.h"
#include "game/housekeeping.h"
#include "media/sprite_numbers.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/seq.h"

namespace {

// Compares pointers and never reads through p, so it may be asked about an object that has already
// left the list.
bool Linked(const OPPN* p) {
  for (OPPN* q = OppnList; q; q = q->next)
    if (q == p) return true;
  return false;
}

TEST(ScriptObjects, ATemplateObjectRisesAnimatesAndEndsWithItsScript) {
  FreshGame();
  OPPN* parent = AllocOppn();
  InsertOppn(OppnList, parent, 320, 320);
  // Taken after the parent is made, so that only the puff can change the count.
  const int32_t freeBefore = OppnFreeCount;
  OPPN* puff = CreateOppnFromTemplate(parent, &ObjTemplates[1]);
  EXPECT_EQ(puff->main_prg, PrgId::Animate_prg);
  std::set<uint32_t> frames;
  int32_t highest = 0, steps = 0;
  // Stops when the puff leaves the list or its id becomes 0; the limit of 100 keeps a script that
  // never ends from hanging the test.
  while (Linked(puff) && puff->id != 0 && steps < 100) {
    ::Housekeeping();
    steps++;
    if (puff->gfx) frames.insert(puff->gfx);
    // Upwards is negative, so the highest point is the smallest zadjust.
    if (puff->zadjust < highest) highest = puff->zadjust;
  }
  EXPECT_EQ(highest, -16) << "its MOV script lifts it by 8 steps of 2";
  EXPECT_GE(frames.size(), 3u);
  for (uint32_t f : frames) {
    // The mask keeps the low 23 bits, so that bits set above the sprite id do not upset the range.
    EXPECT_GE(f & 0x7FFFFF, uint32_t(spr::FxSprite(spr::FxSmoke, 0)));
    EXPECT_LE(f & 0x7FFFFF, uint32_t(spr::FxSprite(spr::FxSmoke, 3)));
  }
  EXPECT_LT(steps, 40);
  ::Housekeeping();  // a killed object frees itself on its next turn
  EXPECT_EQ(OppnFreeCount, freeBefore);
}

TEST(ScriptObjects, ACharacterAnimationSpawnsItsEffectAndGoesBackToStanding) {
  FreshGame();
  OPPN* bruto = AllocOppn();
  InsertOppn(OppnList, bruto, 400, 400);
  bruto->main_prg = PrgId::SimpleIcon_prg;
  bruto->oppntype = ctBruto;
  const int32_t freeBefore = OppnFreeCount;
  SetAction(bruto, 16);
  int32_t most = 0;
  for (int32_t i = 0; i < 12; i++) {
    ::Housekeeping();
    // Counts the slots taken since the character was made. The peak is kept because the effect has
    // gone again by the time the loop ends.
    most = std::max(most, freeBefore - OppnFreeCount);
  }
  EXPECT_EQ(most, 1) << "the blow raised one dust cloud";
  EXPECT_EQ(OppnFreeCount, freeBefore) << "which has settled again";
  EXPECT_EQ(bruto->action, 2);
  EXPECT_EQ(bruto->frameno, spr::CharFrame(9, spr::CharStand, 0));
  EXPECT_EQ(bruto->sqf_trigger, 1);
}

TEST(ScriptObjects, EffectsPlayAtTheirCellAndEnd) {
  FreshGame();
  const int32_t freeBefore = OppnFreeCount;
  OPPN* e = CreateEffectAtCell(10, 12, ExplosionScript);
  ASSERT_NE(e, nullptr);
  ::Housekeeping();
  EXPECT_EQ(e->gfx & 0x7FFFFF, uint32_t(spr::FrameId(spr::FrameExplosionFirst)));
  // The effect sits at the middle of its cell: x is 167 and y is 199, and the screen position is x
  // - y, which gives -32.
  EXPECT_EQ(e->scrnx, (10 * 16 + 7) - (12 * 16 + 7));
  for (int32_t i = 0; i < 10; i++) ::Housekeeping();
  EXPECT_EQ(OppnFreeCount, freeBefore);
}

// Plays six characters of different types for 40 turns from the same seed, twice, and compares the
// raw bytes of the main object slots. Anything a script leaves to chance outside RndSeed would
// show as a difference.
TEST(ScriptObjects, TwoWorldsRunTheSameScriptsAlike) {
  std::vector<uint8_t> first;
  for (int32_t run = 0; run < 2; run++) {
    FreshGame();
    RndSeed = 4242;
    for (int32_t i = 0; i < 6; i++) {
      OPPN* p = AllocOppn();
      InsertOppn(OppnList, p, 100 + 40 * i, 300 - 20 * i);
      p->main_prg = PrgId::SimpleIcon_prg;
      p->oppntype = ctBruto + i % 6;
      p->direction = i % 4;
      SetAction(p, i % 2 ? 3 : 16);
    }
    for (int32_t i = 0; i < 40; i++) ::Housekeeping();
    std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(OppnArea->Slot),
                               reinterpret_cast<uint8_t*>(OppnArea->Slot + OppnMainSlots));
    // The low byte of the seed is added so that a run which drew another number of random values
    // is likely to be noticed even if the objects came out alike.
    bytes.push_back(uint8_t(RndSeed));
    if (run == 0) first = bytes;
    else EXPECT_TRUE(bytes == first);
  }
}

}  // namespace

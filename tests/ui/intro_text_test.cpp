/*
 * Runs the intro letters' program Text_prg one frame per call and checks where the letter stands.
 * Letter builds an object at the intro line with a short command string. One test follows a fly-in
 * and a scroll up to the letter's removal, the other a pause and a rise that ends in rest.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "media/printers.h"
#include "sim/mov.h"
#include "sim/seq.h"
#include "platform/random.h"
#include "support/object_world.h"
#include "ui/intro_text.h"
#include "world/oppn.h"

namespace {

OPPN* Letter(int32_t x, const char* commands) {
  OPPN* p = AllocOppnSpare();
  InsertOppn(OppnList, p, x, IntroLetterY);
  InitSeq(p, nullptr);
  InitMov(p, nullptr);
  p->xpos = x;
  p->ypos = IntroLetterY;
  p->blkypos = 12;
  p->task = -1;
  p->misc = 0;
  // Eight bytes hold the copied commands and their terminator, so seven characters at most.
  char* text = static_cast<char*>(ArenaAlloc(8, "test commands"));
  std::strcpy(text, commands);
  p->infostr = text;
  p->main_prg = PrgId::Text_prg;
  return p;
}

TEST(TextPrg, FlyInThenScrollUpUntilAboveTheBox) {
  FreshObjectWorld();
  ClipTop = IntroBoxY;
  for (uint32_t seed : {1u, 77u, 4242u, 99999u}) {
    RndSeed = seed;
    OPPN* p = Letter(400, "AU");
    Text_prg(p);
    const int32_t start = p->scrnx;
    // The letter starts 184 to 551 pixels to either side of its place at 400.
    EXPECT_TRUE((start >= -151 && start <= 216) || (start >= 584 && start <= 951)) << start;
    EXPECT_EQ(p->scrny, IntroLetterY);
    for (int f = 1; f < 20; f++) Text_prg(p);
    EXPECT_NE(p->scrnx, 400);  // still flying on frame 20
    for (int f = 20; f < 26; f++) {
      Text_prg(p);
      EXPECT_EQ(p->scrnx, 400) << f;  // six frames at its place
      EXPECT_EQ(p->scrny, IntroLetterY);
    }
    Text_prg(p);  // the fly-in ends
    Text_prg(p);  // the scroll starts
    EXPECT_EQ(p->ypos, IntroLetterY - 2);
    int frames = 1;
    while (p->id != 0 && frames < 200) {
      Text_prg(p);
      frames++;
    }
    EXPECT_EQ(p->id, 0);                       // killed
    // It rises two pixels a frame, so on removal its bottom is at most two above the box's top.
    EXPECT_LT(p->ypos + 12, IntroBoxY);        // once its bottom is above the box
    EXPECT_GE(p->ypos + 12 + 2, IntroBoxY);    // and not later
  }
}

TEST(TextPrg, CommandsEndAndTheLetterStays) {
  FreshObjectWorld();
  ClipTop = 0;
  OPPN* p = Letter(300, "PB");
  for (int f = 0; f < 12; f++) Text_prg(p);
  EXPECT_EQ(p->ypos, IntroLetterY);  // the pause
  for (int f = 0; f < 200; f++) Text_prg(p);
  EXPECT_LT(p->ypos, 389);  // rose fast until above 389, then stayed
  EXPECT_GE(p->ypos, 386);
  EXPECT_EQ(p->task, -1);
  EXPECT_EQ(p->scrnx, 300);
}

}  // namespace

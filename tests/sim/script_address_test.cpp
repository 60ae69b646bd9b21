// Only the starts of items are script addresses: everything else is refused.
#include <gtest/gtest.h>

#include "script_fixture.h"
#include "sim/mov.h"
#include "sim/seq.h"

namespace {

// An SEQ script at 4 (a frame, seqEnd) and a MOV script at 12 (a step, seqEnd).
class TwoScripts : public ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    Install([](ScriptAsm& s) {
      s.Seq("seq");
      s.Frame(3, 'A');
      s.End();
      s.Mov("mov");
      s.Step(1, 2, 3);
      s.End();
    });
  }
};

TEST_F(ScriptWorld, TheGameBlockStartsWithTwoEmptyScripts) {
  ASSERT_NE(ScriptBlock, nullptr);
  EXPECT_EQ(EmptyScript, ScriptAtOffset(0));
  EXPECT_EQ(EmptyScript2, ScriptAtOffset(2));
  EXPECT_EQ(ScriptSlotTag(EmptyScript), TagScript);
  EXPECT_EQ(ScriptSlotTag(nullptr), 0u);
  // A saved pointer to offset 0 or 2 gives an object whose script ends at its next step.
  OPPN* p = Object();
  const uint16_t* restored = nullptr;
  ASSERT_TRUE(ScriptFromSlotTag(TagScript + 2, ScriptKind::Seq, &restored));
  InitSeq(p, restored);
  EXPECT_EQ(p->seq_ptr.get(), EmptyScript2);
  ProcessSeq(p);
  EXPECT_EQ(p->seq_ptr.get(), nullptr);
  EXPECT_EQ(ErrorCode, 0u);
}

TEST_F(ScriptWorld, ItemStartsAreKnownByKind) {
  Install([](ScriptAsm& s) {
    s.Seq("seq");
    s.Frame(3, 'A');          // 6 bytes at 4
    s.SetDword(344, 5);       // 8 bytes at 10
    s.End();                  // at 18
    s.Mov("mov");
    s.Times(2);               // at 20
    s.Step(1, 2, 3);          // at 22
    s.End();                  // at 28
  });
  EXPECT_EQ(At("mov"), ScriptAtOffset(20));
  struct Row {
    uint32_t off;
    ScriptKind kind;
  } rows[] = {{0, ScriptKind::Seq},   {2, ScriptKind::Seq},  {4, ScriptKind::Seq},  {6, ScriptKind::None},
              {8, ScriptKind::None},  {10, ScriptKind::Seq}, {12, ScriptKind::None}, {16, ScriptKind::None},
              {18, ScriptKind::Seq},  {20, ScriptKind::Mov}, {22, ScriptKind::Mov}, {24, ScriptKind::None},
              {28, ScriptKind::Mov},  {30, ScriptKind::None}};
  for (const Row& r : rows) EXPECT_EQ(ScriptItemKind(ScriptAtOffset(r.off)), r.kind) << r.off;
  EXPECT_EQ(ScriptAtOffset(5), nullptr);
  EXPECT_EQ(ScriptAtOffset(30), nullptr);
  // An odd address inside the block is no item either.
  EXPECT_EQ(ScriptItemKind(reinterpret_cast<const uint16_t*>(ScriptBlock + 5)), ScriptKind::None);
  int16_t outside[3] = {0, 0, 0};
  EXPECT_EQ(ScriptItemKind(reinterpret_cast<const uint16_t*>(outside)), ScriptKind::None);

  // The inline SEQ test agrees, also just outside the block and at no address.
  for (const Row& r : rows) EXPECT_EQ(IsSeqItem(ScriptAtOffset(r.off)), r.kind == ScriptKind::Seq) << r.off;
  auto word = [](int64_t byteOff) {
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<uintptr_t>(ScriptBlock) + uintptr_t(byteOff));
  };
  const int64_t size = int64_t(ScriptBlockSize);
  for (int64_t off : {int64_t(-2), int64_t(-1), int64_t(5), size, size + 1, size + 2})
    EXPECT_FALSE(IsSeqItem(word(off))) << off;
  EXPECT_FALSE(IsSeqItem(nullptr));
  EXPECT_FALSE(IsSeqItem(reinterpret_cast<const uint16_t*>(outside)));
  EXPECT_EQ(ScriptWordOf(word(18)), 9);
  EXPECT_EQ(ScriptWordOf(word(size)), -1);
  EXPECT_EQ(ScriptWordOf(nullptr), -1);
}

TEST_F(TwoScripts, SlotValuesAreAcceptedOnlyAtItemStartsOfTheirKind) {
  struct Row {
    uint32_t tag;
    ScriptKind kind;
    bool ok;
  } rows[] = {
      {0, ScriptKind::Seq, true},                  {TagScript, ScriptKind::Seq, true},
      {TagScript + 4, ScriptKind::Seq, true},      {TagScript + 6, ScriptKind::Seq, false},  // inside the frame
      {TagScript + 5, ScriptKind::Seq, false},     {TagScript + 12, ScriptKind::Seq, false},  // a MOV item
      {TagScript + 12, ScriptKind::Mov, true},     {TagScript + 4, ScriptKind::Mov, false},
      {TagScript + 20, ScriptKind::Mov, false},    {TagScript + 0xFFFE, ScriptKind::Seq, false},
      {4, ScriptKind::Seq, false},                 {0x30000 + 4, ScriptKind::Seq, false},
  };
  for (const Row& r : rows) {
    const uint16_t* p = reinterpret_cast<const uint16_t*>(1);
    EXPECT_EQ(ScriptFromSlotTag(r.tag, r.kind, &p), r.ok) << std::hex << r.tag;
    if (r.ok) { EXPECT_EQ(ScriptSlotTag(p), r.tag); }
  }
}

TEST_F(TwoScripts, StartingAScriptAnywhereButAnItemStopsItWithAnError) {
  OPPN* p = Object();
  InitSeq(p, At("seq") + 1);  // inside the frame
  EXPECT_EQ(p->seq_ptr.get(), nullptr);
  EXPECT_EQ(p->seq_start.get(), nullptr);
  EXPECT_NE(ErrorCode, 0u);
  EXPECT_STREQ(ErrorText, "InitSeq: script address is not the start of an item");
  EXPECT_EQ(ErrorValue, TagScript + 6);
  ErrorCode = 0;
  InitSeq(p, At("mov"));  // a MOV script is no animation
  EXPECT_EQ(p->seq_ptr.get(), nullptr);
  EXPECT_NE(ErrorCode, 0u);
  ErrorCode = 0;
  InitMov(p, At("seq"));
  EXPECT_EQ(p->mov_ptr.get(), nullptr);
  EXPECT_NE(ErrorCode, 0u);
  ErrorCode = 0;
  ChangeSeq(p, At("seq") + 2);
  EXPECT_EQ(p->seq_ptr.get(), nullptr);
  EXPECT_NE(ErrorCode, 0u);
  ErrorCode = 0;
  InitSeq(p, nullptr);  // null stops the animation without an error
  EXPECT_EQ(ErrorCode, 0u);
}

TEST_F(ScriptWorld, AJumpIntoAnItemStopsTheScriptWithAnError) {
  Install([](ScriptAsm& s) {
    s.Seq("seq");
    s.Frame(3, 'A');
    s.Label("mid");
    s.Jump("mid");
    s.End();
    s.Mov("mov");
    s.Step(1, 0, 0);
    s.Jump("mov");
  });
  // Point both jumps one word further, into their own operands.
  ScriptImage broken = img_;
  broken.words[(img_.Find("seq.mid") + 2) / 2] += 2;
  broken.words[(img_.Find("mov") + 8) / 2] += 2;
  InstallScriptImage(broken);
  OPPN* p = Object(0, 0);
  InitSeq(p, At("seq"));
  ProcessSeq(p);
  EXPECT_EQ(p->gfx, uint32_t('A'));
  EXPECT_EQ(ErrorCode, 0u);
  ProcessSeq(p);
  EXPECT_EQ(p->seq_ptr.get(), nullptr);
  EXPECT_NE(ErrorCode, 0u);
  ErrorCode = 0;
  InitMov(p, At("mov"));
  ProcessMov(p);
  EXPECT_EQ(p->xpos, 1);
  ProcessMov(p);
  EXPECT_EQ(p->mov_ptr.get(), nullptr);
  EXPECT_EQ(p->xpos, 1);
  EXPECT_NE(ErrorCode, 0u);
}

// Script states that never let time pass, as a saved game could hold them:
// the call stops the script with an error instead of running for ever.
TEST_F(ScriptWorld, ARestoredStateThatNeverPassesTimeIsStopped) {
  Install([](ScriptAsm& s) {
    s.Seq("seq");
    s.SetStart();
    s.Frame(3, 'A');
    s.Label("back");
    s.Restart();
    s.Mov("mov");
    s.SetStart();
    s.Step(1, 0, 0);
    s.Label("back");
    s.Restart();
  });
  struct Row {
    const char* what;
    bool mov;
    const char* ptr;
    const char* start;
    int32_t repeats;
  } rows[] = {
      {"an SEQ loop point on its own restart", false, "seq.back", "seq.back", 0},
      {"an SEQ time account far below zero", false, "seq", "seq", -(1 << 30)},
      {"a MOV loop point on its own restart", true, "mov.back", "mov.back", 0},
  };
  for (const Row& r : rows) {
    ErrorCode = 0;
    OPPN* p = Object(0, 0);
    p->frameno = 'Z';
    if (r.mov) {
      p->mov_ptr = At(r.ptr);
      p->mov_start = At(r.start);
      ProcessMov(p);
      EXPECT_EQ(p->mov_ptr.get(), nullptr) << r.what;
      EXPECT_EQ(p->xpos, 0) << r.what;
      EXPECT_STREQ(ErrorText, "MOV script: script runs without letting time pass") << r.what;
    } else {
      p->seq_ptr = At(r.ptr);
      p->seq_start = At(r.start);
      p->seq_repeats = r.repeats;
      ProcessSeq(p);
      EXPECT_EQ(p->seq_ptr.get(), nullptr) << r.what;
      EXPECT_STREQ(ErrorText, "SEQ script: script runs without letting time pass") << r.what;
    }
    EXPECT_NE(ErrorCode, 0u) << r.what;
  }
  // The same scripts from their start run as they should.
  ErrorCode = 0;
  OPPN* p = Object(0, 0);
  InitSeq(p, At("seq"));
  InitMov(p, At("mov"));
  for (int i = 0; i < 5; i++) {
    ProcessMov(p);
    ProcessSeq(p);
  }
  EXPECT_EQ(p->gfx, uint32_t('A'));
  EXPECT_EQ(p->xpos, 5);
  EXPECT_EQ(ErrorCode, 0u);
}

}  // namespace

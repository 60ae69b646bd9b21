/*
 * Assembles the game's real script source and holds it to the rules of the script checks, then
 * looks at what start-up makes of it. The plain tests work on an image that is never installed, so
 * they can alter copies of it freely to see whether the layout stamp notices. The ScriptWorld
 * tests use the installed block: the tables must point at items of the right kind, and building
 * the world again must give the same bytes and offsets.
 */
#include <gtest/gtest.h>

#include "script_fixture.h"
#include "sim/scheduler.h"
#include "sim/script_check.h"
#include "sim/tool_types.h"
#include "world/house_kinds.h"

namespace {

ScriptImage GameBlock() {
  ScriptAsm s;
  WriteScriptSource(s);
  return s.Finish();
}

TEST(ScriptData, TheGameBlockKeepsEveryRule) {
  ScriptImage img = GameBlock();
  std::vector<std::string> problems = CheckScriptImage(img);
  for (const std::string& p : problems) ADD_FAILURE() << p;
  // The whole block has to stay below the fixed limit. The count of referrers guards against a
  // hollow pass, since the rules for a script come from the places that refer to it.
  EXPECT_LT(img.Bytes(), ScriptBlockMax);
  EXPECT_GT(img.referrers.size(), 500u);
}

// A block laid out another way (a word changed, everything moved by a word,
// an item starting elsewhere) has another stamp, and the build identifier
// saved slots carry takes it in: a slot whose script offsets belong to
// another block is refused as another version's.
TEST(ScriptData, AnotherLayoutHasAnotherStamp) {
  const ScriptImage img = GameBlock();
  const uint32_t stamp = ScriptImageStamp(img);
  EXPECT_EQ(stamp, ScriptLayoutStamp());
  ScriptImage changed = img;
  // Flipping one bit always gives a different word, whatever the word was.
  changed.words[img.words.size() / 2] ^= 1;
  EXPECT_NE(ScriptImageStamp(changed), stamp);
  ScriptImage moved = img;
  // Everything after the two empty scripts moves up by one word, in words and item alike so that
  // they stay parallel. Dropping the last entry of each keeps the length as it was, so the stamp
  // cannot differ merely because of the size.
  moved.words.insert(moved.words.begin() + 2, uint16_t(0));
  moved.item.insert(moved.item.begin() + 2, ScriptKind::None);
  moved.words.pop_back();
  moved.item.pop_back();
  EXPECT_NE(ScriptImageStamp(moved), stamp);
  ScriptImage items = img;
  // Starts at 1 because the entry before the one found is written below. The words are left alone,
  // so only the record of item starts can change the stamp.
  size_t at = 1;
  while (at < items.item.size() && items.item[at] == ScriptKind::None) at++;
  ASSERT_LT(at, items.item.size());
  items.item[at] = ScriptKind::None;
  items.item[at - 1] = ScriptKind::Seq;
  EXPECT_NE(ScriptImageStamp(items), stamp);
}

// After start-up every table points at items of its kind.
TEST_F(ScriptWorld, EveryTableIsFilledWithItemsOfItsKind) {
  auto seq = [](const uint16_t* p) { return IsSeqItem(p); };
  for (int32_t t = 0; t < CharTypeCount; t++) {
    bool animated = t <= ctTenantF2 || t == ctWaster;
    bool dies = t != 23 && t != 27;
    for (int32_t a = 0; a < ActionCount; a++) {
      const uint16_t* p = ActionSeqs[t][a];
      // Actions 12 and 13 need a script for each type but 23 and 27, animated or not. The other
      // actions need one only for animated types, with none at all for 19, and for 7 only up to
      // ctGangster. An empty slot is thus checked as strictly as a filled one.
      bool expected = a == 12 || a == 13 ? dies : animated && a != 19 && (a != 7 || t <= ctGangster);
      EXPECT_EQ(p != nullptr, expected) << t << "," << a;
      if (p) { EXPECT_TRUE(seq(p)) << t << "," << a; }
    }
    EXPECT_EQ(InHouseSeqs[t] != nullptr, animated) << t;
    for (int32_t i = 0; i < 5; i++) EXPECT_EQ(IdleSeqs[t][i] != nullptr, t >= ctBruto && t <= ctHooker) << t;
  }
  for (auto& row : ToolActionSeqs)
    for (const uint16_t* p : row) EXPECT_TRUE(seq(p));
  for (uint32_t i = 0; i < ObjTemplateCount; i++) {
    EXPECT_TRUE(seq(ObjTemplates[i].seq)) << i;
    EXPECT_EQ(ObjTemplates[i].mov.get() != nullptr, i == 4) << i;
  }
  EXPECT_TRUE(IsMovItem(ObjTemplates[4].mov));
  for (const ToolType& t : ToolTypes)
    EXPECT_TRUE(IsMovItem(reinterpret_cast<const uint16_t*>(t.recoilScript.get()))) << t.name;
  EXPECT_EQ(reinterpret_cast<const uint16_t*>(ToolTypes[TOOL_GPISTOL].recoilScript.get()), RecoilMovs[1]);
  EXPECT_EQ(reinterpret_cast<const uint16_t*>(ToolTypes[TOOL_POLICE].recoilScript.get()), RecoilMovs[3]);
  for (int32_t k = 0; k < HouseKindCount; k++) {
    bool animated = false;
    // A membership test: a kind has a corner script exactly when HouseAnimKinds lists it, so a
    // kind left out must have null.
    for (int32_t a : HouseAnimKinds) animated |= a == k;
    const uint16_t* p = reinterpret_cast<const uint16_t*>(HouseKinds[k].cornerseq.get());
    EXPECT_EQ(p != nullptr, animated) << k;
    if (p) { EXPECT_TRUE(seq(p)); }
  }
  for (const uint16_t* p : DebrisScripts) EXPECT_TRUE(seq(p));
  for (const uint16_t* p : FireballScripts) EXPECT_TRUE(seq(p));
  for (const uint16_t* p : {EmptyScript, EmptyScript2, CursorAnimScript, ItemBuildScript, DebrisScript,
                            HouseBuildScript, CornerScript2, TenantLeaveScript, EvictScript, RuinScript,
                            EarthquakeScript, ExplosionScript, SmokeScript, DustScript, FireScript, SplashScript,
                            SparksScript, WaterScript, ClickMarkScript, MoneyScript, HighlightScript,
                            KnockedOutScript, CarriedItemScript, HeliScript, WinchScript, CageScript, BombScript,
                            SpiritScript, AmbientSoundSeq, RepairSoundSeq, PossessScript})
    EXPECT_TRUE(seq(p));
  EXPECT_TRUE(IsMovItem(MarkerMoveScript));
  EXPECT_TRUE(IsMovItem(GhostFloatMov));
  for (const uint16_t* p : RecoilMovs) EXPECT_TRUE(IsMovItem(p));
}

TEST_F(ScriptWorld, AnotherArenaGetsTheSameBlock) {
  uint32_t size = ScriptBlockSize;
  // The tag is an offset into the block, which can be compared between worlds even when the
  // block's address changes.
  uint32_t stand = ScriptSlotTag(ActionSeqs[ctWorker][2]);
  // Copied before the world is rebuilt, since ScriptBlock then refers to the new block.
  std::vector<uint8_t> bytes(ScriptBlock, ScriptBlock + size);
  FreshObjectWorld();
  EXPECT_EQ(ScriptBlockSize, size);
  EXPECT_EQ(ScriptSlotTag(ActionSeqs[ctWorker][2]), stand);
  EXPECT_EQ(std::vector<uint8_t>(ScriptBlock, ScriptBlock + size), bytes);
}

}  // namespace

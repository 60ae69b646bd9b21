// A world with a script block of the test's own.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/game_state.h"
#include "net/lockstep.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "sim/script_asm.h"
#include "sim/script_data.h"
#include "support/object_world.h"
#include "world/pools.h"

class ScriptWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshObjectWorld();
    TicksPerSync = 3;
    GameSpeed = 1;
    RndSeed = 12345;
    RndSeed2 = 777;
    ErrorCode = 0;
    ErrorValue = 0;
  }
  void TearDown() override {
    TicksPerSync = 3;
    GameSpeed = 1;
    ErrorCode = 0;
  }

  // Assembles the test's scripts (after the two empty ones) and makes them the block.
  template <class F>
  void Install(F write) {
    ScriptAsm s;
    s.Seq("empty");
    s.End();
    s.Seq("empty2");
    s.End();
    write(s);
    img_ = s.Finish();
    for (const std::string& e : img_.errors) ADD_FAILURE() << e;
    InstallScriptImage(img_);
  }
  const uint16_t* At(const std::string& name) const {
    int64_t off = img_.Find(name);
    EXPECT_GE(off, 0) << name;
    return off < 0 ? nullptr : ScriptAtOffset(uint32_t(off));
  }
  uint32_t Tag(const std::string& name) const { return TagScript + uint32_t(img_.Find(name)); }

  // A plain object at (x, y) in the object list.
  OPPN* Object(int32_t x = 160, int32_t y = 160) {
    OPPN* p = AllocOppn();
    InsertOppn(OppnList, p, x, y);
    return p;
  }

  ScriptImage img_;
};

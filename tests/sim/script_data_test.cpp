#include <gtest/gtest.h>

#include "sim/script_asm.h"
#include "sim/script_check.h"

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
  EXPECT_GT(img.Bytes(), 1000u);
}

}  // namespace

// The debug log's lines a piece of code writes, for tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/debug_log.h"
#include "support/fatal_catch.h"

// What running f writes to the debug log; "fatal: ..." when it ended in a
// fatal error instead.
template <class F>
std::string DebugLogOf(F&& f) {
  setenv("BRICKFEUD_DEBUG_LOG", "1", 1);
  ErrLogOpen("ERR.TXT");
  ::testing::internal::CaptureStderr();
  const std::string fatal = FatalTextOf(f);
  std::string log = ::testing::internal::GetCapturedStderr();
  unsetenv("BRICKFEUD_DEBUG_LOG");
  ErrLogOpen("ERR.TXT");
  return fatal.empty() ? log : "fatal: " + fatal;
}

/*
 * Checks that MemTotal rises and falls by the sizes given and that the last byte of a new block
 * reads zero.
 */
#include <gtest/gtest.h>

#include "platform/memory.h"

TEST(Memory, TotalAndPeakFollowAllocations) {
  int64_t base = MemTotal;
  void* a = MemAlloc(100, "a");
  void* b = MemAlloc(50, "b");
  EXPECT_EQ(MemTotal, base + 150);
  EXPECT_GE(MemPeak, base + 150);
  EXPECT_EQ(static_cast<unsigned char*>(a)[99], 0);
  MemFree(a, 100);
  MemFree(b, 50);
  EXPECT_EQ(MemTotal, base);
}

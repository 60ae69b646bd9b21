#include <gtest/gtest.h>

#include <cstring>

#include "support/fatal_catch.h"
#include "world/arena.h"

namespace {
struct Node {
  int32_t value;
  Ref<Node> next;
};
}  // namespace

TEST(Arena, ReferencesRoundTripThroughOffsets) {
  ArenaInit();
  Node* a = ArenaNew<Node>(1, "a");
  Node* b = ArenaNew<Node>(1, "b");
  a->value = 1;
  b->value = 2;
  a->next = b;
  EXPECT_EQ(a->next.get(), b);
  EXPECT_EQ(a->next->value, 2);
  EXPECT_EQ(a->next.off, uint32_t(reinterpret_cast<uint8_t*>(b) - ArenaBase));
  EXPECT_TRUE(b->next == nullptr || b->next.off == 0);
  b->next = nullptr;
  EXPECT_EQ(b->next.get(), nullptr);
  // A record copied byte for byte keeps its references.
  Node copy;
  std::memcpy(&copy, a, sizeof copy);
  EXPECT_EQ(copy.next.get(), b);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
}

TEST(Arena, FullArenaIsFatal) {
  ArenaInit();
  std::string text = FatalTextOf([] { ArenaAlloc(ArenaSize, "everything"); });
  EXPECT_EQ(text, "Game arena full: everything");
}

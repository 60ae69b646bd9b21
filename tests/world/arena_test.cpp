/*
 * Checks that a Ref stores a byte offset from ArenaBase yet behaves like a pointer, and that
 * exhausting the arena is fatal. Each test calls ArenaInit before it allocates.
 */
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
  // The copy lives on the stack, outside the arena; its reference still finds b because the offset
  // counts from ArenaBase, not from the Ref's own address.
  std::memcpy(&copy, a, sizeof copy);
  EXPECT_EQ(copy.next.get(), b);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
}

TEST(Arena, ReferencesCompareAndConvertLikePointers) {
  ArenaInit();
  Node* a = ArenaNew<Node>(2, "pair");
  Node* b = a + 1;
  Ref<Node> ra = a, rb = b, none = nullptr;
  EXPECT_TRUE(ra == a);
  EXPECT_TRUE(a == ra);
  EXPECT_TRUE(ra != rb);
  EXPECT_TRUE(ra != b);
  EXPECT_TRUE(none == nullptr);
  EXPECT_FALSE(none);
  EXPECT_TRUE(ra);
  EXPECT_EQ(rb.off - ra.off, uint32_t(sizeof(Node)));
  EXPECT_EQ(Ref<Node>::FromOffset(rb.off).get(), b);
  Node* raw = rb;  // reads like a pointer
  EXPECT_EQ(raw, b);
  (*ra).value = 9;
  EXPECT_EQ(a->value, 9);

  // References to read-only data, as scripts and texts are held.
  const int32_t* words = ArenaNew<int32_t>(4, "words");
  Ref<const int32_t> rw = words + 3;
  EXPECT_EQ(rw.get(), words + 3);
  // Offsets count bytes, not elements: 3 words of 4 bytes give 12.
  EXPECT_EQ(rw.off - Ref<const int32_t>(words).off, 12u);
}

TEST(Arena, FullArenaIsFatal) {
  ArenaInit();
  // Even straight after ArenaInit, a request for all ArenaSize bytes must fail, and the label
  // passed in ends the message.
  std::string text = FatalTextOf([] { ArenaAlloc(ArenaSize, "everything"); });
  EXPECT_EQ(text, "Game arena full: everything");
}

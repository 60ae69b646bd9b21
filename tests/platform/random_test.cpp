/*
 * Checks both seeded generators against known draws, then their independence and the range of
 * Random and CrtRandom. Random advances RndSeed and Random2 advances RndSeed2, so a test that
 * expects fixed results stores the seed first. CrtRandom is given no seed here, so its test checks
 * bounds rather than exact values.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

namespace {

struct Draw {
  bool second;  // Random2 on RndSeed2
  uint32_t seed, n, result, seed_after;
};

const Draw Draws[] = {
    {false, 0xD5B28079, 100, 36, 0xDA10862C},
    {false, 0xDA10862C, 100, 76, 0x12D6D043},
    {false, 0x12D6D043, 2, 0, 0xF4E8936E},
    {true, 0x97082B5D, 1000, 596, 0xAB6A33C0},
    // n = 0 and n = 1 give 0 and still advance the seed.
    {false, 0xD5B28079, 0, 0, 0xDA10862C},
    {false, 0xD5B28079, 1, 0, 0xDA10862C},
    {true, 0x97082B5D, 0, 0, 0xAB6A33C0},
    {true, 0x97082B5D, 1, 0, 0xAB6A33C0},
    // The seed wraps modulo 2^32; the result is the high half of t * n.
    {false, 0xFFFFFFFF, 0xFFFFFFFF, 0x50004, 0xFFFFFFFA},
};

TEST(Random, Vectors) {
  for (const Draw& d : Draws) {
    std::atomic<uint32_t>& seed = d.second ? RndSeed2 : RndSeed;
    seed = d.seed;
    uint32_t r = d.second ? Random2(d.n) : Random(d.n);
    EXPECT_EQ(r, d.result) << std::hex << d.seed << " n=" << std::dec << d.n;
    EXPECT_EQ(seed.load(), d.seed_after) << std::hex << d.seed;
  }
}

TEST(Random, GeneratorsAreIndependent) {
  RndSeed = 0xD5B28079;
  RndSeed2 = 0x97082B5D;
  Random2(1000);
  EXPECT_EQ(RndSeed.load(), 0xD5B28079u);
  EXPECT_EQ(Random(100), 36u);
  EXPECT_EQ(RndSeed2.load(), 0xAB6A33C0u);
}

TEST(Random, StaysBelowN) {
  RndSeed = 12345;
  // 0x80000001 does not fit a signed 32-bit integer, so it would show n being treated as signed.
  for (uint32_t n : {2u, 3u, 7u, 100u, 65536u, 0x80000001u})
    for (int i = 0; i < 1000; i++) ASSERT_LT(Random(n), n);
}

TEST(CrtRandom, FifteenBitsScaledToN) {
  bool seen_high = false;
  for (int i = 0; i < 2000; i++) {
    int32_t r = CrtRandom(100000);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 100000);
    // Fifteen bits reach only 32767, so a result above 90000 shows that the value is scaled up to
    // n.
    seen_high |= r > 90000;
    ASSERT_EQ(CrtRandom(1), 0);
  }
  EXPECT_TRUE(seen_high);
}

}  // namespace

// Placeholder bodies for functions that later work fills in.
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "platform/step_name.h"

std::atomic<int32_t> InternalClock{0};

std::atomic<uint32_t> RndSeed{0};
std::atomic<uint32_t> RndSeed2{0};

static uint32_t NextRandom(std::atomic<uint32_t>& seed, uint32_t n) {
  uint32_t s = seed.load(std::memory_order_relaxed) * 13u + 7u;
  seed.store(s, std::memory_order_relaxed);
  uint32_t t = ((s << 16) | (s >> 16)) ^ s;
  return uint32_t((uint64_t(t) * n) >> 32);
}
uint32_t Random(uint32_t n) { return NextRandom(RndSeed, n); }
uint32_t Random2(uint32_t n) { return NextRandom(RndSeed2, n); }

void PushMode(int32_t) {}
void PullMode() {}
int32_t JumpToMode(int32_t) { return 0; }

const char* CurrentStepName = nullptr;
int32_t CurrentEvent = -1;

void ErrLog(const char*, const char*) {}

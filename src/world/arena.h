// The one game arena and the 32-bit references that records hold into it.
//
// Every record a pointer field can name (pools, team records, lists, script
// data) lives in the arena, reserved once at start-up. A reference is the
// byte offset of its target from the arena's base; 0 is null.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The largest arena ArenaInit reserves.
constexpr uint32_t ArenaMaxSize = 32u << 20;
// The arena's memory: zero pages until touched, at an address fixed at link
// time, so a reference turns into a pointer without loading the base.
extern uint8_t ArenaMemory[ArenaMaxSize];
// The arena's base, the bytes in use and its size (0 until reserved).
inline constexpr uint8_t* ArenaBase = ArenaMemory;
extern uint32_t ArenaUsed;
extern uint32_t ArenaSize;
extern uint32_t ArenaGeneration;  // raised each time ArenaInit empties the arena

// Reserves the arena (once; later calls keep the same base and size) and
// empties it; fatal when the size is above ArenaMaxSize.
void ArenaInit(uint32_t size = ArenaMaxSize);
// Zero-filled, 16-byte aligned; fatal when the arena is full, with the
// failure text when one is given.
void* ArenaAlloc(uint32_t size, const char* purpose, const char* failure = nullptr);
template <class T>
T* ArenaNew(uint32_t count, const char* purpose, const char* failure = nullptr) {
  static_assert(std::is_trivial_v<T> && alignof(T) <= 16);
  return static_cast<T*>(ArenaAlloc(uint32_t(sizeof(T) * count), purpose, failure));
}
inline bool InArena(const void* p) {
  auto b = static_cast<const uint8_t*>(p);
  return b >= ArenaBase && b < ArenaBase + ArenaSize;
}

// Reads, writes and compares like a T*; holds the arena offset. T may be const.
template <class T>
struct Ref {
  uint32_t off;  // left uninitialised so records stay trivial

  Ref() = default;
  constexpr Ref(std::nullptr_t) : off(0) {}
  Ref(T* p) : off(p ? uint32_t(reinterpret_cast<const uint8_t*>(p) - ArenaBase) : 0) {
    assert(!p || InArena(p));  // a reference can only name arena memory
  }
  static Ref FromOffset(uint32_t offset) {
    Ref r;
    r.off = offset;
    return r;
  }

  T* get() const { return off ? reinterpret_cast<T*>(ArenaBase + off) : nullptr; }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  Ref& operator=(std::nullptr_t) {
    off = 0;
    return *this;
  }
};
static_assert(sizeof(Ref<int>) == 4 && std::is_trivial_v<Ref<int>>);

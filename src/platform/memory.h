// Counted, zero-filled allocation.
#pragma once
#include <cstddef>
#include <cstdint>

// Zero-filled block of size bytes, or null when memory is short (the caller
// stops with its own fatal text). The size counts in MemTotal either way;
// a null purpose counts as "Unknown".
void* MemAlloc(size_t size, const char* purpose);
// The caller gives back the size it allocated.
void MemFree(void* p, size_t size);

extern int64_t MemTotal;  // bytes allocated now
extern int64_t MemPeak;   // largest MemTotal seen

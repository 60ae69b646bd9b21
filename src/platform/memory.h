// Counted, zero-filled allocation.
#pragma once
#include <cstddef>
#include <cstdint>

void* MemAlloc(size_t size, const char* purpose);
void MemFree(void* p, size_t size);

extern int64_t MemTotal;  // bytes allocated now
extern int64_t MemPeak;   // largest MemTotal seen

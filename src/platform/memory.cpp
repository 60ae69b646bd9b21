/*
 * Takes zeroed blocks from calloc and keeps the running byte total and its peak.
 */
#include "platform/memory.h"

#include <cstdlib>

int64_t MemTotal = 0;
int64_t MemPeak = 0;

void* MemAlloc(size_t size, const char* purpose) {
  if (!purpose) purpose = "Unknown";  // diagnostics only
  MemTotal += int64_t(size);
  if (MemTotal > MemPeak) MemPeak = MemTotal;
  // A size of 0 still asks for one byte, so null means the allocation failed.
  return std::calloc(size ? size : 1, 1);
}

void MemFree(void* p, size_t size) {
  if (!p) return;
  MemTotal -= int64_t(size);
  std::free(p);
}

#include "platform/memory.h"

#include <cstdlib>

#include "platform/errors.h"

int64_t MemTotal = 0;
int64_t MemPeak = 0;

void* MemAlloc(size_t size, const char* purpose) {
  MemTotal += int64_t(size);
  if (MemTotal > MemPeak) MemPeak = MemTotal;
  void* p = std::calloc(size ? size : 1, 1);
  if (!p) {
    MsgCopy("Out of memory allocating ");
    MsgAppend(purpose);
    FatalError(ErrorMsg, 0);
  }
  return p;
}

void MemFree(void* p, size_t size) {
  if (!p) return;
  MemTotal -= int64_t(size);
  std::free(p);
}

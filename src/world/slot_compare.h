// Tools for finding where two computers' worlds parted: two saved slots
// compared section by section into the debug log.
#pragma once
#include <cstdint>

#include "world/oppn.h"
#include "world/pools.h"

// A second object area for comparisons: records as a slot file holds them
// (references as tags), which slots are used, and the free counts.
struct OppnCompareArea {
  OPPN Slot[OppnSlots];
  uint32_t FreeMap[OppnSlots / 32];  // a set bit marks a free slot
  int32_t FreeCount;       // main pool
  int32_t LocalFreeCount;  // Local pool
};

// The name of the OPPN field at a byte position, or of the field nearest to it.
const char* OppnFieldName(int32_t pos);
// The record of the area an object tag names; false (and a log line) for a
// tag that names no used slot of the area.
bool IntToPtr2(uint32_t tag, OppnCompareArea& area, OPPN** out);
// The tag of a record of the area (0 for null).
uint32_t PtrToInt2(const OPPN* p, const OppnCompareArea& area);
// Logs the objects of the list that starts at the head tag and takes the
// Local-pool objects out of it (they belong to one computer only); false
// when the list is broken.
bool DumpOppnList(uint32_t head, OppnCompareArea& area);
// Compares "SLOTa.DAT" and "SLOTb.DAT" into the debug log; 1 when both files
// could be read to the end, 0 otherwise. The running game is not touched.
int32_t CompareSlots(int32_t a, int32_t b);

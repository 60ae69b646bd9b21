// Hex dump of a memory block into a new file, 16 bytes a line.
#pragma once
#include <cstdint>

void HexDumpToFile(const void* block, const char* file, int32_t length);

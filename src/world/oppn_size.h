// The object record's size check made at start-up.
#pragma once
#include <cstdint>

// Fatal unless the OPPN record is that many bytes.
void CheckOppnSize(int32_t size);

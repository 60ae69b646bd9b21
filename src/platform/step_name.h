// The long-running step under way, for a crash-debug panel.
#pragma once
#include <atomic>
#include <cstdint>

extern const char* CurrentStepName;  // nullptr when idle
extern int32_t CurrentEvent;         // -1 when idle

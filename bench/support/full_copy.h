// The full-screen copy: the yardstick every benchmark figure is given against.
#pragma once
#include <benchmark/benchmark.h>

// Opens the headless display once, with a filled work screen.
void StartDisplay();
// Only the copy of the whole work screen into the locked primary.
void BM_FullCopy(benchmark::State& state);

// Sound effects and the exclusive sound.
#pragma once
#include <cstdint>

void StopCurrentSound();

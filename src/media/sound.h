// What start-up, shutdown and the window procedure use of the sound system.
#pragma once
#include <cstdint>

// Opens the sound device; its failure never stops start-up. Returns 0.
int32_t InitSoundSystem();
void StopCurrentSound();
// Releases the voice file and its buffer.
void FreeSoundFile();
// Advances the sound system once a frame.
void UpdateSounds();

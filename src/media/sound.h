// What start-up, shutdown and the window procedure use of the sound system.
#pragma once
#include <cstdint>

// Opens the sound device; its failure never stops start-up. Returns 0.
int32_t InitSoundSystem();
void StopCurrentSound();
// Releases the voice file and its buffer.
void FreeSoundFile();

extern int32_t fSoundOpen;  // the sound device is open
void CloseSound();
// Start-up: loads the sound effects of the effects table.
void LoadSFX();
// Advances the sound system once a frame.
void UpdateSounds();

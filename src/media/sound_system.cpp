/*
 * Closes an open sound device, then runs CloseSoundHook either way.
 */
#include "media/sound.h"

#include "platform/debug_log.h"

void CloseSoundSystem() {
  if (fSoundOpen) CloseSound();
  CloseSoundHook();
}

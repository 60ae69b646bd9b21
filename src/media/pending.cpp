// Placeholder bodies for functions that later work fills in.
#include "media/sound.h"

void FilmSoundStart(int32_t, int32_t) {}
void FilmSoundQueue(const int16_t*, int32_t) {}
void FilmSoundStop() {}

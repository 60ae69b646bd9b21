// AVI films: the first video stream (8-bit run-length pictures) as 16-bit
// pictures of a chosen size, the first audio stream (8- or 16-bit PCM, one or
// two channels) as 16-bit interleaved samples. Read from the file a chunk at
// a time.
#pragma once
#include <cstdint>

struct HostFilm;  // opaque

// Opens the film; null when the file cannot be read or has no video stream
// with a decoder.
HostFilm* HostFilmOpen(const char* path);
// Closes the film and frees what it holds.
void HostFilmClose(HostFilm* film);
// The picture's size in pixels.
int32_t HostFilmWidth(const HostFilm* film);
int32_t HostFilmHeight(const HostFilm* film);
// Back to the film's start; false when the film cannot seek.
bool HostFilmRewind(HostFilm* film);
// Decodes pictures until one whose time is at or after ms milliseconds from
// the start (at least one when one is left); false once the film has ended,
// the last picture staying.
bool HostFilmAdvance(HostFilm* film, uint32_t ms);
// The current picture scaled to w x h in RGB565 (rgb555: RGB555), w pixels a
// row; null before the first picture.
const uint16_t* HostFilmPicture(HostFilm* film, int32_t w, int32_t h, bool rgb555);
// The sound's rate and channels (0 when the film has no sound it can decode).
int32_t HostFilmSoundRate(const HostFilm* film);
int32_t HostFilmSoundChannels(const HostFilm* film);
// Moves up to maxFrames decoded sample frames into out; the number moved.
int32_t HostFilmTakeSound(HostFilm* film, int16_t* out, int32_t maxFrames);

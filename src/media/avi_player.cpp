/*
 * Plays one film at a time by polling: the caller opens it, starts it, then calls AviUpdate for
 * each screen frame. When a fetch is due, the update moves the film on to the time since its start
 * and queues the decoded sound; on each call with a film open it also draws the current picture.
 * The film's end clears only fPlaying, so the last picture can still be drawn until the film is
 * closed.
 */
#include "media/avi_player.h"

#include <cstddef>

#include "host/film.h"
#include "host/timer.h"
#include "host/video.h"
#include "media/colour_tables.h"
#include "media/sound.h"

uint32_t (*AviClock)() = timeGetTime;

AviPlayer* AviPlayerInit(AviPlayer* player) {
  *player = AviPlayer{};
  return player;
}

void AviPlayerDestroy(AviPlayer* player) { AviClose(player); }

int32_t AviOpen(AviPlayer* player, const char* path, HostRenderer*) {
  AviClose(player);
  player->film = HostFilmOpen(path);
  if (!player->film) return 0;
  player->fOpen = 1;
  player->srcRect = {0, 0, HostFilmWidth(player->film), HostFilmHeight(player->film)};
  player->width = uint32_t(player->srcRect.right);
  player->height = uint32_t(player->srcRect.bottom);
  player->destRect = {0, 0, int32_t(player->width), int32_t(player->height)};
  return 1;
}

// AviStop comes first because it does nothing once fOpen is 0, and the film's sound would then go
// on.
void AviClose(AviPlayer* player) {
  AviStop(player);
  player->fOpen = player->fPlaying = 0;
  if (player->film) HostFilmClose(player->film);
  player->film = nullptr;
}

int32_t AviPlay(AviPlayer* player) {
  if (!player->fOpen) return 0;
  HostFilmRewind(player->film);
  player->fPlaying = 1;
  player->startTime = AviClock();
  player->nextTime = player->startTime + AviFrameInterval;
  if (HostFilmSoundRate(player->film) > 0)
    FilmSoundStart(HostFilmSoundRate(player->film), HostFilmSoundChannels(player->film));
  return 1;
}

int32_t AviStop(AviPlayer* player) {
  if (!player->fOpen) return 0;
  FilmSoundStop();  // what is left of its sound too
  player->fPlaying = 0;
  return 1;
}

// Hands the sound decoded so far to the mixer.
static void PassSound(AviPlayer* player) {
  // The buffer is shared between the channels: stereo asks for at most 2048 sample pairs a round,
  // and the loop runs until nothing is left.
  int16_t samples[4096];
  const int32_t channels = HostFilmSoundChannels(player->film);
  if (channels <= 0) return;
  for (;;) {
    const int32_t n = HostFilmTakeSound(player->film, samples, int32_t(sizeof samples / sizeof *samples) / channels);
    if (n <= 0) break;
    FilmSoundQueue(samples, n);
  }
}

// Copies a w x h picture to (x, y) of the target, cut to the target.
static void Blit(const uint16_t* src, int32_t w, int32_t h, HostSurface* target, int32_t x, int32_t y) {
  for (int32_t r = 0; r < h; r++) {
    const int32_t ty = y + r;
    if (ty < 0 || ty >= target->height) continue;
    uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target->pixels) + size_t(ty) * size_t(target->pitch));
    // For x = -10, w = 100 and a target 80 wide, c0 is 10 and c1 is 90: source columns 10 to 89
    // land on 0 to 79.
    int32_t c0 = x < 0 ? -x : 0, c1 = x + w > target->width ? target->width - x : w;
    for (int32_t c = c0; c < c1; c++) row[x + c] = src[size_t(r) * size_t(w) + size_t(c)];
  }
}

int32_t AviUpdate(AviPlayer* player, HostSurface* target, const AviRect& rect) {
  const uint32_t now = AviClock();
  // The signed difference stays right when the 32-bit clock wraps: now 5 against a nextTime of
  // 0xFFFFFFF0 gives 21, so the fetch is due.
  if (int32_t(now - player->nextTime) >= 0) {
    // Counted from now, so a late call causes no burst of fetches; the film keeps time through
    // startTime.
    player->nextTime = now + AviFrameInterval;
    if (!player->fOpen) return 0;
    if (player->fPlaying) {
      if (!HostFilmAdvance(player->film, now - player->startTime)) player->fPlaying = 0;
      PassSound(player);  // at the end too: the sound already given plays out
    }
  }
  if (!player->fOpen) return 0;
  const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  // An unusable rectangle, or one beyond 3200 x 2400, skips the drawing but still counts as
  // success, since the film is open.
  if (!target || w <= 0 || h <= 0 || w > 4 * 800 || h > 4 * 600) return 1;
  if (const uint16_t* picture = HostFilmPicture(player->film, w, h, PixelFormat == 1))
    Blit(picture, w, h, target, rect.left, rect.top);
  return 1;
}

int32_t AviShutdown(AviPlayer* player) {
  if (!player->fOpen) return 0;
  AviClose(player);
  return 1;
}

int32_t AviIsPlaying(const AviPlayer* player) { return player->fPlaying; }

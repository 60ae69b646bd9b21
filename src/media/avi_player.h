// The film player: one AVI film, picture and sound, decoded by the host layer.
// The picture goes to a target surface and rectangle (stretched when the
// sizes differ), the sound to the mixer. A new picture is fetched at most
// every 66 ms; between fetches the same one is drawn again.
#pragma once
#include <cstdint>

struct HostFilm;
struct HostSurface;
struct HostRenderer;

constexpr uint32_t AviFrameInterval = 66;  // milliseconds between two fetches

struct AviRect {
  int32_t left, top, right, bottom;
};

struct AviPlayer {
  uint32_t width, height;  // the picture's size; the spooler may enlarge them
  AviRect destRect;        // where the picture goes on the target
  uint32_t nextTime;       // when the next picture is due (ms)
  int32_t fOpen;           // a film is open
  int32_t fPlaying;        // the film runs; cleared at its end
  AviRect srcRect;         // the picture's rectangle in the decoded frame
  HostFilm* film;          // the open film, owned
  uint32_t startTime;      // when the film was started (ms)
};

// The milliseconds the player paces itself by (timeGetTime; tests set their own).
extern uint32_t (*AviClock)();

// Construction: nothing open.
AviPlayer* AviPlayerInit(AviPlayer* player);
// Destruction: closes the film.
void AviPlayerDestroy(AviPlayer* player);
// Opens the film at the path (closing one that is open); 1, or 0 when the
// file cannot be opened or has no picture that can be decoded.
int32_t AviOpen(AviPlayer* player, const char* path, HostRenderer* lpDD);
// Stops and closes the film.
void AviClose(AviPlayer* player);
// Starts the film from its beginning; 0 when none is open.
int32_t AviPlay(AviPlayer* player);
// Stops the film (it stays open); 0 when none is open.
int32_t AviStop(AviPlayer* player);
// Fetches the next picture when due and draws the current one into the
// target rectangle of the surface; 0 when no film is open.
int32_t AviUpdate(AviPlayer* player, HostSurface* target, const AviRect& rect);
// Closes the film; 0 when none is open.
int32_t AviShutdown(AviPlayer* player);
// Whether the film still runs.
int32_t AviIsPlaying(const AviPlayer* player);

// Spooled animations: one at a time, a FLIC streamed from its file through
// the spool buffer (refilled on the file I/O thread), or an AVI film played
// by the film player; and the modal player that shows one on the whole screen.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "media/avi_player.h"
#include "platform/packed_file.h"

// Play flags of the spooler and the modal player (8 and 0x20 are the FLIC player's).
constexpr int32_t SpoolFilmOnce = 0x10;       // a film that ends is not started again; its end sets fRedrawScreen
constexpr int32_t SpoolCentreHalf = 0x20;     // with SpoolCentre: the second centring form
constexpr int32_t SpoolCentreHalf2 = 0x100;   // the same
constexpr int32_t SpoolCentre = 0x200;        // film: a zero x or y becomes a centred one
constexpr int32_t SpoolClearFirst = 0x400;    // modal: the screen is cleared to colour 0 first
constexpr int32_t SpoolNoVPAnimating = 0x800; // film: fVPAnimating becomes 0 instead of 1
constexpr int32_t SpoolNoSkip = 0x1000;       // modal: keys and buttons do not end it

constexpr uint32_t SpoolDataSize = 98176;     // the data area after the 128-byte header
constexpr uint32_t SpoolRefillAt = 24576;     // used bytes that call for a refill

// What is being spooled: an animation or a film.
enum class SpoolKind { Flic, Film };

extern const char* SpoolDir;      // one of the directory buffers
extern char SpoolName[16];        // the caller's name
extern uint32_t SpoolFlags;  // the caller's flags
extern int32_t SpoolX, SpoolY;  // where the animation goes on the screen
extern std::FILE* SpoolFile;      // the FLIC opened on disk
extern FfsMember* SpoolMember;    // the FLIC opened in a packed data file
extern AviPlayer* pAviPlayer;     // the one film player, kept to the end
extern SpoolKind SpoolFileKind;  // what the open file is

extern std::atomic<int32_t> bNewSpoolFile, bCloseSpoolFile;  // never set: every wait on them ends at once
extern std::atomic<int32_t> bSpoolReady;   // the buffer or film is ready for the next update
extern std::atomic<int32_t> fSpoolStart;   // the animation's first frame is still to come
extern std::atomic<int32_t> fFlicEnded;    // played through once, or the film ended
extern std::atomic<int32_t> fSpoolRewind;  // the next refill seeks back to the loop frame
// Set on deactivation: a running modal film ends.
extern int32_t fStopModalFlic;
// The view panel's spooled film is running (SpoolNoVPAnimating leaves it 0).
extern int32_t fVPAnimating;

// The team whose colours the spooled FLIC's team marks take (FlicTeam); -1,
// as each InitSpoolFlic leaves it, for none.
extern int32_t SpoolTeam;

// Stops any spooled animation and starts spooling this one.
void InitSpoolFlic(const char* directory, const char* name, int32_t flags, int32_t x, int32_t y);
// Opens the file the spool globals name and asks for its first refill.
void OpenSpoolFile();
// Shows the next frame when the buffer is ready (callers give count 1).
void UpdateSpoolFlic(int32_t, int32_t count, int32_t);
// Asks for a refill when the buffer needs one (always when forced and used).
void RequestSpoolRefill(int32_t force);
// On the file thread (or at once without it): tops up the spool buffer.
void RefillSpoolBuffer();
// Stops spooling: clears the requests, waits for the file thread, closes.
void CloseSpoolFlic();
// Closes the disk file, the packed member and the film.
void CloseSpoolFiles();
// Plays one spooled animation on the screen until it ends, a key or button
// ends it (unless SpoolNoSkip) or the application is left.
void PlayFlicModal(const char* directory, const char* name, int32_t flags, int32_t x, int32_t y);
// What PlayFlicModal asks of the screens, set by the start-up; a null entry is skipped.
struct ModalFlicHooks {
  void (*presentFrame)();   // shows the work screen
  bool (*playerPressed)();  // a key or a pointer button was pressed since the last call
};
void SetModalFlicHooks(const ModalFlicHooks& hooks);

// The directory and name of the open spool file, for messages.
const char* SpoolFileName();
// The FLIC player met a frame at `offset` (its size, 0 when unknown) that the
// spool buffer does not hold whole: asks for a refill, or refuses a frame
// larger than the buffer and a file cut short.
void SpoolFrameNotHeld(uint32_t offset, uint32_t size);
// The spooled animation is damaged: one line in the debug log, the file is
// closed and the animation counts as ended.
void SpoolFlicDamaged(const char* what);

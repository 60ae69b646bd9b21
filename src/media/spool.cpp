/*
 * Plays one animation at a time, either a FLIC streamed through SpoolBuffer or a film handed to
 * the film player. InitSpoolFlic closes whatever ran before and stores the request in globals,
 * from which OpenSpoolFile finds a file and asks for the first refill. From then on bSpoolReady
 * passes the buffer back and forth: AskForRefill clears it, RefillSpoolBuffer sets it, and
 * UpdateSpoolFlic draws only while it is set. The end is told through fFlicEnded, which the modal
 * loop waits on.
 */
#include "media/spool.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <thread>

#include "media/colour_tables.h"
#include "media/display.h"
#include "media/flic.h"
#include "media/work_screen.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/file_thread.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "platform/paths.h"
#include "platform/window_proc.h"

const char* SpoolDir;
char SpoolName[16];
uint32_t SpoolFlags;
int32_t SpoolX, SpoolY;
std::FILE* SpoolFile;
FfsMember* SpoolMember;
AviPlayer* pAviPlayer;

static ModalFlicHooks FlicHooks;
void SetModalFlicHooks(const ModalFlicHooks& hooks) { FlicHooks = hooks; }
SpoolKind SpoolFileKind;

std::atomic<int32_t> bNewSpoolFile{0}, bCloseSpoolFile{0};
std::atomic<int32_t> bSpoolReady{0};
std::atomic<int32_t> fSpoolStart{0};
std::atomic<int32_t> fFlicEnded{0};
std::atomic<int32_t> fSpoolRewind{0};
int32_t fStopModalFlic;
int32_t fVPAnimating;
int32_t SpoolTeam = -1;

namespace {

constexpr uint32_t DataStart = FlicHeaderSize;
char WorkingName[24];
char OpenName[240];          // directory and working name of the open file
uint32_t SpoolFileSize;      // bytes of the open FLIC
std::atomic<int32_t> SpoolAtEnd{0};  // the last refill reached the end of the file
AviPlayer ThePlayer;

bool FilmOpen() { return pAviPlayer && pAviPlayer->fOpen; }
bool AnythingOpen() { return SpoolFile || SpoolMember || FilmOpen(); }

// Opens the working name in SpoolDir as a FLIC source; false when it is not there.
bool OpenWorking() {
  if (FfsArchive* pack = PackedFileFor(SpoolDir)) {
    SpoolMember = FfsOpenFile(pack, WorkingName);
    if (!SpoolMember) return false;
    SpoolFileSize = uint32_t(FfsFileSize(SpoolMember));
    return true;
  }
  SpoolFile = OpenGameFile(OpenName, "rb");
  if (!SpoolFile) return false;
  struct stat st;
  if (::fstat(::fileno(SpoolFile), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT32_MAX) {
    std::fclose(SpoolFile);
    SpoolFile = nullptr;
    return false;
  }
  SpoolFileSize = uint32_t(st.st_size);
  return true;
}

void CloseSource() {
  if (SpoolFile) std::fclose(SpoolFile);
  if (SpoolMember) FfsCloseFile(SpoolMember);
  SpoolFile = nullptr;
  SpoolMember = nullptr;
}

int32_t ReadSource(void* into, uint32_t n) {
  if (SpoolMember) return FfsRead(into, 1, int32_t(n), SpoolMember);
  if (SpoolFile) return int32_t(std::fread(into, 1, n, SpoolFile));
  return 0;
}

// bSpoolReady must fall before the request goes out; cleared afterwards, it could wipe the mark of
// a refill already finished. When FileThreadState is not 1 the refill runs right here, before the
// return.
void AskForRefill() {
  bSpoolReady = 0;
  fFileRequest = 1;
  if (FileThreadState == 1)
    ReleaseFileSemaphore();
  else
    RefillSpoolBuffer();
}

// The film's picture size and place on the screen.
void PlaceFilm() {
  AviPlayer* p = pAviPlayer;
  // Small films are shown doubled: 400 x 300 becomes 800 x 600, 200 x 140 becomes 400 x 280. A
  // height of 300 doubles whatever the width, one of 140 only with a width of 200.
  if (p->height == 300) p->height = 600;
  if (p->width == 400) {
    p->width = 800;
  } else if (p->width == 200) {
    p->width = 400;
    if (p->height == 140) p->height = 280;
  }
  int32_t x = SpoolX, y = SpoolY;
  const int32_t w = int32_t(p->width), h = int32_t(p->height);
  if (SpoolFlags & SpoolCentre) {
    const bool half = SpoolFlags & (SpoolCentreHalf | SpoolCentreHalf2);
    // A 400 x 280 film lands at 200, 160 in the plain form (400 - 200, 300 - 140) and at 0, 10 in
    // the half form.
    if (x == 0) x = half ? (400 - w) / 2 : 400 - w / 2;
    if (y == 0) y = half ? (300 - h) / 2 : 300 - h / 2;
  }
  p->destRect = {x, y, x + w, y + h};
  SpoolX = x;
  SpoolY = y;
}

}  // namespace

const char* SpoolFileName() { return OpenName; }

void SpoolFlicDamaged(const char* what) {
  LogDamagedFlic(OpenName, what);
  CloseSpoolFlic();
  fFlicEnded = 1;
  fRedrawScreen = 1;
}

void InitSpoolFlic(const char* directory, const char* name, int32_t flags, int32_t x, int32_t y) {
  // The old source must be closed and the file thread idle before a new file is set up, since a
  // running refill uses the same handles and buffer.
  CloseSpoolFlic();
  while (AnythingOpen() || fFileThreadBusy || bCloseSpoolFile) std::this_thread::yield();
  if (!name) FatalError("Attempted to InitSpoolFlic with NULL name", 0);
  if (!*name) {
    std::snprintf(TempText, sizeof TempText, "InitSpoolFlic with blank name = %p", static_cast<const void*>(name));
    FatalError(TempText, 0);
  }
  // Only the pointer is kept, so the directory text must stay in place for OpenSpoolFile; the name
  // is copied.
  SpoolDir = directory ? directory : "";
  StrCopy(SpoolName, name);
  SpoolX = x;
  SpoolY = y;
  SpoolFlags = uint32_t(flags);
  SpoolTeam = -1;
  fSpoolStart = 1;
  fRedrawScreen = 0;
  fFlicEnded = 0;
  OpenSpoolFile();
}

// A name ending in a dot is tried as AVI, then as FLC, and one with an underscore falls back
// further to DEFAULT in GfxDir. So "INTRO_1." tries INTRO_1.AVI, INTRO_1.FLC, DEFAULT.AVI and
// DEFAULT.FLC before the error. Each failed pass uses up one of the two flags, which limits the
// loop to four tries.
void OpenSpoolFile() {
  bNewSpoolFile = 0;
  bSpoolReady = 0;
  StrCopy(WorkingName, SpoolName);
  bool underscore = std::strchr(SpoolName, '_') != nullptr;
  bool appended = false;
  const size_t len = std::strlen(WorkingName);
  if (len > 0 && WorkingName[len - 1] == '.') {
    StrAppend(WorkingName, "AVI");
    appended = true;
  }
  SpoolFileKind = SpoolKind::Film;
  for (;;) {
    // The language's own copy of a picture with words, when there is one.
    std::snprintf(OpenName, sizeof OpenName, "%s", LanguageFilePath(SpoolDir, WorkingName).c_str());
    bool opened = OpenWorking();
    if (opened && SpoolFileKind == SpoolKind::Film) {
      // The open only finds the file; the film plays from disk.
      const bool packed = SpoolMember != nullptr;
      CloseSource();
      if (!pAviPlayer) pAviPlayer = AviPlayerInit(&ThePlayer);
      if (!lpDDSPrimary) {
        SetError("lpDDSPrimary is NULL", 0);
        return;
      }
      // A film found in a packed file counts as not opened, and the next name is tried without a
      // log line.
      opened = !packed && AviOpen(pAviPlayer, ResolvePath(OpenName).c_str(), lpDD);
      if (!opened && !packed) LogDamagedFlic(OpenName, "not a film it can play");  // the next choice plays instead
    }
    if (opened) break;
    const size_t n = std::strlen(WorkingName);
    if (appended) {
      std::memcpy(WorkingName + n - 3, "FLC", 3);
      SpoolFileKind = SpoolKind::Flic;
      appended = false;
    } else if (underscore) {
      SpoolDir = GfxDir;
      StrCopy(WorkingName, "DEFAULT.AVI");
      SpoolFileKind = SpoolKind::Film;
      appended = true;
      underscore = false;
    } else {
      std::snprintf(ErrorMsg, sizeof ErrorMsg, "Unable to spool file '%s%s' (%s)", SpoolDir, WorkingName, SpoolName);
      SetError(ErrorMsg, 0);
      return;
    }
  }

  if (SpoolFileKind == SpoolKind::Flic) {
    uint8_t* h = SpoolBuffer;
    if (!h) {  // the screen buffers are gone: nothing to spool into
      CloseSpoolFlic();
      fFlicEnded = 1;
      SetError("No spool buffer for the animation", 0);
      return;
    }
    const char* fault = nullptr;
    if (ReadSource(h, DataStart) != int32_t(DataStart)) {
      fault = "shorter than a header";
    } else if (FlicMagicOf(h) != FlicMagic) {
      fault = "not a FLC file";
    } else if (FlicOFrame2(h) < DataStart || FlicOFrame2(h) >= SpoolFileSize) {
      fault = "a loop frame outside the file";
    }
    if (fault) {
      SpoolFlicDamaged(fault);
      return;
    }
    // The empty buffer is described as full and wholly used: 98176 bytes held, the next frame at
    // 128 + 98176. The first refill therefore keeps 0 bytes, has room for 98176 and reads on from
    // just after the header.
    SetFlicSpoolSize(h, SpoolDataSize);
    SetFlicSpoolHeld(h, SpoolDataSize);
    SetFlicSpoolWrap(h, false);
    SetFlicNextFrame(h, DataStart + SpoolDataSize);
    fSpoolRewind = 0;
    SpoolAtEnd = 0;
    fFlicEnded = 0;
    RequestSpoolRefill(1);
    return;
  }

  fVPAnimating = (SpoolFlags & SpoolNoVPAnimating) ? 0 : 1;
  AviPlay(pAviPlayer);
  PlaceFilm();
  fFlicEnded = 0;
  // For a film the refill reads nothing and only raises bSpoolReady.
  AskForRefill();
}

void UpdateSpoolFlic(int32_t, int32_t count, int32_t) {
  if (!AnythingOpen() || !bSpoolReady) return;
  fRedrawScreen = 0;
  if (SpoolFileKind == SpoolKind::Flic) {
    FlicColourTable = ColourTable(FlicSpoolSlot);
    FlicTeam = SpoolTeam;
    if (fSpoolStart) {
      fSpoolStart = 0;
      StartFlic(SpoolBuffer, SpoolX, SpoolY, int32_t(SpoolFlags), FlicSpoolSlot, nullptr);
    } else {
      PlayFlicFrames(SpoolBuffer, 0, count, 0);
    }
    FlicTeam = -1;
    if (!bSpoolReady || !AnythingOpen()) return;  // a refill is under way, or the film was refused
  } else {
    fSpoolStart = 0;
    if (lpDDSAvi) {
      AviUpdate(pAviPlayer, lpDDSAvi, pAviPlayer->destRect);
      AddUpdateRect(SpoolX, SpoolY, int32_t(pAviPlayer->width), int32_t(pAviPlayer->height));
    }
  }
  RequestSpoolRefill(0);
}

void RequestSpoolRefill(int32_t force) {
  if (SpoolFileKind == SpoolKind::Film) {
    if (!FilmOpen()) return;
    // A stopped film counts as ended either way. With SpoolFilmOnce bSpoolReady stays 0, so
    // UpdateSpoolFlic does nothing more; otherwise the film starts over.
    if (!AviIsPlaying(pAviPlayer)) {
      const bool once = SpoolFlags & SpoolFilmOnce;
      if (once) fRedrawScreen = 1;
      fFlicEnded = 1;
      if (once) {
        bSpoolReady = 0;
        return;
      }
      AviPlay(pAviPlayer);
    }
    AskForRefill();
    return;
  }
  if (!SpoolFile && !SpoolMember) return;
  uint8_t* h = SpoolBuffer;
  // A small animation held whole loops in memory.
  if (FlicFrames(h) < 2 && !force && SpoolFileSize <= uint32_t(SpoolBufferSize)) {
    if (FlicSpoolWrap(h)) {
      SetFlicSpoolWrap(h, false);
      fFlicEnded = 1;
    }
    return;
  }
  // After a wrap the buffer's contents are finished with. Marking all of it as used makes the
  // request below go out (98176 exceeds 24576), and the refill then reads afresh from the loop
  // frame.
  if (FlicSpoolWrap(h)) {
    SetFlicSpoolWrap(h, false);
    fFlicEnded = 1;
    fSpoolRewind = 1;
    SetFlicSpoolHeld(h, FlicSpoolSize(h));
    SetFlicNextFrame(h, DataStart + FlicSpoolSize(h));
  }
  // With the next frame at 30128, 30000 bytes are used and a refill is due; at 20128 the 20000
  // used bytes wait unless forced. The test against DataStart keeps the unsigned subtraction from
  // wrapping.
  const uint32_t next = FlicNextFrame(h);
  const uint32_t used = next > DataStart ? next - DataStart : 0;
  if (used > SpoolRefillAt || (force && used > 0)) AskForRefill();
}

void RefillSpoolBuffer() {
  fFileRequest = 0;
  if (SpoolFileKind == SpoolKind::Film) {
    bSpoolReady = 1;
    return;
  }
  if (!SpoolFile && !SpoolMember) return;
  uint8_t* h = SpoolBuffer;
  uint8_t* data = h + DataStart;
  if (fSpoolRewind) {
    fSpoolRewind = 0;
    if (SpoolMember)
      FfsSeek(SpoolMember, int32_t(FlicOFrame2(h)), SEEK_SET);
    else
      std::fseek(SpoolFile, long(FlicOFrame2(h)), SEEK_SET);
  }
  // Unread bytes slide to the front and the file fills the rest. With 98176 held and the next
  // frame at 30128, 68176 bytes move down and 30000 are read.
  const uint32_t held = FlicSpoolHeld(h);
  const uint32_t next = FlicNextFrame(h);
  uint32_t used = next > DataStart ? next - DataStart : 0;
  // The next frame may lie beyond the bytes held; unclamped, rest would wrap to a huge count.
  if (used > held) used = held;
  const uint32_t rest = held - used;
  std::memmove(data, data + used, rest);
  SetFlicNextFrame(h, DataStart);
  const uint32_t room = FlicSpoolSize(h) - rest;
  const int32_t got = room > 0 ? ReadSource(data + rest, room) : 0;
  SetFlicSpoolHeld(h, rest + uint32_t(got > 0 ? got : 0));
  // A read shorter than the room is taken as the end of the file; SpoolFrameNotHeld uses this to
  // tell a frame cut short from one not yet read.
  SpoolAtEnd = got < int32_t(room) ? 1 : 0;
  bSpoolReady = 1;
}

void SpoolFrameNotHeld(uint32_t offset, uint32_t size) {
  uint8_t* h = SpoolBuffer;
  if (offset < DataStart || offset > DataStart + FlicSpoolSize(h))
    return SpoolFlicDamaged("a loop frame outside the file");
  if (size > FlicSpoolSize(h)) return SpoolFlicDamaged("a frame too large to spool");
  // A frame at DataStart already has all the room a refill can give, so once the last read has
  // reached the end its missing bytes cannot come.
  if (offset == DataStart && SpoolAtEnd) return SpoolFlicDamaged("a frame cut short by the end of the file");
  RequestSpoolRefill(1);
}

// Requests are withdrawn before the wait, and the files close only when a running refill has
// finished with them.
void CloseSpoolFlic() {
  bNewSpoolFile = 0;
  fFileRequest = 0;
  bSpoolReady = 0;
  while (fFileThreadBusy) std::this_thread::yield();
  CloseSpoolFiles();
}

void CloseSpoolFiles() {
  CloseSource();
  if (pAviPlayer) {
    AviStop(pAviPlayer);
    AviClose(pAviPlayer);
  }
  bNewSpoolFile = 0;
  fFileRequest = 0;
  bCloseSpoolFile = 0;
}

void PlayFlicModal(const char* directory, const char* name, int32_t flags, int32_t x, int32_t y) {
  if (flags & SpoolClearFirst) {
    FillScreenRect(0, 0, ScreenWidth, ScreenHeight, 0);
    UpdateScreenArea(0, 0, ScreenWidth, ScreenHeight);
  }
  fStopModalFlic = 0;
  fFlicEnded = 0;
  InitSpoolFlic(directory, name, flags, x, y);
  // Every way out of the loop leads to the close below, which is needed even after a normal end,
  // because a FLIC that has wrapped is still open.
  while (!fFlicEnded) {
    PollMessages();
    if (ErrorCode) ErrorExit();
    // One picture a clock tick: the screen's refresh rate, not as fast as
    // the loop can go. While the file thread readies the next one, only a
    // yield: the clock moves on with the pictures shown.
    if (bSpoolReady) {
      UpdateSpoolFlic(0, 1, 0);
      if (FlicHooks.presentFrame) FlicHooks.presentFrame();
      WaitForTick();
    } else {
      std::this_thread::yield();
    }
    if (!(flags & SpoolNoSkip) && FlicHooks.playerPressed && FlicHooks.playerPressed()) break;
    if (fStopModalFlic) break;
  }
  CloseSpoolFlic();
  while (bCloseSpoolFile) std::this_thread::yield();
  LockPrimarySurface();
  // The copy goes row by row because the surface has its own pitch in bytes; without a locked
  // surface it is skipped.
  if (LockedSurface) {
    for (int32_t r = 0; r < ScreenHeight; r++)
      std::memcpy(reinterpret_cast<uint8_t*>(LockedSurface) + size_t(r) * size_t(LockedPitch),
                  WorkScreen + size_t(r) * ScreenWidth, WorkPitch);
  }
  UnlockPrimarySurface();
}

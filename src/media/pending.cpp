// Placeholder bodies for functions that later work fills in.
#include "media/display.h"

int32_t DisplayWidth, DisplayHeight, DisplayBpp;
int32_t fFullScreen;
int32_t gcMessage(const char*) { return 1; }
int32_t gcError(const char*, int32_t value) { return value; }
void gcSetMode(int32_t w, int32_t h, int32_t bpp, int32_t) {
  DisplayWidth = w;
  DisplayHeight = h;
  DisplayBpp = bpp;
}
int32_t gcInit(HostWindowHandle*) { return 1; }
int32_t gcSetCoopLevel(HostWindowHandle*) { return 1; }
int32_t gcSetDisplayMode(HostWindowHandle*) { return 1; }
int32_t gcCreateSurfaces(HostWindowHandle*) { return 1; }
void gcReleaseSurfaces() {}
void gcEnd() {}
int32_t gcToggleFullScreen(HostWindowHandle*) { return 1; }
void gcSetWindowPos(int32_t, int32_t) {}

#include "media/load_sprites.h"
#include "media/sound.h"
#include "media/spool.h"
#include "media/work_screen.h"
#include "platform/file_thread.h"

int32_t fUpdateAll;

int32_t InitSoundSystem() { return 0; }
void StopCurrentSound() {}
void FreeSoundFile() {}

std::atomic<int32_t> bNewSpoolFile{0}, bCloseSpoolFile{0};
std::atomic<int32_t> bSpoolReady{0};
int32_t fStopModalFlic;
void RefillSpoolBuffer() { fFileRequest = 0; }

void LoadSprites() {}

// Placeholder bodies for functions that later work fills in.
#include "media/spool.h"
#include "platform/file_thread.h"

std::atomic<int32_t> bNewSpoolFile{0}, bCloseSpoolFile{0};
std::atomic<int32_t> bSpoolReady{0};
int32_t fStopModalFlic;
void RefillSpoolBuffer() { fFileRequest = 0; }
void CloseSpoolFlic() {}

#include "media/flic.h"
void StartFlic(uint8_t*, int32_t, int32_t, int32_t, int32_t, uint8_t*) {}

#include "world/services_pending.h"

#include "media/screenshots.h"
void SaveScreenshot() {}
void SaveViewScreenshot() {}

#include "app/fatal_exit.h"

#include <cstdio>

#include <unistd.h>

#include "host/instance_lock.h"
#include "host/video.h"
#include "host/window.h"
#include "media/display.h"
#include "media/sound.h"
#include "net/command_log.h"
#include "net/network.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/errors.h"
#include "platform/exit_routines.h"
#include "platform/file_thread.h"
#include "platform/packed_file.h"
#include "platform/window_proc.h"

// The game's own end of a fatal error.
void GameFatalExit(const char* text, uint32_t) {
  if (!IsMainThread()) {
    // The exit routines would release what the main thread is still using,
    // and the window belongs to the main thread: report and end at once.
    WriteErrorLog(text, ErrorValue);
    std::fprintf(stderr, "Fatal Error: %s\n", text);
    std::fflush(nullptr);
    _exit(1);
  }
  if (ExitInProgress()) {
    // A failure while the exit routines run is reported and the exit goes on.
    WriteErrorLog(text, ErrorValue);
    std::fprintf(stderr, "Error during exit: %s\n", text);
    ContinueExit();
  }
  CloseLogFiles();
  if (FileThreadState == 1) WaitForFileIdle();  // a stopped thread finishes nothing
  WriteErrorLog(text, ErrorValue);
  ErrLog("ERR.TXT", "%s", text);
  CloseSoundSystem();
  HostSetCursorVisible(true);
  StopTimer();
  StopFileThread();
  EndDisplay();
  HostReleaseInstanceLock();  // the game has ended: the box must not keep the next start out
  HostMessageBox(HostWindow(), "Fatal Error", text);
  HostMinimiseWindow();
  ProcessExit(1);
}

void InstallGameFatalHandler() { SetFatalHandler(GameFatalExit); }

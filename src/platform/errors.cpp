#include "platform/errors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "host/video.h"
#include "host/window.h"
#include "media/display.h"
#include "net/network.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/exit_routines.h"
#include "platform/file_thread.h"
#include "platform/game_init.h"
#include "platform/packed_file.h"
#include "platform/window_proc.h"

char TempText[256];
char ErrorMsg[2560];

const char* ErrorText;
uint32_t ErrorCode;
uint32_t ErrorValue;
const char* WhereText;
int32_t CrashAction = -1;

void StrCopy(char* dest, size_t capacity, const char* text) {
  if (!capacity) return;
  std::snprintf(dest, capacity, "%s", text ? text : "");
}

void StrAppend(char* dest, size_t capacity, const char* text) {
  size_t n = strnlen(dest, capacity);
  if (n + 1 >= capacity) return;
  std::snprintf(dest + n, capacity - n, "%s", text ? text : "");
}

void MsgCopy(const char* text) { StrCopy(ErrorMsg, text); }
void MsgAppend(const char* text) { StrAppend(ErrorMsg, text); }

void MsgAppendNumber(int32_t value) {
  char num[16];
  std::snprintf(num, sizeof num, "%d", value);
  MsgAppend(num);
}

void WriteErrorLog(const char* text, uint32_t value) {
  std::FILE* f = std::fopen("error.log", "wb");
  if (!f) return;
  if (value)
    std::fprintf(f, "Error = %s (0x%X)\r\n", text, value);
  else
    std::fprintf(f, "Error = %s\r\n", text);
  std::fclose(f);
}

// The game's own end of a fatal error.
static void GameFatalExit(const char* text, uint32_t) {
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
  HostMessageBox(HostWindow(), "Fatal Error", text);
  HostMinimiseWindow();
  ProcessExit(1);
}

static FatalHandler CurrentFatal = GameFatalExit;

FatalHandler SetFatalHandler(FatalHandler handler) {
  FatalHandler old = CurrentFatal;
  CurrentFatal = handler ? handler : GameFatalExit;
  return old;
}

void SetError(const char* text, uint32_t code) {
  ErrorText = text;
  ErrorCode = code + 1;
}

void ErrorExit() {
  if (!ErrorCode) return;
  const char* text = ErrorText ? ErrorText : "";
  uint32_t code = ErrorCode - 1;
  ErrorCode = 0;
  CurrentFatal(text, code);
  std::abort();  // a handler that returns is a defect
}

void FatalError(const char* text, uint32_t code) {
  SetError(text, code);
  ErrorExit();
  std::abort();
}

void NewFailed() { FatalError("NEW failed within some subroutine", 0); }

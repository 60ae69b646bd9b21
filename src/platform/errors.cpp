#include "platform/errors.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "platform/exit_routines.h"

char TempText[256];
const char DataSetAdvice[] = "run tools/play again to write the data set anew";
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

// The first cause of a run starts the log; later ones are added after it.
static std::atomic<bool> ErrorLogStarted{false};

void WriteErrorLog(const char* text, uint32_t value) {
  std::FILE* f = std::fopen("error.log", ErrorLogStarted.exchange(true) ? "ab" : "wb");
  if (!f) return;
  if (value)
    std::fprintf(f, "Error = %s (0x%X)\r\n", text, value);
  else
    std::fprintf(f, "Error = %s\r\n", text);
  std::fclose(f);
}

// Without the game's own handler: the log, the text on stderr, the exit routines.
static void PlainFatalExit(const char* text, uint32_t) {
  WriteErrorLog(text, ErrorValue);
  std::fprintf(stderr, "Fatal Error: %s\n", text);
  std::fflush(nullptr);
  if (!IsMainThread()) _exit(1);  // the main thread may still use what the exit routines free
  if (ExitInProgress()) ContinueExit();
  ProcessExit(1);
}

static FatalHandler CurrentFatal = PlainFatalExit;

FatalHandler SetFatalHandler(FatalHandler handler) {
  FatalHandler old = CurrentFatal;
  CurrentFatal = handler ? handler : PlainFatalExit;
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

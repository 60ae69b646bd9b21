#include "platform/errors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

char TempText[256];
char ErrorMsg[2560];

void MsgCopy(const char* text) {
  std::snprintf(ErrorMsg, sizeof ErrorMsg, "%s", text ? text : "");
}

void MsgAppend(const char* text) {
  size_t n = std::strlen(ErrorMsg);
  std::snprintf(ErrorMsg + n, sizeof ErrorMsg - n, "%s", text ? text : "");
}

void MsgAppendNumber(int32_t value) {
  char num[16];
  std::snprintf(num, sizeof num, "%d", value);
  MsgAppend(num);
}

static void DefaultFatal(const char* text, uint32_t code) {
  if (code)
    std::fprintf(stderr, "Fatal Error: %s (0x%X)\n", text, code);
  else
    std::fprintf(stderr, "Fatal Error: %s\n", text);
  std::exit(1);
}

static FatalHandler CurrentFatal = DefaultFatal;

FatalHandler SetFatalHandler(FatalHandler handler) {
  FatalHandler old = CurrentFatal;
  CurrentFatal = handler ? handler : DefaultFatal;
  return old;
}

static const char* PendingText;
static uint32_t PendingCode;

void SetError(const char* text, uint32_t code) {
  PendingText = text;
  PendingCode = code;
}

void ErrorExit() {
  if (!PendingText) return;
  const char* t = PendingText;
  PendingText = nullptr;
  CurrentFatal(t, PendingCode);
  std::abort();
}

void FatalError(const char* text, uint32_t code) {
  CurrentFatal(text, code);
  std::abort();  // a handler that returns is a defect
}

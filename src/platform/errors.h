// Fatal errors, deferred errors and the message buffers fatal texts are built in.
#pragma once
#include <cstdint>

extern char TempText[256];
extern char ErrorMsg[2560];
// The long-running step now under way, for the crash-debug panel.
extern const char* WhereText;

// Builds a text in ErrorMsg: MsgCopy starts it, MsgAppend adds to it (cut at the buffer's end).
void MsgCopy(const char* text);
void MsgAppend(const char* text);
void MsgAppendNumber(int32_t value);

// Ends the program with the text and an error log; never returns.
[[noreturn]] void FatalError(const char* text, uint32_t code);

// Records an error without stopping; ErrorExit ends the program if one is recorded.
void SetError(const char* text, uint32_t code);
void ErrorExit();

// The end of a fatal error is replaceable: tests install a handler that throws,
// the game's own handler ends the process. The handler must not return.
using FatalHandler = void (*)(const char* text, uint32_t code);
FatalHandler SetFatalHandler(FatalHandler handler);

// Fatal errors, deferred errors and the message buffers fatal texts are built in.
#pragma once
#include <cstddef>
#include <cstdint>

// Buffers fatal texts and messages are formatted in.
extern char TempText[256];
extern char ErrorMsg[2560];
// The recorded error: ErrorCode is the caller's code + 1 (0: none recorded).
// ErrorValue is the bad value a drawing or pool routine met; it is what the
// error log shows in hexadecimal when nonzero.
extern const char* ErrorText;
extern uint32_t ErrorCode;
extern uint32_t ErrorValue;

// The long-running step now under way and the command or event it runs
// (-1 for none), for the crash panel.
extern const char* WhereText;
extern int32_t CrashAction;

// Builds a text in ErrorMsg: MsgCopy starts it, MsgAppend adds to it (cut at the buffer's end).
void MsgCopy(const char* text);
void MsgAppend(const char* text);
void MsgAppendNumber(int32_t value);

// Copy and append into a text buffer, cut at the buffer's end.
void StrCopy(char* dest, size_t capacity, const char* text);
void StrAppend(char* dest, size_t capacity, const char* text);
template <size_t N>
void StrCopy(char (&dest)[N], const char* text) { StrCopy(dest, N, text); }
template <size_t N>
void StrAppend(char (&dest)[N], const char* text) { StrAppend(dest, N, text); }
template <size_t N>
void MsgAppend(char (&dest)[N], const char* text) { StrAppend(dest, N, text); }

// What a fatal text about a damaged or missing file of the data set tells the
// player to do.
extern const char DataSetAdvice[];

// Ends the program with the text and an error log; never returns.
[[noreturn]] void FatalError(const char* text, uint32_t code);
// FatalError ("NEW failed within some subroutine", 0).
[[noreturn]] void NewFailed();

// Records an error without stopping; ErrorExit ends the program if one is recorded.
void SetError(const char* text, uint32_t code);
void ErrorExit();

// Writes "Error = text (0xVALUE)" when the value is nonzero, else "Error =
// text", with CR LF, to error.log in the working folder: the run's first
// cause starts the file anew, later ones are added after it. Failure is ignored.
void WriteErrorLog(const char* text, uint32_t value);

// The end of a fatal error is replaceable: tests install a handler that throws,
// the game installs its own at start-up; a null handler puts back the plain
// one (error log, stderr, exit routines, exit code 1). The handler must not return.
// It receives the text and the caller's code.
using FatalHandler = void (*)(const char* text, uint32_t code);
FatalHandler SetFatalHandler(FatalHandler handler);

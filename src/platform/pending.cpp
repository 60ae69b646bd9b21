// Placeholder bodies for functions that later work fills in.
#include "media/display.h"

int32_t fAppActive = 1;  // window procedure
int32_t fSuspended;      // window procedure

#include "platform/sine_table.h"

int16_t* SineTable;  // game initialisation

#include "platform/errors.h"

// The recorded-error globals; SetError and ErrorExit in errors.cpp do not use them yet.
const char* ErrorText;
uint32_t ErrorValue;
uint32_t ErrorCode;

#include "platform/clock.h"

std::atomic<uint32_t> InternalClock;

// Placeholder bodies for functions that later work fills in.
#include "platform/errors.h"

// The recorded-error globals; SetError and ErrorExit in errors.cpp do not use them yet.
const char* ErrorText;
uint32_t ErrorValue;
uint32_t ErrorCode;

#include "platform/clock.h"

std::atomic<uint32_t> InternalClock;

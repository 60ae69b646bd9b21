// Placeholder bodies for functions that later work fills in.
#include "media/display.h"

std::atomic<int32_t> fAppActive{1};  // window procedure
std::atomic<int32_t> fSuspended{0};  // window procedure

#include "platform/sine_table.h"

int16_t* SineTable;  // game initialisation

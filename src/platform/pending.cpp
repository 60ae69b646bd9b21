// Placeholder bodies for functions that later work fills in.
#include "media/display.h"

int32_t fAppActive = 1;  // window procedure
int32_t fSuspended;      // window procedure

#include "platform/sine_table.h"

int16_t* SineTable;  // game initialisation

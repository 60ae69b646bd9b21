// Placeholder bodies for functions that later work fills in.
#include "ui/selection.h"

int32_t NumSelected;

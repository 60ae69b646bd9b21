// Placeholder bodies for functions that later work fills in.
#include "ui/mouse_pointer.h"
#include "ui/selection.h"

void RestoreUnderMousePointer() {}

int32_t NumSelected;

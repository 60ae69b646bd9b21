// Placeholder bodies for functions that later work fills in.
#include "ui/mouse_pointer.h"

void RestoreUnderMousePointer() {}

// Placeholder bodies for functions that later work fills in.
#include "ui/mouse_pointer.h"

void RestoreUnderMousePointer() {}

#include "world/services_pending.h"

void ShowStatusText(int32_t) {}
void RedrawMapArea(int32_t, int32_t, int32_t, int32_t) {}
void ResetMapUi() {}
void SetScrollLimits() {}

// The control panel's gadget pages.
#pragma once
#include <cstdint>

// Shows a control-panel page: 0 the first, 0x210 one character, 0x211 a group.
void SetPanelGadgets(int32_t page, int32_t a, int32_t b);

// The control panel's gadget pages.
#pragma once
#include <cstdint>

// Installs a control-panel page: 0 the first, 528 one character, 529 a group,
// or a panel screen's page; a and b are the page's own values.
void SetPanelGadgets(int32_t page, int32_t a, int32_t b);
struct BUTTON;
// The page list installed in front of the chain, or null.
BUTTON* CurrentPageList();

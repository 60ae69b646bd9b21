// The control panel's gadget pages.
#pragma once
#include <cstdint>

// Installs a control-panel page: 0 the first, 528 one character, 529 a group,
// or a panel screen's page; a and b are the page's own values.
void SetPanelGadgets(int32_t page, int32_t a, int32_t b);
// Nonzero when the product can be made now (it is on the research menus).
int32_t IsGadgetAvailable(int32_t product);
struct BUTTON;
// The page list installed in front of the chain, or null.
BUTTON* CurrentPageList();

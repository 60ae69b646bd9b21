// Redraw requests of the in-game screen.
#pragma once
#include <cstdint>

#include "ui/modal_exit.h"  // fPanelChanged
#include "ui/top_bar.h"     // CashShownDirty, ShownCash

// Draws the whole in-game screen and its buttons again.
void RedrawGameScreenAndButtons();
// Deselects everyone; the panel goes back to its first page unless keepPanel is set.
void ClearSelection(int32_t keepPanel = 0);

// Redraw requests of the in-game screen.
#pragma once
#include <cstdint>

extern int32_t fPanelChanged;   // an open panel screen rebuilds itself
extern int32_t CashShownDirty;  // counters, date and speed picture drawn again
extern int32_t ShownCash;       // the cash the counter shows

// Draws the whole in-game screen and its buttons again.
void RedrawGameScreenAndButtons();
// Deselects everyone; the panel goes back to its first page unless keepPanel is set.
void ClearSelection(int32_t keepPanel = 0);

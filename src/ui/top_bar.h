// The top bar of the in-game screen: the rolling cash counter, the date and
// the three material counters with their lamps.
#pragma once
#include <cstdint>

struct TeamData;

extern int32_t fCashChanged;  // the cash counter is drawn again
extern int32_t CashShownDirty;  // counters, date and speed picture drawn again
extern int32_t ShownCash;       // the cash the counter shows

// The boxes of the cash counter and the date.
constexpr int32_t CashBoxX = 27, CashBoxY = 6, CashBoxW = 108, CashBoxH = 17;
constexpr int32_t DateBoxX = 227, DateBoxY = 6, DateBoxW = 78, DateBoxH = 17;

// Moves the shown cash towards c in the four steps of one frame.
int32_t RollCash(int32_t shown, int32_t c);
// Rolls and draws the cash counter; with CashShownDirty also the date and the material counters.
void DrawTopBar(const TeamData* team);

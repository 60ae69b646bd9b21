// The map view's scroll origin and redraw flag.
#pragma once
#include <cstdint>

extern int32_t Xorigin, Yorigin;  // map cells
extern int32_t fRedrawMap;

extern int32_t ViewX, ViewY, ViewW, ViewH;  // the map view; width 0 when none is open
extern uint32_t PointerButtonCode;          // code of the button under the pointer

void ScrollMap(uint32_t code);
void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toBackground);

struct HOUSE;
// Frees every map animation slot.
void ResetMapAnims();
// Clears the recent-event slots and their index.
void ClearRecentEvents();
// Notes a house event the player may jump to.
void AddRecentEvent(HOUSE* house);
// Starts a flashing marker at the cell on the control-panel radar (kind 2: in colour 56).
void FlashMapMarker(int32_t cellX, int32_t cellY, int32_t kind);
// Set fRedrawMap when the house's footprint or the cell lies in the map view.
int32_t RedrawIfHouseOnScreen(HOUSE* house);
void RedrawIfTileOnScreen(int32_t cellX, int32_t cellY);

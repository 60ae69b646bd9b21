// The selection box and the map mouse: what the map view's scrolling and the
// frame end read of them.
#pragma once
#include <cstdint>

// Drag state: 0 none, 1 a band selection in the map view, 2 a drag in the panel.
extern int32_t DragMode;
extern int32_t DragStartX, DragStartY;  // the band's start inside the map-view button

// Draws the band being dragged (restore recording is on around it).
void DrawSelectBox();
// Works out what a right click on the map would do now (hover meaning).
void SetCurrFunction();
struct OPPN;
// Adds the character to the selection with its marker.
void SelectOppn(OPPN* character);
// Keeps or re-chooses the current character among the selected men.
void UpdateCurrOppn();
// Removes the character from the selection.
void Deselect(OPPN* character);

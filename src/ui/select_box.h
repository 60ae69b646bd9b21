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
struct HOUSE;

// The band box: where it is drawn from and what was drawn in the last frame.
struct SelectBoxState {
  int32_t minimum = 6;        // a side must reach this for the box to show
  int32_t originX = 0, originY = 0;  // screen corner the drag offsets count from
  int32_t x = 0, y = 0, w = 0, h = 0;  // the box drawn in the previous frame
  bool drawn = false;
};
extern SelectBoxState SelectBox;

extern int32_t NumSelected;     // characters selected, 0 to 40
extern OPPN* CurrOppn;          // the character shown in the view panel, or null
extern int32_t CurrFunction;    // what a click does
extern HOUSE* CurrHouse;        // the house the house screens show, or null
extern int32_t CurrHouseID;     // its id when it was chosen
extern HOUSE* PendingCentreHouse;  // a house to centre the map view on
extern int32_t CurrOppnID;      // the current character's id when it was chosen
extern OPPN* PickupTarget;      // what a pick-up order would take
extern OPPN* LastSoundOppn;     // the character whose selection speech played last
extern int32_t OrderSpeechTime; // GameTime of the last undesirable order acknowledged

// Every input code of the map-view button: selects with the left button and
// orders with the right. Returns 0.
int32_t ProcessMapMouse(int32_t code);
// The pointer is free on the whole screen again and any drag has ended.
void EndMouseDrag();
// Starts a band selection from the pointer's place in the map view.
void BeginBandSelect(int32_t minimum);
// Queues Move to the house for every selected own man, at (x, y) or, with both
// 0, at its door (door set) or in front of it.
void SendMoveToHouse(HOUSE* house, int32_t door, int32_t x, int32_t y);
// Moves a map position to the near edge of the first walkable cell 1 to 4
// cells away in +x, +y, -x, -y; false when there is none.
bool NudgeToWalkable(int32_t* x, int32_t* y);

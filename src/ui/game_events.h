// The in-game event dispatcher of every in-game screen.
#pragma once
#include <cstdint>

struct HOUSE;

// Serves the input codes of the screen frame and the control panel; returns
// the code when it is not one of them, 0 when it was consumed.
int32_t ProcessGameEvent(int32_t code);
// A refused click: releases the button (0 none), shows the text (0 none) beside
// the pointer, starts the pointer's refusal animation and plays the refusal sound.
int32_t PointerMessage(int32_t text, int32_t button = 0);
// Steps the pointer's refusal animation; called once a frame.
void StepPointerRefusal();
// Whether the pointer is shaking for a refused click (it takes clicks meanwhile).
bool PointerRefusing();

extern int32_t RadarZoom;            // 256 the whole map on the radar, 512 twice as large
extern int32_t fRadarDrag;           // a left press on the radar is held
extern HOUSE* NextComplaintHouse;    // the house the complaint button shows next

// Scrolls the map view so that the radar point (px, py) of the radar button is
// the view's centre, kept inside the map.
void ScrollToRadarPoint(int32_t px, int32_t py);
// MyTeam's complete house of the kind nearest the view; null for none.
HOUSE* NearestHouseOfKind(int32_t kind);
// The broken fence cells on the border of the house's plot.
int32_t BrokenFenceCells(const HOUSE* house);

// The control panel's radar and view panel.
#pragma once

// Draws the radar and the view panel of the control panel for this frame.
void DrawRadarAndVP();
struct HOUSE;
// Makes the house current and opens the screen of its kind.
void OpenHouseScreen(HOUSE* house);

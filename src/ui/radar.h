// The control panel's radar and view panel.
#pragma once

// Draws the radar and the view panel of the control panel for this frame.
void DrawRadarAndVP();
struct HOUSE;
// Makes the house current and opens the screen of its kind.
void OpenHouseScreen(HOUSE* house);
struct HOUSE;
// The house's countdown number and strength bar at the panel's right edge; nothing for none.
void DrawHouseBar(HOUSE* house);

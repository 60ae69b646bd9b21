// The split of the screen between the map view and the right-hand panel, and
// the text positions of the panel screens.
#pragma once
#include <cstdint>

extern int32_t PanelTextLeft;    // left edge of the panel screens' texts
extern int32_t PanelTextWidth;   // their width
extern int32_t PanelTextCentre;  // the x their centred texts are centred on
extern int32_t PanelTextTop;     // the first text line's y
extern int32_t PanelTextBottom;  // the y the texts end above

// Gives the panel the width (0 to the screen width) and the map view the rest.
void SetPanelLayout(int32_t panelWidth);

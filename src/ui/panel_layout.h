// The split of the screen between the map view and the right-hand panel, and
// the text positions of the panel screens.
#pragma once
#include <cstdint>

extern int32_t PanelTextLeft;    // left edge of the panel screens' texts
extern int32_t PanelTextWidth;   // their width
extern int32_t PanelTextCentre;  // the x their centred texts are centred on
extern int32_t PanelTextTop;     // the first text line's y
extern int32_t PanelTextBottom;  // the y the texts end above

// The panel screens' text colours: headings, body text and figures.
constexpr int32_t PanelTitleColour = 112, PanelBodyColour = 144, PanelFigureColour = 176;

// The panel screens' text style: the body font over no background, in the colour.
void PanelTextStyle(int32_t colour = PanelBodyColour);

// Gives the panel the width (0 to the screen width) and the map view the rest.
void SetPanelLayout(int32_t panelWidth);

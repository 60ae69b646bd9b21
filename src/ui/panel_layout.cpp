/*
 * Clamps the panel's width, gives the map view the rest of the screen, then derives the text
 * positions and places the anchored buttons anew.
 */
#include "ui/panel_layout.h"

#include "ui/buttons.h"
#include "ui/map_view.h"

#include "media/fonts.h"
#include "media/work_screen.h"

int32_t PanelTextLeft, PanelTextWidth, PanelTextCentre, PanelTextTop, PanelTextBottom;

void SetPanelLayout(int32_t panelWidth) {
  panelWidth = panelWidth < 0 ? 0 : panelWidth > ScreenWidth ? ScreenWidth : panelWidth;
  const int32_t was = MapViewW;
  MapViewW = ScreenWidth - panelWidth;
  if (MapViewW > was) KeepWiderViewOnMap();
  PanelX = ScreenWidth - panelWidth;
  PanelW = panelWidth;
  PanelTextLeft = PanelX + 64;
  PanelTextWidth = PanelW - 84;
  // A panel 384 wide gives a text width of 300 and a centre 64 + 150 = 214 from the panel's left
  // edge.
  PanelTextCentre = PanelX + (PanelW - 84) / 2 + 64;
  PanelTextTop = PanelY + 16;
  PanelTextBottom = PanelY + PanelH - 16;
  PlaceActiveButtons();  // the anchored buttons follow the new split
}

void PanelTextStyle(int32_t colour) {
  TextColour = colour;
  TextBack = TextBackNone;
  CurrFont = pBodyFont;
}

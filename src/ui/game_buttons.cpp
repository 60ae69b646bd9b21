// The in-game button lists: the screen frame with its edges, the control
// panel's row and the first panel page.
#include "game/game_state.h"
#include "media/map_render.h"
#include "media/sprite_numbers.h"
#include "net/network.h"
#include "ui/buttons.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/ui_state.h"

namespace {

// Lays out the clickable areas of the 800 by 600 play screen as static button tables, each closed
// by EndOfButtons. Small constexpr builders fill the fields that buttons of one sort share, so a
// table row holds little more than code, rectangle and pictures. SetupGameButtons empties the
// button lists, registers the tables and then adjusts single buttons by code for the game type and
// the current settings. Those adjustments come after the registration of the table that holds the
// button.
constexpr int32_t Ptr(int32_t picture) { return spr::Id(spr::BankMice, picture); }
constexpr uint32_t Face(int32_t index) { return uint32_t(spr::Id(spr::BankButtons, index)); }
constexpr int32_t NoPointer = -1;

// A top-bar button: no frame, its hint 28 pixels below its top.
constexpr BUTTON TopBar(int32_t pointer, int32_t code, int32_t x, int32_t y, int32_t w, int32_t h) {
  BUTTON b = Button(pointer, code, x, y, w, h);
  b.hy = 28;
  return b;
}

// A control-panel button with its highlight frame.
constexpr BUTTON Panel(int32_t code, int32_t x, int32_t y, int32_t w, int32_t h, int32_t face, int32_t caption,
                       uint32_t radio, uint8_t shown = 1) {
  // A caption of 0 stays a plain 0 instead of going through Face, which is how the button of code
  // 535 goes without a caption picture.
  BUTTON b = Button(Ptr(ptrButton), code, x, y, w, h, AnchorAbsolute, Face(face), caption ? Face(caption) : 0,
                    BF_TOGGLE, radio, shown);
  // The width alone picks the highlight frame: 34 wide gives 32 by 26 at offset 3,1, and every
  // other width gives 24 by 23 at 3,0.
  const bool big = w == 34;
  b.hx = 3, b.hy = big ? 1 : 0, b.hw = big ? 32 : 24, b.hh = big ? 26 : 23;
  return b;
}

constexpr int32_t RadarButton = 530;
constexpr uint32_t PanelRadio = 0x4000, RadarRadio = 0x8000;

}  // namespace

// The edge strips run from 1 for 798 or 598 pixels and so stop short of the one-pixel corners,
// which keep their own diagonal scroll codes.
BUTTON ScreenButtons[] = {
    Button(Ptr(ptrEdgeTop), ScrollUp, 1, 0, 798, 1),
    Button(Ptr(ptrEdgeBottom), ScrollDown, 1, 599, 798, 1),
    Button(Ptr(ptrEdgeLeft), ScrollLeft, 0, 1, 1, 598),
    Button(Ptr(ptrEdgeRight), ScrollRight, 799, 1, 1, 598),
    Button(Ptr(ptrCornerTopLeft), ScrollTopLeft, 0, 0, 1, 1),
    Button(Ptr(ptrCornerTopRight), ScrollTopRight, 799, 0, 1, 1),
    Button(Ptr(ptrCornerBottomRight), ScrollBottomRight, 799, 599, 1, 1),
    Button(Ptr(ptrCornerBottomLeft), ScrollBottomLeft, 0, 599, 1, 1),
    Button(Ptr(ptrButton), RadarButton, 6, 454, 140, 140, AnchorAbsolute, 0, 0, BF_NOHINT),
    TopBar(Ptr(ptrButton), 538, 490, 6, 57, 20),
    TopBar(Ptr(ptrButton), 539, 549, 6, 57, 20),
    TopBar(Ptr(ptrButton), 540, 608, 6, 57, 20),
    TopBar(Ptr(ptrButton), 546, 696, 5, 28, 20),
    TopBar(Ptr(ptrButton), 547, 728, 5, 28, 20),
    TopBar(Ptr(ptrButton), 548, 760, 5, 28, 20),
    TopBar(Ptr(ptrButton), 718, 382, 1, 36, 31),
    TopBar(NoPointer, 521, 27, 6, 108, 17),
    TopBar(NoPointer, 522, 227, 6, 78, 17),
    Button(Ptr(ptrMapView), MapViewButton, 1, 1, -2, -1, AnchorViewSized, 0, 0, BF_STAYSON | BF_TOGGLE | BF_NOHINT),
    EndOfButtons(),
};

// Code 535 has the same rectangle as 533 and starts hidden, yet it belongs to the radio group of
// the page buttons.
BUTTON PanelRowButtons[] = {
    Panel(533, 187, 457, 34, 25, spr::ButtonsPanelFace, 27, RadarRadio),
    Panel(541, 233, 457, 34, 25, spr::ButtonsPanelFace, 37, PanelRadio),
    Panel(642, 268, 457, 34, 25, spr::ButtonsPanelFace, 36, PanelRadio),
    Panel(543, 303, 457, 34, 25, spr::ButtonsPanelFace, 35, PanelRadio),
    Panel(545, 347, 457, 34, 25, spr::ButtonsPanelFace, 28, PanelRadio),
    Panel(542, 382, 457, 34, 25, spr::ButtonsPanelFace, 38, PanelRadio),
    Panel(656, 417, 457, 34, 25, spr::ButtonsPanelFace, 33, PanelRadio),
    Panel(690, 462, 457, 34, 25, spr::ButtonsPanelFace, 29, PanelRadio),
    Panel(724, 497, 457, 34, 25, spr::ButtonsPanelFace, 34, PanelRadio),
    Panel(647, 532, 457, 34, 25, spr::ButtonsPanelFace, 31, PanelRadio),
    Panel(544, 578, 457, 34, 25, spr::ButtonsPanelFace, 26, PanelRadio),
    Panel(534, 187, 543, 34, 25, spr::ButtonsPanelFace, 30, 0),
    Panel(527, 561, 543, 34, 25, spr::ButtonsPanelFace, 23, PanelRadio),
    Panel(524, 346, 552, 26, 22, spr::ButtonsSmallFace, 25, 0),
    Panel(525, 426, 552, 26, 22, spr::ButtonsSmallFace, 24, 0),
    Panel(526, 596, 543, 34, 25, spr::ButtonsPanelFace, 22, 0),
    Panel(535, 187, 457, 34, 25, spr::ButtonsPanelFace, 0, PanelRadio, 0),
    EndOfButtons(),
};

// Repeats the radar's code and rectangle from ScreenButtons, but starts hidden.
BUTTON FirstPageButtons[] = {
    Button(Ptr(ptrButton), RadarButton, 6, 454, 140, 140, AnchorAbsolute, 0, 0, BF_NOHINT, 0, 0),
    EndOfButtons(),
};

void SetupGameButtons() {
  ClearButtonLists();
  InitButtonList(ScreenButtons);
  InitButtonList(PanelRowButtons);
  ShowButton(544, !fNetworkGame && !fDemo);
  InitButtonList(FirstPageButtons);
  // Button down stands for RadarType 0, matching the event code, which stores 0 on press and 1 on
  // release.
  SetButtonStateById(533, RadarType == 0);
  SetButtonStateById(534, fAltFrames != 0);
  ShowButton(525, !fNetworkGame);
  ShowButton(524, !fNetworkGame);
}

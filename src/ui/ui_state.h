// User-interface state that the main loop seeds and resets for every mode,
// and the screen calls it makes around each handler.
#pragma once
#include <cstdint>

#include "ui/panel_layout.h"   // SetPanelLayout
#include "ui/present_frame.h"  // PresentFrame

struct HOUSE;
struct BUTTON;

extern int32_t CurrFunction;    // what a click does
extern int32_t GameWindowMode;  // 0 in game, 1 full screen, 2 while a pop-up shows
extern int32_t fGamePanel;      // the in-game control panel is live
extern HOUSE* CurrHouse;        // the house the house screens show, or null
extern int32_t CurrHouseID;     // its id when it was chosen
extern int32_t Xorigin, Yorigin;  // the map view's scroll origin
extern int32_t NumSelected;     // characters selected, 0 to 40
extern int32_t NewTenantMarks;  // new tenants the player has not looked at yet
extern int32_t fHoldHouseAnims; // set by a control-panel button: two house animations wait

extern int32_t QueuedCode;            // an input code the next mouse poll returns first
extern BUTTON* HighlightedButton;     // the button with the hover frame
extern int32_t fMapJumpRequest;       // the map mouse asked for a jump to the map view
extern int32_t fPanelCloseRequest;    // the map mouse asked the open panel screen to close
extern int32_t CursorSprite;          // the picture drawn at the pointer
extern const char* StatusMessage;     // the status line
extern int32_t LastInputTime;         // InternalClock at the last input
extern HOUSE* PendingCentreHouse;     // a house to centre the map view on
extern int32_t ScrollOffsetX, ScrollOffsetY;  // scrolling still to do
// Choices of the control panel, kept in saved games.
extern int32_t CurrDirn, BoxPosn, GadgetOffset, CurrObject, CurrHouseNo, CurrHouseSet;
struct OPPN;
extern OPPN* CurrOppn;  // the character shown in the view panel, or null
extern HOUSE* ViewedHouse;      // the house the view panel shows, or null
extern int32_t ViewedHouseID;   // its id when it was chosen
extern int32_t VPmode;          // what the view panel shows
extern int32_t CurrHBlk;        // the house block the estate screens show
extern int32_t fVPAnimating;  // the view panel's spooled film is running
extern int32_t fEstateInfo;   // the estate agent shows the wide panel with the kinds' details
// Sets the view panel: 105 shows the current character, 73 with flags 0x800 a
// knocked-out current character, 0 resets; a given name (and folder) is the
// animation that the film pages 74, 79, 80 and 81 play.
void SetVPmode(int32_t mode, int32_t flags, OPPN* object, const char* folder, const char* name);

extern int32_t RadarType;  // what the control panel's radar shows
// Switches what the radar shows.
void SetRadarMode(int32_t mode);

// Restores the full game view and the selection panel after a panel screen.
void ExitPanel();
// The pointer is free on the whole screen again and any drag has ended.
void EndMouseDrag();

// Nonzero when the product can be made now (it is on the research menus).
int32_t IsGadgetAvailable(int32_t product);

// User-interface state that the main loop seeds and resets for every mode,
// and the screen calls it makes around each handler.
#pragma once
#include <cstdint>

#include "ui/panel_layout.h"   // SetPanelLayout
#include "ui/present_frame.h"  // PresentFrame

#include "media/spool.h"         // fVPAnimating
#include "sim/seq_callbacks.h"   // fHoldHouseAnims
#include "ui/buttons.h"          // QueuedCode, LastInputTime
#include "ui/frame_pacing.h"     // GameWindowMode, fGamePanel, CursorSprite
#include "ui/gadget_screens.h"   // CurrObject, GadgetOffset
#include "ui/hover_hints.h"      // HighlightedButton
#include "ui/house_screens.h"    // CurrHouseNo, CurrHouseSet, BoxPosn, CurrDirn, fEstateInfo
#include "ui/language_text.h"    // StatusMessage
#include "ui/map_view.h"         // Xorigin, Yorigin, ScrollOffsetX, ScrollOffsetY
#include "ui/modal_exit.h"       // fMapJumpRequest, fPanelCloseRequest
#include "ui/radar.h"            // VPmode, RadarType, ViewedHouse, ViewedHouseID
#include "ui/select_box.h"       // NumSelected, CurrOppn, CurrFunction, CurrHouse, CurrHouseID, PendingCentreHouse
#include "ui/world_radar.h"      // CurrHBlk
#include "world/fences_tenants.h"  // NewTenantMarks

struct OPPN;

// Sets the view panel: 105 shows the current character, 73 with flags 0x800 a
// knocked-out current character, 0 resets; a given name (and folder) is the
// animation that the film pages 74, 79, 80 and 81 play.
void SetVPmode(int32_t mode, int32_t flags, OPPN* object, const char* folder, const char* name);

// Switches what the radar shows.
void SetRadarMode(int32_t mode);

// Restores the full game view and the selection panel after a panel screen.
void ExitPanel();
// The pointer is free on the whole screen again and any drag has ended.
void EndMouseDrag();

// Nonzero when the product can be made now (it is on the research menus).
int32_t IsGadgetAvailable(int32_t product);

// User-interface state that the main loop seeds and resets for every mode,
// and the screen calls it makes around each handler, from their owners' headers.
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
#include "ui/panel_gadgets.h"    // IsGadgetAvailable
#include "ui/panel_screens.h"    // ExitPanel
#include "ui/radar.h"            // VPmode, RadarType, ViewedHouse, ViewedHouseID, SetVPmode, SetRadarMode
#include "ui/select_box.h"       // NumSelected, CurrOppn, CurrFunction, CurrHouse, CurrHouseID, PendingCentreHouse, EndMouseDrag
#include "ui/world_radar.h"      // CurrHBlk
#include "world/fences_tenants.h"  // NewTenantMarks


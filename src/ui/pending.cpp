// Placeholder bodies for functions that later work fills in.
#include <new>

#include "media/display.h"
#include "media/music.h"
#include "media/work_screen.h"
#include "game/game_state.h"
#include "game/mission_tables.h"
#include "platform/mode_stack.h"
#include "platform/window_proc.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/mouse_pointer.h"
#include "ui/ui_modes.h"
#include "ui/select_box.h"
#include "ui/buttons.h"
#include "ui/map_view.h"
#include "ui/input_codes.h"
#include "ui/panel_gadgets.h"
#include "world/house.h"
#include "ui/ui_state.h"

// Starts at 1; the definitions below without an initialiser have static storage, so they are zero
// or null before any code runs.
int32_t GameWindowMode = 1;
int32_t fGamePanel;
HOUSE* CurrHouse;
// Stored together with CurrHouse by OpenHouseScreen; code that changes one must change the other.
int32_t CurrHouseID;
int32_t QueuedCode;
BUTTON* HighlightedButton;
int32_t fMapJumpRequest;
int32_t fPanelCloseRequest;
const char* StatusMessage;
int32_t LastInputTime;
HOUSE* PendingCentreHouse;
// KindPreview reads CurrHouseNo as the kind being bought and the low two bits of CurrDirn as the
// side of its door.
int32_t CurrDirn, BoxPosn, GadgetOffset, CurrObject, CurrHouseNo, CurrHouseSet;
HOUSE* ViewedHouse;
int32_t ViewedHouseID;
int32_t VPmode;
// Zero is a real block index: BlockPage accepts 0 to HBlkCount - 1, so no block needs a negative
// value.
int32_t CurrHBlk;
int32_t fVPAnimating;
int32_t fEstateInfo;




#include "ui/game_messages.h"
#include "ui/input.h"
#include "media/printers.h"
#include "ui/map_view.h"
#include "ui/screen_state.h"

int32_t fPanelChanged;
int32_t CashShownDirty;
int32_t ShownCash;



// ExitPanel hands this to SetRadarMode, so it holds the mode the radar returns to after a panel
// screen.
int32_t RadarType;





int32_t NewTenantMarks;

int32_t fHoldHouseAnims;
#include <cstdio>

#include "media/fonts.h"
#include "platform/clock.h"
#include "media/printers.h"
#include "media/sprite_numbers.h"
#include "ui/buttons.h"
#include "ui/game_events.h"
#include "ui/help_boxes.h"
#include "ui/input.h"
#include "ui/map_view.h"
#include "ui/radar.h"
#include "ui/select_box.h"
#include "ui/text_layout.h"











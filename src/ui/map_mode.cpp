// The in-game map view: the game's main loop while no panel screen is open.
#include "media/object_drawing.h"
#include "net/lockstep.h"
#include "platform/mode_stack.h"
#include "ui/frame_pacing.h"
#include "ui/game_events.h"
#include "ui/game_messages.h"
#include "ui/input.h"
#include "ui/map_view.h"
#include "ui/select_box.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "world/services_pending.h"

int32_t LastInputCode;

void ScrollMapMode() {
  fSettingUp = 0;
  fRedrawMap = 1;
  CurrHouse = nullptr;
  UpdateCurrOppn();
  while (!ModeChanged) {
    PopUpMessage(0);
    const int32_t code = CheckMouse(MapKeyShortcuts(HandleScrollKeys(ReadKeyWithHotkeys(0))));
    ProcessGameEvent(code);  // the map view has nothing of its own for what it hands back
    if (code) LastInputCode = code;
    if (ModeChanged) break;
    UpdateGame(1);
    if (ModeChanged) break;
    Display();
  }
  Flags[110] = -1;
  ClearOppnRegions();
}

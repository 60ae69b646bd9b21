// Placeholder bodies for functions that later work fills in.
#include "game/game_modes.h"
#include "game/game_state.h"
#include "game/housekeeping.h"
#include "net/lockstep.h"
#include "platform/debug_log.h"
#include "platform/mode_stack.h"
#include "world/house.h"
#include "world/map_file.h"
#include "media/sound.h"
#include "media/sprite_numbers.h"
#include "ui/buttons.h"
#include "ui/mouse_pointer.h"



#include "game/computer_teams.h"
#include "game/council_events.h"
#include "game/house_events.h"
#include "game/house_work.h"
#include "game/mission_end.h"





#include "game/kills.h"




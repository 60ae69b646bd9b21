// Opening a house's screen in a game test, as the player does from the map.
#pragma once

#include <cstdint>

#include "platform/mode_stack.h"
#include "ui/ui_state.h"

// The house's screen opened from the map, as the house's button opens it.
inline void OpenHouseScreen(int32_t mode, HOUSE* h) {
  ModeDepth = 0;
  CurrMode = gmMainMenu;
  PushMode(gmScrollMap);
  PushMode(mode);
  CurrHouse = h;
}

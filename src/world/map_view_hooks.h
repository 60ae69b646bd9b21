// What the world, the characters and the game ask of the map view (markers,
// radar animations, centring, the view's reset after a map load). The user
// interface owns the map view and fills these at start-up; until then each
// does nothing.
#pragma once
#include <cstdint>

struct HOUSE;

// The radar animations a house event starts.
enum MapAnimKind : int32_t {
  MAP_ANIM_COMPLETED,  // a house completed: a ring in the team's colours
  MAP_ANIM_BURNING,    // a house caught fire
  MAP_ANIM_DESTROYED,  // a house destroyed: an explosion
};

struct MapViewHooks {
  // Flashes the alert marker at a cell, of a type.
  void (*FlashMapMarker)(int32_t x, int32_t y, int32_t type) = [](int32_t, int32_t, int32_t) {};
  // Starts a radar animation at a cell, in a team's colours.
  void (*AddMapAnim)(MapAnimKind kind, int32_t x, int32_t y, int32_t team) = [](MapAnimKind, int32_t, int32_t, int32_t) {};
  // Records an event at a house; the event button flashes.
  void (*AddRecentEvent)(HOUSE* house) = [](HOUSE*) {};
  // Centres the view on a house.
  void (*CentreOnHouse)(HOUSE* house) = [](HOUSE*) {};
  // After a map load: no current object, house or function; the view panel cleared.
  void (*ResetMapUi)() = [] {};
  // The radar's scale and bounds for a zoom (0: 256).
  void (*CalcMapLimits)(int32_t zoom) = [](int32_t) {};
  // The map position under the pointer plus (dx, dy); returns the code of the
  // hovered button (0 with no map view).
  int32_t (*ScreenToMap)(int32_t dx, int32_t dy, int32_t* x, int32_t* y) = [](int32_t, int32_t, int32_t* x, int32_t* y) {
    *x = *y = 0;
    return 0;
  };
};
extern MapViewHooks MapView;

// The input code of the map view itself.
constexpr int32_t MapViewButton = 528;

// The map view: scroll origin, scrolling, screen and map positions, redraw
// requests, centring, map animations, the alert marker and recent events.
#pragma once
#include <cstdint>

#include "media/map_origin.h"   // Xorigin, Yorigin, fRedrawMap, the redraw requests
#include "media/work_screen.h"  // MapViewX .. MapViewH, SetClipRect
#include "world/houses.h"       // HouseAtMapPos
#include "world/map_view_hooks.h"  // MapViewButton

struct HOUSE;

// The map view under the names the user interface uses; width 0 when none is open.
inline int32_t& ViewX = MapViewX;
inline int32_t& ViewY = MapViewY;
inline int32_t& ViewW = MapViewW;
inline int32_t& ViewH = MapViewH;
extern uint32_t PointerButtonCode;  // code of the button under the pointer

// Cells still to glide towards a target.
extern int32_t ScrollOffsetX, ScrollOffsetY;
inline int32_t& ScrollPendingX = ScrollOffsetX;
inline int32_t& ScrollPendingY = ScrollOffsetY;

// Scroll codes: the edge buttons and the arrow keys.
constexpr uint32_t ScrollTopLeft = 513, ScrollUp = 514, ScrollTopRight = 515, ScrollRight = 516;
constexpr uint32_t ScrollBottomRight = 517, ScrollDown = 518, ScrollBottomLeft = 519, ScrollLeft = 520;
// The scroll code of a set of pointer edge flags, 0 for none.
uint32_t EdgeScrollCode(uint32_t edgeFlags);

// Scrolls the view for a scroll code: at once while the button is held, else by gliding.
void ScrollMap(uint32_t code);
// One scroll step of the code, ScrollSpeed cells.
void ScrollMapStep(uint32_t code);
// The map position (map units) under the pointer plus (dx, dy), clamped to the
// map; returns the code of the hovered button.
int32_t ScreenToMap(int32_t dx, int32_t dy, int32_t* x, int32_t* y);
// Draws the in-game screen's furniture again: panel animation, counters, flashing buttons.
void RedrawGameScreen();

// Centres the view on a cell for the mode's view width (the current mode when
// mode < 0); returns the new Xorigin.
int32_t CentreMapOn(int32_t cx, int32_t cy, int32_t mode);
// Centres the view on a house, on a block; HBlkCentre gives a block's middle cell.
void CentreOnHouse(HOUSE* house);
void CentreOnHBlk(int32_t n);
void HBlkCentre(int32_t n, int32_t* cx, int32_t* cy);
// Makes the origin glide to the house (when given) instead of jumping.
void KeepScrollOrigin(HOUSE* house);
// After the view has widened: pulls the origin back so that the middle cell
// of the wider view lies within the scroll limits (the new width shows more
// to the right and below).
void KeepWiderViewOnMap();

// Map animations shown on the radar.
struct MapAnimSlot {
  int32_t start;         // SyncCount when started
  int32_t frames;        // frame count
  const int32_t* list;   // the sprite ids after the count; null: free
  int32_t x, y;
  int32_t team;
};
constexpr int32_t MapAnimSlots = 48;
extern MapAnimSlot MapAnim[MapAnimSlots];
// list: a count followed by that many sprite ids.
void AddMapAnim(const int32_t* list, int32_t x, int32_t y, int32_t team);
bool MapAnimFree(const MapAnimSlot& a);
extern const int32_t MapAnimCompleted[];  // a house completed: a ring in the team's colours
extern const int32_t MapAnimBurning[];    // a house caught fire
extern const int32_t MapAnimDestroyed[];  // a house destroyed: an explosion

// The alert marker on the radar.
struct MapMarker {
  int32_t time;  // LoopCounter, 0 none
  int32_t x, y;
  int32_t type;
  int32_t flash;  // position in the flash sequence
};
extern MapMarker AlertMarker;  // the one alert marker
extern int32_t fAlertFlash;  // button 547 flashes
// Flashes the alert marker at a cell, of a type.
void FlashMapMarker(int32_t x, int32_t y, int32_t type);

// A recent event: when and where.
struct RecentEvent {
  int32_t time;  // LoopCounter
  int32_t cx, cy;
};
extern RecentEvent RecentEvents[4];  // the four latest events
extern int32_t fEventFlash;     // button 548 flashes
extern int32_t EventFlashPos;   // position in its flash sequence
extern int32_t EventIcon;       // entry of the marker icons it shows
// Records an event at a house; the event button flashes.
void AddRecentEvent(HOUSE* house);

// Radar scale (16.16) and bounds.
extern int32_t RadarScaleX, RadarScaleY, RadarScaleX16, RadarScaleY16;
extern int32_t RadarMinX, RadarMaxX, RadarMaxY;
extern int32_t RadarOffsetX, RadarOffsetY;
// The radar's scale and bounds for a zoom (0: 256).
void CalcMapLimits(int32_t zoom);
// Frees every map animation slot (the reset of the game variables).
void ResetMapAnims();
// Clears the recent-event slots.
void ClearRecentEvents();
// After a map load: no current object, house or function; the player's HQ block; the view panel cleared.
void ResetMapUi();

/*
 * Stands in for five game services so that a test can see the calls made to them and choose some
 * of the answers. Each wrapper checks one shared pointer, set while a ServiceCalls object lives:
 * when null, the call goes straight to the real service. Otherwise the call is recorded in that
 * object, except the travel point query, which is only answered. Action list requests are noted
 * and still passed on, because a later character request takes its role from them.
 */
#include "service_calls.h"

namespace {
ServiceCalls* Watching;
}

// Only one object can watch at a time: a second would take over the pointer, and destroying either
// clears it.
ServiceCalls::ServiceCalls() { Watching = this; }
ServiceCalls::~ServiceCalls() { Watching = nullptr; }

// The linker sends the game's calls of each service to its __wrap_ name and
// the __real_ name to the service. The names are the services' linkage names.
extern "C" {

// Records a posted or shown message with its delay.
static GameMsg* RecordMessage(uint32_t kind, int32_t sender, int32_t recipient, int32_t x, int32_t y, int32_t text,
                              int32_t sound, int32_t picture, int32_t delay) {
  GameMsg m{};
  m.kind = kind;
  m.sender = sender;
  m.recipient = recipient;
  m.x = x;
  m.y = y;
  m.text = text;
  m.picture = picture;
  m.sound = sound;
  Watching->messages.push_back({m, delay});
  // The deque keeps earlier elements in place as it grows, so records already handed out stay
  // valid until the object is destroyed.
  return &Watching->messages.back().msg;
}

// The linkage name encodes the parameter types, so a changed signature needs new names here.
GameMsg* __real__Z10AddMessagejiiiiiiii(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                         int32_t);
GameMsg* __wrap__Z10AddMessagejiiiiiiii(uint32_t kind, int32_t sender, int32_t recipient, int32_t x, int32_t y,
                                         int32_t text, int32_t sound, int32_t picture, int32_t delay) {
  if (!Watching) return __real__Z10AddMessagejiiiiiiii(kind, sender, recipient, x, y, text, sound, picture, delay);
  return RecordMessage(kind, sender, recipient, x, y, text, sound, picture, delay);
}

int32_t __real__Z14ShowMessageNowjiiiiiiiP6BUTTON(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                 int32_t, BUTTON*);
// A message shown at once is recorded like a posted one (delay -1) and answered 0.
int32_t __wrap__Z14ShowMessageNowjiiiiiiiP6BUTTON(uint32_t kind, int32_t sender, int32_t recipient, int32_t x,
                                                 int32_t y, int32_t text, int32_t sound, int32_t picture,
                                                 BUTTON* buttons) {
  if (!Watching)
    return __real__Z14ShowMessageNowjiiiiiiiP6BUTTON(kind, sender, recipient, x, y, text, sound, picture, buttons);
  RecordMessage(kind, sender, recipient, x, y, text, sound, picture, -1);
  return 0;
}

ActListRef __real__Z10ActionList7ActRole(ActRole);
ActListRef __wrap__Z10ActionList7ActRole(ActRole role) {
  if (Watching) Watching->lists.push_back(role);
  return __real__Z10ActionList7ActRole(role);
}

OPPN* __real__Z15CreateCharacteri3RefIKjEii(int32_t, ActListRef, int32_t, int32_t);
OPPN* __wrap__Z15CreateCharacteri3RefIKjEii(int32_t team, ActListRef list, int32_t x, int32_t y) {
  if (!Watching) return __real__Z15CreateCharacteri3RefIKjEii(team, list, x, y);
  // The role is read, not consumed: two characters created after one list request both get its
  // role, and with no request it is -1.
  ActRole role = Watching->lists.empty() ? ActRole(-1) : Watching->lists.back();
  Watching->characters.push_back({team, role, x, y, OPPN{}});
  return &Watching->characters.back().oppn;
}

void __real__Z15StartPoliceRaidP5HOUSE(HOUSE*);
void __wrap__Z15StartPoliceRaidP5HOUSE(HOUSE* house) {
  if (!Watching) return __real__Z15StartPoliceRaidP5HOUSE(house);
  Watching->raids.push_back(house);
  if (Watching->raidsGoOn) __real__Z15StartPoliceRaidP5HOUSE(house);
}

int32_t __real__Z18NearestTravelPointiiiPi(int32_t, int32_t, int32_t, int32_t*);
int32_t __wrap__Z18NearestTravelPointiiiPi(int32_t team, int32_t cx, int32_t cy, int32_t* distance) {
  // The default -2 reaches the service, while -1 and above are returned as given, with distance 0.
  if (!Watching || Watching->travelPoint < -1) return __real__Z18NearestTravelPointiiiPi(team, cx, cy, distance);
  if (distance) *distance = 0;
  return Watching->travelPoint;
}

}  // extern "C"

// Calls that the game logic makes into services of other subsystems, seen
// by the tests. This test program is linked with those services wrapped
// (tests/CMakeLists.txt): while a ServiceCalls object lives, every such call
// is recorded in it and answered by it; at other times the call goes on to the
// service itself.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "sim/characters.h"
#include "ui/game_messages.h"
#include "world/oppn.h"

struct HOUSE;

// A posted message: `msg` is the record handed back, so what the caller writes
// into it (its `arg`) shows; `delay` is the pop-up delay asked for.
struct PostedMessage {
  GameMsg msg;
  int32_t delay;
};

// A character asked for: its team, the role of the action list asked for just
// before it and its position; `oppn` is the record handed back.
struct CreatedCharacter {
  int32_t team;
  ActRole role;
  int32_t x, y;
  OPPN oppn;
};

class ServiceCalls {
 public:
  ServiceCalls();
  ~ServiceCalls();
  ServiceCalls(const ServiceCalls&) = delete;
  ServiceCalls& operator=(const ServiceCalls&) = delete;

  std::deque<PostedMessage> messages;      // AddMessage
  std::vector<ActRole> lists;              // ActionList, in call order
  std::deque<CreatedCharacter> characters;  // CreateCharacter
  std::vector<HOUSE*> raids;               // StartPoliceRaid
  bool raidsGoOn = false;                  // StartPoliceRaid also goes on to the service
  int32_t travelPoint = -2;                // NearestTravelPoint's answer; -2 asks the service itself
};

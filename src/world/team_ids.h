// The five teams by number: the council, then the four gangs.
#pragma once
#include <cstdint>

// A team's number.
enum TeamId : int32_t {
  TEAM_COUNCIL = 0,  // the city's own team: town hall, police, unowned houses
  TEAM_GREEN = 1,
  TEAM_RED = 2,
  TEAM_BLUE = 3,
  TEAM_YELLOW = 4,
  TEAM_COUNT = 5,
};

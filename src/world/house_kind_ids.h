// The house kinds by name, as they index HouseKinds and a house's kind.
#pragma once
#include <cstdint>

// A house kind, as the game names it.
enum HouseKindId : int32_t {
  HK_CEMENT = 0, HK_BRICK, HK_STEEL,  // material works
  // letting and business kinds, three levels each
  HK_DINER1 = 3, HK_DINER2, HK_DINER3,
  HK_BOOZE1 = 6, HK_BOOZE2, HK_BOOZE3,
  HK_KNOCK1 = 9, HK_KNOCK2, HK_KNOCK3,
  HK_QUACK1 = 12, HK_QUACK2, HK_QUACK3,
  HK_UNDER1 = 15, HK_UNDER2, HK_UNDER3,
  HK_HOTEL1 = 18, HK_HOTEL2, HK_HOTEL3,
  HK_FILMS1 = 21, HK_FILMS2, HK_FILMS3,
  HK_PAPER1 = 24, HK_PAPER2, HK_PAPER3,
  HK_SPEAK1 = 27, HK_SPEAK2, HK_SPEAK3,
  HK_HORSE1 = 30, HK_HORSE2, HK_HORSE3,
  HK_GADGET = 33,
  HK_HOSPITAL = 34,
  HK_CEMETERY = 35,
  HK_POLICE = 36,
  HK_PRISON = 37,
  // the undesirables' abodes
  HK_HOODS = 38, HK_PRIEST, HK_GHOST, HK_HOOKER, HK_NUTTER, HK_SABOTR,
  // team headquarters, three levels, then the council's
  HK_HOMEBASE1 = 44, HK_HOMEBASE2, HK_HOMEBASE3,
  HK_TOWNHALL = 47,
  HK_BUILDING = 48,  // a plot under construction
  HK_COUNT = 49,
};

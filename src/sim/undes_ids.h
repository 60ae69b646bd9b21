// The undesirable kinds (UndesTypes) and their acts (UndesActs, the low
// byte of an undesirable's actioncode) by name.
#pragma once
#include <cstdint>

// An undesirable kind.
enum UndesKindId : int32_t {
  UND_HOODS = 0,
  UND_PRIEST = 1,
  UND_GHOSTS = 2,
  UND_HOOKER = 3,
  UND_BRUTO = 4,
  UND_SABOT = 5,
  UND_DELIVERY = 6,
  UND_COUNT = 7,
};

// An undesirable act.
enum UndesActId : int32_t {
  ACT_HOOD1_EXTORT = 0, ACT_HOOD5_ARSON, ACT_HOOD6_PICKET, ACT_HOOD7_KIDNAP,
  ACT_PRIEST1_RESOURCE = 4, ACT_PRIEST3_MONEY, ACT_PRIEST5_FREE,
  ACT_GHOST1_HAUNT = 7, ACT_GHOST2_POSSESS, ACT_GHOST3_ZOMBIE, ACT_GHOST4_INVIS,
  ACT_HOOKER4_STRIP = 11, ACT_HOOKER5_DISTRACT, ACT_HOOKER6_PARTY,
  ACT_BRUTO1_DESTROY = 14, ACT_BRUTO2_RAMPAGE, ACT_BRUTO3_FENCE, ACT_BRUTO5_DERVISH,
  ACT_SABOT2_BOMB = 18, ACT_SABOT3_FLOOD,
  ACT_DELIVER_GOODS = 20,
  ACT_RANDOM_APPEAR = 21,
  ACT_COUNT = 22,
};

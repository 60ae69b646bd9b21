// The 49 house kinds. Fixed columns are program data; the HOUSES and
// MOREHOUSE columns come from the game constants at start-up.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/arena.h"
#include "world/house_kind_ids.h"

// A house kind: its fixed columns and its HOUSES and MOREHOUSE values.
struct HouseKind {
  int32_t kflags;   // copied into FLAGS: 0x01 may be built, 0x02 may be let, 0x10 undesirable abode, 0x10000 material works, 0x20000 headquarters
  int32_t kflags2;  // copied into FLAGS2: 0x1000 level 2, 0x2000 level 3
  int32_t spfxcode;  // house-marker code in the map file
  int32_t ruinframe;
  int32_t footw, footh;  // building footprint in cells
  int32_t bodyw, bodyh;  // extent of the building in map units
  int32_t dooroffset;
  int32_t cornerframe1, cornerframe2;
  int32_t resource;  // material credited on completion, -1 none
  int32_t needflag;  // Flags[] entry that must be set first, 0 none
  Ref<uint8_t> cornerseq;
  int32_t fixed14[8];
  const char* name;  // the row's key in the game constants
  int32_t nametext;
  int32_t buymask;
  int32_t deffence;
  int32_t groundbrush;
  int32_t deftenant;  // tenant class of a new house
  int32_t lettenant;  // tenant class of the kind's tenants; a let draws it or the next one
  int32_t undestype;
  // HOUSES
  int32_t baseprice;  // price of a standard plot; also the built price a house is valued at
  int32_t unitprice;  // price of each plot cell beyond or short of the standard
  int32_t htkown, htkforeign;
  int32_t decayrate, maxdecay, workpercell;
  int32_t upgradebase, upgradeunit;
  int32_t sizeclass;   // 1: a computer team's plot gets no extra room
  int32_t fenceclass;  // FenceClassRows row a computer team fences a let house from
  // MOREHOUSE, fourteen values in this order
  int32_t materials[3];      // cement, brick and steel an upgrade to this kind uses
  int32_t teamlimit;         // most houses of the kind one team may hold
  int32_t marginx, marginy;  // standard plot (footw + marginx + 4) x (footh + marginy + 4)
  int32_t extrax, extray;    // cells a plot may be wider and taller than the standard
  int32_t workextra;      // work a plot needs beyond the work per cell
  int32_t wealth;         // how well off the kind counts beside its neighbours
  int32_t responsedelay;  // game days before a computer team answers an attack on the house
  union {
    int32_t rentfactor;     // scales the income of the kind's tenants
    int32_t incomepercent;  // the same, as the income formula reads it: a percent
  };
  union {
    int32_t wastershare;  // percent of a waster's spending; copied into the house on completion
    int32_t basequality;  // the same value as the starting bribe level
  };
  int32_t policeinterestpct;  // percent of a missing bribe that adds to the police interest
  int32_t fixed52[16];
  const char* flicname;  // the view-panel animation of the kind's houses, in the animation folder
};
static_assert(offsetof(HouseKind, upgradeunit) - offsetof(HouseKind, baseprice) == 8 * 4);
static_assert(offsetof(HouseKind, fenceclass) - offsetof(HouseKind, baseprice) == 10 * 4);
static_assert(offsetof(HouseKind, teamlimit) - offsetof(HouseKind, materials) == 3 * 4);
static_assert(offsetof(HouseKind, extray) - offsetof(HouseKind, materials) == 7 * 4);
static_assert(offsetof(HouseKind, responsedelay) - offsetof(HouseKind, materials) == 10 * 4);
static_assert(offsetof(HouseKind, rentfactor) - offsetof(HouseKind, materials) == 11 * 4);
static_assert(offsetof(HouseKind, wastershare) - offsetof(HouseKind, materials) == 12 * 4);
static_assert(offsetof(HouseKind, policeinterestpct) - offsetof(HouseKind, materials) == 13 * 4);

// The house kinds, indexed by HouseKindId.
constexpr int32_t HouseKindCount = HK_COUNT;
extern HouseKind HouseKinds[HouseKindCount];

// Text id of the kind's hover hint in the estate agent's list: its name; 0 for no kind.
int32_t HouseKindHintText(int32_t kind);

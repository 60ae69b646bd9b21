// SPFX codes of the map's overlay items: the code an SpfxTypes row carries
// and a map file names. The item groups in the order of their codes.
#pragma once
#include <cstdint>

// An overlay item's code.
enum SpfxCode : int32_t {
  // One marker per house kind 0 .. 47, naming where a house stands.
  SPFX_MARKER_FIRST = 14769,
  SPFX_MARKER_HOMEBASE1 = 14769, SPFX_MARKER_HOMEBASE2, SPFX_MARKER_HOMEBASE3, SPFX_MARKER_TOWNHALL,
  SPFX_MARKER_BOOZE1 = 14773, SPFX_MARKER_BOOZE2, SPFX_MARKER_BOOZE3,
  SPFX_MARKER_DINER1 = 14776, SPFX_MARKER_DINER2, SPFX_MARKER_DINER3,
  SPFX_MARKER_KNOCK1 = 14779, SPFX_MARKER_KNOCK2, SPFX_MARKER_KNOCK3,
  SPFX_MARKER_QUACK1 = 14782, SPFX_MARKER_QUACK2, SPFX_MARKER_QUACK3,
  SPFX_MARKER_UNDER1 = 14785, SPFX_MARKER_UNDER2, SPFX_MARKER_UNDER3,
  SPFX_MARKER_FILMS1 = 14788, SPFX_MARKER_FILMS2, SPFX_MARKER_FILMS3,
  SPFX_MARKER_PAPER1 = 14791, SPFX_MARKER_PAPER2, SPFX_MARKER_PAPER3,
  SPFX_MARKER_SPEAK1 = 14794, SPFX_MARKER_SPEAK2, SPFX_MARKER_SPEAK3,
  SPFX_MARKER_HOTEL1 = 14797, SPFX_MARKER_HOTEL2, SPFX_MARKER_HOTEL3,
  SPFX_MARKER_HORSE1 = 14800, SPFX_MARKER_HORSE2, SPFX_MARKER_HORSE3,
  SPFX_MARKER_CEMENT = 14803, SPFX_MARKER_BRICK, SPFX_MARKER_STEEL,
  SPFX_MARKER_HOOKER = 14806, SPFX_MARKER_PRIEST, SPFX_MARKER_NUTTER, SPFX_MARKER_GHOST,
  SPFX_MARKER_HOODS = 14810, SPFX_MARKER_SABOTR, SPFX_MARKER_CEMETERY, SPFX_MARKER_POLICE,
  SPFX_MARKER_HOSPITAL = 14814, SPFX_MARKER_PRISON, SPFX_MARKER_GADGET,
  SPFX_MARKER_LAST = 14816,
  SPFX_LONE_PIECE = 14817,  // the only fence-piece item outside the fence groups
  // Tube-site markers: an open site, and the finished one it becomes.
  SPFX_TUBE_OPEN = 14916, SPFX_TUBE_MIDDLE, SPFX_TUBE_DONE,
  // Fence groups: a post and its four panels on five codes, 14965 .. 15025 for
  // fence types 0 .. 12, 15210 .. 15255 for 13 .. 22; their end posts after.
  SPFX_FENCES_FIRST = 14965,
  SPFX_FENCES_SECOND = 15210,
  SPFX_FENCE_ENDS = 15268,  // .. 15290, in fence type order
  SPFX_ITEMS_SMALL = 15063,  // .. 15073, 1 x 1 items
  SPFX_ITEMS_SMALL2 = 15164,  // .. 15172, 1 x 1 items; the first three are garden gadgets
  SPFX_PINETREE = 15164,      // a delivered pine tree
  SPFX_APPLETREE = 15165,     // a delivered apple tree
  SPFX_KENNEL = 15166,        // a delivered dog kennel
  SPFX_PLACED_ORDER = 15173,  // a gadget ordered and placed but not yet delivered
  SPFX_PIECES = 15174,        // .. 15189, large pieces
  SPFX_FLAT = 15190,          // .. 15205, pictures that block no cell
  SPFX_FLAT_KEPT_LAST = 15196,  // 15190 .. 15196 survive the claiming of a block
  SPFX_ITEM_LONE = 15206,     // a 1 x 1 item
  SPFX_TEAM_SIGNS = 15260,    // .. 15267, the gangs' building-site signs: two a gang, along x and y
  SPFX_FLAT2 = 15308,         // .. 15315, pictures that block no cell
  SPFX_PUDDLE = 15316,        // .. 15319, the four puddles of a flood
  SPFX_PIECES2 = 15357,       // .. 15436, large pieces
};

// The code of fence type t's post; its four panels follow it.
constexpr int32_t FencePostCode(int32_t t) {
  return t < 13 ? SPFX_FENCES_FIRST + 5 * t : SPFX_FENCES_SECOND + 5 * (t - 13);
}

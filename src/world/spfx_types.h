// The overlay item types of the map's SPFX layer. Row 0 is a dummy (code
// -1); the table ends with a row whose code is 0.
#pragma once
#include <cstdint>

struct SpfxType {
  int32_t code;
  int32_t footw, footh;  // footprint in cells
  int32_t keep;          // survives the claiming of a block
  int32_t picture, picture2;
  int32_t kind;          // 3 house marker, 2 tube-site marker, 0 and 1 items
  int16_t housekind;
  int32_t buildframe;
};

constexpr int32_t SpfxTypeRows = 345;
// Codes of the item types the game looks up by code.
constexpr int32_t SpfxCodeGadgetMarker = 15173;  // marks a cell where a gadget is to be placed
constexpr int32_t SpfxCodePuddle = 15316;        // the first of the four puddles
extern SpfxType SpfxTypes[SpfxTypeRows + 1];  // + the end row

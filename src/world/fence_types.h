// The 23 fence types.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/fence_type_ids.h"

// A fence type: its pictures, its item rows and its game-constants columns.
struct FenceType {
  int32_t endPicture;  // sprite id of the fence's end
  int32_t picture;     // the fence as a composite frame
  int32_t spfxcode;    // SpfxTypes code of its posts
  const char* name;    // the row's key in the game constants
  int32_t static4, static5;  // static5 is read by the complaints check
  // FENCES, in file order: [1] house-work progress, [2] fence repeats and
  // earthquake protection percent, [3] house stress, [4] house state
  int32_t columns[5];
  int32_t postRow;  // SpfxTypes row of spfxcode
  int32_t endRow;   // SpfxTypes row whose first picture is endPicture
};

// The fence types, indexed by FenceTypeId.
constexpr int32_t FenceTypeCount = FENCE_COUNT;
extern FenceType FenceTypes[FenceTypeCount];

// Rows of six fence types a let house of a kind's fence class may be given.
constexpr int32_t FenceClassCount = 3;
extern const int32_t FenceClassRows[FenceClassCount][6];

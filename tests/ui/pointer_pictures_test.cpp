// The generated pointer pictures: every one the game names is there, fits the
// save-under buffer, has its hot spot on the picture, and each differs from
// the pictures it must be told apart from.
#include <gtest/gtest.h>

#include <cstring>

#include "media/sprite_fixture.h"
#include "ui/mouse_pointer.h"

namespace {

class PointerPictures : public SpriteTest {};

const PointerShape* Picture(int32_t i) { return PointerShapeOf(spr::Id(spr::BankMice, i)); }

bool Same(const PointerShape* a, const PointerShape* b) {
  return a->width == b->width && a->height == b->height && a->xoff == b->xoff && a->yoff == b->yoff &&
         std::memcmp(ShapePixels(a), ShapePixels(b), size_t(a->width) * a->height) == 0;
}

TEST_F(PointerPictures, EveryNamedPictureIsReadable) {
  for (int32_t i = 0; i < ptrPictureCount; i++) {
    const bool named = i <= ptrCornerBottomLeft || (i >= ptrRefusedA && i <= ptrPlaceSecond) || i >= ptrObjectFirst;
    const PointerShape* s = Picture(i);
    if (!named) continue;
    ASSERT_NE(s, nullptr) << i;
    EXPECT_LE(s->width, PointerMaxWidth) << i;
    EXPECT_LE(s->height, PointerMaxHeight) << i;
    EXPECT_TRUE(-s->xoff >= 0 && -s->xoff < s->width && -s->yoff >= 0 && -s->yoff < s->height) << i;
    int opaque = 0;
    for (int32_t k = 0; k < s->width * s->height; k++) opaque += ShapePixels(s)[k] != 0;
    EXPECT_GT(opaque, 20) << i;
  }
}

TEST_F(PointerPictures, PicturesOfDifferentMeaningsDiffer) {
  const int32_t apart[] = {ptrEdgeTop, ptrEdgeBottom, ptrEdgeLeft, ptrEdgeRight, ptrCornerTopLeft,
                           ptrCornerTopRight, ptrCornerBottomRight, ptrCornerBottomLeft, ptrRefusedA, ptrMapView,
                           ptrArrow, ptrButton, ptrHouse, ptrGroup, ptrOrderRefused, ptrOrderMove, ptrOrderTarget,
                           ptrPlaceFirst, ptrPlaceSecond, ptrPauseFirst};
  for (int32_t a : apart) {
    for (int32_t b : apart) {
      if (a < b) {
        EXPECT_FALSE(Same(Picture(a), Picture(b))) << a << " and " << b;
      }
    }
  }
  EXPECT_FALSE(Same(Picture(ptrRefusedA), Picture(ptrRefusedB)));  // the refusal blinks
  for (int32_t i = 0; i + 1 < ptrPauseCount; i++)  // the busy picture moves every step
    EXPECT_FALSE(Same(Picture(ptrPauseFirst + i), Picture(ptrPauseFirst + i + 1))) << i;
}

}  // namespace

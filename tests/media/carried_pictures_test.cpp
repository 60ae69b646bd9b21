// The generated pictures of carried goods: a gadget on its way to a house
// shows what it is, and no two gadget kinds have the same outline.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "media/sprite_numbers.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sprite_fixture.h"

namespace {

// The kind a product is counted as: every apple tree is one kind.
int KindOf(int product) { return product >= PROD_APPLETREE1 && product <= PROD_APPLETREE6 ? PROD_APPLETREE1 : product; }

class CarriedPictures : public SpriteTest {};

TEST_F(CarriedPictures, EachGadgetKindHasAPictureOfItsOwn) {
  // Outlines, not colours: a box in another colour is not a picture of its own.
  std::map<std::vector<std::pair<int, int>>, int> seen;  // outline -> first kind
  for (int p = PROD_PINETREE1; p < PROD_PLACED_COUNT; p++) {
    const SpriteHeader* h = GetSprite(spr::CarriedItem(p));
    ASSERT_NE(h, nullptr) << p;
    const auto px = OpaquePixels(h);
    // Big enough to tell at a glance, standing on its hot spot.
    EXPECT_GE(px.size(), 30u) << p;
    int bottom = -100;
    for (const auto& [xy, c] : px) bottom = std::max(bottom, xy.second);
    EXPECT_GE(bottom, -2) << p;
    EXPECT_LE(bottom, 1) << p;
    std::vector<std::pair<int, int>> outline;
    for (const auto& [xy, c] : px) outline.push_back(xy);
    const auto [it, fresh] = seen.emplace(outline, KindOf(p));
    if (!fresh) EXPECT_EQ(it->second, KindOf(p)) << "product " << p << " looks like kind " << it->second;
  }
}

// The factory's and the gadget screens' buttons show the gadget as it is
// carried, not an empty frame.
TEST_F(CarriedPictures, TheScreensShowEachGadgetsOwnPicture) {
  for (int p = PROD_PINETREE1; p < PROD_PLACED_COUNT; p++) {
    const SpriteHeader* shown = ProductTypes[p].picture ? GetSprite(ProductTypes[p].picture) : nullptr;
    ASSERT_NE(shown, nullptr) << "product " << p << " has no picture";
    EXPECT_EQ(OpaquePixels(shown), OpaquePixels(GetSprite(spr::CarriedItem(p)))) << p;
  }
}

}  // namespace

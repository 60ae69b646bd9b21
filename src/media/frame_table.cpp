// The composite frames of the game's sprite files (numbers in sprite_numbers.h).
#include <cstddef>
#include <vector>

#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"

using namespace spr;

// The extra entry past the last frame ends up with null parts and null bounds.
FrameEntry FrameTable[spr::FrameCount + 1];
// The using directive makes this name clash with spr::FrameCount, so uses in this file must be
// qualified.
int32_t FrameCount = spr::FrameCount;

namespace {

constexpr uint32_t End = 0xFFFFFFFFu;

struct Builder {
  std::vector<std::vector<FramePart>> parts = std::vector<std::vector<FramePart>>(spr::FrameCount);
  std::vector<bool> bounded = std::vector<bool>(spr::FrameCount, false);

  // Call order is kept as list order within a frame, and a frame that gets at least one part also
  // gets a bounds record.
  void Add(int32_t frame, int32_t id, int32_t dx = 0, int32_t dy = 0, int32_t step = 0) {
    parts[frame].push_back({static_cast<uint32_t>(id), dx, dy, step});
    bounded[frame] = true;
  }
};

Builder Describe() {
  Builder b;
  for (int32_t k = 0; k < HouseKindCount; k++) {
    // The ground shadow first, so the house is drawn over its own shadow.
    b.Add(FrameHouseFirst + k, HouseShadow(k, 0));
    b.Add(FrameHouseFirst + k, HouseSprite(k, 0));
    b.Add(FrameRuinFirst + k, HouseShadow(k, HouseRuin));
    b.Add(FrameRuinFirst + k, HouseSprite(k, HouseRuin));
    b.Add(FrameSiteFirst + k, HouseShadow(k, HouseSite));
    b.Add(FrameSiteFirst + k, HouseSprite(k, HouseSite));
  }
  for (int32_t t = 0; t < FenceTypeCount; t++) {
    b.Add(FrameFenceFirst + t, FencePost(t), -8, -4);
    b.Add(FrameFenceFirst + t, FencePanel(t));
    b.Add(FrameFenceFirst + t, FencePost(t), 8, 4);
  }
  for (int32_t n = 0; n < SceneryCount; n++) {
    b.Add(FrameScenery1First + n, Id(BankLevel1 + 1, n));
    b.Add(FrameScenery1First + n, Scenery1(n));
    b.Add(FrameScenery2First + n, Id(BankLevel2 + 1, n));
    b.Add(FrameScenery2First + n, Scenery2(n));
  }
  // The helicopter: its shadow on the ground, the body, the rotor above it.
  b.Add(FrameHeli, ShadowHeli, 0, 40);
  b.Add(FrameHeli, FxSprite(FxHeli, 0));
  b.Add(FrameHeli, FxSprite(FxHeli, 1), 0, -14, 1);
  b.Add(FrameHeliMirror, ShadowHeli, 0, 40);
  b.Add(FrameHeliMirror, FxSprite(FxHeli, 0) | Mirror);
  b.Add(FrameHeliMirror, FxSprite(FxHeli, 1), 0, -14, 1);
  for (int32_t i = 0; i < 8; i++) {
    b.Add(FrameExplosionFirst + i, ShadowScorch);
    b.Add(FrameExplosionFirst + i, FxSprite(FxExplosion, i) | IgnoreShadow, 0, 0, 2);
    // The rope's shadow drops 2 pixels per step, from 0 at i = 0 to 14 at i = 7.
    b.Add(FrameWinchFirst + i, ShadowRope, 0, 2 * i);
    b.Add(FrameWinchFirst + i, FxSprite(FxRope, i) | NoDepthWrite);
  }
  return b;
}

// One pool for all frames: their parts plus one End entry per frame must fit in it.
FramePart Parts[1024];
FrameBounds Bounds[spr::FrameCount];

// Flattens the builder's lists into Parts. With two parts in frame 0, Parts[0] and Parts[1] hold
// them, Parts[2] holds End and frame 1 starts at Parts[3]. A frame without parts gets only End and
// a null pBounds.
int Init() {
  Builder b = Describe();
  std::size_t at = 0;
  for (int32_t n = 0; n < spr::FrameCount; n++) {
    FrameTable[n].pParts = &Parts[at];
    for (const FramePart& p : b.parts[n]) Parts[at++] = p;
    Parts[at++] = {End, 0, 0, 0};
    Bounds[n] = {-1, -1, -1, -1};
    FrameTable[n].pBounds = b.bounded[n] ? &Bounds[n] : nullptr;
  }
  FrameTable[spr::FrameCount] = {nullptr, nullptr};
  ::FrameCount = spr::FrameCount;
  return 0;
}

// Fills the table during static initialisation; initialisers in other source files must not rely
// on it, as their order relative to this one is unspecified.
const int Initialised = Init();

}  // namespace

// Puts every bounds record back to its unmeasured state.
void ResetFrameBounds() {
  // Only the contents change, so the pBounds pointers in FrameTable stay valid.
  for (FrameBounds& b : Bounds) b = {-1, -1, -1, -1};
}

// The generated house pictures as the game loads them: each kind's house
// stands on its own footprint and covers it, and with the art set installed
// the houses are renders of many colours, told apart by kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "media/sprite_numbers.h"
#include "sprite_fixture.h"

namespace {

// A sprite's opaque pixels in hot-spot coordinates and the box they fill.
struct Pixels {
  std::map<std::pair<int, int>, uint8_t> at;
  int left = 1 << 20, right = -(1 << 20), top = 1 << 20, bottom = -(1 << 20);
};

Pixels Read(const SpriteHeader* s) {
  Pixels p;
  p.at = OpaquePixels(s);
  for (const auto& [xy, c] : p.at) {
    const auto [hx, hy] = xy;
    p.left = std::min(p.left, hx), p.right = std::max(p.right, hx);
    p.top = std::min(p.top, hy), p.bottom = std::max(p.bottom, hy);
  }
  return p;
}

bool ArtInstalled() { return std::filesystem::exists("/usr/share/games/lincity-ng/images/tiles/reshihi.png"); }

class HousePictures : public SpriteTest {};

TEST_F(HousePictures, EachKindStandsOnItsFootprintAndCoversIt) {
  for (int kind = 0; kind < spr::HouseKindCount; kind++) {
    const spr::HouseShape& s = spr::HouseShapes[kind];
    for (int entry : {0, spr::HouseSite, spr::HouseRuin}) {
      const SpriteHeader* h = GetSprite(spr::HouseSprite(kind, entry));
      ASSERT_NE(h, nullptr) << kind << " " << entry;
      const Pixels p = Read(h);
      // Within the footprint's corners (a pixel of edge), the bottom corner at the hot spot.
      EXPECT_GE(p.left, -16 * s.footw - 2) << kind << " " << entry;
      EXPECT_LE(p.right, 16 * s.footh + 2) << kind << " " << entry;
      EXPECT_LE(p.bottom, 2) << kind << " " << entry;
      EXPECT_GE(p.bottom, -3) << kind << " " << entry;
      // Reaching both side corners: the picture spans the plot, not a corner of it.
      EXPECT_LE(p.left, -16 * s.footw + 6) << kind << " " << entry;
      EXPECT_GE(p.right, 16 * s.footh - 6) << kind << " " << entry;
      // The ground diamond is mostly covered.
      int inside = 0, covered = 0;
      // Inside the diamond: above both front edges and below both back edges.
      for (int y = -8 * (s.footw + s.footh) + 2; y <= -2; y++)
        for (int x = -16 * s.footw + 4; x <= 16 * s.footh - 4; x++) {
              const int fw = s.footw, fh = s.footh;
          const bool in = 2 * y < x - 2 && 2 * y < -x - 2 && 2 * y > -16 * fw - (x + 16 * fw) + 2 &&
                          2 * y > -16 * fh + (x - 16 * fh) + 2;
          if (!in) continue;
          inside++;
          covered += p.at.count({x, y}) ? 1 : 0;
        }
      ASSERT_GT(inside, 0) << kind;
      EXPECT_GT(covered * 10, inside * 8) << kind << " " << entry << ": " << covered << " of " << inside;
    }
  }
}

TEST_F(HousePictures, WithTheArtSetTheHousesAreRendersToldApartByKind) {
  if (!ArtInstalled()) GTEST_SKIP() << "lincity-ng-data is not installed";
  for (int kind = 0; kind < spr::HouseKindCount; kind++) {
    const SpriteHeader* h = GetSprite(spr::HouseSprite(kind, 0));
    ASSERT_NE(h, nullptr) << kind;
    const Pixels p = Read(h);
    std::set<uint8_t> colours;
    for (const auto& [xy, c] : p.at) colours.insert(c);
    // A render, not a few flat walls: many shades (the cemetery is a lawn with headstones).
    EXPECT_GT(colours.size(), kind == HK_CEMETERY ? 12u : 40u) << kind;
    // The site is the set's construction picture, a different one from the house.
    const Pixels site = Read(GetSprite(spr::HouseSprite(kind, spr::HouseSite)));
    EXPECT_NE(site.at, p.at) << kind;
  }
  // Kinds of one level of the business lines all look different.
  for (int level = 0; level < 3; level++) {
    std::set<std::map<std::pair<int, int>, uint8_t>> pictures;
    for (int line = 0; line < 10; line++) pictures.insert(Read(GetSprite(spr::HouseSprite(HK_DINER1 + 3 * line + level, 0))).at);
    EXPECT_EQ(pictures.size(), 10u) << "level " << level;
  }
  // The headquarters show their team: the team ramp is used.
  for (int kind = HK_HOMEBASE1; kind <= HK_TOWNHALL; kind++) {
    int team = 0;
    for (const auto& [xy, c] : Read(GetSprite(spr::HouseSprite(kind, 0))).at) team += c >= 248;
    EXPECT_GT(team, 100) << kind;
  }
}

TEST_F(HousePictures, EachAbodeLooksLikeNoOtherKind) {
  // The list pictures share one file and palette, so equal pixels mean an
  // equal picture; each abode's differs from every other kind's.
  for (int abode = HK_HOODS; abode <= HK_SABOTR; abode++) {
    const Pixels a = Read(GetSprite(spr::HouseListPicture(abode)));
    ASSERT_FALSE(a.at.empty()) << abode;
    for (int kind = 0; kind < spr::HouseKindCount; kind++)
      if (kind != abode) EXPECT_NE(a.at, Read(GetSprite(spr::HouseListPicture(kind))).at) << abode << " " << kind;
  }
  // On the radar each abode has a mark of its own.
  std::set<std::map<std::pair<int, int>, uint8_t>> marks;
  for (int abode = HK_HOODS; abode <= HK_SABOTR; abode++) marks.insert(Read(GetSprite(spr::HouseRadarIcon(abode))).at);
  EXPECT_EQ(marks.size(), size_t(HK_SABOTR - HK_HOODS + 1));
}

}  // namespace

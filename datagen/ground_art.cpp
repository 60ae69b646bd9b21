/*
 * Turns each listed ground into a diamond of 256 pixels in true colour, then reduces them all
 * together to one shared palette. Each pixel's place in the diamond becomes a pair (u, v), which
 * the ground's case may mirror, swap or shrink before Sample averages a texture there; many cases
 * then tint the result. That is how five textures serve all the grounds. Tiles keep the order of
 * the list, tile t starting at byte 256 * t.
 */
#include "ground_art.h"

#include <algorithm>
#include <cmath>

#include "art.h"

namespace {

constexpr int TileRows = 15;
// The 15 widths add up to 4 * 64 = 256, the tile size the buffer offsets below rely on.
int RowWidth(int k) { return 4 * (k <= 7 ? k + 1 : 15 - k); }
// Row 7 spans -14 to 17, so the diamond's middle is at 2, which the u formula subtracts.
int RowStart(int k) { return k <= 7 ? -2 * k : -2 * (14 - k); }

// The texture's colour at (u, v) of its ground diamond, each -1..1 from the
// centre, averaged over a small area; zoom < 1 reads a middle part only.
void Sample(const Rgba& t, double u, double v, double zoom, int rgb[3]) {
  // The diamond is the bottom 64 rows of the image, 128 wide, so its centre lies 32 above the
  // lower edge.
  const double cx = t.w / 2.0, cy = t.h - 32.0;
  const double sx = cx + u * 64 * zoom, sy = cy + v * 32 * zoom;
  double sum[3] = {0, 0, 0}, n = 0;
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -2; dx <= 1; dx++) {
      const int x = std::clamp(int(sx) + dx, 0, t.w - 1), y = std::clamp(int(sy) + dy, 0, t.h - 1);
      const uint8_t* p = t.At(x, y);
      // Transparent pixels would darken the average; if all twelve are transparent the colour is
      // black.
      if (p[3] < 128) continue;
      for (int k = 0; k < 3; k++) sum[k] += p[k];
      n++;
    }
  for (int k = 0; k < 3; k++) rgb[k] = n > 0 ? int(sum[k] / n) : 0;
}

int Clamp(double v) { return std::clamp(int(v + 0.5), 0, 255); }

}  // namespace

bool ArtGroundTiles(const std::vector<Ground>& grounds, std::vector<uint8_t>& tiles, std::vector<uint8_t>& palette) {
  Rgba grass, road, sand, gravel, water;
  bool ok = true;
  // LoadArt stands before the &&, so every texture is tried even after one has failed.
  for (auto [stem, img] : {std::pair{"green", &grass}, {"roadludr", &road}, {"desert", &sand}, {"tracklr", &gravel},
                           {"waterlurd", &water}})
    ok = LoadArt(stem, *img) && ok;
  if (!ok) return false;
  // The tiles in true colour, one 256-pixel picture each, as one column.
  ColourPicture all(256, int(grounds.size()), 0, 0);
  for (size_t t = 0; t < grounds.size(); t++) {
    int i = 0;
    for (int k = 0; k < TileRows; k++)
      for (int c = 0; c < RowWidth(k); c++, i++) {
        const double u = (RowStart(k) + c + 0.5 - 2.0) / 16.0, v = (k + 0.5 - 7.5) / 7.5;
        int rgb[3] = {0, 0, 0};
        // A fixed scatter, the same on every run: in tile 0, k = 1 and c = 0 give 37 % 17 = 3, a
        // red flower.
        const int seed = int((k * 37 + c * 11 + int(t) * 5) % 17);
        switch (grounds[t]) {
          case Ground::None: break;
          case Ground::Grass: Sample(grass, u, v, 1, rgb); break;
          case Ground::Grass2: Sample(grass, -u, -v, 1, rgb); break;
          case Ground::Verge: Sample(grass, v, u, 1, rgb), rgb[0] = rgb[0] * 85 / 100, rgb[1] = rgb[1] * 90 / 100; break;
          case Ground::Verge2: Sample(grass, -v, u, 1, rgb), rgb[0] = rgb[0] * 85 / 100, rgb[1] = rgb[1] * 90 / 100; break;
          case Ground::Lawn: Sample(grass, u * 0.7, v * 0.7, 1, rgb), rgb[1] = Clamp(rgb[1] * 1.1); break;
          case Ground::Flowers:
            Sample(grass, -u, v, 1, rgb);
            if (seed == 3) rgb[0] = 240, rgb[1] = 80, rgb[2] = 90;
            if (seed == 9) rgb[0] = 250, rgb[1] = 230, rgb[2] = 90;
            break;
          case Ground::Road:
          case Ground::RoadLine:
            // Asphalt, darker than the pavements beside it; the centre line in dashes.
            Sample(road, grounds[t] == Ground::Road ? u : -u, v, 0.55, rgb);
            for (int& ch : rgb) ch = Clamp(ch * 0.62);
            // One dash per tile, 8 pixels wide and 3 rows high (6 to 8).
            if (grounds[t] == Ground::RoadLine && std::fabs(u) < 0.25 && std::fabs(v) < 0.25) rgb[0] = rgb[1] = rgb[2] = 235;
            break;
          case Ground::Paving:
          case Ground::Kerb:
          case Ground::Border: {
            // Paving slabs: the asphalt's grain, lighter, with joints.
            Sample(road, u, v, 0.55, rgb);
            const int lift = grounds[t] == Ground::Kerb ? 70 : 55;
            for (int& ch : rgb) ch = Clamp(ch * 0.8 + lift);
            const int gx = RowStart(k) + c, gy = k;
            // Joints run parallel to the diamond's edges, two each way in a tile.
            if ((gx + 2 * gy + 64) % 16 == 0 || (gx - 2 * gy + 64) % 16 == 0)
              for (int& ch : rgb) ch = Clamp(ch * 0.78);
            if (grounds[t] == Ground::Border && k < 3)
              for (int& ch : rgb) ch = Clamp(ch * 0.6);  // the kerb edge
            break;
          }
          case Ground::Earth:
          case Ground::Earth2:
            Sample(sand, grounds[t] == Ground::Earth ? u : -u, v, 1, rgb);
            rgb[0] = Clamp(rgb[0] * 0.72), rgb[1] = Clamp(rgb[1] * 0.62), rgb[2] = Clamp(rgb[2] * 0.5);
            break;
          case Ground::Site:
            Sample(sand, u, -v, 1, rgb);
            rgb[0] = Clamp(rgb[0] * 0.8), rgb[1] = Clamp(rgb[1] * 0.7), rgb[2] = Clamp(rgb[2] * 0.58);
            break;
          case Ground::Gravel: Sample(gravel, u, v, 0.5, rgb); break;
          case Ground::Water: Sample(water, u, v, 0.8, rgb); break;
        }
        uint8_t* p = &all.px[(t * 256 + size_t(i)) * 4];
        p[0] = uint8_t(rgb[0]), p[1] = uint8_t(rgb[1]), p[2] = uint8_t(rgb[2]), p[3] = 255;
      }
  }
  const Palette pal = OptimisedPalette({&all}, 256, Palette{});
  const Picture q = Quantise(all, pal, 256);
  tiles.assign(q.px.begin(), q.px.end());
  // Black may have been matched to any palette entry, so empty tiles are set to index 0 outright.
  for (size_t t = 0; t < grounds.size(); t++)
    if (grounds[t] == Ground::None) std::fill(tiles.begin() + long(256 * t), tiles.begin() + long(256 * (t + 1)), uint8_t(0));
  palette.assign(pal.rgb, pal.rgb + 768);
  return true;
}

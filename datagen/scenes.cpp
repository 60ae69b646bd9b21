/*
 * Paints pictures in floating-point RGB and turns them into palette indexes. The drawing functions
 * work straight on a Scene's pixels through Blend and Add, so the order of calls decides what
 * covers what. A town is planned first by MakeTown and painted by DrawTown, whose sprites come
 * from a cache of decoded renders and pass through one scaling routine. Walkers and titles go on
 * top. ScenePalette then derives colours from one or more finished scenes, and a Quantiser maps
 * each pixel to an entry of such a palette. Random choices come from seeds, so equal arguments
 * give equal choices.
 */
#include "scenes.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "art.h"
#include "art_words.h"
#include "canvas.h"
#include "media/sprite_numbers.h"
#include "sprite_file.h"
#include "writers.h"

namespace {

// Renders decoded once per run.
const Rgba* Render(const std::string& stem) {
  // The cache owns the images through unique_ptr, so a returned pointer stays good while further
  // stems are added.
  static std::map<std::string, std::unique_ptr<Rgba>> cache;
  auto it = cache.find(stem);
  if (it != cache.end()) return it->second.get();
  auto img = std::make_unique<Rgba>();
  // A render that fails to load is kept as null, so it is not tried again and callers must test
  // the pointer.
  if (!LoadArt(stem, *img)) img.reset();
  return (cache[stem] = std::move(img)).get();
}

// A linear congruential generator whose state wraps at 32 bits. Each call moves the state on, so
// adding, dropping or reordering a call changes every later choice made from the same seed.
struct Rng {
  uint32_t s;
  uint32_t Next() {
    s = s * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are dropped
    // and 24 bits remain.
    return s >> 8;
  }
  // Gives 0 to n - 1; n must be above zero because it is the divisor.
  int Below(int n) { return int(Next() % uint32_t(n)); }
  float Unit() { return float(Next() % 65536) / 65536.f; }
};

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// The render's pixels scaled by s (destination pixels a source pixel), the
// source's bottom centre at (bx, by); each covered pixel handed to put with
// its averaged colour and coverage.
// Only the pixels inside w x h are handed over.
template <typename Put>
void Scaled(const Rgba& src, double s, double bx, double by, int w, int h, Put put) {
  const double cx = src.w / 2.0, bottom = src.h;
  // The range is widened by a pixel on each side against rounding, then cut to the scene. Pixels
  // that turn out to cover no source are dropped in the loop.
  const int x0 = std::max(0, int(std::floor(bx - cx * s)) - 1), x1 = std::min(w - 1, int(std::ceil(bx + (src.w - cx) * s)) + 1);
  const int y0 = std::max(0, int(std::floor(by - bottom * s)) - 1), y1 = std::min(h - 1, int(std::ceil(by)) + 1);
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      // Maps the destination pixel's two edges back into the source. With s = 0.5, bx = 100 and a
      // source 128 wide, pixel 100 spans source columns 64 to 66, so two columns are averaged.
      // When enlarging, floor and ceil still leave at least one column inside the image.
      const double sx0 = (x - bx) / s + cx, sx1 = (x + 1 - bx) / s + cx;
      const double sy0 = (y - by) / s + bottom, sy1 = (y + 1 - by) / s + bottom;
      const int ix0 = std::max(0, int(std::floor(sx0))), ix1 = std::min(src.w, int(std::ceil(sx1)));
      const int iy0 = std::max(0, int(std::floor(sy0))), iy1 = std::min(src.h, int(std::ceil(sy1)));
      if (ix0 >= ix1 || iy0 >= iy1) continue;
      double r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int yy = iy0; yy < iy1; yy++)
        for (int xx = ix0; xx < ix1; xx++) {
          const uint8_t* p = src.At(xx, yy);
          const double al = p[3] / 255.0;
          // Colours are weighted by their alpha, so the hidden colour of transparent pixels does
          // not bleed into the sprite's edges.
          r += p[0] * al, g += p[1] * al, b += p[2] * al, a += al, n += 1;
        }
      // Skips nearly empty pixels and also keeps the division by a below from dividing by zero.
      if (a <= 0.01) continue;
      const float c[3] = {float(r / a / 255), float(g / a / 255), float(b / a / 255)};
      put(x, y, c, float(a / n));
    }
}

// The light of a scene: how bright and which tint the renders take.
void LightOf(Light light, float& dim, Rgb& tint) {
  // Both outputs are set on every path, so the caller may pass them uninitialised.
  if (light == Light::Night) dim = 0.62f, tint = {0.55f, 0.64f, 1.0f};
  else if (light == Light::Dusk) dim = 0.72f, tint = {1.0f, 0.82f, 0.72f};
  else dim = 1.f, tint = {1, 1, 1};
}

}  // namespace

// Moves the pixel towards c by alpha, which is capped at 1 so that it cannot overshoot. Points
// outside the scene are ignored, which lets callers draw over the edges without clipping.
void Scene::Blend(int x, int y, const float c[3], float alpha) {
  if (x < 0 || y < 0 || x >= w || y >= h || alpha <= 0) return;
  float* p = At(x, y);
  for (int k = 0; k < 3; k++) p[k] += (c[k] - p[k]) * std::min(alpha, 1.f);
}

// Adds light instead of covering: what is below stays visible, and each channel stops at 1.
void Scene::Add(int x, int y, const float c[3], float amount) {
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  float* p = At(x, y);
  for (int k = 0; k < 3; k++) p[k] = std::min(1.f, p[k] + c[k] * amount);
}

void Gradient(Scene& s, Rgb top, Rgb bottom, int y0, int y1) {
  for (int y = std::max(0, y0); y < std::min(s.h, y1); y++) {
    // The divisor is one less than the row count, so the last row gets exactly the bottom colour:
    // with y0 = 0 and y1 = 101, row 50 is the even mix. A single row takes the top colour. The
    // unclipped y0 is used, so a band starting above the scene keeps its slope.
    const float f = y1 > y0 + 1 ? float(y - y0) / float(y1 - y0 - 1) : 0.f;
    const float c[3] = {top.r + (bottom.r - top.r) * f, top.g + (bottom.g - top.g) * f, top.b + (bottom.b - top.b) * f};
    for (int x = 0; x < s.w; x++) std::copy(c, c + 3, s.At(x, y));
  }
}

void Glow(Scene& s, float x, float y, float radius, Rgb colour, float strength) {
  const int r = int(std::ceil(radius));
  for (int dy = -r; dy <= r; dy++)
    for (int dx = -r; dx <= r; dx++) {
      const float d2 = float(dx * dx + dy * dy) / (radius * radius);
      if (d2 >= 1) continue;
      // Falls smoothly to zero at the rim: at half the radius d2 is 0.25 and f is 0.5625.
      const float f = (1 - d2) * (1 - d2);
      s.Add(int(x) + dx, int(y) + dy, colour.v(), strength * f);
    }
}

void Beam(Scene& s, float x, float y, float angle, float length, Rgb colour) {
  // Angle 0 points straight up, because y grows downwards, and positive angles lean to the right.
  const float dx = std::sin(angle), dy = -std::cos(angle);
  for (int yy = 0; yy < s.h; yy++)
    for (int xx = 0; xx < s.w; xx++) {
      const float px = float(xx) - x, py = float(yy) - y;
      const float along = px * dx + py * dy, across = std::fabs(px * dy - py * dx);
      if (along <= 0 || along >= length) continue;
      // The beam widens as it goes: 3 pixels to each side at its source, 10 after 100 pixels.
      const float half = 3.f + along * 0.07f;
      if (across >= half) continue;
      const float f = (1 - across / half) * (1 - along / length);
      // Squaring the falloff keeps the core bright and the edges soft. Halfway along and halfway
      // out, f is 0.25 and only 0.7 * 0.0625, about 0.04, is added.
      s.Add(xx, yy, colour.v(), 0.7f * f * f);
    }
}

void GlassPanel(Scene& s, int x, int y, int w, int h, float darkness) {
  const float dark[3] = {0.02f, 0.025f, 0.05f}, rim[3] = {0.55f, 0.6f, 0.75f};
  for (int yy = y; yy < y + h; yy++)
    for (int xx = x; xx < x + w; xx++) {
      const bool edge = yy == y || yy == y + h - 1 || xx == x || xx == x + w - 1;
      s.Blend(xx, yy, edge ? rim : dark, edge ? 0.6f : darkness);
    }
}

void Stars(Scene& s, int rows, uint32_t seed) {
  Rng rng{seed};
  // One star for each 900 pixels of sky: a scene 640 wide with 200 rows gets 142.
  const int n = s.w * rows / 900;
  for (int k = 0; k < n; k++) {
    const int x = rng.Below(s.w), y = rng.Below(std::max(1, rows));
    const float b = 0.3f + 0.7f * rng.Unit();
    const float c[3] = {b, b, b * 0.95f + 0.05f};
    // Stars thin out towards the horizon, from full alpha in the top row to about half at the
    // last.
    s.Blend(x, y, c, 0.5f + 0.5f * (1 - float(y) / float(rows)));
  }
}

Rgb GangRgb(int team) {
  static const Rgb gangs[5] = {{0.8f, 0.8f, 0.8f}, {0.2f, 1.f, 0.35f}, {1.f, 0.22f, 0.2f}, {0.3f, 0.5f, 1.f}, {1.f, 0.9f, 0.2f}};
  return gangs[team >= 0 && team <= 4 ? team : 0];
}

const char* HeadquartersRender() { return "resmedhi"; }

void DrawRender(Scene& s, const std::string& render, double cell, double bx, double by, float dim, Rgb tint) {
  const Rgba* r = Render(render);
  if (!r) return;
  // Renders are drawn at 128 source pixels to a cell, so a cell of 64 halves them. (bx, by) is
  // where the bottom centre lands.
  Scaled(*r, cell / 128.0, bx, by, s.w, s.h, [&](int x, int y, const float c[3], float a) {
    const float lit[3] = {c[0] * dim * tint.r, c[1] * dim * tint.g, c[2] * dim * tint.b};
    s.Blend(x, y, lit, a);
  });
}

// Plans the town in a fixed order: streets, river, plots, then gangs. Ground codes are 0 for open
// land, 1 for street, 2 for water and 3 for a park. The plots only take cells still at 0, so
// streets and river must be laid before them.
Town MakeTown(int n, uint32_t seed, bool river, int gangs) {
  Town t;
  t.n = n;
  t.ground.assign(size_t(n) * n, 0);
  Rng rng{seed * 2654435761u + 1};
  const int block = 5;  // four cells and a street
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++)
      if (i % block == 0 || j % block == 0) t.ground[size_t(j) * n + i] = 1;
  if (river) {
    const int mid = n / 2 + rng.Below(3) - 1;
    for (int i = 0; i < n; i++)
      for (int j = mid - 1; j <= mid + 1; j++)
        if (j >= 0 && j < n && (i % block || j != mid - 1)) t.ground[size_t(j) * n + i] = 2;
  }
  std::vector<uint8_t> used(size_t(n) * n, 0);
  // True if a square of c cells with its back corner at (i, j) lies on the map, on open land, with
  // no plot on it yet.
  auto free = [&](int i, int j, int c) {
    if (i + c > n || j + c > n) return false;
    for (int jj = j; jj < j + c; jj++)
      for (int ii = i; ii < i + c; ii++)
        if (used[size_t(jj) * n + ii] || t.At(ii, jj) != 0) return false;
    return true;
  };
  static const char* const big[] = {"reshihi", "resmedhi", "reslowlow", "university", "reshilow", "reslowhi"};
  static const char* const mid[] = {"health", "market-full", "school0", "firestation1", "shanty", "monument5",
                                    "resmedlow", "blacksmith6", "pottery10", "recycle-centre"};
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      if (!free(i, j, 1)) continue;
      const int roll = rng.Below(10);
      // Four in ten plots want three cells, four want two and the rest one. The loop below shrinks
      // the plot until it fits; it ends at 1 because that size was just tested.
      int c = roll < 4 ? 3 : roll < 8 ? 2 : 1;
      while (c > 1 && !free(i, j, c)) c--;
      for (int jj = j; jj < j + c; jj++)
        for (int ii = i; ii < i + c; ii++) used[size_t(jj) * n + ii] = 1;
      if (c == 3) t.buildings.push_back({i, j, 3, big[rng.Below(6)], 0});
      else if (c == 2) t.buildings.push_back({i, j, 2, mid[rng.Below(10)], 0});
      else if (rng.Below(3)) t.trees.push_back({i, j});
      else t.ground[size_t(j) * n + i] = 3;
    }
  // The gangs' buildings: the biggest, spread over the town.
  for (int g = 1; g <= gangs; g++) {
    int best = -1, score = -1;
    for (size_t k = 0; k < t.buildings.size(); k++) {
      const Town::Building& b = t.buildings[k];
      if (b.team || b.cells < 2) continue;
      const int want = (g * 97) % 7;
      // Size outweighs the rest: a three-cell building scores at least 300 - 60 = 240, a two-cell
      // one at most 200 + 19 = 219. Among equals, want favours a different place in the list for
      // each gang (6 for gang 1, 5 for gang 2), and the random part varies the pick.
      const int sc = b.cells * 100 - std::abs(int(k % 7) - want) * 10 + rng.Below(20);
      if (sc > score) score = sc, best = int(k);
    }
    // When every building is already taken, the remaining gangs get none.
    if (best >= 0) t.buildings[size_t(best)].team = g;
  }
  return t;
}

void DrawTown(Scene& s, const Town& t, const IsoView& v, Light light, uint32_t seed) {
  float dim;
  Rgb tint;
  LightOf(light, dim, tint);
  Rng rng{seed + 77};
  const double cell = v.cell;
  // The ground, back to front.
  for (int d = 0; d < 2 * t.n - 1; d++)
    for (int i = 0; i < t.n; i++) {
      // Cells with the same i + j lie on one diagonal, so raising d paints from the back corner to
      // the front one.
      const int j = d - i;
      if (j < 0 || j >= t.n) continue;
      const uint8_t g = t.At(i, j);
      // Cells beyond the map count as no street, so streets at the border get no arm pointing
      // outwards.
      const auto road = [&](int ii, int jj) { return ii >= 0 && jj >= 0 && ii < t.n && jj < t.n && t.At(ii, jj) == 1; };
      std::string stem = "green";
      if (g == 1) {
        const bool l = road(i - 1, j), r = road(i + 1, j), u = road(i, j - 1), dn = road(i, j + 1);
        // The letters are joined in the order l, u, d, r, which the render names depend on:
        // streets to the left and below give "roadld". Dead ends and lone cells take the straight
        // piece of their axis.
        stem = std::string("road") + (l ? "l" : "") + (u ? "u" : "") + (dn ? "d" : "") + (r ? "r" : "");
        if (stem == "road" || stem == "roadl" || stem == "roadr") stem = "roadlr";
        if (stem == "roadu" || stem == "roadd") stem = "roadud";
      } else if (g == 2) {
        stem = "water";
      } else if (g == 3) {
        stem = "parkland-plane";
      }
      // Corner (i + 1, j + 1) is the cell's front corner, where the bottom centre of its render
      // belongs.
      const double bx = v.X(i + 1, j + 1), by = v.Y(i + 1, j + 1);
      const Rgba* r = Render(stem);
      if (!r) continue;
      // A flat render's diamond is its bottom 64 rows; thicker tiles show their side below it.
      const double below = r->h > 64 && r->h < 100 ? (r->h - 64) * cell / 128.0 : 0;
      // A render 80 rows high at a cell of 64 is moved down by 16 * 64 / 128 = 8 pixels. From 100
      // rows up, nothing is shifted.
      DrawRender(s, stem, cell, bx, by + below, dim, tint);
    }
  // The buildings and trees, ordered by their front corner.
  struct Item {
    int depth, i;
    int building;  // index, or -1 for a tree
    int tree;
  };
  std::vector<Item> items;
  for (size_t k = 0; k < t.buildings.size(); k++) {
    const Town::Building& b = t.buildings[k];
    // The depth is the sum of the front corner's coordinates, (i + cells) + (j + cells). Trees use
    // the same sum with one cell, so both kinds sort together.
    items.push_back({b.i + b.j + 2 * b.cells, b.i, int(k), -1});
  }
  for (size_t k = 0; k < t.trees.size(); k++) items.push_back({t.trees[k].first + t.trees[k].second + 2, t.trees[k].first, -1, int(k)});
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth != b.depth ? a.depth < b.depth : a.i < b.i; });
  // For each pixel, the building drawn there last, or -1. Later buildings overwrite earlier ones,
  // so windows land only on walls not hidden by another building. Trees leave it unchanged.
  std::vector<int> owner(size_t(s.w) * s.h, -1);
  struct Box {
    int x0, y0, x1, y1;
  };
  std::vector<Box> boxes(t.buildings.size(), {0, 0, 0, 0});
  static const char* const trees[] = {"tree", "tree2", "tree3"};
  for (const Item& it : items) {
    if (it.tree >= 0) {
      const auto [i, j] = t.trees[size_t(it.tree)];
      DrawRender(s, trees[(i * 7 + j * 3) % 3], cell, v.X(i + 1, j + 1), v.Y(i + 1, j + 1), dim, tint);
      continue;
    }
    const Town::Building& b = t.buildings[size_t(it.building)];
    const Rgba* r = Render(b.render);
    if (!r) continue;
    const double bx = v.X(b.i + b.cells, b.j + b.cells), by = v.Y(b.i + b.cells, b.j + b.cells);
    // Fits the render to its plot: at a cell of 64, a three-cell building whose render spans two
    // cells is scaled by 192 / 256 = 0.75.
    const double scale = cell * b.cells / (128.0 * std::max(1, RenderCells(*r)));
    // Starts inside out so that the first solid pixel sets all four sides. If none is drawn, x1
    // stays -1 and the lighting below passes the building over.
    Box box{s.w, s.h, -1, -1};
    Scaled(*r, scale, bx, by, s.w, s.h, [&](int x, int y, const float c[3], float a) {
      const float lit[3] = {c[0] * dim * tint.r, c[1] * dim * tint.g, c[2] * dim * tint.b};
      s.Blend(x, y, lit, a);
      if (a > 0.6f && x >= 0 && y >= 0 && x < s.w && y < s.h) {
        owner[size_t(y) * s.w + x] = it.building;
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
      }
    });
    boxes[size_t(it.building)] = box;
  }
  if (light == Light::Day) return;
  // Lit windows: small warm squares on the building's own visible walls,
  // a gang's buildings lit in its colour, and its neon over the roof.
  const int win = std::max(1, int(cell / 40));
  for (size_t k = 0; k < t.buildings.size(); k++) {
    const Box& b = boxes[k];
    if (b.x1 < 0) continue;
    const int team = t.buildings[k].team;
    const int area = (b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1);
    // This counts tries, not windows, since many are rejected below. A box of 60 by 50 gets 20
    // tries at night and 7 at dusk.
    const int n = area / (light == Light::Night ? 150 : 400);
    for (int w = 0; w < n; w++) {
      // The top fifth is left out: in a box 50 rows high, windows start in rows 10 to 49.
      const int x = b.x0 + rng.Below(b.x1 - b.x0 + 1), y = b.y0 + (b.y1 - b.y0 + 1) / 5 + rng.Below(std::max(1, (b.y1 - b.y0 + 1) * 4 / 5));
      bool inside = true;
      for (int dy = 0; dy <= win && inside; dy++)
        for (int dx = 0; dx <= win && inside; dx++) {
          const int px = x + dx, py = y + dy;
          // The bounds are tested before owner is read. One pixel of another building or of the
          // ground rejects the whole window.
          inside = px < s.w && py < s.h && owner[size_t(py) * s.w + px] == int(k);
        }
      if (!inside) continue;
      const float* wall = s.At(x, y);
      if (wall[1] > wall[0] * 1.05f && wall[1] > wall[2] * 0.9f) continue;  // leaves, lawns: no window
      // Two in three windows of a gang's building take its colour, the others stay warm white.
      const Rgb warm = team && rng.Below(3) ? GangRgb(team) : Rgb{1.f, 0.85f, 0.45f};
      for (int dy = 0; dy <= win; dy++)
        for (int dx = 0; dx <= win; dx++) s.Blend(x + dx, y + dy, warm.v(), 0.9f);
      Glow(s, float(x), float(y), float(win * 3 + 2), warm, 0.06f);
    }
    if (team) {
      const Rgb c = GangRgb(team);
      const float cx = float(b.x0 + b.x1) / 2, top = float(b.y0);
      // A wide faint glow over the upper walls, then a small strong one just above the roof line.
      Glow(s, cx, top + float(b.y1 - b.y0) * 0.3f, float(b.x1 - b.x0) * 0.75f, c, 0.22f);
      Glow(s, cx, top - float(cell) * 0.1f, float(cell) * 0.35f, c, 0.55f);
    }
  }
  // Street lamps on every other street cell.
  for (int j = 0; j < t.n; j++)
    for (int i = 0; i < t.n; i++)
      if (t.At(i, j) == 1 && (i + j) % 2 == 0) {
        const float x = float(v.X(i + 0.5, j + 0.5)), y = float(v.Y(i + 0.5, j + 0.5));
        // A broad pool of light on the street, then a small bright lamp head raised above it.
        Glow(s, x, y, float(cell * 0.45), {1.f, 0.78f, 0.42f}, light == Light::Night ? 0.28f : 0.12f);
        Glow(s, x, y - float(cell * 0.12), float(cell * 0.06) + 1, {1.f, 0.95f, 0.8f}, 0.9f);
      }
}

// Draws one walking frame as blocks of scale by scale pixels. A team from 1 to 4 wears its own
// colours. Otherwise clothes, if given, must point to five colours, one for each recoloured group;
// without it the shades of team 5 are used.
void DrawWalker(Scene& s, int type, int frame, int x, int y, int scale, int team, bool back, const Rgb* clothes) {
  const Picture p = CharacterPicture(type, spr::CharWalk, frame, back);
  const Palette pal = SpritePalette();
  float colours[256][3];
  for (int i = 0; i < 256; i++)
    for (int k = 0; k < 3; k++) colours[i][k] = pal.rgb[3 * i + k] / 255.f;
  for (int t = 0; t < 5; t++)
    for (int k = 0; k < 5; k++) {
      uint8_t c[3];
      TeamShade(team >= 1 && team <= 4 ? team : 5, k, c);
      const bool own = clothes && !(team >= 1 && team <= 4);
      // Grey 160 gives 1 and keeps the clothes' colour, grey 80 halves it. Brighter greys may pass
      // 1, hence the cap below.
      const float shade = float(c[0] + c[1] + c[2]) / (3 * 160.f);  // the grey's shade, its middle about 1
      for (int q = 0; q < 3; q++)
        colours[SpriteColourIndex[t][k]][q] = own ? std::min(1.f, clothes->v()[q] * shade) : c[q] / 255.f;
    }
  for (int py = 0; py < p.h; py++)
    for (int px = 0; px < p.w; px++) {
      const uint8_t v = p.px[size_t(py) * p.w + px];
      // Index 0 is the transparent background.
      if (!v) continue;
      for (int dy = 0; dy < scale; dy++)
        for (int dx = 0; dx < scale; dx++) s.Blend(x + (p.xoff + px) * scale + dx, y + (p.yoff + py) * scale + dy, colours[v], 1.f);
    }
}

namespace {

TTF_Font* DisplayFont(int size, bool wide) {
  // The faces opened, closed at exit with this user's hold on the library.
  static struct Faces {
    std::map<std::pair<int, bool>, TTF_Font*> open;
    bool started = false;
    // Fonts must be closed before TTF_Quit, which runs only if the library was started here.
    ~Faces() {
      for (auto& [k, f] : open) TTF_CloseFont(f);
      if (started) TTF_Quit();
    }
  } faces;
  // A reference into the map, so opening the font below also stores it. After a failed open the
  // entry stays null and the next call tries again. The map keeps ownership; callers must not
  // close the font.
  TTF_Font*& f = faces.open[{size, wide}];
  if (f) return f;
  if (!faces.started) {
    if (TTF_Init() != 0) throw std::runtime_error("the font library does not start");
    faces.started = true;
  }
  const char* face = wide ? "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
                          : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  f = TTF_OpenFont(face, size);
  if (!f) throw std::runtime_error(std::string("cannot open the display face ") + face);
  return f;
}

}  // namespace

// Draws the text centred on cx with its top at y and returns its width without outline or shadow.
// Empty text or a failed rendering gives 0, while a font that cannot be opened throws.
int Title(Scene& s, const std::string& text, int cx, int y, int size, Rgb top, Rgb bottom) {
  if (text.empty()) return 0;
  TTF_Font* font = DisplayFont(size, HasWideLetters(text));
  SDL_Surface* g = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!g) return 0;
  // Converted to a known 32-bit layout so that the top byte of each pixel is the letter's
  // coverage.
  SDL_Surface* a = SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(g);
  if (!a) return 0;
  SDL_LockSurface(a);
  const int w = a->w, h = a->h;
  std::vector<float> mask(size_t(w) * h);
  for (int yy = 0; yy < h; yy++)
    for (int xx = 0; xx < w; xx++)
      mask[size_t(yy) * w + xx] = float(static_cast<const uint32_t*>(a->pixels)[yy * (a->pitch / 4) + xx] >> 24) / 255.f;
  SDL_UnlockSurface(a);
  SDL_FreeSurface(a);
  // At size 72 the outline is 4 pixels and the shadow falls 7 away; small sizes keep at least 2
  // and 3.
  const int x0 = cx - w / 2, outline = std::max(2, size / 18), shadow = std::max(3, size / 10);
  auto maskAt = [&](int xx, int yy) { return xx < 0 || yy < 0 || xx >= w || yy >= h ? 0.f : mask[size_t(yy) * w + xx]; };
  // The shadow and the outline: the letters grown by the outline's width
  // (a maximum along the rows, then along the columns).
  const int gw = w + 2 * outline, gh = h + 2 * outline;
  std::vector<float> rows(size_t(gw) * gh, 0.f), grown(size_t(gw) * gh, 0.f);
  for (int yy = 0; yy < gh; yy++)
    for (int xx = 0; xx < gw; xx++) {
      float m = 0;
      // Two passes give the same result as a maximum over the full square: for an outline of 4, 9
      // + 9 lookups a pixel instead of 81.
      for (int dx = -outline; dx <= outline; dx++) m = std::max(m, maskAt(xx - outline + dx, yy - outline));
      rows[size_t(yy) * gw + xx] = m;
    }
  for (int yy = 0; yy < gh; yy++)
    for (int xx = 0; xx < gw; xx++) {
      float m = 0;
      for (int dy = -outline; dy <= outline; dy++)
        if (yy + dy >= 0 && yy + dy < gh) m = std::max(m, rows[size_t(yy + dy) * gw + xx]);
      grown[size_t(yy) * gw + xx] = m;
    }
  const float black[3] = {0.f, 0.f, 0.02f};
  for (int pass = 0; pass < 2; pass++) {
    // The shadow goes first, shifted and fainter, then the outline over it; the letters come last
    // and cover the middle of both.
    const int off = pass == 0 ? shadow : 0;
    for (int yy = 0; yy < gh; yy++)
      for (int xx = 0; xx < gw; xx++)
        if (const float m = grown[size_t(yy) * gw + xx]; m > 0)
          s.Blend(x0 + xx - outline + off, y + yy - outline + off, black, m * (pass == 0 ? 0.55f : 0.95f));
  }
  for (int yy = 0; yy < h; yy++) {
    const float f = float(yy) / float(std::max(1, h - 1));
    const float c[3] = {top.r + (bottom.r - top.r) * f, top.g + (bottom.g - top.g) * f, top.b + (bottom.b - top.b) * f};
    for (int xx = 0; xx < w; xx++)
      if (const float m = maskAt(xx, yy); m > 0) s.Blend(x0 + xx, y + yy, c, m);
  }
  return w;
}

// Builds one palette shared by all the given scenes. Repeated colours are kept in the sample, so
// large areas earn more entries.
Palette ScenePalette(const std::vector<const Scene*>& scenes) {
  // Median cut over a sample of the pixels; each box's widest channel is
  // measured once, when the box is made.
  struct Box {
    std::vector<uint32_t> colours;
    int channel = 0;
    double score = 0;
  };
  auto channel = [](uint32_t c, int k) { return int(c >> (16 - 8 * k) & 255); };
  auto measure = [&](Box& b) {
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (uint32_t c : b.colours)
      for (int k = 0; k < 3; k++) lo[k] = std::min(lo[k], channel(c, k)), hi[k] = std::max(hi[k], channel(c, k));
    b.score = 0;
    for (int k = 0; k < 3; k++)
      if (double sc = double(hi[k] - lo[k]) * std::sqrt(double(b.colours.size())); sc > b.score) b.score = sc, b.channel = k;
    if (b.colours.size() < 2) b.score = 0;
  };
  std::vector<Box> boxes(1);
  for (const Scene* sc : scenes)
    for (int y = 0; y < sc->h; y += 3)
      for (int x = (y / 3) % 3; x < sc->w; x += 3) {
        // One pixel in nine is sampled, and the starting column shifts from one sampled row to the
        // next so that vertical patterns are not missed.
        const float* c = sc->At(x, y);
        uint32_t v = 0;
        for (int k = 0; k < 3; k++) v = v << 8 | uint32_t(Clamp01(c[k]) * 255 + 0.5f);
        boxes[0].colours.push_back(v);
      }
  measure(boxes[0]);
  // Stops at 255 boxes because entry 0 is kept out of the cut.
  while (boxes.size() < 255) {
    size_t best = 0;
    for (size_t i = 1; i < boxes.size(); i++)
      if (boxes[i].score > boxes[best].score) best = i;
    // A best score of zero means no box has two different colours left, so the palette needs fewer
    // entries.
    if (boxes[best].score <= 0) break;
    std::vector<uint32_t>& v = boxes[best].colours;
    const int k = boxes[best].channel;
    // Only the split around the median is needed, not a full sort. Seven colours leave three in
    // the lower box and four in the upper.
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end(),
                     [&](uint32_t a, uint32_t b) { return channel(a, k) < channel(b, k); });
    Box upper;
    upper.colours.assign(v.begin() + long(v.size() / 2), v.end());
    v.resize(v.size() / 2);
    // Both halves are measured before push_back, which may move the boxes and leave v dangling.
    measure(boxes[best]);
    measure(upper);
    boxes.push_back(std::move(upper));
  }
  // Entries beyond the last box keep their base colours.
  Palette pal = BasePalette();
  for (size_t i = 0; i < boxes.size(); i++) {
    double sum[3] = {0, 0, 0};
    for (uint32_t c : boxes[i].colours)
      for (int k = 0; k < 3; k++) sum[k] += channel(c, k);
    const double n = double(std::max<size_t>(1, boxes[i].colours.size()));
    // Box i fills entry i + 1 with its rounded mean colour.
    for (int k = 0; k < 3; k++) pal.rgb[3 * (i + 1) + size_t(k)] = uint8_t(sum[k] / n + 0.5);
  }
  pal.rgb[0] = pal.rgb[1] = pal.rgb[2] = 0;
  return pal;
}

// One slot for each colour at 6 bits a channel, 64 * 64 * 64 in all, with -1 for those not looked
// up yet.
Quantiser::Quantiser(const Palette& pal, int last) : pal_(pal), last_(last), nearest_(size_t(1) << 18, -1) {}

uint8_t Quantiser::At(const Scene& s, int x, int y) {
  // Ordered dithering keeps the skies' shading from banding.
  static const float bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const float* c = s.At(x, y);
  // Shifts the colour by about -2.35 to +2.34 levels depending on the pixel's place in a 4 by 4
  // tile, so a slow gradient mixes neighbouring entries.
  const float d = (bayer[y & 3][x & 3] / 16.f - 0.47f) * 5.f;
  int v[3];
  for (int k = 0; k < 3; k++) v[k] = std::clamp(int(Clamp01(c[k]) * 255 + d + 0.5f), 0, 255) >> 2;
  const size_t key = size_t(v[0]) << 12 | size_t(v[1]) << 6 | size_t(v[2]);
  if (nearest_[key] < 0) {
    // The nearest entry at 6 bits a channel, found when first needed.
    int best = 1, bestD = 1 << 30;
    // Uses the middle of the 6-bit step: a channel of 130 becomes 32 and is compared as 130 again.
    const int r = v[0] * 4 + 2, g = v[1] * 4 + 2, b = v[2] * 4 + 2;
    // The search starts at 1, so index 0 is not handed out, and entry 1 is the fallback if all
    // others are excluded. The result is stored, so excluded_ has to be settled before a colour is
    // first looked up.
    for (int k = 1; k <= last_; k++) {
      if (std::find(excluded_.begin(), excluded_.end(), k) != excluded_.end()) continue;
      const int dr = pal_.rgb[3 * k] - r, dg = pal_.rgb[3 * k + 1] - g, db = pal_.rgb[3 * k + 2] - b;
      // A squared distance that weighs green most and blue least, roughly as the eye does.
      const int dist = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (dist < bestD) bestD = dist, best = k;
    }
    nearest_[key] = int16_t(best);
  }
  return uint8_t(nearest_[key]);
}

std::vector<uint8_t> Quantiser::Indexes(const Scene& s) {
  std::vector<uint8_t> out(size_t(s.w) * s.h);
  for (int y = 0; y < s.h; y++)
    for (int x = 0; x < s.w; x++) out[size_t(y) * s.w + x] = At(s, x, y);
  return out;
}

// Each call starts with an empty lookup table; for several scenes with one palette, a shared
// Quantiser saves repeated searches.
std::vector<uint8_t> SceneIndexes(const Scene& s, const Palette& pal) { return Quantiser(pal).Indexes(s); }

Scene Crop(const Scene& s, int x, int y, int w, int h) {
  Scene out(w, h);
  for (int yy = 0; yy < h; yy++)
    for (int xx = 0; xx < w; xx++) {
      // Positions outside the scene repeat its nearest edge pixel: in a scene 640 wide, column 645
      // reads 639. The result is a copy, so drawing on it leaves the source alone.
      const int sx = std::clamp(x + xx, 0, s.w - 1), sy = std::clamp(y + yy, 0, s.h - 1);
      std::copy(s.At(sx, sy), s.At(sx, sy) + 3, out.At(xx, yy));
    }
  return out;
}

// Front-end scenes: the art set's renders laid out on a town plan in the
// isometric view, lit by day or by night, with people from the game's own
// sprites and titles in a display font; each picture or film quantised into
// a palette of its own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "palettes.h"

// A true-colour picture, R, G, B from 0 to 1 a pixel.
struct Scene {
  int w = 0, h = 0;
  std::vector<float> rgb;
  Scene() = default;
  Scene(int width, int height) : w(width), h(height), rgb(size_t(width) * height * 3, 0.f) {}
  float* At(int x, int y) { return &rgb[(size_t(y) * w + x) * 3]; }
  const float* At(int x, int y) const { return &rgb[(size_t(y) * w + x) * 3]; }
  // Mixes the colour over the pixel by alpha (0..1); outside, nothing.
  void Blend(int x, int y, const float c[3], float alpha);
  // Adds light of the colour to the pixel.
  void Add(int x, int y, const float c[3], float amount);
};

struct Rgb {
  float r, g, b;
  const float* v() const { return &r; }
};

// Rows y0..y1 shading from top to bottom colour.
void Gradient(Scene& s, Rgb top, Rgb bottom, int y0, int y1);
// A soft round light at (x, y) of the radius, added to what is there.
void Glow(Scene& s, float x, float y, float radius, Rgb colour, float strength);
// A searchlight's beam from (x, y) upward at the angle (radians from the
// vertical), widening and fading along its length.
void Beam(Scene& s, float x, float y, float angle, float length, Rgb colour);
// A dark glass panel with a thin light rim, for captions to stand on.
void GlassPanel(Scene& s, int x, int y, int w, int h, float darkness = 0.72f);
// Stars in the upper rows (night skies).
void Stars(Scene& s, int rows, uint32_t seed);

// How a town is lit.
enum class Light { Day, Dusk, Night };

// The town of a scene: cells n x n, each ground, road, water or the corner of
// a building render; built from the seed.
struct Town {
  struct Building {
    int i, j;           // footprint's first cell
    int cells;          // footprint size
    std::string render; // the art set's picture
    int team;           // lights of a gang (0 none, 1..4)
  };
  int n = 0;
  std::vector<uint8_t> ground;  // 0 grass, 1 road, 2 water, 3 paving
  std::vector<Building> buildings;
  std::vector<std::pair<int, int>> trees;
  uint8_t At(int i, int j) const { return ground[size_t(j) * n + i]; }
};
// A town of n x n cells: a street grid, houses of every size, parks and
// trees, a river when asked; gangs > 0 gives that many blocks a gang's lights.
Town MakeTown(int n, uint32_t seed, bool river, int gangs);

// Where the cells land: a cell's diamond is `cell` pixels wide; cell (0, 0)'s
// top corner at (ox, oy).
struct IsoView {
  double cell, ox, oy;
  double X(double i, double j) const { return ox + (i - j) * cell / 2; }
  double Y(double i, double j) const { return oy + (i + j) * cell / 4; }
};
// Draws the town; lit windows, street lamps and the gangs' neon at night.
void DrawTown(Scene& s, const Town& t, const IsoView& v, Light light, uint32_t seed);
// One building render standing with its bottom corner at (bx, by), scaled to
// `cell` pixels a cell, darkened by dim (1 = as drawn) and tinted.
void DrawRender(Scene& s, const std::string& render, double cell, double bx, double by, float dim = 1.f,
                Rgb tint = {1, 1, 1});
// The headquarters render the front end shows for a gang's building.
const char* HeadquartersRender();
// A gang's colour (1 green, 2 red, 3 blue, 4 yellow).
Rgb GangRgb(int team);
// A person of the character type walking, as the map draws it, scale pixels a
// sprite pixel, feet at (x, y); the frame of the walk; gang marks in the
// team's colour (1..4), else in the clothes colour when given, else grey.
void DrawWalker(Scene& s, int type, int frame, int x, int y, int scale, int team = 0, bool back = false,
                const Rgb* clothes = nullptr);

// A title in the display font: a fill shading from top to bottom colour, a
// dark outline and a drop shadow, centred on cx with its top at y, `size`
// pixels high. Returns its width.
int Title(Scene& s, const std::string& utf8, int cx, int y, int size, Rgb top, Rgb bottom);

// A palette for the scenes (entry 0 black, 1..255 chosen) and the scenes in it.
Palette ScenePalette(const std::vector<const Scene*>& scenes);
std::vector<uint8_t> SceneIndexes(const Scene& s, const Palette& pal);
// Scenes into a palette's entries 1 .. last, the nearest entries remembered
// from picture to picture.
class Quantiser {
 public:
  explicit Quantiser(const Palette& pal, int last = 255);
  uint8_t At(const Scene& s, int x, int y);
  std::vector<uint8_t> Indexes(const Scene& s);
  // Leaves the entry out of the choice (an entry the picture sets itself).
  void Exclude(int index) { excluded_.push_back(index); }

 private:
  Palette pal_;
  int last_;
  std::vector<int> excluded_;
  std::vector<int16_t> nearest_;
};
// A part of a scene.
Scene Crop(const Scene& s, int x, int y, int w, int h);

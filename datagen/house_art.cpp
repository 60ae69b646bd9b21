#include "house_art.h"

#include <algorithm>
#include <map>

#include "media/sprite_numbers.h"

namespace {

// The renders of the letting and business lines by level: each line keeps a
// look of its own at every level, and no two lines share one at a level.
const char* const LineRenders[10][3] = {
    {"market-empty", "market-full", "market-full"},    // diner
    {"blacksmith0", "blacksmith6", "mill0"},           // booze
    {"resmedlow", "resmedlow", "resmedlow"},           // knock
    {"school-static", "school0", "school0"},           // quack
    {"pottery0", "pottery10", "industrylc"},           // under
    {"resmedhi", "resmedhi", "resmedhi"},              // hotel
    {"recycle-centre", "recycle-centre", "industryl-full"},  // films
    {"reslowhi", "reshilow", "reshilow"},              // paper
    {"shanty", "mill0", "blacksmith6"},                // speak
    {"cricket1", "reslowlow", "reshihi"},              // horse
};

const std::map<int, const char*>& KindRenders() {
  static const std::map<int, const char*> m = {
      {HK_CEMENT, "coalmine-full"},   {HK_BRICK, "mill0"},           {HK_STEEL, "industryhc"},
      {HK_GADGET, "substation-G"}, {HK_HOSPITAL, "health"},       {HK_CEMETERY, "parkland-plane"},
      {HK_POLICE, "firestation1"}, {HK_PRISON, "university"},     {HK_HOMEBASE1, "resmedlow"},
      {HK_HOMEBASE2, "resmedhi"},  {HK_HOMEBASE3, "reshihi"},     {HK_TOWNHALL, "reshilow"},
      {HK_BUILDING, "monument2"},
  };
  return m;
}

const Rgba* Render(const std::string& stem) {
  static std::map<std::string, Rgba> loaded;
  static std::map<std::string, bool> ok;
  auto it = ok.find(stem);
  if (it == ok.end()) it = ok.emplace(stem, LoadArt(stem, loaded[stem])).first;
  return it->second ? &loaded[stem] : nullptr;
}

// A ground cell of a texture render (a one-cell tile of the set) under the
// cell whose bottom corner is at (bx, by).
void Cell(ColourPicture& p, const Rgba& tile, int bx, int by) { StampRender(p, tile, 1, 1, bx, by); }

// The cells of the footprint outside the front square of side n, back to front.
template <class F>
void EachYardCell(int fw, int fh, int n, F f) {
  for (int s = fw + fh - 2; s >= 0; s--)
    for (int i = 0; i < fw; i++) {
      const int j = s - i;
      if (j < 0 || j >= fh || (i < n && j < n)) continue;
      // Cell (i, j) up-left along x and up-right along y from the front corner.
      f(i, j, 16 * (j - i), -8 * (i + j));
    }
}

}  // namespace

std::string HouseRenderOf(int kind) {
  if (kind >= HK_DINER1 && kind <= HK_HORSE3) return LineRenders[(kind - HK_DINER1) / 3][(kind - HK_DINER1) % 3];
  auto it = KindRenders().find(kind);
  return it == KindRenders().end() ? std::string() : std::string(it->second);
}

bool ArtHousePicture(int kind, int entry, ColourPicture& out) {
  const spr::HouseShape& s = spr::HouseShapes[kind];
  const int fw = s.footw, fh = s.footh, n = std::min(fw, fh);
  std::string stem = HouseRenderOf(kind);
  const bool abode = kind >= HK_HOODS && kind <= HK_SABOTR;
  if (abode) stem = "green";  // the abodes are our own drawings on a lawn
  if (entry == spr::HouseSite) stem = "monument1";  // a fenced plot with its board
  const Rgba* render = entry == spr::HouseRuin ? Render("firedone4") : Render(stem);
  const Rgba* grass = Render("green");
  const Rgba* tree = Render("tree2");
  const Rgba* burnt = Render("burnt_land");
  const Rgba* sand = Render("desert");
  if (!render || !grass || !tree || !burnt || !sand) return false;
  // Room for the tallest render: a tall render is at most 1.4 diamonds high.
  const int left = -16 * fw - 2, right = 16 * fh + 2;
  const int top = -8 * (fw + fh) - 40 * std::max(fw, fh);
  out = ColourPicture(right - left + 1, -top + 3, left, top);
  if (entry == spr::HouseRuin) {
    // Burnt ground over the whole plot; the rubble is drawn over it by the caller.
    for (int i = 0; i < fw; i++)
      for (int j = 0; j < fh; j++) Cell(out, *burnt, 16 * (j - i), -8 * (i + j));
    return true;
  }
  // The yard of a plot longer than its render: lawn and a tree or two, or
  // sand round a building site.
  EachYardCell(fw, fh, n, [&](int i, int j, int x, int y) {
    Cell(out, entry == spr::HouseSite ? *sand : *grass, x, y);
    if (entry != spr::HouseSite && (i + j) % 2 == 0) StampRender(out, *tree, 1, 1, x, y);
  });
  if ((kind == HK_CEMETERY || abode) && entry == 0) {
    for (int i = 0; i < fw; i++)
      for (int j = 0; j < fh; j++) Cell(out, *grass, 16 * (j - i), -8 * (i + j));
    return true;  // the caller sets the headstones or the abode on the lawn
  }
  if (spr::HouseIsHQ(kind) && entry == 0) {
    // The headquarters' roof and a flag on it carry the team's colours.
    ColourPicture building(out.w, out.h, out.xoff, out.yoff);
    StampRender(building, *render, RenderCells(*render), n, 0, 0);
    StampRender(out, *render, RenderCells(*render), n, 0, 0);
    TeamRoof(out, building);
    return true;
  }
  StampRender(out, *render, RenderCells(*render), n, 0, 0);
  return true;
}

bool ArtTreePicture(int variant, Picture& out) {
  static const char* const Trees[3] = {"tree", "tree2", "tree3"};
  const Rgba* tree = Render(Trees[variant % 3]);
  if (!tree) return false;
  // The trunk at the hot spot: the render's cell centred on it.
  ColourPicture p(40, 52, -20, -44);
  StampRender(p, *tree, 1, 1, 0, 8);
  // Without the front of its square of lawn.
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      const int hx = x + p.xoff, hy = y + p.yoff;
      if (2 * std::abs(hy) + std::abs(hx) <= 17 && hy > -4) p.px[(size_t(y) * p.w + x) * 4 + 3] = 0;
    }
  out = Quantise(p, BasePalette(), TeamRampFirst);
  return true;
}

bool ArtParkPicture(bool lake, Picture& out) {
  const Rgba* park = Render(lake ? "parkland-lake" : "parkland-plane");
  if (!park) return false;
  // A cell of park, lawn and all, centred on the hot spot.
  ColourPicture p(40, 52, -20, -44);
  StampRender(p, *park, 1, 1, 0, 8);
  out = Quantise(p, BasePalette(), TeamRampFirst);
  return true;
}

// The front end's pictures and films composed from the art set: the logos,
// the title over a night town lit in the gangs' colours, the gang choice with
// the four headquarters, the slot and option screens, each chapter's town
// seen from above (behind the map intro, the chapter end and the story) and
// the films: a camera over the town, a house going up, a fire, a victory.
#include <algorithm>
#include <cmath>
#include <map>

#include "art.h"
#include "art_words.h"
#include "avi_writer.h"
#include "flic_writer.h"
#include "media/sprite_numbers.h"
#include "scenes.h"
#include "sim/char_types.h"
#include "writers.h"

namespace {

const Rgb Gold{1.f, 0.93f, 0.55f}, Amber{0.95f, 0.55f, 0.12f}, Pale{0.95f, 0.97f, 1.f}, Silver{0.68f, 0.74f, 0.86f};
const Rgb NightTop{0.01f, 0.01f, 0.05f}, NightLow{0.10f, 0.06f, 0.20f};

// A file of the front end made once while the generator and the art stay
// as they are: kept in the art cache by its name and language.
template <typename Make>
void WriteKept(const fs::path& root, const std::string& rel, Make make) {
  static const ArtCache cache(root);
  const std::string key = "scene-" + std::to_string(ArtLanguage()) + "-" + fs::path(rel).filename().string();
  std::string bytes;
  if (!cache.Get(key, bytes)) {
    bytes = make();
    cache.Put(key, bytes);
  }
  WriteOut(root, rel, bytes);
}

// A still picture; its palette chosen once a run (every language's copy
// differs only in its words).
std::string StillOf(const std::string& rel, const Scene& s) {
  struct Made {
    Palette pal;
    Scene first;  // the picture as first written
    std::vector<uint8_t> indexes;
  };
  static std::map<std::string, Made> made;
  auto it = made.find(rel);
  if (it == made.end()) {
    Made m{ScenePalette({&s}), s, {}};
    m.indexes = SceneIndexes(s, m.pal);
    it = made.emplace(rel, std::move(m)).first;
  }
  Made& m = it->second;
  // Another language's copy: only the pixels its words changed.
  std::vector<uint8_t> px = m.indexes;
  Quantiser q(m.pal);
  for (int y = 0; y < s.h; y++)
    for (int x = 0; x < s.w; x++) {
      const float *a = s.At(x, y), *b = m.first.At(x, y);
      if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) px[size_t(y) * s.w + x] = q.At(s, x, y);
    }
  return EncodeFlic(s.w, s.h, {px}, m.pal.rgb);
}

// The night town filling a picture from row `top` down, cell pixels a cell.
Scene NightTown(int w, int h, int top, double cell, int n, uint32_t seed, int gangs, Light light = Light::Night) {
  Scene s(w, h);
  const int horizon = top + int(cell * n / 4);  // where the town's side corners stand
  if (light == Light::Day) Gradient(s, {0.35f, 0.55f, 0.85f}, {0.75f, 0.85f, 0.95f}, 0, horizon);
  else if (light == Light::Dusk) Gradient(s, {0.12f, 0.10f, 0.30f}, {0.95f, 0.50f, 0.30f}, 0, horizon);
  else Gradient(s, NightTop, {0.22f, 0.10f, 0.26f}, 0, horizon);
  Gradient(s, {0.05f, 0.06f, 0.05f}, {0.02f, 0.02f, 0.02f}, horizon, h);
  if (light == Light::Night) Stars(s, top + int(cell), seed);
  const Town t = MakeTown(n, seed, seed % 3 == 1, gangs);
  DrawTown(s, t, {cell, w / 2.0, double(top)}, light, seed);
  return s;
}

// Scenes that take long to compose are made once a run and shared by every
// language's copy of the picture.
const Scene& Cached(const std::string& key, Scene (*make)()) {
  static std::map<std::string, Scene> cache;
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, make()).first;
  return it->second;
}

// The title's town: each gang's searchlight sweeping the sky from its quarter.
Scene TitleTown() {
  Scene s = NightTown(800, 600, 170, 84, 16, 11, 4);
  const float x[4] = {110, 300, 520, 700}, y[4] = {330, 270, 290, 350}, angle[4] = {-0.35f, -0.1f, 0.15f, 0.4f};
  for (int g = 0; g < 4; g++) {
    Beam(s, x[g], y[g], angle[g], 420, GangRgb(g + 1));
    Glow(s, x[g], y[g], 40, GangRgb(g + 1), 0.6f);
  }
  return s;
}
Scene LogoTown() { return NightTown(800, 600, 250, 60, 16, 5, 4, Light::Dusk); }
Scene MenuTown() { return NightTown(800, 600, 120, 64, 16, 23, 4); }

// The gang choice: a dim town behind, the four headquarters on their lawns
// under the columns of the gangs' pictures, each lit in its gang's colour.
Scene GangsScene() {
  Scene s = NightTown(800, 600, 60, 48, 22, 41, 0);
  for (int y = 0; y < s.h; y++)
    for (int x = 0; x < s.w; x++)
      for (int k = 0; k < 3; k++) s.At(x, y)[k] *= 0.55f;
  const int cx[4] = {161, 318, 476, 633};
  for (int g = 0; g < 4; g++) {
    const Rgb c = GangRgb(g + 1);
    Glow(s, float(cx[g]), 440, 95, c, 0.25f);
    DrawRender(s, "green", 140, cx[g], 492 + 6);
    DrawRender(s, HeadquartersRender(), 54, cx[g], 490, 0.55f, {0.8f + 0.2f * c.r, 0.8f + 0.2f * c.g, 0.8f + 0.2f * c.b});
    Glow(s, float(cx[g]), 400, 26, c, 0.8f);
    Glow(s, float(cx[g]), 468, 60, c, 0.18f);
  }
  return s;
}

// The chapters' towns: big enough to fill the picture above the text band.
constexpr int TownCells = 30;
constexpr IsoView ChapterView{56, 400, 200 - TownCells * 56 / 4};

// A town seen from high above by day (or by dusk and night in the later
// chapters): the chapter's own streets, river and houses.
// The part (x, y, w, h) of the picture the town fills.
Scene ChapterTown(int chapter, int x, int y, int w, int h) {
  const Light light = chapter <= 3 ? Light::Day : chapter <= 5 ? Light::Dusk : Light::Night;
  Scene s(w, h);
  Gradient(s, {0.16f, 0.22f, 0.18f}, {0.10f, 0.14f, 0.12f}, 0, h);
  const Town t = MakeTown(TownCells, uint32_t(100 + chapter * 13), chapter % 2 == 1, 0);
  DrawTown(s, t, {ChapterView.cell, ChapterView.ox - x, ChapterView.oy - y}, light, uint32_t(chapter));
  return s;
}

template <typename Make>
void WriteStill(const fs::path& root, const std::string& rel, Make make) {
  WriteKept(root, rel, [&] { return StillOf(rel, make()); });
}

// A chapter's picture: the town seen from above in a framed window over a
// dark backdrop that shades down in rows of one colour, the title above it.
// A spooled frame holds no more than the spooler's buffer, so the window is
// as big as the first frame allows. The rows from BoxTop down hold the
// texts; each frame paints them in the other of two copies of their
// colours, so every frame repaints them whole. BoxTop is the chapter
// intro's panel top (y 352): above the story's box (y 405) too, by more than
// a line, since its letters print whole, tops above the box, until they have
// risen out of it.
constexpr int BoxTop = 352, Shades = 16, IntroFrames = 16, TitleRows = 112;
constexpr int ShadeFirst = 256 - 2 * Shades;
constexpr size_t FrameRoom = 90000;  // of the spooler's 98,304 bytes

// The backdrop's entry for a row (copy 1: the second copy of the shade).
uint8_t BackdropEntry(int y, int copy) {
  return uint8_t(ShadeFirst + 2 * std::min(Shades - 1, y * Shades / 600) + (y >= BoxTop ? copy : 0));
}

// A chapter's animation: the palette, the frames without the title, the
// backdrop behind the title.
struct ChapterFilm {
  Palette pal;
  Scene backdrop;  // the title's rows
  std::vector<FlicPicture> frames;
};

// Where townsfolk walk in a chapter's window: along the streets, each on a
// stretch of road that stays in sight while the film plays.
struct Stroll {
  double i, j;   // the start, a street's middle line
  bool alongJ;   // walking along j (else along i)
};
std::vector<Stroll> Strolls(const Town& t, int x0, int y0, int w, int h, double length) {
  std::vector<Stroll> all;
  auto seen = [&](double i, double j) {
    const double x = ChapterView.X(i, j) - x0, y = ChapterView.Y(i, j) - y0;
    return x > 12 && x < w - 12 && y > 34 && y < h - 4;
  };
  std::vector<uint8_t> built(size_t(t.n) * t.n, 0);
  for (const Town::Building& b : t.buildings)
    for (int j = b.j; j < b.j + b.cells && j < t.n; j++)
      for (int i = b.i; i < b.i + b.cells && i < t.n; i++) built[size_t(j) * t.n + i] = 1;
  // A road cell with no building on the cells just before it (whose walls
  // would stand in front of the walker), as far ahead as asked.
  int ahead = 1;
  auto road = [&](double i, double j) {
    const int ci = int(i), cj = int(j);
    if (ci < 0 || cj < 0 || ci >= t.n || cj >= t.n || t.At(ci, cj) != 1) return false;
    for (int dj = 0; dj <= ahead; dj++)
      for (int di = 0; di <= ahead; di++)
        if (ci + di < t.n && cj + dj < t.n && built[size_t(cj + dj) * t.n + ci + di]) return false;
    return true;
  };
  for (; ahead >= 0 && all.size() < 6; ahead--) {
  all.clear();
  for (int line = 0; line < t.n; line += 5)
    for (int k = 0; k < t.n; k++)
      for (bool alongJ : {true, false}) {
        const double i = alongJ ? line + 0.5 : k + 0.5, j = alongJ ? k + 0.5 : line + 0.5;
        const double ei = alongJ ? i : i + length, ej = alongJ ? j + length : j;
        if (road(i, j) && road(ei, ej) && road((i + ei) / 2, (j + ej) / 2) && seen(i, j) && seen(ei, ej))
          all.push_back({i, j, alongJ});
      }
  }
  // Six of them spread across the window, left to right, one street apart.
  std::sort(all.begin(), all.end(), [&](const Stroll& a, const Stroll& b) { return ChapterView.X(a.i, a.j) < ChapterView.X(b.i, b.j); });
  std::vector<Stroll> some;
  for (size_t k = 0; k < 6 && !all.empty(); k++) {
    const Stroll& c = all[std::min(all.size() - 1, (2 * k + 1) * all.size() / 12)];
    if (some.empty() || std::fabs(ChapterView.X(c.i, c.j) - ChapterView.X(some.back().i, some.back().j)) > 24) some.push_back(c);
  }
  return some;
}

ChapterFilm MakeChapterFilm(int chapter, int insetH) {
  ChapterFilm film;
  const int insetW = std::min(640, insetH * 3), x0 = (800 - insetW) / 2, y0 = TitleRows + 4;
  const Town t = MakeTown(TownCells, uint32_t(100 + chapter * 13), chapter % 2 == 1, 0);
  Scene inset = ChapterTown(chapter, x0, y0, insetW, insetH);
  constexpr double Step = 0.07;
  const std::vector<Stroll> strolls = Strolls(t, x0, y0, insetW, insetH, Step * IntroFrames);
  std::vector<Scene> views;
  for (int f = 0; f < IntroFrames; f++) {
    Scene view = inset;
    for (size_t k = 0; k < strolls.size(); k++) {
      const Stroll& w = strolls[k];
      // Down the streets along j towards us, up those along i away from us.
      const double i = w.i + (w.alongJ ? 0 : Step * (IntroFrames - f)), j = w.j + (w.alongJ ? Step * f : 0);
      DrawWalker(view, k % 2 ? ctTenantF : ctTenantM, f, int(ChapterView.X(i, j)) - x0, int(ChapterView.Y(i, j)) - y0, 1, 0,
                 !w.alongJ);
    }
    views.push_back(std::move(view));
  }
  Scene titled(800, TitleRows);
  Title(titled, "CHAPTER 1", 400, 24, 64, Gold, Amber);  // the title's colours in the palette
  // The palette from the town with its townsfolk in it.
  film.pal = ScenePalette({&views[0], &views[IntroFrames / 2], &titled});
  for (int k = 0; k < Shades; k++)
    for (int copy = 0; copy < 2; copy++) {
      // Each shade a step of green apart: no two alike on a 16-bit screen.
      const int up = Shades - 1 - k;
      uint8_t* rgb = &film.pal.rgb[3 * (ShadeFirst + 2 * k + copy)];
      rgb[0] = uint8_t(6 + 2 * up), rgb[1] = uint8_t(8 + 4 * up), rgb[2] = uint8_t(20 + 5 * up);
    }
  film.backdrop = Scene(800, TitleRows);
  for (int y = 0; y < TitleRows; y++)
    for (int x = 0; x < 800; x++)
      for (int k = 0; k < 3; k++) film.backdrop.At(x, y)[k] = film.pal.rgb[3 * BackdropEntry(y, 0) + k] / 255.f;
  // The window's frame and its lamps in the entries that the player's gang
  // colours take where the screen asks for them (the chapter's end: the
  // town is the gang's now); gold otherwise.
  Quantiser q(film.pal, ShadeFirst - 1);
  static const int Percent[5] = {100, 60, 130, 80, 40};
  for (int k = 0; k < 5; k++) {
    const int e = SpriteColourIndex[1][k];
    for (int c = 0; c < 3; c++) film.pal.rgb[3 * e + c] = uint8_t(std::min(255.f, Gold.v()[c] * 255.f * float(Percent[k]) / 110.f));
    q.Exclude(e);
  }
  const uint8_t frame = uint8_t(SpriteColourIndex[1][0]), dark = uint8_t(SpriteColourIndex[1][3]),
                lamp = uint8_t(SpriteColourIndex[1][2]);
  auto frameAt = [&](int x, int y) -> int {  // the frame's entry at a window pixel, or -1
    const int edge = std::min({x, y, insetW - 1 - x, insetH - 1 - y});
    if (edge >= 5) return -1;
    const int along = (x < 5 || x > insetW - 6) ? y : x;  // lamps every 32 pixels along the frame
    if (along % 32 >= 14 && along % 32 < 19) return lamp;
    return edge == 0 || edge == 4 ? dark : frame;
  };
  for (int f = 0; f < IntroFrames; f++) {
    FlicPicture px(size_t(800) * 600);
    for (int y = 0; y < 600; y++) std::fill(px.begin() + long(y) * 800, px.begin() + long(y + 1) * 800, BackdropEntry(y, f & 1));
    for (int y = 0; y < insetH; y++)
      for (int x = 0; x < insetW; x++) {
        const int e = frameAt(x, y);
        px[size_t(y0 + y) * 800 + size_t(x0 + x)] = e >= 0 ? uint8_t(e) : q.At(views[size_t(f)], x, y);
      }
    film.frames.push_back(std::move(px));
  }
  return film;
}

// The chapter's frames with its title in the picture language.
std::vector<FlicPicture> Titled(const ChapterFilm& film, int chapter) {
  Scene band = film.backdrop;
  Title(band, ArtWord("CHAPTER") + " " + std::to_string(chapter), 400, 24, 64, Gold, Amber);
  Quantiser q(film.pal, ShadeFirst - 1);
  for (int k = 0; k < 5; k++) q.Exclude(SpriteColourIndex[1][k]);  // the frame's own entries
  std::vector<FlicPicture> frames = film.frames;
  for (int y = 0; y < TitleRows; y++)
    for (int x = 0; x < 800; x++) {
      const float *a = band.At(x, y), *b = film.backdrop.At(x, y);
      if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
      const uint8_t v = q.At(band, x, y);
      for (FlicPicture& f : frames) f[size_t(y) * 800 + x] = v;
    }
  return frames;
}

const ChapterFilm& ChapterFilmOf(int chapter) {
  static std::map<int, ChapterFilm> cache;
  auto it = cache.find(chapter);
  if (it != cache.end()) return it->second;
  // The first frame's bytes grow with the window's area: a first try at a
  // small window tells the height that fills the room.
  int insetH = 120;
  const size_t tried = FlicByteRunChunk(Titled(MakeChapterFilm(chapter, insetH), chapter)[0], 800, 600).size();
  insetH = std::clamp(int(insetH * std::sqrt(double(FrameRoom) / double(std::max<size_t>(tried, 1))) * 0.98), 60,
                      BoxTop - TitleRows - 16);
  ChapterFilm film = MakeChapterFilm(chapter, insetH);
  while (insetH > 60 && FlicByteRunChunk(Titled(film, chapter)[0], 800, 600).size() > FrameRoom)
    film = MakeChapterFilm(chapter, insetH -= 8);
  return cache[chapter] = std::move(film);
}

std::string MapIntro(int chapter) {
  const ChapterFilm& film = ChapterFilmOf(chapter);
  return EncodeFlic(800, 600, Titled(film, chapter), film.pal.rgb);
}

// A film's sound: a short tune on the root note, rising for the cheerful
// films and falling in a minor key for the sad ones.
std::vector<int16_t> Tune(int root, int samples, bool sad) {
  const int up[] = {0, 4, 7, 12, 7, 4, 0, 7}, down[] = {12, 10, 7, 3, 5, 3, 0, -5};
  const int* steps = sad ? down : up;
  const int notes = 8, per = samples / notes;
  std::vector<int16_t> s(static_cast<size_t>(samples));
  for (int i = 0; i < samples; i++) {
    const int k = std::min(i / per, notes - 1), t = i - k * per;
    const double hz = root * std::pow(2.0, steps[k] / 12.0), ph = 2 * 3.14159265358979 * hz * t / 22050;
    const double env = std::min(1.0, t / 300.0) * std::min(1.0, (per - t) / 1500.0);
    const double v = std::sin(ph) + 0.5 * std::sin(2 * ph) + 0.25 * std::sin(3 * ph);
    s[size_t(i)] = int16_t(4200 * env * v);
  }
  return s;
}

// A film of the frames at 15 frames a second, one palette for all; its tune
// on the root note, or silence for a root of 0.
std::string FilmOf(const std::vector<Scene>& frames, int hz, bool sad) {
  std::vector<const Scene*> some;
  for (size_t i = 0; i < frames.size(); i += std::max<size_t>(1, frames.size() / 6)) some.push_back(&frames[i]);
  some.push_back(&frames.back());
  const Palette pal = ScenePalette(some);
  std::vector<std::vector<uint8_t>> pictures;
  Quantiser q(pal);
  for (const Scene& s : frames) pictures.push_back(q.Indexes(s));
  const int fps = 15;
  const int samples = int(frames.size()) * 22050 / fps;
  return EncodeAvi(frames[0].w, frames[0].h, fps, pictures, pal.rgb,
                   hz ? Tune(hz, samples, sad) : std::vector<int16_t>(size_t(samples), 0));
}

// The opening: the camera glides over the night town, the title rising in.
std::string IntroFilm() {
  const int n = 72, step = 4;
  Scene wide = NightTown(400 + n * step, 300, 90, 44, 22, 11, 4);
  std::vector<Scene> frames;
  for (int f = 0; f < n; f++) {
    Scene s = Crop(wide, f * step, 0, 400, 300);
    if (f >= n / 3) {
      Scene t = s;
      Title(t, "BRICKFEUD 2", 200, 26, 48, Gold, Amber);
      const float a = std::min(1.f, float(f - n / 3) / float(n / 4));
      for (size_t i = 0; i < s.rgb.size(); i++) s.rgb[i] += (t.rgb[i] - s.rgb[i]) * a;
    }
    frames.push_back(std::move(s));
  }
  return FilmOf(frames, 0, false);  // the title music plays on through it
}

// The screens that print over their film (the briefing, the lost game)
// show it at twice its size over the whole screen: a framed window for what
// moves, over the town dimmed, and glass panels where the screen prints its
// texts (the text box from screen (224, 290), the mission name at (80, 510))
// and its Continue button stands (x 325, 150 wide, at the screen's row).
struct Box {
  int x, y, w, h;
};
constexpr int ScreenFilmW = 400, ScreenFilmH = 300;
constexpr Box FilmWindow{60, 8, 280, 128}, TextPanel{104, 139, 192, 92}, NamePlate{34, 249, 180, 19};

// The still part of such a film: the town under it, the panels and the
// window's frame; the window itself left to each frame.
Scene ScreenFilmBackdrop(Light light, uint32_t seed, bool namePlate, int continueY) {
  Scene s = NightTown(ScreenFilmW, ScreenFilmH, 30, 34, 18, seed, 0, light);
  for (float& v : s.rgb) v *= 0.42f;
  GlassPanel(s, TextPanel.x, TextPanel.y, TextPanel.w, TextPanel.h, 0.78f);
  if (namePlate) GlassPanel(s, NamePlate.x, NamePlate.y, NamePlate.w, NamePlate.h, 0.78f);
  GlassPanel(s, 325 / 2 - 4, continueY / 2 - 4, 150 / 2 + 8, 23 / 2 + 9, 0.6f);
  for (int y = FilmWindow.y - 2; y < FilmWindow.y + FilmWindow.h + 2; y++)
    for (int x = FilmWindow.x - 2; x < FilmWindow.x + FilmWindow.w + 2; x++) {
      const bool rim = x < FilmWindow.x || y < FilmWindow.y || x >= FilmWindow.x + FilmWindow.w || y >= FilmWindow.y + FilmWindow.h;
      if (rim) s.Blend(x, y, (x == FilmWindow.x - 2 || y == FilmWindow.y - 2 ? Amber : Gold).v(), 1.f);
    }
  // A soft shadow under the window.
  for (int y = FilmWindow.y + FilmWindow.h + 2; y < FilmWindow.y + FilmWindow.h + 6; y++)
    for (int x = FilmWindow.x; x < FilmWindow.x + FilmWindow.w + 4; x++) s.Blend(x, y, NightTop.v(), 0.45f);
  return s;
}

// The window's picture put into the backdrop.
Scene InWindow(const Scene& backdrop, const Scene& view) {
  Scene s = backdrop;
  for (int y = 0; y < FilmWindow.h; y++)
    for (int x = 0; x < FilmWindow.w; x++) std::copy(view.At(x, y), view.At(x, y) + 3, s.At(FilmWindow.x + x, FilmWindow.y + y));
  return s;
}

// Workers' clothes: a work-wear brown that is no gang's colour.
const Rgb WorkWear{0.62f, 0.44f, 0.24f};

// The briefing: a house going up on its plot in the town, the workers
// walking the street to it, the size they are on the map.
std::string MissionFilm() {
  static const char* const stages[] = {"monument0", "monument1", "monument2", "monument3", "monument4", "monument5"};
  const Scene backdrop = ScreenFilmBackdrop(Light::Day, 61, true, 552);
  constexpr double Cell = 64;
  // The plot: cells 7..8 of the block 6..9, cleared, its bottom corner near
  // the window's foot.
  Town t = MakeTown(12, 61, false, 0);
  auto inBlock = [](int i, int j) { return i >= 6 && i <= 9 && j >= 6 && j <= 9; };
  std::erase_if(t.buildings, [&](const Town::Building& b) {
    for (int j = b.j; j < b.j + b.cells; j++)
      for (int i = b.i; i < b.i + b.cells; i++)
        if (inBlock(i, j)) return true;
    return false;
  });
  std::erase_if(t.trees, [&](const std::pair<int, int>& c) { return inBlock(c.first, c.second) && c.first >= 7 && c.second >= 7; });
  const IsoView v{Cell, FilmWindow.w / 2.0, FilmWindow.h - 10.0 - 18 * Cell / 4};
  Scene town(FilmWindow.w, FilmWindow.h);
  Gradient(town, {0.16f, 0.22f, 0.18f}, {0.10f, 0.14f, 0.12f}, 0, FilmWindow.h);
  DrawTown(town, t, v, Light::Day, 61);
  const double px = v.X(9, 9), py = v.Y(9, 9);
  std::vector<Scene> frames;
  const int n = 60;
  for (int f = 0; f < n; f++) {
    Scene view = town;
    DrawRender(view, stages[std::min(5, f * 6 / (n - 10))], Cell, px, py);
    // From the street corner over the lawn to the plot's side.
    for (int w = 0; w < 2; w++) {
      const double a = std::clamp((f - 14.0 * w) / (n - 14.0), 0.0, 1.0);
      DrawWalker(view, ctWorker, f + 3 * w, int(v.X(5.5 + 1.2 * a, 4.0 + 4.2 * a)), int(v.Y(5.5 + 1.2 * a, 4.0 + 4.2 * a)), 1, 0,
                 false, &WorkWear);
    }
    frames.push_back(InWindow(backdrop, view));
  }
  return FilmOf(frames, 440, false);
}

// A house burning at night, the flames flickering through the art set's fire.
std::vector<Scene> FireFrames(int w, int h, int n, double cell, bool ruinAtEnd) {
  static const char* const fires[] = {"fire1", "fire2", "fire3", "fire4", "fire5"};
  Scene back = NightTown(w, h, h / 4, cell * 0.6, 14, 71, 0);
  std::vector<Scene> frames;
  for (int f = 0; f < n; f++) {
    Scene s = back;
    const bool ruin = ruinAtEnd && f > n * 2 / 3;
    DrawRender(s, ruin ? "firedone4" : HeadquartersRender(), cell, w / 2.0, h * 0.86, ruin ? 0.6f : 0.45f);
    if (!ruin) {
      for (int k = -1; k <= 1; k++) DrawRender(s, fires[(f + k + 5) % 5], cell * 0.6, w / 2.0 + k * cell * 0.5, h * 0.86 - (k ? 0 : cell * 0.3));
      Glow(s, float(w / 2), float(h * 0.6), float(cell * 1.6), {1.f, 0.45f, 0.1f}, 0.35f + 0.1f * float(f % 3));
    } else {
      Glow(s, float(w / 2), float(h * 0.8), float(cell * 0.8), {0.9f, 0.3f, 0.1f}, 0.2f);
    }
    frames.push_back(std::move(s));
  }
  return frames;
}

// The lost game: the gang's house burning in the window, the reason below.
std::string LostFilm() {
  const Scene backdrop = ScreenFilmBackdrop(Light::Night, 71, false, 512);
  std::vector<Scene> frames;
  for (const Scene& view : FireFrames(FilmWindow.w, FilmWindow.h, 36, 64, false)) frames.push_back(InWindow(backdrop, view));
  return FilmOf(frames, 220, true);
}

// Victory: the town at dusk, fireworks bursting over the winner's house.
std::string WinFilm() {
  Scene back = NightTown(400, 300, 110, 40, 16, 83, 4, Light::Dusk);
  std::vector<Scene> frames;
  const int n = 60;
  for (int f = 0; f < n; f++) {
    Scene s = back;
    for (int b = 0; b < 4; b++) {
      const int age = (f + b * 13) % 26;
      const float x = 70.f + 85.f * float(b), y = 50.f + float((b * 37) % 40);
      const Rgb c = GangRgb(1 + (b + f / 26) % 4);
      if (age < 8) {
        Glow(s, x, y + float(8 - age) * 9.f, 3, Pale, 0.9f);
        continue;
      }
      const float r = float(age - 8) * 3.f, fade = 1.f - float(age - 8) / 18.f;
      for (int k = 0; k < 14; k++) {
        const float a = float(k) * 6.2832f / 14.f;
        Glow(s, x + std::cos(a) * r, y + std::sin(a) * r + float(age - 8) * 0.6f, 3, c, fade);
      }
    }
    frames.push_back(std::move(s));
  }
  return FilmOf(frames, 523, false);
}

void WriteFilm(const fs::path& root, const std::string& rel, std::string (*make)()) { WriteKept(root, rel, make); }

}  // namespace

void WriteFrontEndScenes(const fs::path& root) {
  // The logos.
  WriteStill(root, "GFX/QORV.FLC", [] {
    Scene s = Cached("logo", LogoTown);
    for (float& v : s.rgb) v *= 0.5f;
    Title(s, "QORV", 400, 190, 140, Silver, Pale);
    Title(s, ArtWord("PRESENTS"), 400, 360, 36, Pale, Silver);
    return s;
  });
  WriteStill(root, "GFX/BKFLOGO.FLC", [] {
    Scene s = Cached("logo", LogoTown);
    Title(s, "BRICKFEUD", 400, 150, 120, Gold, Amber);
    return s;
  });
  // The title, behind the main menu too: its buttons stand on a glass panel.
  WriteStill(root, "GFX/BKFTITLE.FLC", [] {
    Scene s = Cached("title", TitleTown);
    Title(s, "BRICKFEUD 2", 400, 34, 92, Gold, Amber);
    Title(s, ArtWord("GANGS OF THE CITY"), 400, 150, 30, Pale, Silver);
    GlassPanel(s, 24, 410, 752, 182);
    return s;
  });
  // The set-up screen of every new game, behind the gang choice and the
  // network browse list alike: the gangs' headquarters below, the Start (or
  // Create) and Back row. The screen boxes its gangs, games and choices itself.
  WriteStill(root, "GFX/BGTEAMSL.FLC", [] {
    Scene s = Cached("gangs", GangsScene);
    Title(s, ArtWord("NEW GAME"), 400, 6, 28, Gold, Amber);
    GlassPanel(s, 88, 498, 624, 40, 0.6f);
    return s;
  });
  // The gangs' pictures on the set-up screen: each gang's headquarters with
  // its light pulsing, and greyed with the word when another has taken it.
  for (int t = 1; t <= 4; t++)
    for (int taken = 0; taken < 2; taken++)
      WriteKept(root, "GFX/TEAM" + std::to_string(t) + (taken ? "S" : "") + ".FLC", [t, taken] {
        std::vector<Scene> frames;
        // As big as the screen's picture buttons (120 x 120), so each fills its box.
        for (int f = 0; f < 4; f++) {
          Scene s(120, 120);
          Gradient(s, NightTop, NightLow, 0, 120);
          const Rgb c = GangRgb(t);
          Glow(s, 60, 76, 52, c, 0.25f + 0.1f * float(f % 2 ? 1 : f / 2));
          DrawRender(s, "green", 118, 60, 120);
          DrawRender(s, HeadquartersRender(), 46, 60, 108, 0.8f);
          Glow(s, 60, 46, 12, c, 0.5f + 0.15f * float(f));
          if (taken) {
            // A chosen gang keeps its colours, lit brighter under a banner.
            Glow(s, 60, 70, 58, c, 0.3f);
            const std::string word = ArtWord("CHOSEN");
            Scene probe(1, 1);
            int size = 20;
            while (size > 9 && Title(probe, word, 0, 0, size, Pale, Pale) > 112) size--;
            Title(s, word, 60, 52, size, Pale, c);
          }
          Title(s, ArtWord("GANG") + " " + std::to_string(t), 60, 4, 14, Pale, Silver);
          frames.push_back(std::move(s));
        }
        std::vector<const Scene*> all;
        for (const Scene& s : frames) all.push_back(&s);
        const Palette pal = ScenePalette(all);
        Quantiser q(pal);
        std::vector<FlicPicture> px;
        for (const Scene& s : frames) px.push_back(q.Indexes(s));
        return EncodeFlic(120, 120, px, pal.rgb);
      });
  // The slot and option screens: the town round a glass panel for the rows,
  // and one for a row of buttons wider than it.
  const struct {
    const char* file;
    const char* title;
    Box rows, buttons;
  } menus[] = {
      {"GFX/BGLOAD.FLC", "", {80, 52, 640, 488}, {}},  // the screen prints its own title above the rows
      {"GFX/BGSYSTMN.FLC", "OPTIONS", {150, 52, 500, 496}, {}},
      // Back and Leave the game stand at the screen's sides (x 16 and 584, y 464).
      {"GFX/BGGAMEMN.FLC", "GAME OPTIONS", {150, 52, 500, 396}, {8, 456, 784, 40}},
  };
  for (const auto& m : menus)
    WriteStill(root, m.file, [&m] {
      Scene s = Cached("menu", MenuTown);
      if (*m.title) Title(s, ArtWord(m.title), 400, 6, 30, Gold, Amber);
      GlassPanel(s, m.rows.x, m.rows.y, m.rows.w, m.rows.h);
      if (m.buttons.w) GlassPanel(s, m.buttons.x, m.buttons.y, m.buttons.w, m.buttons.h);
      return s;
    });
  // Each chapter's town, behind its map intro, its chapter end and the story.
  for (int n = 1; n <= 7; n++) WriteKept(root, "FLICS/MAPINT_" + std::to_string(n) + ".FLC", [n] { return MapIntro(n); });
  // The films carry no words: written with the English pictures only.
  if (ArtLanguage() != 0) return;
  WriteFilm(root, "FLICS/INTRO_.AVI", IntroFilm);
  WriteFilm(root, "FLICS/MISSION_.AVI", MissionFilm);
  WriteFilm(root, "FLICS/DIE_.AVI", LostFilm);
  WriteFilm(root, "FLICS/LOSE_.AVI", [] { return FilmOf(FireFrames(400, 300, 60, 90, true), 196, true); });
  WriteFilm(root, "FLICS/WIN_.AVI", WinFilm);
}

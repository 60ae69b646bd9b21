// Every FLIC picture and animation and every AVI film the game opens: the
// panel and front-end pictures, the team pictures, the logos, the status and
// view-panel animations, the house, act and character animations, the
// chapter intros and the films. Short, drawn from boxes, discs and labels.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "art_words.h"
#include "avi_writer.h"
#include "canvas.h"
#include "flic_writer.h"
#include "media/sprite_numbers.h"
#include "palettes.h"
#include "sim/char_types.h"
#include "sprite_file.h"
#include "writers.h"

namespace {

constexpr uint8_t Black = 0, Grey = 2, White = 4, Red = 5, Green = 6, Blue = 7, Yellow = 8, Brown = 14;
const uint8_t GangColour[5] = {Grey, Green, Red, Blue, Yellow};

uint8_t Sky(int32_t k) { return uint8_t(GreyFirst + k); }

void Flic(const fs::path& root, const std::string& rel, const std::vector<Canvas>& frames,
          const Palette& palette = BasePalette()) {
  std::vector<FlicPicture> px;
  for (const Canvas& c : frames) px.push_back(c.px);
  WriteOut(root, rel, EncodeFlic(frames[0].w, frames[0].h, px, palette.rgb));
}

// A man's film: the base colours with the sprite set's team marks in the
// first gang's shades; the game gives them the shown man's gang's.
Palette ManFilmPalette() {
  Palette p = BasePalette();
  const Palette sprite = SpritePalette();
  for (const int i : SpriteColourIndex[1])
    for (int k = 0; k < 3; k++) p.rgb[3 * i + k] = sprite.rgb[3 * i + k];
  return p;
}
// The team mark the game recolours, in its full shade.
const uint8_t TeamMark = uint8_t(SpriteColourIndex[1][0]);

// An animation of n frames: a shape moving along the bottom of a picture.
std::vector<Canvas> Moving(const Canvas& still, int32_t n, uint8_t colour, int32_t kind) {
  std::vector<Canvas> frames;
  for (int32_t i = 0; i < n; i++) {
    Canvas c = still;
    const int32_t x = 12 + (c.w - 24) * i / (n > 1 ? n : 1);
    const int32_t y = c.h * 3 / 4;
    const int32_t s = c.h / 5 > 8 ? c.h / 5 : 8;
    if (kind == 0)
      c.Person(x, y - s / 2, s, colour);
    else if (kind == 1)
      c.Disc(x, y, s / 3, colour);
    else
      c.House(x - s / 2, y - s / 2, s, colour, Brown);
    frames.push_back(c);
  }
  return frames;
}

// A character as the map draws it, each sprite pixel a scale x scale square,
// its feet on (x, y). The team's marks are shown in grey (one picture serves
// every gang), or kept as the sprite set's marks for a film the game recolours.
void MapFigure(Canvas& c, const Picture& p, int32_t x, int32_t y, int32_t scale, bool keepMarks = false) {
  uint8_t colour[256];
  for (int32_t i = 0; i < 256; i++) colour[i] = uint8_t(i);  // the sprite set's layout is the base one
  for (int32_t t = 0; t < 5; t++)
    for (int32_t k = 0; k < 5; k++) {
      uint8_t grey[3];
      TeamShade(5, k, grey);
      if (!(keepMarks && t == 1)) colour[SpriteColourIndex[t][k]] = BaseColours()(grey[0], grey[1], grey[2]);
    }
  for (int32_t py = 0; py < p.h; py++)
    for (int32_t px = 0; px < p.w; px++) {
      const uint8_t v = p.px[size_t(py) * p.w + px];
      if (v) c.Box(x + (p.xoff + px) * scale, y + (p.yoff + py) * scale, scale, scale, colour[v]);
    }
}

// The map's animation a character is shown with: the bruto swings his club,
// the others show the one asked for.
int32_t ShownAction(int32_t type, int32_t action) { return type == ctBruto ? spr::CharAttack : action; }

// A panel screen's picture: its texts start 16 rows down, so the name band is
// a thin strip above them; a screen that prints its own title has none.
// A screen whose rows start in the band has its name over the buttons' column.
Canvas PlainPanel(int32_t w, const std::string& title, bool overButtons = false) {
  Canvas c(w, 416, Sky(3));
  c.Shade(uint8_t(GreyFirst + 2), 6);
  c.Frame(0, 0, w, 416, 2, Blue);
  c.Box(8, 2, w - 16, 13, Blue);
  if (!title.empty() && overButtons) {
    // Small, in the band above the first row and the top button, which the
    // page shows once a man is chosen: rows 2 to 10 for double-byte letters.
    const std::string word = ArtWord(title);
    if (HasWideLetters(word)) c.Text(word, w / 2, 4, 1, White, true, 9);
    else c.Text(word, w / 2, 3, 1, White);
  } else if (!title.empty()) {
    c.Text(ArtWord(title), w / 2, 4, 2, White);
  }
  c.Frame(58, 16, w - 72, 416 - 24, 1, Sky(8));
  return c;
}
void PanelPicture(const fs::path& root, const std::string& name, int32_t w, const std::string& title) {
  Flic(root, "GFX/" + name + ".FLC", {PlainPanel(w, title)});
}

// An undesirable abode's panel picture: the plain panel with the faces of its
// two act buttons (126 x 190 at x 66 and 198, y 200), each the undesirable
// as the map draws it and the act's word below; the screen keeps the top
// middle for its counter.
void AbodePicture(const fs::path& root, const std::string& name, uint8_t colour, int32_t type,
                  const char* const acts[2]) {
  constexpr int32_t BX[2] = {66, 198}, BY = 200, BW = 126, BH = 190;
  Canvas c = PlainPanel(352, "");
  for (int32_t i = 0; i < 2; i++) {
    const int32_t x = BX[i], y = BY;
    c.Box(x + 4, y + 30, BW - 8, BH - 36, Sky(6));
    c.Frame(x + 4, y + 30, BW - 8, BH - 36, 1, colour);
    MapFigure(c, CharacterPicture(type, ShownAction(type, spr::CharStand), 0), x + BW / 2,
              y + BH - 38, 3);
    const std::string word = ArtWord(acts[i]);
    const int32_t scale = BlockTextWidth(word) * 2 <= BW - 12 ? 2 : 1;
    c.Box(x + 6, y + BH - 32, BW - 12, 24, Sky(1));
    c.Text(word, x + BW / 2, y + BH - 26 + (scale == 1 ? 3 : 0), scale, White);
  }
  Flic(root, "GFX/" + name + ".FLC", {c});
}

// A looping view-panel animation of 140 x 140. A character type given
// (type >= 0) walks on the spot as the map draws it, in the rows between the
// strips the panel darkens at the top and the bottom of a man's film.
// under: the picture is also the backdrop a man's name is printed over.
void ViewPanel(const fs::path& root, const std::string& rel, const std::string& title, uint8_t colour, int32_t kind,
               int32_t type = -1, bool under = false) {
  Canvas c(140, 140, Sky(4));
  c.Frame(0, 0, 140, 140, 2, colour);
  c.Text(ArtWord(title), 70, kind == 0 || under ? 20 : 8, 2, White);  // below the name strip the panel draws over a man's film
  if (type < 0) return Flic(root, rel, Moving(c, 6, colour, kind));
  std::vector<Canvas> frames;
  for (int32_t f = 0; f < 6; f++) {
    Canvas frame = c;
    const Picture p = CharacterPicture(type, ShownAction(type, spr::CharWalk), f);
    // The small ones (a dog, a roach) drawn bigger, up to 70 rows high; the
    // picture's last row just above the strip darkened at the bottom (111).
    const int32_t scale = p.h > 0 ? std::clamp(70 / p.h, 2, 6) : 2;
    MapFigure(frame, p, 70, 111 - (p.yoff + p.h) * scale, scale, true);
    frames.push_back(frame);
  }
  Flic(root, rel, frames, ManFilmPalette());
}

// A house kind's view-panel animation of 140 x 140: the kind's name over its
// building (taller with each level), with its trade's sign, and someone or
// something going to the door: a customer, a load of material, a worker.
void KindAnimation(const fs::path& root, const std::string& name, const std::string& title, const std::string& sign,
                   uint8_t wall, int32_t level, int32_t visitor, uint8_t visitorColour) {
  Canvas still(140, 140, Sky(5));
  for (int32_t band = 0; band < 7; band++) still.Box(0, band * 16, 140, 16, Sky(2 + band));  // the sky lightening to the street
  still.Box(0, 112, 140, 28, Sky(2));  // the street
  still.Box(0, 112, 140, 3, Sky(10));  // its kerb
  still.Frame(0, 0, 140, 140, 2, wall);
  still.Text(title, 70, 8, 2, White);  // the caller gives it in the picture language
  const int32_t size = 40 + 12 * level, x = 132 - size, y = 112 - size;
  for (int32_t k = 1; k < level; k++) still.Box(x + 4, y + size / 2 - 10 * k, size - 8, 10, wall);  // more floors
  still.House(x, y, size, wall, Brown);
  still.Box(x + 4, y + size / 2 + 4, size - 8, 12, Sky(14));
  still.Text(ArtWord(sign), x + size / 2, y + size / 2 + 6, 1, Black);
  std::vector<Canvas> frames;
  const int32_t n = 8, door = x + size / 2;
  for (int32_t i = 0; i < n; i++) {
    Canvas c = still;
    const int32_t vx = 10 + (door - 20) * i / (n - 1);
    if (visitor == 0)
      c.Person(vx, 84, 28, visitorColour);
    else if (visitor == 1)
      c.Disc(vx, 104, 7, visitorColour);
    else
      c.Box(vx - 8, 60 + (i % 2) * 6, 16, 16, visitorColour);  // something carried up and down
    frames.push_back(c);
  }
  Flic(root, "FLICS/" + name + ".FLC", frames);
}

// The in-game screen's frame, drawn whole and then covered by the map view:
// the top bar with the cash and date boxes, the counters and the alert
// buttons; the control panel with the radar's and the view panel's wells,
// the page-button row, the order row and the speed box.
Canvas ScreenFrame() {
  Canvas c(800, 600, Black);
  // Top bar.
  c.Box(0, 0, 800, 32, Sky(4));
  c.Box(0, 31, 800, 1, Sky(1));
  c.Frame(0, 0, 312, 32, 2, Sky(12));
  c.Frame(378, 0, 44, 32, 1, Sky(12));
  c.Frame(486, 3, 183, 26, 1, Sky(12));
  const struct {
    int32_t x;
    uint8_t colour;
  } alerts[] = {{696, Red}, {728, Yellow}, {760, Green}};
  // Each button is a dark lamp the game fills while it has news: a bevelled
  // socket round it and a strip of the lamp's colour beneath.
  for (const auto& a : alerts) {
    c.Box(a.x - 2, 3, 32, 24, Sky(14));
    c.Box(a.x - 1, 4, 31, 23, Sky(1));
    c.Box(a.x, 5, 28, 20, Black);
    c.Box(a.x + 4, 28, 20, 2, a.colour);
  }
  // Control panel.
  c.Box(0, 448, 800, 152, Sky(6));
  c.Box(0, 448, 800, 2, Sky(14));
  c.Frame(0, 448, 800, 152, 1, Sky(1));
  c.Frame(3, 451, 146, 146, 3, Sky(1));
  c.Frame(649, 451, 146, 146, 3, Sky(1));
  c.Box(184, 454, 430, 31, Sky(3));
  c.Frame(184, 454, 430, 31, 1, Sky(12));
  c.Box(245, 489, 316, 54, Sky(2));
  c.Frame(245, 489, 316, 54, 1, Sky(12));
  // The labels of the orders box and the speed box go beside the speed box:
  // between the boxes there is no room for a line of letters.
  const std::string orders = ArtWord("ORDERS"), speed = ArtWord("SPEED");
  c.Text(orders, 282, 552, 1, Sky(16));
  c.Box(184, 540, 38, 31, Sky(3));
  c.Box(342, 548, 114, 30, Sky(3));
  c.Frame(342, 548, 114, 30, 1, Sky(12));
  c.Text(speed, 506, 557, 1, Sky(16));
  c.Box(557, 540, 78, 31, Sky(3));
  c.Text("BRICKFEUD 2", 403, 586, 1, Sky(14));
  return c;
}

}  // namespace

// ---- the undesirables' act pictures: 180 x 120, a scene of six frames ----

// A line of the thickness from (x0, y0) to (x1, y1).
void Line(Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thick, uint8_t colour) {
  const int32_t n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int32_t i = 0; i <= n; i++)
    c.Box(x0 + (x1 - x0) * i / std::max(n, 1) - thick / 2, y0 + (y1 - y0) * i / std::max(n, 1) - thick / 2, thick,
          thick, colour);
}

// A heart of about 2r across, its point at the bottom.
void Heart(Canvas& c, int32_t x, int32_t y, int32_t r, uint8_t colour) {
  c.Disc(x - r / 2, y, r / 2 + 1, colour);
  c.Disc(x + r / 2, y, r / 2 + 1, colour);
  for (int32_t k = 0; k <= r; k++) c.Box(x - r + k, y + k, 2 * (r - k) + 1, 1, colour);
}

// A flame of height h standing on (x, y), flickering with the frame.
void Flame(Canvas& c, int32_t x, int32_t y, int32_t h, int32_t frame) {
  const int32_t tall = h - (frame % 3) * h / 6;
  for (int32_t k = 0; k < tall; k++) {
    const int32_t half = (tall - k) * 5 / tall + 1;
    c.Box(x - half + ((k + frame) % 4 == 0 ? 1 : 0), y - k, 2 * half, 1, k < tall / 2 ? Red : Yellow);
  }
}

// A person of height s at (x, y) (the top of the head) in coat colours, with a
// head colour of its own (a hood, a ghost's white).
void Figure(Canvas& c, int32_t x, int32_t y, int32_t s, uint8_t coat, uint8_t head) {
  c.Person(x, y, s, coat);
  c.Disc(x, y + s / 6, s / 6, head);
}

// An undesirable as the map draws it at twice its size, in the frame f of
// one of its map animations, its feet on (x, y).
void Undesirable(Canvas& c, int32_t type, int32_t action, int32_t f, int32_t x, int32_t y) {
  MapFigure(c, CharacterPicture(type, action, f), x, y, 2);
}

// The scene of an act: the house it is done to, the undesirable doing it.
std::vector<Canvas> ActFrames(const std::string& act) {
  const uint8_t skin = uint8_t(CubeIndex(5, 4, 3)), night = Sky(2), wall = uint8_t(CubeIndex(4, 3, 2));
  std::vector<Canvas> frames;
  for (int32_t f = 0; f < 6; f++) {
    Canvas c(180, 120, night);
    c.Box(0, 96, 180, 24, Sky(5));  // the pavement
    c.Frame(0, 0, 180, 120, 2, Red);
    const bool prison = act == "LEGB";
    if (prison) {
      c.Box(96, 30, 72, 66, Grey);  // the prison and its barred windows
      for (int32_t wx : {104, 140})
        for (int32_t b = 0; b < 4; b++) c.Box(wx + 4 * b, 40, 2, 16, Black);
    } else {
      c.House(100, 24, 72, wall, Brown);
      c.Box(110, 64, 12, 10, act == "GHOSTA" ? Yellow : Sky(10));  // a window
    }
    const int32_t door = 136;
    if (act == "BADBOYA") {  // extortion: the hood at the door, the money coming out to him
      Undesirable(c, ctHoods, spr::CharIdle, f / 3, 72, 96);
      for (int32_t k = 0; k < 3; k++) c.Text("$", door - 12 - (f * 6 + k * 14) % 40, 60 - k * 8, 3, Yellow);
    } else if (act == "BADBOYB") {  // arson: flames on the roof and the walls, the hood with his can
      for (int32_t k = 0; k < 3; k++) Flame(c, 116 + 20 * k, 64 - 14 * (k % 2), 30, f + k);
      Undesirable(c, ctHoods, spr::CharWork, f, 44, 96);
      c.Box(58, 84, 10, 12, Green);  // the petrol can
    } else if (act == "BADBOYC") {  // a picket: pacing before the house with a placard
      const int32_t x = 24 + (f < 3 ? f : 5 - f) * 18;
      Undesirable(c, ctHoods, spr::CharWalk, f, x, 96);
      Line(c, x + 12, 20, x + 12, 64, 2, Brown);
      c.Box(x - 2, 6, 28, 20, White);
      Line(c, x + 4, 10, x + 20, 22, 3, Red);
      Line(c, x + 20, 10, x + 4, 22, 3, Red);
    } else if (act == "LEGA") {  // theft: the priest goes off with a sack
      const int32_t x = door - 20 - f * 16;
      Undesirable(c, ctPriest, spr::CharWalk, f, x, 96);
      c.Disc(x + 18, 70, 9, Brown);  // the sack
      c.Text("$", x + 18, 66, 1, Yellow);
    } else if (act == "LEGB") {  // freeing the prisoners: they run out of the open door
      c.Box(126, 70, 16, 26, Black);
      Undesirable(c, ctPriest, spr::CharSpecial, f / 3, 70, 96);
      for (int32_t k = 0; k < 3; k++) {
        const int32_t x = 132 - ((f * 10 + k * 24) % 70);
        Figure(c, x, 66, 30, k % 2 ? White : Grey, skin);
        Line(c, x - 6, 80, x + 6, 80, 1, Black);  // the stripes of the prison clothes
      }
    } else if (act == "GHOSTA" || act == "GHOSTB") {  // haunting a house, possessing a man
      const int32_t gx = act == "GHOSTA" ? 70 : 60, gy = 18 + (f % 3) * 4;  // floating up and down
      Undesirable(c, ctGhost, spr::CharWalk, f, gx, gy + (act == "GHOSTA" ? 56 : 44));  // over the man he takes
      if (act == "GHOSTB") {
        Figure(c, 60, 64, 32, f % 2 ? Green : Blue, f % 2 ? Green : skin);
        for (int32_t k = 0; k < 3; k++) c.Disc(40 + 20 * k, 60 + (f + k) % 3 * 4, 2, Sky(14));
      }
    } else if (act == "SPICEA") {  // a dance on the street that draws the passers-by in
      const uint8_t lights[] = {Red, Green, Blue, Yellow};
      for (int32_t k = 0; k < 4; k++) c.Disc(20 + 24 * k, 14, 5, lights[(k + f) % 4]);
      Undesirable(c, ctHooker, f % 2 ? spr::CharSpecial : spr::CharIdle, f / 2, 50, 96 - (f % 2) * 4);  // arms up and down
      for (int32_t k = 0; k < 2; k++) Figure(c, 18 + 64 * k, 64 + ((f + k) % 2) * 3, 30, Blue, skin);
    } else if (act == "SPICEB") {  // distraction: hearts rising, the man drops his tools
      Undesirable(c, ctHooker, spr::CharIdle, f / 3, 40, 96);
      Figure(c, 84, 56, 40, Green, skin);
      Line(c, 78, 92, 90, 92, 3, Grey);  // the tool on the ground
      for (int32_t k = 0; k < 3; k++) Heart(c, 56 + 14 * k, 40 - (f * 5 + k * 12) % 30, 5, Red);
    } else if (act == "MOTORA") {  // wrecking the house with a hammer, bricks falling
      Undesirable(c, ctBruto, spr::CharAttack, f, 80, 96);  // swinging his club
      Line(c, 120, 50, 132, 70, 2, Black);                // cracks in the wall
      Line(c, 132, 70, 126, 88, 2, Black);
      for (int32_t k = 0; k < 3; k++) c.Box(112 + 18 * k, 60 + (f * 7 + k * 11) % 34, 6, 4, Red);
    } else if (act == "MOTORB") {  // a rampage through the garden: the fence knocked flat
      for (int32_t k = 0; k < 6; k++) {
        const int32_t x = 12 + 14 * k;
        if (k < f)
          Line(c, x, 94, x + 12, 90, 3, Brown);  // a panel down
        else
          Line(c, x, 94, x, 72, 3, Brown);
      }
      Line(c, 8, 80, 96, 80, 2, Brown);
      Undesirable(c, ctBruto, spr::CharWalk, f, 30 + 12 * f, 96);
    } else if (act == "CRAZYA") {  // a bomb against the wall, its fuse burning
      c.Disc(96, 84, 12, Black);
      c.Box(94, 68, 4, 6, Grey);
      const int32_t burnt = f * 3;
      Line(c, 96, 68, 84 + burnt, 52 + burnt, 1, White);
      c.Disc(84 + burnt, 52 + burnt, 3 + f % 2, Yellow);
      Undesirable(c, ctSabot, spr::CharWalk, f, 40 - f * 4, 96);  // the saboteur runs off
    } else if (act == "CRAZYB") {  // a flood: the water rising round the house
      const int32_t level = 94 - f * 6;
      c.Box(2, level, 176, 118 - level, Blue);
      for (int32_t k = 0; k < 5; k++) c.Box(8 + 36 * k + (f % 2) * 6, level - 2, 16, 2, Sky(14));
      for (int32_t k = 0; k < 3; k++) c.Disc(120 + 16 * k, 20 + (f * 9 + k * 13) % 40, 2, Blue);
      Undesirable(c, ctSabot, spr::CharWork, f, 40, 86);  // at work with his wrench in the water
    }
    frames.push_back(c);
  }
  return frames;
}

// A weapon's view-panel animation for the tool shop, 140 x 140: the weapon
// lying across the panel with a glint running along it.
void WeaponAnimation(const fs::path& root, const std::string& name, int32_t kind) {
  Canvas still(140, 140, Sky(3));
  still.Frame(0, 0, 140, 140, 2, Sky(12));
  const uint8_t steel = Sky(13), dark = Sky(1), wood = Brown;
  auto box = [&](int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c) { still.Box(14 + x * 4, 40 + y * 4, w * 4, h * 4, c); };
  switch (kind) {
    case 0: box(9, 2, 17, 3, steel), box(7, 1, 2, 6, dark), box(1, 3, 6, 3, wood); break;
    case 1: box(4, 2, 16, 4, dark), box(6, 6, 5, 2, dark), box(4, 6, 4, 9, wood); break;
    case 2: box(10, 3, 18, 2, dark), box(10, 5, 18, 1, steel), box(0, 3, 12, 4, wood); break;
    default: box(6, 2, 12, 5, dark), box(18, 3, 9, 2, steel), box(12, 7, 3, 8, dark), box(7, 7, 3, 5, wood); break;
  }
  std::vector<Canvas> frames;
  for (int32_t i = 0; i < 8; i++) {
    Canvas c = still;
    c.Disc(20 + i * 14, 48, 3, White);
    frames.push_back(c);
  }
  Flic(root, "FLICS/" + name + ".FLC", frames);
}

void WritePanelAnimations(const fs::path& root) {
  // The status bar and the view panel's window, loaded whole at start-up.
  Flic(root, "FLICS/STATUS.FLC", {ScreenFrame()});
  Canvas window(140, 140, Sky(2));
  window.Frame(0, 0, 140, 140, 3, Sky(12));
  Flic(root, "GFX/ANIMWIND.FLC", {window});

  // Panel-screen pictures, at their screens' panel widths (no name where the
  // screen prints its own title or its rows start at the top: headquarters,
  // house data, yards, the tenants list).
  const struct {
    const char* name;
    int32_t w;
    const char* title;
  } panels[] = {
      {"BGHQ", 416, ""},   {"PLYWOOD", 416, "BEING BUILT"},  {"BGPOLICE", 352, ""},
      {"BGNOPOLI", 352, ""},  {"BGPRISON", 352, ""},      {"BGHOSPIT", 352, "HOSPITAL"},
      {"BGCEMETE", 352, ""},   {"BGCITY", 416, "CITY HALL"},     {"BGMISSN", 416, "MISSIONS"},
      {"BGMESS", 416, "MESSAGES"},     {"BGHOUSE1", 160, "HOUSES"},      {"BGHOUSE2", 288, "ESTATE AGENT"},
      {"BGHOUSES", 480, ""},           {"HSEDATCL", 416, ""},   {"HSEDATEM", 416, ""},
      {"HSEDATFL", 416, ""},    {"HSEDATGH", 416, ""},     {"HSEDATIN", 416, ""},
      {"BGFACTRY", 288, "FACTORY"},    {"BGNOGADG", 288, "NO FACTORY"},  {"BGRESCEM", 352, ""},
      {"BGRESBRK", 352, ""},     {"BGRESSTE", 352, ""},       {"BGGADGET", 256, "GADGETS"},
      {"SITEDATA", 352, "BUILDING SITE"}, {"ASSIGN", 416, "NEW TENANT"}, {"TOOLDATA", 352, "TOOLS"},
  };
  for (const auto& p : panels) PanelPicture(root, p.name, p.w, p.title);
  Flic(root, "GFX/ALLMEN.FLC", {PlainPanel(256, "MEN", true)});  // its rows start in the band
  // The undesirables' abodes (the screen prints the abode's name), with the
  // first two acts of each kind's list on their buttons.
  const struct {
    const char* name;
    uint8_t colour;
    int32_t type;
    const char* acts[2];
  } abodes[] = {
      {"BGHOODS", Red, ctHoods, {"KIDNAP", "ARSON"}},     {"BGPRIEST", Grey, ctPriest, {"THEFT", "JAILBREAK"}},
      {"BGGHOST", White, ctGhost, {"POSSESS", "HIDE"}},   {"BGHOOKER", Red, ctHooker, {"STRIP", "DISTRACT"}},
      {"BGBRUTO", Red, ctBruto, {"WHIRL", "WRECK"}},      {"BGSABOT", Yellow, ctSabot, {"BOMB", "FLOOD"}},
  };
  for (const auto& a : abodes) AbodePicture(root, a.name, a.colour, a.type, a.acts);

  // The house data pictures of the kinds that are let: each trade at its three levels.
  const char* trades[] = {"DINER", "BOOZE", "KNOCK", "QUACK", "UNDER", "HOTEL", "FILMS", "PAPER", "SPEAK", "HORSE"};
  for (const char* t : trades)
    for (int32_t l = 1; l <= 3; l++)
      PanelPicture(root, std::string("HD") + t + std::to_string(l), 416, "");  // the screen prints the kind's name

  const char* weapons[] = {"KNIFE", "PISTOL", "SHOTGUN", "MACHGUN"};  // the tool shop's, knife to machine gun
  for (int32_t k = 0; k < 4; k++) WeaponAnimation(root, weapons[k], k);

  // View-panel animations: the default, the character types, the houses'
  // states and the city's offices.
  ViewPanel(root, "GFX/DEFAULT.FLC", "BRICKFEUD", Sky(12), 1, -1, true);
  const struct {
    const char* name;
    const char* title;
    uint8_t colour;
    int32_t type;  // drawn as the map draws this type
  } characters[] = {
      // The cousin, the tenants and the children share CTMALE: it shows the tenant.
      // A gang's men framed in the gang's colour.
      {"CTWORKER", "WORKER", TeamMark, ctWorker},  {"CTFIXER", "FIXER", TeamMark, ctFixer},
      {"CTKILLER", "GANGSTER", TeamMark, ctGangster},   {"CTMALE", "TENANT", Brown, ctTenantM},
      {"CTFEMALE", "TENANT", Yellow, ctTenantF},   {"CTMOTOR", "BRUTO", Red, ctBruto},
      {"CTLEG", "PRIEST", Grey, ctPriest},         {"CTCRAZY", "SABOTEUR", Yellow, ctSabot},
      {"CTGHOST", "GHOST", White, ctGhost},        {"CTBADBOY", "HOOD", Red, ctHoods},
      {"CTSPICE", "HOOKER", Red, ctHooker},        {"CTZOMBIE", "ZOMBIE", Green, ctZombie},
      {"CTPOLICE", "POLICE", Blue, ctPolice},      {"CTROACH", "ROACH", Brown, ctCockroach},
      {"CTDOG", "DOG", Brown, ctDog},              {"CTDELI", "DELIVERY", Yellow, ctDelivery},
      {"CTWASTER", "WASTER", Grey, ctWaster},      {"CTBEACON", "BEACON", Red, ctBeacon},
  };
  for (const auto& c : characters)
    ViewPanel(root, std::string("GFX/") + c.name + ".FLC", c.title, c.colour, 0, c.type);
  const struct {
    const char* name;
    const char* title;
    uint8_t colour;
  } houses[] = {
      {"HSEFIGHT", "FIGHT", Red},     {"HEMPTY_", "EMPTY", Grey},   {"INFESTED", "ROACHES", Brown},
      {"DEFAULT", "HOUSE", Sky(12)},  {"WORKMEN", "BUILDING", Yellow}, {"HSEWATER", "FLOOD", Blue},
  };
  for (const auto& h : houses) ViewPanel(root, std::string("FLICS/") + h.name + ".FLC", h.title, h.colour, 2);

  // Each house kind's own animation.
  const struct {
    const char* title;
    const char* sign;
    uint8_t colour;
  } kindTrades[] = {{"DINER", "EAT", Yellow},   {"BOOZE", "BAR", Brown},    {"KNOCK", "ROOMS", Red},
                {"QUACK", "DOCTOR", White}, {"UNDER", "FUNERAL", Grey}, {"HOTEL", "HOTEL", Blue},
                {"FILMS", "CINEMA", Red},   {"PAPER", "NEWS", White},   {"SPEAK", "CLUB", Green},
                {"HORSE", "BETS", Green}};
  for (const auto& t : kindTrades)
    for (int32_t level = 1; level <= 3; level++)
      KindAnimation(root, t.title + std::to_string(level), ArtWord(t.title) + " " + std::to_string(level), t.sign,
                    t.colour, level, 0, GangColour[level]);
  const struct {
    const char* name;
    const char* title;
    const char* sign;
    uint8_t colour;
    int32_t level, visitor;
    uint8_t visitorColour;
  } others[] = {
      {"CEMENT", "CEMENT", "WORKS", Grey, 2, 1, Grey},         {"BRICK", "BRICKS", "WORKS", Red, 2, 1, Red},
      {"STEEL", "STEEL", "WORKS", Blue, 2, 1, Sky(12)},        {"GADGET", "GADGETS", "FACTORY", Yellow, 2, 2, Green},
      {"HOSPITAL", "HOSPITAL", "AID", White, 3, 0, Red},        {"CEMETERY", "CEMETERY", "RIP", Grey, 1, 2, Brown},
      {"HOODS", "HOODS", "KEEP OUT", Red, 1, 0, Red},          {"PRIEST", "PRIEST", "CHAPEL", White, 1, 0, Black},
      {"GHOST", "GHOSTS", "BOO", Sky(10), 1, 0, White},        {"HOOKER", "HOOKERS", "PARLOUR", Red, 1, 0, Red},
      {"NUTTER", "BRUTO", "GARAGE", Brown, 1, 0, Red},         {"SABOTR", "SABOTEUR", "SHED", Yellow, 1, 0, Yellow},
      // Every gang's headquarters plays these: stone and a visitor in brown, no gang's colour.
      {"HOMEBASE1", "HEADQUARTERS", "HQ", Grey, 1, 0, Brown}, {"HOMEBASE2", "HEADQUARTERS", "HQ", Grey, 2, 0, Brown},
      {"HOMEBASE3", "HEADQUARTERS", "HQ", Grey, 3, 0, Brown},  {"BUILDING", "BUILDING SITE", "SITE", Yellow, 1, 2, Brown},
      // The city's offices: the police station with an officer going in, the prison, the city hall.
      {"TELPOLIC", "POLICE", "POLICE", Blue, 2, 0, Blue},      {"TELPRISO", "PRISON", "JAIL", Grey, 2, 0, Brown},
      {"CITYHALL", "CITY HALL", "COUNCIL", Green, 3, 0, Brown},
  };
  for (const auto& o : others) KindAnimation(root, o.name, ArtWord(o.title), o.sign, o.colour, o.level, o.visitor, o.visitorColour);

  // The undesirables' acts, shown in their messages at double size.
  for (const char* a : {"UA_BADBOYA", "UA_BADBOYB", "UA_BADBOYC", "UA_LEGA", "UA_LEGB", "UA_GHOSTA", "UA_GHOSTB",
                        "UA_SPICEA", "UA_SPICEB", "UA_MOTORA", "UA_MOTORB", "UA_CRAZYA", "UA_CRAZYB"})
    Flic(root, std::string("FLICS/") + a + ".FLC", ActFrames(a + 3));

  WriteFrontEndScenes(root);
}

// The interface pictures: MISC.SPR (markers, icons, cadet pictures), STATUS.SPR
// (captions), STATUS2.SPR (status icons), BUTTONS.SPR (digits, faces, lamps,
// speed pictures), BUTT2.SPR (the radar frame) and MICE.SPR (the pointer and
// the map cursor pictures, raw pixels).
#include <algorithm>

#include "media/sprite_numbers.h"
#include "sprite_file.h"
#include "writers.h"

namespace fs = std::filesystem;

namespace {

uint8_t S(int r, int g, int b, int percent = 100) { return SpriteSet().Shade(r, g, b, percent); }
uint8_t B(int r, int g, int b, int percent = 100) { return BaseColours().Shade(r, g, b, percent); }
using Colour = uint8_t (*)(int, int, int, int);

// Digits 0..9 as 3 x 5 patterns, rows top to bottom, bit 2 the left column.
const uint8_t Digits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
                               {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

void DrawDigit(Picture& p, int d, int x, int y, int scale, uint8_t c) {
  for (int r = 0; r < 5; r++)
    for (int k = 0; k < 3; k++)
      if (Digits[d][r] >> (2 - k) & 1) p.Fill(x + k * scale, y + r * scale, scale, scale, c);
}

// A 16 x 16 icon: a rounded tile of the index's colour with a mark.
Picture Icon(int index, Colour col) {
  Picture p(16, 16, -8, -8);
  int r = 60 + (index * 53) % 180, g = 60 + (index * 97) % 180, b = 60 + (index * 31) % 180;
  p.Fill(-7, -6, 14, 12, col(r, g, b, 100));
  p.Fill(-6, -7, 12, 14, col(r, g, b, 100));
  p.Fill(-5, -5, 10, 2, col(r, g, b, 130));
  DrawDigit(p, index % 10, -1, -2, 1, col(20, 20, 20, 100));
  p.Outline(col(20, 20, 20, 100));
  return p;
}

Picture Face(bool happy, Colour col) {
  Picture p(14, 14, -7, -7);
  p.Ellipse(0, 0, 6, 6, col(250, 220, 60, 100));
  p.Set(-2, -2, col(20, 20, 20, 100));
  p.Set(2, -2, col(20, 20, 20, 100));
  for (int x = -3; x <= 3; x++) p.Set(x, happy ? 2 + (x * x) / 6 : 4 - (x * x) / 6, col(20, 20, 20, 100));
  p.Outline(col(20, 20, 20, 100));
  return p;
}

void WriteMisc(const fs::path& dir) {
  SpriteFile f(spr::MiscEntries);
  for (int i = 0; i < spr::MiscEntries; i++) f.Put(i, Icon(i, S));
  // Team markers: a flag in the team's colours.
  for (int t = 0; t < 5; t++) {
    Picture flag(12, 18, -2, -17);
    flag.Fill(0, -16, 1, 16, S(80, 80, 80));
    flag.Polygon({1, -16, 9, -13, 1, -10}, TeamColour(t));
    flag.Outline(S(20, 20, 20));
    f.Put(spr::MiscMarkerFirst + t, flag);
  }
  // Cadet pictures: a head and shoulders in the team's colours.
  for (int i = 0; i < 16; i++) {
    Picture c(20, 22, -10, -21);
    c.Polygon({-8, 0, 8, 0, 6, -8, -6, -8}, TeamColour(i % 5));
    c.Ellipse(0, -13, 5, 5, S(232, 184, 140));
    c.Fill(-5, -18, 11, 2 + i % 3, S(60 + 10 * i, 40, 20));
    c.Outline(S(20, 20, 20));
    f.Put(spr::MiscCadetFirst + i, c);
  }
  Picture on(18, 18, -9, -9), off(18, 18, -9, -9);
  on.Fill(-8, -8, 17, 17, S(250, 220, 60));
  on.Fill(-6, -6, 13, 13, 0);
  off.Fill(-8, -8, 17, 17, S(90, 90, 90));
  off.Fill(-6, -6, 13, 13, 0);
  f.Put(spr::MiscProductOn, on);
  f.Put(spr::MiscProductOff, off);
  Picture na(16, 16, -8, -8);
  na.Ellipse(0, 0, 7, 7, S(220, 30, 30));
  na.Ellipse(0, 0, 5, 5, 0);
  na.Line(-4, 4, 4, -4, S(220, 30, 30), 2);
  f.Put(spr::MiscNotAvailable, na);
  f.Write(dir / "MISC.SPR");  // team-coloured set: no palette of its own
}

void WriteStatus(const fs::path& dir) {
  SpriteFile f(spr::StatusEntries);
  for (int i = 0; i < spr::StatusEntries; i++) {
    // A caption bar with a pattern of letters' worth of dots.
    Picture p(48, 12, 0, 0);
    p.Fill(0, 0, 48, 12, B(60, 70, 90));
    p.Fill(1, 1, 46, 10, B(90, 100, 130));
    for (int k = 0; k < 6; k++) DrawDigit(p, (i + k) % 10, 4 + 7 * k, 3, 1, B(240, 240, 240));
    f.Put(i, p);
  }
  f.SetPalette(BasePalette());
  f.Write(dir / "STATUS.SPR");
}

void WriteStatus2(const fs::path& dir) {
  SpriteFile f(spr::Status2Entries);
  for (int i = 0; i < spr::Status2Entries; i++) f.Put(i, Icon(i + 100, S));
  Picture foot(34, 17, -16, -16);
  foot.Polygon({-16, -8, 0, -16, 16, -8, 0, 0}, S(250, 250, 250));
  foot.Polygon({-12, -8, 0, -14, 12, -8, 0, -2}, 0);
  f.Put(spr::Status2Footprint, foot);
  f.Put(spr::Status2MoodFirst, Face(true, S));
  f.Put(spr::Status2MoodFirst + 1, Face(false, S));
  // The estate marker: a small team-coloured flag on the ground.
  Picture marker(10, 12, -1, -11);
  marker.Fill(0, -10, 1, 10, S(60, 60, 60));
  marker.Polygon({1, -10, 7, -8, 1, -6}, TeamColour(0));
  f.Put(spr::Status2Entry7, marker);
  for (int level = 0; level < 3; level++) {
    Picture stars(24, 8, 0, 0);
    for (int k = 0; k <= level; k++) {
      int x = 3 + 7 * k;
      stars.Fill(x - 1, 3, 3, 1, S(250, 210, 40));
      stars.Fill(x, 2, 1, 3, S(250, 210, 40));
    }
    f.Put(spr::Status2LevelFirst + level, stars);
  }
  static const int Material[3][3] = {{190, 190, 180}, {180, 70, 50}, {120, 130, 150}};
  for (int m = 0; m < 3; m++) {
    Picture p(16, 12, -8, -6);
    p.Fill(-7, -4, 14, 8, S(Material[m][0], Material[m][1], Material[m][2]));
    p.Fill(-7, -1, 14, 1, S(Material[m][0], Material[m][1], Material[m][2], 70));
    p.Outline(S(20, 20, 20));
    f.Put(spr::Status2MaterialFirst + m, p);
  }
  Picture complaint(12, 16, -6, -8);
  complaint.Fill(-1, -7, 3, 9, S(230, 30, 30));
  complaint.Fill(-1, 4, 3, 3, S(230, 30, 30));
  f.Put(spr::Status2Complaint, complaint);
  for (int k = 0; k < 4; k++) {
    Picture m(12, 12, -6, -6);
    m.Ellipse(0, 0, 5, 5, TeamColour(k % 5));
    m.Ellipse(0, 0, 2, 2, S(250, 250, 250));
    f.Put(spr::Status2MarkerFirst + k, m);
  }
  f.Write(dir / "STATUS2.SPR");  // team-coloured set: no palette of its own
}

Picture ButtonFace(int w, int h, bool down, Colour col) {
  Picture p(w, h, 0, 0);
  p.Fill(0, 0, w, h, col(150, 150, 160, down ? 70 : 100));
  p.Fill(0, 0, w, 1, col(230, 230, 240, down ? 60 : 100));
  p.Fill(0, 0, 1, h, col(230, 230, 240, down ? 60 : 100));
  p.Fill(0, h - 1, w, 1, col(60, 60, 70, 100));
  p.Fill(w - 1, 0, 1, h, col(60, 60, 70, 100));
  return p;
}

void WriteButtons(const fs::path& dir) {
  SpriteFile f(spr::ButtonsEntries);
  for (int i = 0; i < spr::ButtonsEntries; i++) f.Put(i, Icon(i + 200, B));
  for (int s = 0; s < 6; s++) {  // speed pictures: one to six arrows
    Picture p(40, 12, 0, 0);
    for (int k = 0; k <= s; k++) p.Polygon({2 + 6 * k, 1, 7 + 6 * k, 6, 2 + 6 * k, 11}, B(250, 220, 60));
    f.Put(spr::ButtonsSpeedFirst + s, p);
  }
  // Counter digits: dark cells of seven bars that a new digit covers whole,
  // inside the 12-pixel pitch and the 17-pixel height of the counter boxes,
  // the box's own colour showing around them. The blank digit has every bar unlit.
  auto digit = [&](int d, uint8_t lit) {
    Picture p(10, 15, 0, 0);
    p.Fill(2, 2, 8, 13, B(30, 26, 22));
    const uint8_t unlit = B(66, 56, 44);
    static const uint8_t Bars[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};  // bit 0 top .. 6 middle
    const int on = d < 0 ? 0 : Bars[d];
    auto bar = [&](int k, int x, int y, int w, int h) { p.Fill(x, y, w, h, on >> k & 1 ? lit : unlit); };
    bar(0, 4, 3, 4, 1);   // top
    bar(1, 8, 4, 1, 4);   // upper right
    bar(2, 8, 9, 1, 4);   // lower right
    bar(3, 4, 13, 4, 1);  // bottom
    bar(4, 3, 9, 1, 4);   // lower left
    bar(5, 3, 4, 1, 4);   // upper left
    bar(6, 4, 8, 4, 1);   // middle
    return p;
  };
  for (int d = 0; d < 10; d++) {
    f.Put(spr::ButtonsDigits + d, digit(d, B(250, 250, 230)));
    f.Put(spr::ButtonsNegativeDigits + d, digit(d, B(250, 90, 70)));
  }
  f.Put(spr::ButtonsBlankDigit, digit(-1, 0));
  f.Put(spr::ButtonsNegativeBlank, digit(-1, 0));
  for (int k = 0; k < 8; k++) f.Put(spr::ButtonsFaceFirst + k, ButtonFace(32 + 16 * (k / 2), 20, k & 1, B));
  static const int Lamp[9][3] = {{250, 40, 40}, {40, 220, 40},  {250, 220, 40}, {60, 120, 250}, {250, 140, 30},
                                 {200, 60, 220}, {40, 220, 220}, {240, 240, 240}, {90, 90, 90}};
  for (int k = 0; k < 9; k++) {
    Picture p(15, 15, 0, 0);
    p.Ellipse(7, 7, 5, 5, B(Lamp[k][0], Lamp[k][1], Lamp[k][2], 70));
    p.Ellipse(6, 6, 3, 3, B(Lamp[k][0], Lamp[k][1], Lamp[k][2], 100));
    p.Outline(B(20, 20, 20));
    f.Put(spr::ButtonsLampFirst + k, p);
  }
  f.SetPalette(BasePalette());
  f.Write(dir / "BUTTONS.SPR");
}

void WriteButt2(const fs::path& dir) {
  SpriteFile f(4);
  // The world radar frame: a bevelled border around the radar's picture.
  const int w = 148, h = 148;
  Picture frame(w, h, 0, 0);
  frame.Fill(0, 0, w, h, B(120, 110, 90));
  frame.Fill(2, 2, w - 4, h - 4, B(170, 160, 130));
  frame.Fill(6, 6, w - 12, h - 12, B(60, 55, 45));
  frame.Fill(8, 8, w - 16, h - 16, 0);
  f.Put(0, frame);
  for (int i = 1; i < 4; i++) f.Put(i, ButtonFace(24, 24, i == 2, B));
  f.SetPalette(BasePalette());
  f.Write(dir / "BUTT2.SPR");
}

// Pointer pictures: the arrow with the hot spot at its tip, and the map
// cursor pictures with a mark beside the arrow.
Picture Arrow(uint8_t fill) {
  Picture p(12, 18, 0, 0);
  p.Polygon({0, 0, 0, 15, 4, 11, 7, 17, 9, 16, 6, 10, 11, 10}, fill);
  p.Outline(S(10, 10, 10));
  return p;
}

void WriteMice(const fs::path& dir) {
  SpriteFile f(spr::MiceEntries);
  for (int i = 0; i < spr::MiceEntries; i++) {
    Picture p = Arrow(S(250, 250, 250));
    Picture big(28, 24, 0, 0);
    for (int y = 0; y < p.h; y++)
      for (int x = 0; x < p.w; x++) big.Set(x, y, p.Get(x, y));
    if (i >= 17) {
      int kind = i;
      uint8_t c = kind == 57 || kind == 58 ? S(230, 30, 30) : kind == 59 ? S(40, 210, 40) : S(250, 210, 40);
      if (kind == 57 || kind == 58) {
        big.Line(14, 12, 24, 22, c, 2);
        big.Line(24, 12, 14, 22, c, 2);
      } else if (kind == 59) {
        big.Line(14, 18, 18, 22, c, 2);
        big.Line(18, 22, 26, 12, c, 2);
      } else {
        // Animated runs: a dot going round.
        int phase = kind % 8;
        static const int dx[8] = {0, 3, 4, 3, 0, -3, -4, -3}, dy[8] = {-4, -3, 0, 3, 4, 3, 0, -3};
        big.Ellipse(19, 17, 5, 5, S(60, 60, 60));
        big.Ellipse(19 + dx[phase], 17 + dy[phase], 1, 1, c);
      }
    }
    f.PutRaw(i, big);
  }
  f.Write(dir / "MICE.SPR");
}

}  // namespace

void WritePanelSprites(const fs::path& root) {
  const fs::path dir = DataFolder(root);
  WriteMisc(dir);
  WriteStatus(dir);
  WriteStatus2(dir);
  WriteButtons(dir);
  WriteButt2(dir);
  WriteMice(dir);
}

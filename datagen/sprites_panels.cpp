// The interface pictures: MISC.SPR (markers, icons, cadet pictures), STATUS.SPR
// (captions), STATUS2.SPR (status icons), BUTTONS.SPR (digits, faces, lamps,
// speed pictures), BUTT2.SPR (the radar frame) and MICE.SPR (the pointer and
// the map cursor pictures, raw pixels).
#include <algorithm>

#include "man_looks.h"
#include "media/sprite_numbers.h"
#include "panel_buttons.h"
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
  // y grows downwards: a smile's middle sits below its ends.
  for (int x = -3; x <= 3; x++) p.Set(x, happy ? 4 - (x * x) / 6 : 2 + (x * x) / 6, col(20, 20, 20, 100));
  p.Outline(col(20, 20, 20, 100));
  return p;
}

// Head and shoulders centred on x in a picture from its top left: coat and
// shirt colours (shirt 0 none), and a hat: 0 none, 1 the worker's hard hat,
// 2 the fixer's cap, 3 the gangster's hat, each in his figure's colours.
// Scale 1 draws the portrait size (42 high), else the cadet size (34 high).
void Person(Picture& p, int x, uint8_t coat, uint8_t shirt, int hat, int scale = 0) {
  const int top = scale ? 8 : 8, headR = scale ? 8 : 6, body = scale ? 42 : 34;
  const int neck = top + 2 * headR, halfW = scale ? 17 : 12;
  auto shade = [](const HeadgearRgb& c, int percent = 100) { return S(c.r, c.g, c.b, percent); };
  p.Polygon({x - halfW, body, x + halfW, body, x + halfW - 3, neck + 2, x - halfW + 3, neck + 2}, coat);
  if (shirt) p.Polygon({x - 3, neck + 2, x + 3, neck + 2, x, neck + 9}, shirt);
  const uint8_t skin = S(232, 184, 140);
  p.Ellipse(x, top + headR, headR, headR, skin);
  p.Set(x - headR / 2, top + headR - 1, S(20, 20, 20));
  p.Set(x + headR / 2, top + headR - 1, S(20, 20, 20));
  p.Line(x - headR / 3, top + headR + headR / 2, x + headR / 3, top + headR + headR / 2, S(150, 80, 70));
  switch (hat) {
    case 1:  // hard hat
      p.Ellipse(x, top + 2, headR + 1, headR / 2 + 1, shade(WorkerHardHat));
      p.Fill(x - headR - 3, top + 3, 2 * headR + 7, 2, shade(WorkerHardHat, 80));
      break;
    case 2:  // cap with a peak
      p.Ellipse(x, top + 1, headR, headR / 2 + 1, shade(FixerCap));
      p.Fill(x, top + 2, headR + 5, 2, shade(FixerCap, 70));
      break;
    case 3:  // brimmed hat with a band in team colours
      p.Fill(x - headR + 1, top - 4, 2 * headR - 1, 6, shade(GangsterHat));
      p.Fill(x - headR - 4, top + 2, 2 * headR + 9, 2, shade(GangsterHat));
      p.Fill(x - headR + 1, top, 2 * headR - 1, 1, TeamColour(0));
      break;
    default:  // hair
      p.Ellipse(x, top + 1, headR, headR / 2, S(90, 60, 30));
  }
}

// The state icons of the status strip, from MiscStateFirst.
Picture StateIcon(int state) {
  Picture p(32, 32, 0, 0);
  // The man wears the team's colour: the game draws the strip with the player's remap.
  const uint8_t dark = S(20, 20, 20), wall = S(220, 200, 160), roof = S(190, 60, 40), man = TeamColour(0),
                tool = S(170, 170, 180), red = S(220, 30, 30);
  auto house = [&](int doorColour) {
    p.Fill(6, 14, 20, 14, wall);
    p.Polygon({3, 15, 16, 3, 29, 15}, roof);
    p.Fill(14, 20, 5, 8, doorColour >= 0 ? uint8_t(doorColour) : S(110, 70, 40));
  };
  auto person = [&](int x) {
    p.Ellipse(x, 8, 3, 3, S(232, 184, 140));
    p.Fill(x - 3, 12, 7, 9, man);
    p.Fill(x - 3, 21, 2, 8, dark), p.Fill(x + 2, 21, 2, 8, dark);
  };
  switch (state) {
    case 0: person(16); break;                                        // standing about
    case 1: house(-1), p.Line(16, 3, 16, -4 + 5, dark), p.Polygon({16, 1, 23, 3, 16, 5}, S(60, 200, 70)); break;  // at the headquarters
    case 2: house(man); break;                                        // inside a house
    case 3: person(12), p.Line(18, 10, 28, 4, tool, 3); break;        // busy
    case 4: p.Fill(2, 24, 28, 6, S(150, 100, 50)), person(12), p.Line(18, 12, 26, 20, tool, 3); break;  // working a plot
    case 6: house(-1), p.Line(20, 28, 30, 16, tool, 3); break;        // working inside
    case 7: house(-1), p.Line(20, 28, 30, 16, tool, 3), p.Fill(4, 29, 24, 3, red); break;  // working in a full house
    case 8:                                                           // locked away
      person(16);
      for (int x = 4; x < 30; x += 6) p.Fill(x, 2, 2, 28, S(90, 90, 100));
      break;
    case 10: p.Line(6, 6, 26, 26, red, 4), p.Line(26, 6, 6, 26, red, 4); break;  // knocked out or dead
    default: return Icon(spr::MiscStateFirst + state, S);
  }
  p.Outline(dark);
  return p;
}

// A weapon drawn lying to the right, s pixels a unit, from (x, y): knife,
// pistol, shotgun, machine gun.
void Weapon(Picture& p, int kind, int x, int y, int s) {
  const uint8_t steel = S(190, 195, 205), dark = S(60, 62, 70), wood = S(140, 90, 45);
  auto box = [&](int bx, int by, int w, int h, uint8_t c) { p.Fill(x + bx * s, y + by * s, w * s, h * s, c); };
  switch (kind) {
    case 0:  // a blade and its handle
      p.Polygon({x + 9 * s, y + 2 * s, x + 26 * s, y + 3 * s, x + 9 * s, y + 6 * s}, steel);
      box(7, 1, 2, 6, dark), box(1, 3, 6, 3, wood);
      break;
    case 1:  // barrel, frame and grip
      box(4, 2, 16, 4, dark), box(6, 6, 5, 2, dark), box(4, 6, 4, 9, wood), box(18, 1, 2, 1, dark);
      break;
    case 2:  // a long double barrel on a stock
      box(10, 3, 18, 2, dark), box(10, 5, 18, 1, steel), box(6, 3, 6, 4, wood);
      p.Polygon({x + 6 * s, y + 3 * s, x, y + 6 * s, x, y + 10 * s, x + 6 * s, y + 7 * s}, wood);
      break;
    default:  // body, barrel, magazine and grip
      box(6, 2, 12, 5, dark), box(18, 3, 9, 2, steel), box(12, 7, 3, 8, dark), box(7, 7, 3, 5, wood), box(1, 3, 5, 3, dark);
      break;
  }
  p.Outline(S(20, 20, 20));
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
  // A building site's sign: a board on a post in the team's colours, turned
  // along the fence it stands in.
  for (const int along : {spr::MiscSignAlongX, spr::MiscSignAlongY}) {
    const int d = along == spr::MiscSignAlongX ? 1 : -1;
    Picture sign(23, 28, -11, -27);
    sign.Fill(-1, -12, 2, 13, S(90, 80, 70));
    sign.Polygon({-9 * d, -25, 9 * d, -16, 9 * d, -7, -9 * d, -16}, TeamColour(0));
    sign.Line(-6 * d, -19, 6 * d, -13, S(240, 240, 230), 2);
    sign.Line(-6 * d, -15, 2 * d, -11, TeamColour(2));
    sign.Outline(S(20, 20, 20));
    f.Put(along, sign);
  }
  // Cadet pictures, from their top left: the five tenant levels (a person in
  // ever finer clothes, the level's number beside), workers, fixers,
  // gangsters, rent (a coin) and the invalid type; the rest spare.
  for (int i = 0; i < 16; i++) {
    Picture c(32, 34, 0, 0);
    if (i < 5) {
      static const int Coats[5][3] = {{150, 120, 90}, {90, 140, 90}, {80, 110, 170}, {120, 70, 140}, {40, 40, 50}};
      Person(c, 16, S(Coats[i][0], Coats[i][1], Coats[i][2]), i >= 3 ? S(240, 240, 240) : 0, 0);
      DrawDigit(c, i + 1, 25, 26, 1, S(250, 250, 250));
    } else if (i <= 7) {
      Person(c, 16, i == 5 ? S(230, 120, 30) : i == 6 ? S(50, 90, 170) : S(50, 50, 60), 0, i - 4);
    } else if (i == 8) {
      c.Ellipse(16, 20, 11, 11, S(240, 200, 60));
      c.Ellipse(16, 20, 8, 8, S(210, 170, 40));
      c.Line(16, 12, 16, 28, S(90, 60, 10));
      c.Line(12, 15, 20, 15, S(90, 60, 10), 2);
      c.Line(12, 20, 20, 20, S(90, 60, 10), 2);
      c.Line(12, 25, 20, 25, S(90, 60, 10), 2);
      c.Line(12, 15, 12, 20, S(90, 60, 10), 2);
      c.Line(20, 20, 20, 25, S(90, 60, 10), 2);
    } else {
      c.Line(8, 12, 24, 28, S(200, 40, 40), 3);
      c.Line(24, 12, 8, 28, S(200, 40, 40), 3);
    }
    c.Outline(S(20, 20, 20));
    f.Put(spr::MiscCadetFirst + i, c);
  }
  // The men's portraits and their backs, 42 x 42 from their top left: a
  // worker in each team's overalls, a fixer and a gangster.
  for (int b = spr::MiscBackPlain; b < spr::MiscLeaderMark; b++) {
    Picture back(42, 42, 0, 0);
    const bool unlit = (b - spr::MiscBackPlain) & 1;
    const int k = (b - spr::MiscBackPlain) / 2;
    static const int Backs[7][3] = {{70, 90, 70}, {90, 60, 60}, {60, 70, 100}, {100, 100, 50},
                                    {60, 80, 110}, {80, 80, 80}, {90, 50, 50}};
    const int* rgb = Backs[k < 7 ? k : 6];
    back.Fill(0, 0, 42, 42, S(rgb[0], rgb[1], rgb[2], unlit ? 60 : 100));
    back.Fill(2, 2, 38, 38, S(rgb[0], rgb[1], rgb[2], unlit ? 75 : 130));
    f.Put(b, back);
  }
  // The leader's mark over a portrait and the state icons of the strip.
  Picture leader(10, 10, 0, 0);
  leader.Polygon({5, 0, 7, 4, 10, 4, 7, 6, 8, 10, 5, 8, 2, 10, 3, 6, 0, 4, 3, 4}, S(250, 210, 50));
  leader.Outline(S(20, 20, 20));
  f.Put(spr::MiscLeaderMark, leader);
  for (int st = 0; st <= 10; st++) f.Put(spr::MiscStateFirst + st, StateIcon(st));
  // The status strip's frames, from their top left: the column around an
  // energy or experience bar and the box around the tool or the state icon.
  auto frame = [&](int w, int h) {
    Picture p(w, h, 0, 0);
    p.Fill(0, 0, w, h, S(150, 150, 160));
    p.Fill(1, 1, w - 2, h - 2, S(90, 90, 100));
    p.Fill(2, 2, w - 4, h - 4, 0);
    return p;
  };
  f.Put(spr::MiscColumnFrame, frame(14, 38));
  f.Put(spr::MiscBoxFrame, frame(36, 38));
  // The workers of teams 2 to 4 in their gang's overalls; the first picture,
  // which also stands for the gang's workers on the headquarters page, in
  // the team colours the printer remaps.
  for (int t = 0; t < 4; t++) {
    Picture man(42, 42, 0, 0);
    static const int Overalls[4][3] = {{0, 0, 0}, {200, 60, 50}, {60, 90, 200}, {220, 200, 60}};
    Person(man, 21, t == 0 ? TeamColour(0) : S(Overalls[t][0], Overalls[t][1], Overalls[t][2]), 0, 1, 1);
    man.Outline(S(20, 20, 20));
    f.Put(spr::MiscPortraitWorker + t, man);
  }
  for (int t : {spr::MiscPortraitFixer, spr::MiscPortraitGangster}) {
    Picture man(42, 42, 0, 0);
    const bool fixer = t == spr::MiscPortraitFixer;
    // The fixer's overalls in the team's colour (remapped for the player's team).
    Person(man, 21, fixer ? TeamColour(3) : S(50, 50, 60), fixer ? 0 : S(240, 240, 240), fixer ? 2 : 3, 1);
    man.Outline(S(20, 20, 20));
    f.Put(t, man);
  }
  // The house data screen's product frames, from the top left of a 43 x 43
  // choice (the cadet picture stands in its top left too): chosen or not.
  Picture on(45, 45, 0, 0), off(45, 45, 0, 0);
  on.Fill(0, 0, 45, 45, S(250, 220, 60));
  on.Fill(3, 3, 39, 39, 0);
  off.Fill(0, 0, 45, 45, S(90, 90, 90));
  off.Fill(2, 2, 41, 41, 0);
  f.Put(spr::MiscProductOn, on);
  f.Put(spr::MiscProductOff, off);
  Picture na(16, 16, -8, -8);
  na.Ellipse(0, 0, 7, 7, S(220, 30, 30));
  na.Ellipse(0, 0, 5, 5, 0);
  na.Line(-4, 4, 4, -4, S(220, 30, 30), 2);
  f.Put(spr::MiscNotAvailable, na);
  // The weapons: the tool shop's pictures, 16 pixels wider and taller than
  // its buttons and drawn from 8 pixels above and left of them, clear at their
  // edges so a button's frame shows; and the status strip's, inside its box.
  for (int k = 0; k < spr::MiscWeapons; k++) {
    Picture big(93, 95, 0, 0), small(32, 32, 0, 0);
    Weapon(big, k, 18, 30, 2);
    Weapon(small, k, 1, 10, 1);
    f.Put(spr::MiscWeaponFirst + k, big);
    f.Put(spr::MiscWeaponSmallFirst + k, small);
  }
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
  PutPageCaptions(f, B);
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
  f.Put(spr::Status2EstateMarker, marker);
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
  PutButtonFaces(f, B);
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
  // The world radar frame: a thin bevelled border around the whole 416 x 416
  // panel the city is drawn in.
  const int w = 416, h = 416;
  Picture frame(w, h, 0, 0);
  frame.Fill(0, 0, w, h, B(120, 110, 90));
  frame.Fill(1, 1, w - 2, h - 2, B(170, 160, 130));
  frame.Fill(3, 3, w - 6, h - 6, B(60, 55, 45));
  frame.Fill(4, 4, w - 8, h - 8, 0);
  f.Put(0, frame);
  for (int i = 1; i < 4; i++) f.Put(i, ButtonFace(24, 24, i == 2, B));
  f.SetPalette(BasePalette());
  f.Write(dir / "BUTT2.SPR");
}

// Pointer pictures, drawn in the pointer palette (MICE.COL, the base layout),
// each at most 28 x 24 with the hot spot where the picture points.
uint8_t M(int r, int g, int b) { return BaseColours().Shade(r, g, b, 100); }

// The arrow with its tip at the hot spot (0, 0).
void DrawArrow(Picture& p, uint8_t fill) {
  p.Polygon({0, 0, 0, 15, 4, 11, 7, 17, 9, 16, 6, 10, 11, 10}, fill);
}

// A picture of 28 x 24 with the hot spot at (hx, hy) inside it.
Picture PointerPicture(int hx, int hy) { return Picture(28, 24, -hx, -hy); }

// An edge arrow: a thick arrow pointing (dx, dy) away from the screen's middle,
// its tip on the hot spot.
Picture EdgeArrow(int dx, int dy) {
  const int hx = dx < 0 ? 0 : dx > 0 ? 23 : 12, hy = dy < 0 ? 0 : dy > 0 ? 19 : 10;
  Picture p = PointerPicture(hx, hy);
  const int bx = -dx * 12, by = -dy * 10;  // the tail, back from the tip
  p.Line(bx, by, -dx * 3, -dy * 3, M(250, 250, 250), 3);
  // The head: a triangle at the tip.
  const int px = -dy, py = dx;  // across the arrow
  p.Polygon({0, 0, -dx * 7 + px * 6, -dy * 7 + py * 6, -dx * 7 - px * 6, -dy * 7 - py * 6}, M(250, 250, 250));
  p.Outline(M(10, 10, 10));
  return p;
}

// The arrow with a mark beside it, drawn by mark into the 28 x 24 picture.
template <class Mark>
Picture MarkedArrow(uint8_t fill, Mark mark) {
  Picture p = PointerPicture(0, 0);
  DrawArrow(p, fill);
  mark(p);
  p.Outline(M(10, 10, 10));
  return p;
}

void Cross(Picture& p, uint8_t c) {
  p.Line(14, 10, 24, 20, c, 2);
  p.Line(24, 10, 14, 20, c, 2);
}
void Tick(Picture& p, uint8_t c) {
  p.Line(13, 16, 17, 20, c, 2);
  p.Line(17, 20, 25, 10, c, 2);
}
void HouseMark(Picture& p, uint8_t c) {
  p.Fill(15, 14, 9, 7, c);
  p.Polygon({14, 14, 19, 9, 25, 14}, c);
}
// A dot going round a ring, at step `phase` of `steps`.
void Spinner(Picture& p, int phase, int steps, uint8_t ring, uint8_t dot) {
  static const int dx[8] = {0, 4, 5, 4, 0, -4, -5, -4}, dy[8] = {-5, -4, 0, 4, 5, 4, 0, -4};
  const int k = (phase * 8 / steps) % 8;
  p.Ellipse(19, 16, 6, 6, ring);
  p.Ellipse(19, 16, 4, 4, 0);
  p.Ellipse(19 + dx[k], 16 + dy[k], 2, 2, dot);
}

// The busy (pause) picture: an hourglass whose sand runs down over `steps` frames.
Picture Hourglass(int phase, int steps) {
  Picture p = PointerPicture(8, 10);
  const uint8_t glass = M(230, 230, 240), sand = M(230, 190, 60), frame = M(120, 80, 40);
  p.Fill(-8, -10, 17, 2, frame);
  p.Fill(-8, 9, 17, 2, frame);
  p.Polygon({-6, -8, 6, -8, 0, 0}, glass);
  p.Polygon({-6, 8, 6, 8, 0, 0}, glass);
  const int top = 7 * (steps - phase) / steps, bottom = 7 * phase / steps;
  if (top > 0) p.Polygon({-top + 1, -top, top - 1, -top, 0, 0}, sand);
  if (bottom > 0) p.Fill(-bottom + 1, 8 - bottom, 2 * bottom - 1, bottom, sand);
  p.Line(0, -1, 0, 7, sand);
  p.Fill(1, 1 + phase % 6, 2, 1, M(140, 100, 30));  // a grain falling, one row a step
  p.Outline(M(10, 10, 10));
  return p;
}

Picture MicePicture(int i) {
  const uint8_t white = M(250, 250, 250), yellow = M(250, 220, 60), red = M(230, 30, 30), green = M(40, 200, 40);
  const uint8_t grey = M(70, 70, 70), blue = M(60, 120, 240);
  static const int edge[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  if (i < 8) return EdgeArrow(edge[i][0], edge[i][1]);
  if (i == 12 || i == 13)  // the refusal: a red bar blinking over the arrow
    return MarkedArrow(white, [&](Picture& p) {
      p.Ellipse(19, 15, 7, 7, red);
      p.Ellipse(19, 15, 5, 5, i == 12 ? white : red);
      p.Line(15, 19, 23, 11, i == 12 ? red : white, 2);
    });
  if (i == 14) return MarkedArrow(white, [&](Picture& p) { p.Ellipse(19, 17, 2, 2, yellow); });
  if (i == 16) return MarkedArrow(yellow, [](Picture&) {});
  if (i == 17 || i == 22) return MarkedArrow(white, [&](Picture& p) { HouseMark(p, i == 17 ? grey : blue); });
  if (i == 18) return MarkedArrow(white, [&](Picture& p) {
      p.Ellipse(16, 17, 3, 3, blue);
      p.Ellipse(23, 17, 3, 3, blue);
    });
  if (i == 19) return MarkedArrow(white, [&](Picture& p) { p.Line(14, 20, 24, 10, grey, 3); });
  if (i == 20) return MarkedArrow(white, [&](Picture& p) {
      HouseMark(p, grey);
      Cross(p, red);
    });
  if (i == 21) return MarkedArrow(white, [&](Picture& p) {
      p.Ellipse(19, 16, 4, 4, green);
      Cross(p, red);
    });
  if (i >= 23 && i <= 42) {  // four runs of five: into a house, onto a site, and two more
    const int run = (i - 23) / 5, phase = (i - 23) % 5;
    const uint8_t c = run == 0 ? green : run == 1 ? yellow : run == 2 ? blue : red;
    return MarkedArrow(white, [&](Picture& p) { Spinner(p, phase, 5, grey, c); });
  }
  if (i >= 43 && i <= 56) return Hourglass(i - 43, 14);
  if (i == 57) return MarkedArrow(white, [&](Picture& p) { Cross(p, red); });
  if (i == 58) return MarkedArrow(white, [&](Picture& p) {  // footprints: go there
      p.Ellipse(16, 18, 2, 3, green);
      p.Ellipse(22, 12, 2, 3, green);
    });
  if (i == 59) return MarkedArrow(white, [&](Picture& p) { Tick(p, green); });
  if (i == 60 || i == 61) return MarkedArrow(white, [&](Picture& p) {
      HouseMark(p, green);
      p.Fill(i == 60 ? 15 : 20, 21, 4, 2, yellow);
    });
  if (i >= 67 && i <= 72) return MarkedArrow(white, [&](Picture& p) { Spinner(p, i - 67, 6, grey, yellow); });
  if (i >= 73) return MarkedArrow(white, [&](Picture& p) { Spinner(p, (i - 73) % 8, 8, grey, i < 81 ? blue : green); });
  return MarkedArrow(white, [](Picture&) {});  // 15, the normal pointer, and the unused entries
}

void WriteMice(const fs::path& dir) {
  SpriteFile f(spr::MiceEntries);
  for (int i = 0; i < spr::MiceEntries; i++) f.PutRaw(i, MicePicture(i));
  f.Write(dir / "MICE.SPR");
}

// The art pop-ups' files: sprites 0 to 2 the buttons' face (plain, under the
// pointer, pressed), sprite 4 the tile the box is filled with.
struct PopUpArt {
  const char* file;
  int paper[3], ink[3];  // the tile's ground and its marks
  int pattern;           // 0 fibres, 1 a grid, 2 rays, 3 a card's bands
  int face[3] = {-1, 0, 0};  // the buttons' face, where it is not the paper (their captions are light)
};

Picture PopUpTile(const PopUpArt& a) {
  const int n = 64;
  Picture p(n, n, 0, 0);
  p.Fill(0, 0, n, n, B(a.paper[0], a.paper[1], a.paper[2]));
  const uint8_t ink = B(a.ink[0], a.ink[1], a.ink[2]), faint = B(a.ink[0], a.ink[1], a.ink[2], 80);
  uint32_t r = 0x2545F491u;
  auto next = [&r] { return r = r * 1664525u + 1013904223u, int(r >> 24); };
  switch (a.pattern) {
    case 0:  // paper fibres
      for (int k = 0; k < 90; k++) {
        const int x = next() % n, y = next() % n, len = 2 + next() % 4;
        p.Line(x, y, (x + len) % n, y + (next() & 1), faint);
      }
      break;
    case 1:  // a blueprint's grid
      for (int i = 0; i < n; i += 8) {
        p.Fill(i, 0, 1, n, i % 32 ? faint : ink);
        p.Fill(0, i, n, 1, i % 32 ? faint : ink);
      }
      break;
    case 2:  // a clock face's rays from the tile's middle
      for (int k = 0; k < 12; k++) {
        static const int dx[12] = {0, 16, 28, 32, 28, 16, 0, -16, -28, -32, -28, -16};
        static const int dy[12] = {-32, -28, -16, 0, 16, 28, 32, 28, 16, 0, -16, -28};
        p.Line(n / 2, n / 2, n / 2 + dx[k], n / 2 + dy[k], k % 3 ? faint : ink);
      }
      p.Ellipse(n / 2, n / 2, 4, 4, ink);
      break;
    default:  // a quiz show's card: soft diagonal bands and a star in each tile
      for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++)
          if ((x + y) % 32 < 10) p.Fill(x, y, 1, 1, ink);
      for (int k = -3; k <= 3; k++) {
        p.Fill(n / 2 + k, n / 2, 1, 1, faint);
        p.Fill(n / 2, n / 2 + k, 1, 1, faint);
      }
      break;
  }
  return p;
}

// A box with rounded corners of radius r over the cells x0..x1, y0..y1.
void RoundedBox(Picture& p, int x0, int y0, int x1, int y1, int r, uint8_t c) {
  for (int y = y0; y <= y1; y++) {
    const int d = std::max({0, y0 + r - y, y - (y1 - r)});  // rows into a corner
    int inset = 0;
    while (inset < r && (r - inset) * (r - inset) + d * d > r * r) inset++;
    p.Fill(x0 + inset, y, x1 - x0 + 1 - 2 * inset, 1, c);
  }
}

// A rounded square, wide enough at its foot for the answer's word under its drawing.
Picture PopUpFace(const PopUpArt& a, int state) {
  const int w = 40, h = 40;
  Picture p(w, h, 0, 0);
  const int light = state == 1 ? 115 : state == 2 ? 75 : 100;
  const int* face = a.face[0] >= 0 ? a.face : a.paper;
  RoundedBox(p, 0, 0, w - 1, h - 1, 7, B(a.ink[0], a.ink[1], a.ink[2], 60));
  const int s = state == 2 ? 0 : 1;  // pressed: the face sits lower right
  RoundedBox(p, 3 - s, 3 - s, w - 4 - s, h - 4 - s, 5, B(face[0], face[1], face[2], light));
  p.Outline(B(a.ink[0], a.ink[1], a.ink[2]));
  return p;
}

void WritePopUpArt(const fs::path& dir) {
  static const PopUpArt Art[] = {
      {"POPQZ.SPR", {250, 246, 206}, {250, 240, 150}, 3, {40, 40, 90}},  // light: the box prints dark words on it
      {"POPPAPER.SPR", {236, 228, 204}, {120, 110, 90}, 0},
      {"POPPLANS.SPR", {40, 80, 150}, {210, 225, 250}, 1},
      {"POPCLOCK.SPR", {226, 214, 180}, {70, 50, 30}, 2},
  };
  for (const PopUpArt& a : Art) {
    SpriteFile f(5);
    for (int i = 0; i < 3; i++) f.Put(i, PopUpFace(a, i));
    f.Put(4, PopUpTile(a));
    f.Write(dir / a.file);  // drawn in the buttons' colours, the base layout
  }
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
  WritePopUpArt(dir);
}

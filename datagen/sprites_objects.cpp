// Effects and things: OBJECTS.SPR/.SHD (explosions, fire, smoke, debris,
// markers, the helicopter, the winch rope, carried items), the numbered object
// files OBJ02..OBJ14 and the chapter scenery files OBJ01x/OBJ03x.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "house_art.h"
#include "media/sprite_numbers.h"
#include "sim/product_ids.h"
#include "sprite_file.h"
#include "world/resource_ids.h"
#include "world/team_ids.h"
#include "writers.h"

namespace fs = std::filesystem;

namespace {

// Draws sprites in code with fills, ellipses, lines and polygons, then writes them out as numbered
// entries of .SPR picture files and .SHD shadow files. WriteObjectSprites is the entry point and
// runs three writers on one data folder; they share no state and write different file names. Each
// writer builds a Picture around a hot spot at 0, 0, puts it at its entry number and writes the
// file last. The effects and carried items take their colours from S and set no palette, while the
// scenery, frames and sliders take theirs from B and are saved with BasePalette(), so a picture
// should keep to the helper its file uses.
uint8_t S(int r, int g, int b, int percent = 100) { return SpriteSet().Shade(r, g, b, percent); }
uint8_t B(int r, int g, int b, int percent = 100) { return BaseColours().Shade(r, g, b, percent); }

// The canvas grows with the radius and the ball rests just above the hot spot: radius 4 gives 15 x
// 15 pixels covering x -7 to 7 and y -13 to 1, with the centre at y -5. A new shape has to stay
// inside that box.
Picture Burst(int radius, int frame, bool smoke) {
  Picture p(2 * radius + 7, 2 * radius + 7, -radius - 3, -2 * radius - 5);
  int cy = -radius - 1;
  if (smoke) {
    // The multiply and remainder terms scatter the five puffs without a random source, so each run
    // gives the same picture. They yield x offsets -4, 3, 1, -1, -3 and y offsets -3, 2, 0, -2, 3,
    // and later puffs are lighter.
    for (int k = 0; k < 5; k++) p.Ellipse((k * 7 % 9) - 4, cy + (k * 5 % 7) - 3, radius / 2 + 1, radius / 2 + 1, S(90 + 20 * k, 90 + 20 * k, 90 + 20 * k));
  } else {
    p.Ellipse(0, cy, radius, radius, S(200, 60, 20));
    p.Ellipse(0, cy, radius * 2 / 3, radius * 2 / 3, S(250, 150, 30));
    p.Ellipse(0, cy, radius / 3 + 1, radius / 3 + 1, S(255, 240, 120));
    // The sparks stay within 5 pixels of the centre whatever the radius, and adding the frame
    // number moves them from one frame to the next.
    for (int k = 0; k < 6; k++) p.Set(((k * 5 + frame) % 11) - 5, cy + ((k * 7 + frame) % 11) - 5, S(255, 255, 200));
  }
  return p;
}

// The four frames differ in two ways: the tip drops a pixel each time, from y -19 to -16, and the
// side points shift by one on odd frames, which makes the flame flicker.
Picture Flame(int frame) {
  Picture p(14, 22, -7, -21);
  int f = frame % 4;
  p.Polygon({-6, 0, 6, 0, 3 + f % 2, -12, 1, -19 + f, -2, -14, -4 - f % 2, -9}, S(220, 70, 20));
  p.Polygon({-3, 0, 3, 0, 1, -9 + f, -1, -12}, S(255, 200, 40));
  return p;
}

// Later frames are both higher and larger: frame 0 has its main ellipse at y -4 with size 3, frame
// 3 at y -16 with size 6. The canvas is sized for frames 0 to 3.
Picture Puff(int frame, int r, int g, int b) {
  Picture p(20, 24, -10, -23);
  int rise = frame * 4, size = 3 + frame;
  p.Ellipse(-2, -4 - rise, size, size - 1, S(r, g, b));
  p.Ellipse(3, -7 - rise, size - 1, size - 1, S(r, g, b, 85));
  return p;
}

// The canvas is one pixel larger than the block on each side, which leaves room for the outline.
// An 8 x 6 block fills x -4 to 3 and y -6 to -1 of a 10 x 8 picture. The std::max calls keep the
// mark at least one pixel in size for very small blocks.
Picture Small(int w, int h, uint8_t c, uint8_t mark) {
  Picture p(w + 2, h + 2, -(w + 2) / 2, -h - 1);
  p.Fill(-w / 2, -h, w, h, c);
  p.Fill(-w / 2 + 1, -h + 1, std::max(1, w / 3), std::max(1, h / 3), mark);
  p.Outline(S(20, 20, 20));
  return p;
}

// A product on its way to where it is fitted, about 14 x 14 above its hot
// spot: each gadget drawn as what it is.
Picture CarriedProduct(int code) {
  // The canvas covers x -8 to 7 and y -15 to 0. The shapes below stay about a pixel inside it at
  // the sides and top, so that the closing outline has somewhere to go.
  Picture p(16, 16, -8, -15);
  const uint8_t dark = S(20, 20, 20), white = S(245, 245, 245), grey = S(140, 140, 150), wood = S(150, 100, 55);
  const uint8_t red = S(210, 40, 40), green = S(60, 150, 60), yellow = S(240, 210, 60), blue = S(70, 110, 210);
  switch (code) {
    case PROD_PINETREE1: case PROD_PINETREE2: {
      // The second pine is the same drawing with its tip three pixels higher.
      const int top = code == PROD_PINETREE2 ? -14 : -11;
      p.Polygon({-5, -4, 5, -4, 0, top}, S(40, 110, 50));
      p.Fill(-3, -3, 7, 3, wood);
      break;
    }
    case PROD_APPLETREE1: case PROD_APPLETREE2: case PROD_APPLETREE3: case PROD_APPLETREE4: case PROD_APPLETREE5:
    case PROD_APPLETREE6:
      p.Fill(0, -6, 1, 4, wood);
      p.Ellipse(0, -9, 5, 4, green);
      p.Set(-2, -9, red), p.Set(2, -10, red), p.Set(0, -7, red);
      p.Fill(-3, -3, 7, 3, wood);
      break;
    case PROD_TUBESITE:
      p.Ellipse(0, -7, 5, 5, red);
      p.Ellipse(0, -7, 3, 3, white);
      p.Fill(-6, -8, 13, 3, blue);
      break;
    case PROD_GAS:
      p.Fill(-3, -11, 7, 11, yellow);
      p.Fill(-1, -13, 3, 2, red);
      break;
    case PROD_COMPUTER:
      p.Fill(-5, -12, 11, 8, grey);
      p.Fill(-4, -11, 9, 6, blue);
      p.Fill(-6, -3, 13, 3, S(200, 200, 200));
      break;
    case PROD_CURTAIN:
      p.Fill(-5, -12, 11, 12, S(170, 30, 60));
      for (int x = -3; x <= 3; x += 3) p.Fill(x, -12, 1, 12, S(120, 20, 40));
      break;
    case PROD_LIGHT:
      p.Fill(0, -6, 1, 5, grey);
      p.Fill(-2, -1, 5, 1, grey);
      p.Ellipse(0, -9, 3, 3, yellow);
      break;
    case PROD_GENERATOR:
      p.Fill(-6, -9, 13, 9, S(110, 120, 60));
      p.Polygon({1, -8, -2, -4, 0, -4, -1, -1, 3, -5, 1, -5}, yellow);
      break;
    case PROD_MEDICINE:
      p.Fill(-5, -11, 11, 11, white);
      p.Fill(-1, -9, 3, 7, red), p.Fill(-3, -7, 7, 3, red);
      break;
    case PROD_CASHER:
      p.Fill(-5, -13, 11, 13, grey);
      p.Fill(-3, -11, 7, 4, S(60, 200, 90));
      p.Fill(-3, -5, 7, 1, dark);
      break;
    case PROD_BED:
      p.Fill(-7, -5, 15, 4, wood);
      p.Fill(-6, -7, 4, 2, white);
      p.Fill(-2, -7, 9, 2, blue);
      p.Fill(-7, -9, 1, 9, wood), p.Fill(7, -6, 1, 6, wood);
      break;
    case PROD_TENANTDIY:
      p.Fill(-6, -7, 13, 7, red);
      p.Fill(-2, -10, 5, 1, dark), p.Fill(-2, -10, 1, 3, dark), p.Fill(2, -10, 1, 3, dark);
      p.Fill(-6, -4, 13, 1, S(150, 20, 20));
      break;
    case PROD_MOUSETRAP:
      p.Fill(-6, -3, 13, 3, wood);
      p.Line(-5, -3, 2, -8, grey);
      p.Polygon({2, -3, 6, -3, 6, -6}, yellow);
      break;
    case PROD_TRAPDOOR:
      p.Polygon({-7, -4, 0, -8, 7, -4, 0, 0}, wood);
      p.Line(-4, -4, 3, -8 + 4, S(110, 70, 35));
      p.Ellipse(1, -4, 1, 1, grey);
      break;
    case PROD_GHOSTGUNK:
      p.Fill(-4, -11, 9, 11, S(190, 220, 230));
      p.Fill(-3, -7, 7, 6, S(90, 220, 60));
      p.Fill(-4, -13, 9, 2, wood);
      break;
    case PROD_TELEPHONE:
      p.Fill(-5, -5, 11, 5, red);
      p.Fill(-6, -8, 13, 2, red);
      p.Fill(-1, -4, 3, 3, white);
      break;
    case PROD_STEELDOOR:
      p.Fill(-4, -14, 9, 14, grey);
      for (int y = -12; y < 0; y += 4) p.Set(-3, y, dark), p.Set(3, y, dark);
      p.Fill(2, -8, 1, 2, dark);
      break;
    case PROD_SAFE:
      p.Fill(-6, -11, 13, 11, S(70, 70, 80));
      p.Ellipse(0, -6, 2, 2, S(210, 180, 60));
      p.Set(0, -6, dark);
      break;
    case PROD_BURGLARALARM:
      p.Ellipse(0, -6, 5, 5, red);
      p.Ellipse(0, -6, 2, 2, S(240, 90, 90));
      p.Fill(0, -12, 1, 1, grey);
      break;
    case PROD_DOGKENNEL:
      p.Fill(-6, -7, 13, 7, wood);
      p.Polygon({-7, -7, 7, -7, 0, -13}, S(120, 50, 30));
      p.Ellipse(0, -3, 2, 3, dark);
      break;
    case PROD_CAFEMACHINE:
      p.Fill(-5, -11, 11, 11, S(60, 60, 70));
      p.Fill(-3, -14, 7, 3, S(200, 60, 40));
      p.Fill(-2, -6, 5, 4, white);
      break;
    case PROD_AUDIO:
      p.Fill(-5, -13, 11, 13, dark);
      p.Ellipse(0, -10, 2, 2, grey), p.Ellipse(0, -4, 3, 3, grey);
      break;
    case PROD_PINHOLE:
      p.Ellipse(0, -6, 5, 5, S(200, 170, 60));
      p.Ellipse(0, -6, 2, 2, dark);
      p.Set(-1, -7, white);
      break;
    default:
      // Small has already outlined its block, so this returns directly and does not pass through
      // the Outline below.
      return Small(8, 6, S(150, 150, 150), white);
  }
  // The outline comes last because it has to follow the finished shape.
  p.Outline(dark);
  return p;
}

void WriteObjects(const fs::path& dir) {
  SpriteFile f(spr::ObjectsEntries);
  using namespace spr;
  // The radius grows 4, 6, 8, 10, 12, 14 and then stays at 14, while frames 6 and 7 switch from
  // fire to smoke.
  for (int i = 0; i < 8; i++) f.Put(FxExplosion + i, Burst(4 + 2 * std::min(i, 5), i, i >= 6));
  // Each pass makes frame i of every effect that has four frames, so adding a frame to one of them
  // means giving it a loop of its own.
  for (int i = 0; i < 4; i++) {
    f.Put(FxFire + i, Flame(i));
    f.Put(FxSmoke + i, Puff(i, 120, 120, 120));
    f.Put(FxDust + i, Puff(i, 170, 140, 100));
    Picture fb(12, 10, -6, -9);
    fb.Ellipse(0, -4, 3, 3, S(250, 120, 20));
    fb.Line(-5 + i % 2, -1, -1, -3, S(250, 200, 60), 2);
    f.Put(FxFireball + i, fb);
    // The debris entries differ by colour, one row of the table for each i, while their shape only
    // shifts by a pixel.
    static const int Debris[4][3] = {{170, 80, 60}, {150, 100, 50}, {120, 130, 150}, {180, 220, 240}};
    Picture d(10, 8, -5, -7);
    d.Fill(-3, -4 + i % 2, 4, 2, S(Debris[i][0], Debris[i][1], Debris[i][2]));
    d.Fill(1, -6, 3, 2, S(Debris[i][0], Debris[i][1], Debris[i][2], 70));
    f.Put(FxDebris + i, d);
    Picture build(24, 26, -12, -24);
    // Frame i shows i + 1 courses, each 4 pixels high with a one-pixel gap and darker than the one
    // below. Frame 3 has them at y -4, -9, -14 and -19, between the two poles.
    for (int k = 0; k <= i; k++) build.Fill(-8, -4 - 5 * k, 16, 4, S(170, 80, 60, 100 - 10 * k));
    build.Line(-9, 0, -9, -22, S(200, 170, 60));
    build.Line(9, 0, 9, -22, S(200, 170, 60));
    f.Put(FxBuild + i, build);
    Picture w(14, 30, -7, -29);
    // The jet loses two pixels of height per frame, from y -26 to -20, and the splash on top uses
    // the same expression so that it stays on the tip.
    w.Polygon({-2, 0, 2, 0, 1 + i % 2, -26 + 2 * i, -1, -26 + 2 * i}, S(80, 150, 240));
    w.Ellipse(0, -26 + 2 * i, 4, 2, S(160, 210, 255));
    f.Put(FxWater + i, w);
    Picture g(16, 20, -8, -19);
    g.Ellipse((i % 2) * 2 - 1, -10 - i, 5, 4, S(230, 240, 255));
    g.Ellipse(-3, -6 - i, 2, 2, S(200, 220, 255));
    f.Put(FxGhost + i, g);
    Picture mark(16, 10, -8, -5);
    // The cross closes in on the hot spot as its half width goes 7, 6, 5, 4.
    int r = 7 - i;
    mark.Line(-r, -r / 2, r, r / 2, S(255, 255, 255));
    mark.Line(-r, r / 2, r, -r / 2, S(255, 255, 255));
    f.Put(FxClickMark + i, mark);
  }
  for (int i = 0; i < 3; i++) {
    Picture s(14, 8, -7, -7);
    // A drop's place depends on k alone, so each frame keeps the 5, 7 or 9 drops' earlier
    // positions and only adds new ones. The splat spreads instead of jumping.
    for (int k = 0; k < 5 + 2 * i; k++) s.Set((k * 5) % 11 - 5, -((k * 3) % 6) - 1, S(200, 20, 20));
    s.Ellipse(0, -2, 2 + i, 1, S(160, 10, 10));
    f.Put(FxSplat + i, s);
    Picture sp(12, 12, -6, -11);
    // Here i is part of the position, so the sparks do jump between frames, unlike the drops
    // above.
    for (int k = 0; k < 6; k++) sp.Set(((k + i) * 5) % 11 - 5, -((k * 7 + i) % 10) - 1, S(255, 255, 120));
    f.Put(FxSparks + i, sp);
  }
  for (int i = 0; i < 2; i++) {
    Picture ring(24, 14, -12, -7);
    ring.Ellipse(0, 0, 10 - i, 5 - i / 2, TeamColour(0));
    // Filling the middle with index 0 cuts the disc down to a ring, so it must follow the outer
    // ellipse. For i of 0 and 1 the term i / 2 is 0, which means the ring changes in width but not
    // in height.
    ring.Ellipse(0, 0, 8 - i, 3, 0);
    f.Put(FxSelect + i, ring);
    Picture coin(8, 10, -4, -9);
    coin.Ellipse(0, -4, 3 - i, 3, S(240, 200, 40));
    coin.Set(0, -4, S(160, 120, 20));
    f.Put(FxMoney + i, coin);
    Picture z(16, 12, -8, -22);
    for (int k = 0; k < 3; k++) {
      // Three plus-shaped stars sit at x -6, -1 and 4 and swap heights between frames: y -18, -15,
      // -18 in frame 0 and -15, -18, -15 in frame 1. The canvas ends at y -11, so they float clear
      // of the hot spot.
      int x = -6 + 5 * k, y = -18 + ((k + i) % 2) * 3;
      z.Set(x, y, S(255, 240, 80)), z.Set(x - 1, y, S(255, 240, 80)), z.Set(x + 1, y, S(255, 240, 80));
      z.Set(x, y - 1, S(255, 240, 80)), z.Set(x, y + 1, S(255, 240, 80));
    }
    f.Put(FxZzz + i, z);
  }
  // The helicopter: a team-coloured body; the rotor is its own part.
  Picture heli(44, 24, -22, -20);
  heli.Ellipse(-2, -10, 11, 7, TeamColour(0));
  heli.Ellipse(-4, -12, 5, 3, S(160, 210, 240));
  heli.Fill(8, -11, 14, 3, TeamColour(1));
  heli.Fill(19, -15, 2, 7, TeamColour(1));
  heli.Fill(-10, -2, 18, 1, S(60, 60, 60));
  heli.Outline(S(20, 20, 20));
  f.Put(FxHeli, heli);
  Picture rotor(50, 6, -25, -4);
  rotor.Fill(-24, -2, 49, 1, S(60, 60, 60));
  rotor.Fill(-1, -3, 3, 3, S(40, 40, 40));
  f.Put(FxHeli + 1, rotor);
  for (int i = 0; i < 8; i++) {
    // The lengths run from 10 to 136 in steps of 18. The hot spot is at the lower end, by the
    // weight, so a longer rope reaches further up and the load's position stays the same.
    int len = 10 + 18 * i;
    Picture rope(5, len + 4, -2, -len - 2);
    rope.Fill(0, -len, 1, len, S(150, 120, 70));
    rope.Fill(-2, -3, 5, 3, S(90, 90, 90));
    f.Put(FxRope + i, rope);
  }
  // Carried items: products, materials, money of the teams, waste.
  for (int code = 0; code < ITEM_COUNT; code++) {
    // The multipliers spread neighbouring codes over different colours while keeping red in 80 to
    // 207, green in 73 to 200 and blue in 60 to 239. Code 1 gives hue 47 and so 103, 177, 149. The
    // materials and waste tested below replace this colour with a fixed one.
    int hue = code * 47 % 256;
    uint8_t c = S(80 + hue / 2, 200 - hue / 2, 60 + (code * 89) % 180);
    if (code == ITEM_MATERIAL + RES_CEMENT) c = S(190, 190, 180);
    if (code == ITEM_MATERIAL + RES_BRICK) c = S(180, 70, 50);
    if (code == ITEM_MATERIAL + RES_STEEL) c = S(120, 130, 150);
    if (code >= ITEM_MONEY && code < ITEM_MONEY + TEAM_COUNT) {
      Picture bag(10, 11, -5, -10);
      bag.Ellipse(0, -4, 4, 4, S(80, 150, 70));
      bag.Fill(-1, -9, 3, 2, S(110, 70, 40));
      bag.Set(0, -4, S(250, 220, 60));
      f.Put(CarriedItemFirst + code, bag);
      continue;
    }
    // Products that can be placed get their own drawing; other codes fall through to the plain
    // coloured block.
    if (code > PROD_NONE && code < PROD_PLACED_COUNT) {
      f.Put(CarriedItemFirst + code, CarriedProduct(code));
      continue;
    }
    if (code == ITEM_WASTE) c = S(40, 40, 40);
    // These codes stand for no item, so nothing is put at their entries. The numbering of the rest
    // is unaffected, because an entry is always CarriedItemFirst + code.
    if (code == ITEM_MATERIAL + RES_COUNT || (code >= ITEM_MONEY + TEAM_COUNT && code < ITEM_WASTE)) continue;
    f.Put(CarriedItemFirst + code, Small(8, 6, c, S(250, 250, 250)));
  }
  f.Write(dir / "OBJECTS.SPR");

  // Shadows: the explosion's scorch, the helicopter's, a carried item's and the rope's.
  SpriteFile shd(ObjectShadowEntries);
  // Each row holds the x radius, y radius, x centre and y centre, in the order of the shadow
  // entries. A new entry needs its own row, since C++ fills missing rows with zeros.
  static const int Ellipses[ObjectShadowEntries][4] = {{11, 5, 0, 0}, {12, 4, 2, 0}, {4, 1, 1, 0}, {3, 1, 1, 0}};
  for (int i = 0; i < ObjectShadowEntries; i++) {
    const int* e = Ellipses[i];
    // The mask is widened by the x centre so that a shifted ellipse still fits. The second row
    // gives 28 x 9 covering x -12 to 15, and its ellipse spans -10 to 14.
    Mask m(2 * e[0] + 2 + e[2], 2 * e[1] + 1, -e[0], -e[1]);
    m.Ellipse(e[2], e[3], e[0], e[1]);
    shd.PutShadow(i, m);
  }
  shd.Write(dir / "OBJECTS.SHD");
}

// A scenery item: trees, bushes, lamps, benches, signs, bins, rocks, flowers.
Picture Scenery(int n, int tint, uint8_t (*col)(int, int, int, int)) {
  Picture p(24, 40, -12, -38);
  int green = 120 + tint * 20;
  switch (n % 8) {
    case 0:  // tree
      // When the art source supplies a picture, the drawn tree is skipped, but the break still
      // leads to the outline at the end. The drawn version is the fallback.
      if (ArtTreePicture(tint, p)) break;
      p.Fill(-1, -10, 3, 10, col(110, 70, 40, 100));
      p.Ellipse(0, -20, 8, 10, col(40, green, 50, 100));
      p.Ellipse(-3, -23, 3, 3, col(70, green + 40, 70, 100));
      break;
    case 1:  // bush, or a little park
      if (ArtParkPicture(tint % 2 == 1, p)) break;
      p.Ellipse(0, -5, 7, 5, col(50, green - 10, 40, 100));
      break;
    case 2:  // street lamp
      p.Fill(0, -26, 2, 26, col(60, 60, 70, 100));
      p.Ellipse(1, -28, 3, 2, col(255, 240, 160, 100));
      break;
    case 3:  // bench
      p.Polygon({-8, -4, 6, 3, 6, 0, -8, -7}, col(150, 100, 50, 100));
      p.Fill(-7, -5, 1, 4, col(60, 60, 60, 100));
      p.Fill(5, 1, 1, 3, col(60, 60, 60, 100));
      break;
    case 4:  // sign
      p.Fill(0, -18, 1, 18, col(90, 90, 90, 100));
      p.Fill(-5, -22, 11, 7, col(230, 230, 230, 100));
      p.Fill(-3, -20, 7, 1, col(200, 40, 40, 100));
      break;
    case 5:  // bin
      p.Fill(-3, -8, 7, 8, col(60, 110, 60, 100));
      p.Fill(-4, -9, 9, 2, col(40, 80, 40, 100));
      break;
    case 6:  // rock
      p.Ellipse(0, -3, 5, 3, col(140, 140, 130, 100));
      break;
    default:  // flower bed
      p.Ellipse(0, -2, 8, 3, col(100, 70, 40, 100));
      // The k & 1 term lifts the odd positions by a pixel: k of -6, -3, 0, 3, 6 gives y -3, -4,
      // -3, -4, -3.
      for (int k = -6; k <= 6; k += 3) p.Set(k, -3 - (k & 1), col(250, 80 + 20 * tint, 120, 100));
  }
  p.Outline(col(20, 20, 20, 100));
  return p;
}

// Every letter gets two picture files with matching shadow files, and its index serves as the
// tint, so the letter at index 2 has green 160. The 32 entries go through the eight kinds four
// times.
void WriteLevelFiles(const fs::path& dir) {
  const std::string letters = spr::LevelLetters;
  for (size_t li = 0; li < letters.size(); li++) {
    for (int which : {1, 3}) {
      SpriteFile f(32), s(32);
      for (int n = 0; n < 32; n++) {
        // The OBJ03 files start four kinds later, so their entry 0 is a sign where that of OBJ01
        // is a tree.
        Picture p = Scenery(n + (which == 3 ? 4 : 0), int(li), B);
        f.Put(n, p);
        s.PutShadow(n, ShadowOf(p, 1));
      }
      f.SetPalette(BasePalette());
      char name[32];
      std::snprintf(name, sizeof name, "OBJ%02d%c.SPR", which, letters[li]);
      f.Write(dir / name);
      std::snprintf(name, sizeof name, "OBJ%02d%c.SHD", which, letters[li]);
      s.Write(dir / name);
    }
  }
}

// The help-box frame: corners, edges and the act counter frame (OBJ05).
// The frame pieces of a box, 8 x 8 from their top left, the 5-pixel border on
// their outer side and the rest clear (the box's inside is filled apart):
// corners 0 top left, 1 top right, 2 bottom left, 3 bottom right; edges 4 top,
// 5 bottom, 6 left, 7 right; then the two 16 x 16 tails.
void WriteFramePieces(const fs::path& dir, const char* name, int count, int r, int g, int b) {
  SpriteFile f(count);
  constexpr int Border = 5, Size = 8, In = Size - Border;
  for (int i = 0; i < count; i++) {
    if (i >= 8) {
      // The tails, 16 x 10 from their top left: 8 points up (its base on the
      // box's top border), 9 points down (its base on the bottom border).
      Picture p(16, 10, 0, 0);
      const bool up = i == 8;
      p.Polygon(up ? std::vector<int>{8, 0, 15, 9, 0, 9} : std::vector<int>{0, 0, 15, 0, 8, 9}, B(r, g, b, 100));
      // The inner triangle reaches the same base row as the outer one, so no border line crosses
      // the tail where it meets the box.
      p.Polygon(up ? std::vector<int>{8, 3, 12, 9, 4, 9} : std::vector<int>{4, 0, 12, 0, 8, 6}, B(20, 20, 30, 100));
      f.Put(i, p);
      continue;
    }
    const bool top = i == 0 || i == 1 || i == 4, bottom = i == 2 || i == 3 || i == 5;
    const bool left = i == 0 || i == 2 || i == 6, right = i == 1 || i == 3 || i == 7;
    Picture p(Size, Size, 0, 0);
    for (int y = 0; y < Size; y++)
      for (int x = 0; x < Size; x++) {
        // The border is the outer 5 of 8 pixels: coordinates 0 to 4 on the top and left, 3 to 7 on
        // the bottom and right. A corner takes the union of its two sides.
        const bool edge = (top && y < Border) || (bottom && y >= In) || (left && x < Border) || (right && x >= In);
        if (!edge) continue;
        // the outermost and innermost rows of the border darker, the middle lighter
        const int d = std::min({top ? y : 99, bottom ? Size - 1 - y : 99, left ? x : 99, right ? Size - 1 - x : 99});
        p.Set(x, y, B(r, g, b, d == 0 || d == Border - 1 ? 100 : 70));
      }
    f.Put(i, p);
  }
  f.SetPalette(BasePalette());
  f.Write(dir / name);
}

// OBJ10.SPR: the pop-up frame. Corners 12 x 10 (0 top left, 1 top right,
// 2 bottom left, 3 bottom right), the top and bottom edges 32 x 10 (4, 5),
// the left and right sides 12 x 32 (6, 7), and the divider above the
// buttons 32 x 4 (8); each drawn from its top left corner.
void WritePopUpFrame(const fs::path& dir) {
  SpriteFile f(10);
  const int size[9][2] = {{12, 10}, {12, 10}, {12, 10}, {12, 10}, {32, 10}, {32, 10}, {12, 32}, {12, 32}, {32, 4}};
  for (int i = 0; i < 9; i++) {
    const int w = size[i][0], h = size[i][1];
    Picture p(w, h, 0, 0);
    p.Fill(0, 0, w, h, B(150, 150, 185, 100));
    // The inset leaves a two-pixel rim, so a 12 x 10 corner has an 8 x 6 middle. The divider is
    // only 4 high and gets a middle of height 0, so the next line draws its dark band over rows 1
    // and 2 instead.
    p.Fill(2, 2, w - 4, h - 4, B(110, 110, 150, 100));
    if (i == 8) p.Fill(0, 1, w, 2, B(60, 60, 90, 100));
    f.Put(i, p);
  }
  f.SetPalette(BasePalette());
  f.Write(dir / "OBJ10.SPR");
}

// A slider's parts: 0 the track, 1 the knob, 2 the knob while it is held.
// The knob is drawn 4 + the value's share of (width - 18) pixels in.
Picture SliderPart(int i) {
  if (i == 0) {
    Picture t(128, 14, 0, 0);
    t.Fill(4, 5, 120, 4, B(30, 30, 36));
    t.Fill(4, 9, 120, 1, B(200, 200, 210));
    return t;
  }
  Picture k(10, 14, 0, 0);
  const uint8_t face = i == 1 ? B(210, 180, 60) : B(160, 130, 40);
  k.Fill(0, 0, 10, 14, B(60, 50, 20));
  k.Fill(1, 1, 8, 12, face);
  k.Fill(4, 3, 2, 8, B(90, 70, 20));
  return k;
}

// The other numbered object files: small pictures of their own, with shadows where the load asks.
void WriteNumbered(const fs::path& dir) {
  WriteFramePieces(dir, "OBJ05.SPR", spr::Obj05Entries, 200, 180, 120);
  WritePopUpFrame(dir);
  for (int n : {2, 4, 6, 8, 9, 11, 12, 13, 14}) {  // OBJ07 holds the houses' list pictures
    SpriteFile f(16), s(16);
    for (int i = 0; i < 16; i++) {
      // The file number shifts the starting kind and picks the tint, so the files differ: OBJ02
      // begins with a lamp at tint 2, OBJ09 with a bush or park at tint 1.
      Picture p = Scenery(i + n, n % 4, B);
      // The replacement has to come before both puts, so that the picture and its shadow are made
      // from the same shape.
      if (n == 14 && i < 3) p = SliderPart(i);  // the sliders' track and knob
      f.Put(i, p);
      s.PutShadow(i, ShadowOf(p, 1));
    }
    f.SetPalette(BasePalette());
    char name[32];
    std::snprintf(name, sizeof name, "OBJ%02d.SPR", n);
    f.Write(dir / name);
    // Shadows are built for every file in the loop but saved only for these three.
    if (n == 2 || n == 4 || n == 9) {
      std::snprintf(name, sizeof name, "OBJ%02d.SHD", n);
      s.Write(dir / name);
    }
  }
}

}  // namespace

void WriteObjectSprites(const fs::path& root) {
  const fs::path dir = DataFolder(root);
  WriteObjects(dir);
  WriteLevelFiles(dir);
  WriteNumbered(dir);
}

// The characters: MEN.SPR (every character type with its animations, in team
// colours), MEN2.SPR (the rising spirit and the selected-man pointer) and the
// MENSHAD files (ground marks and shadows).
#include <algorithm>

#include "man_looks.h"
#include "media/sprite_numbers.h"
#include "sprite_file.h"
#include "writers.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
  int r, g, b;
};

enum class Body { Person, Child, Big, Dog, Roach, Ghost, Brazier, Bomb, Beacon, Bribe, None };
enum class Hat { None, HardHat, Cap, Fedora, Helmet, Hood, Hair, Mohawk, Bald, Tonsure, Beanie };

// Marks that set one look apart at a glance.
enum Extra : unsigned {
  BareArms = 1,    // sleeveless: the arms in skin, wristbands in team colours
  Vest = 2,        // an open vest over a bare chest, a belt in team colours
  Stole = 4,       // a stole in team colours down the front, a book in the left hand
  Goggles = 8,     // dark goggles over the eyes
  Dynamite = 16,   // a bundle of red sticks in the left hand
  MiniDress = 32,  // a short dress over bare legs and heels
  BigHair = 64,    // hair down to the shoulders, wide
  HandBag = 128,   // a bag in the left hand and a ribbon in the hair, in team colours
  ArmsOut = 256,   // arms held out in front whatever the pose
  TeamHat = 512,   // the headgear in team colours
  TeamHem = 1024,  // the hem of a sheet in team colours
  ArmBand = 2048,  // a rag in team colours round the left arm
};

struct Look {
  Body body;
  Rgb skin, hair, top, legs, shoes;
  bool teamTop;   // the top in team colours
  bool teamTrim;  // a tie, band or stripe in team colours
  Hat hat;
  Rgb hatColour;
  bool dress, badge, collar, box, robe;
  bool kit;  // a tool bag in the left hand
  unsigned extras = 0;  // Extra marks
};

constexpr Rgb Skin{232, 184, 140}, Dark{40, 40, 48}, Navy{30, 40, 110}, Denim{60, 80, 150}, Brown{110, 70, 40},
    White{240, 240, 240}, Grey{128, 128, 128}, Black{16, 16, 16}, Yellow{250, 210, 30}, Red{200, 40, 40},
    Green{60, 150, 60}, Pink{250, 120, 190}, Tan{190, 150, 90}, Zombie{120, 170, 100}, Purple{120, 60, 150};

constexpr Rgb Headgear(HeadgearRgb c) { return {c.r, c.g, c.b}; }

// One look per character type, in type order.
const Look Looks[spr::CharTypeCount] = {
    // Worker: team overalls, white hard hat.
    {Body::Person, Skin, Brown, Grey, Grey, Brown, true, false, Hat::HardHat, Headgear(WorkerHardHat), false, false, false, false, false, false},
    // Fixer: team shirt, jeans, red cap, tool bag.
    {Body::Person, Skin, Brown, Grey, Denim, Black, true, false, Hat::Cap, Headgear(FixerCap), false, false, false, false, false, true},
    // Gangster: black suit, team tie, wide fedora.
    {Body::Person, Skin, Black, Black, Black, Black, false, true, Hat::Fedora, Headgear(GangsterHat), false, false, false, false, false, false},
    // Cousin, TenantM, TenantF, Child1..3.
    {Body::Person, Skin, Brown, Green, Tan, Brown, false, false, Hat::Hair, Brown, false, false, false, false, false, false},
    {Body::Person, Skin, Dark, Tan, Denim, Brown, false, false, Hat::Hair, Dark, false, false, false, false, false, false},
    {Body::Person, Skin, Yellow, Red, Red, Black, false, false, Hat::Hair, Yellow, true, false, false, false, false, false},
    {Body::Child, Skin, Brown, Yellow, Denim, Red, false, false, Hat::Hair, Brown, false, false, false, false, false, false},
    {Body::Child, Skin, Dark, Green, Tan, Black, false, false, Hat::Hair, Dark, false, false, false, false, false, false},
    {Body::Child, Skin, Yellow, Pink, Pink, White, false, false, Hat::Hair, Yellow, true, false, false, false, false, false},
    // Bruto: big and bald, bare arms, open leather vest, team belt and wristbands.
    {Body::Big, Skin, Skin, Rgb{120, 70, 35}, Dark, Black, false, false, Hat::Bald, Skin, false, false, false, false, false,
     false, BareArms | Vest},
    // Priest: black robe, white collar, grey fringe round a bald crown, team stole, a book.
    {Body::Person, Skin, Grey, Black, Black, Black, false, false, Hat::Tonsure, Grey, false, false, true, false, true, false,
     Stole},
    // Sabot: tall mohawk in team colours, goggles, purple top, dynamite in hand.
    {Body::Person, Skin, Rgb{90, 70, 50}, Purple, Dark, Black, false, false, Hat::Mohawk, Green, false, false, false, false, false, false,
     Goggles | Dynamite | TeamHat},
    // Ghost: a sheet with a hem in team colours.
    {Body::Ghost, White, White, White, White, White, false, false, Hat::None, White, false, false, false, false, false, false,
     TeamHem},
    // Hoods: grey hoodie.
    {Body::Person, Skin, Dark, Grey, Dark, White, false, true, Hat::Hood, Grey, false, false, false, false, false, false},
    // Hooker: a short hot-pink dress, bare legs, red heels, big red hair, a bag in team colours.
    {Body::Person, Skin, Red, Rgb{255, 40, 170}, Skin, Red, false, false, Hat::Hair, Red, true, false, false, false, false,
     false, MiniDress | BigHair | HandBag},
    // Zombie: green skin, arms held out in front.
    {Body::Person, Zombie, Dark, Brown, Grey, Dark, false, false, Hat::Hair, Dark, false, false, false, false, false, false,
     ArmsOut | ArmBand},
    // Police: navy uniform, tall helmet, silver badge.
    {Body::Person, Skin, Dark, Navy, Navy, Black, false, false, Hat::Helmet, Navy, false, true, false, false, false, false},
    // Cockroach, Dog.
    {Body::Roach, Brown, Brown, Brown, Brown, Brown, false, false, Hat::None, Brown, false, false, false, false, false, false},
    {Body::Dog, Tan, Brown, Tan, Tan, Brown, false, false, Hat::None, Brown, false, false, false, false, false, false},
    // Delivery: brown uniform with a parcel.
    {Body::Person, Skin, Brown, Brown, Brown, Black, false, false, Hat::Cap, Brown, false, false, false, true, false, false},
    // TenantM, TenantF again.
    {Body::Person, Skin, Dark, Tan, Denim, Brown, false, false, Hat::Hair, Dark, false, false, false, false, false, false},
    {Body::Person, Skin, Yellow, Red, Red, Black, false, false, Hat::Hair, Yellow, true, false, false, false, false, false},
    // Brazier, Bomb, Waster, Beacon, Bribe, Dummy.
    {Body::Brazier, Grey, Grey, Grey, Grey, Grey, false, false, Hat::None, Grey, false, false, false, false, false, false},
    {Body::Bomb, Black, Black, Black, Black, Black, false, false, Hat::None, Black, false, false, false, false, false, false},
    // Waster: a woolly hat in team colours, scruffy brown and grey.
    {Body::Person, Skin, Grey, Brown, Grey, Brown, false, false, Hat::Beanie, Grey, false, false, false, false, false, false,
     TeamHat},
    {Body::Beacon, Navy, Navy, Navy, Navy, Navy, false, false, Hat::None, Navy, false, false, false, false, false, false},
    {Body::Bribe, Green, Green, Green, Green, Green, false, false, Hat::None, Green, false, false, false, false, false, false},
    {Body::None, Black, Black, Black, Black, Black, false, false, Hat::None, Black, false, false, false, false, false, false},
};

struct Pose {
  int step = 0;       // walking: -2..2, how far the left foot is ahead
  int armL = 0, armR = 0;  // 0 down, 1 forward, 2 raised, 3 high
  int lean = 0;       // sideways lean of the upper body
  int fall = 0;       // 0 standing, 1 falling, 2 lying
  bool back = false;  // seen from behind
  bool flash = false; // being hit
  bool tool = false;  // holding a tool up
  bool load = false;  // carrying a load over the head
  int frame = 0;      // animation counter for the non-people
};

uint8_t C(const Rgb& c, int percent = 100) { return SpriteSet().Shade(c.r, c.g, c.b, percent); }

// The standing figure, feet at the hot spot.
Picture Standing(const Look& L, Pose p) {
  const auto has = [&](unsigned e) { return (L.extras & e) != 0; };
  if (has(ArmsOut)) {
    if (p.armL == 0) p.armL = 1;
    if (p.armR == 0) p.armR = 1;
  }
  const int H = L.body == Body::Child ? 17 : L.body == Body::Big ? 31 : 26;
  const int W = L.body == Body::Big ? 6 : L.body == Body::Child ? 3 : 4;  // half the shoulder width
  Picture pic(2 * W + 14, H + 10, -W - 7, -H - 8);
  const int hipY = -H * 45 / 100, shoulderY = -H * 78 / 100, headY = -H * 88 / 100;
  const uint8_t top = L.teamTop ? TeamColour(0) : C(L.top), topDark = L.teamTop ? TeamColour(1) : C(L.top, 70);
  const uint8_t legs = C(L.legs), shoes = C(L.shoes), skin = C(L.skin), hair = C(L.hair), outline = C(Black);
  // Legs.
  if (!L.robe && (has(MiniDress) || !L.dress)) {
    int left = p.step, right = -p.step;
    pic.Fill(-W + 1, hipY, W - 1, -hipY - 1 - std::max(left, 0), legs);
    pic.Fill(1, hipY, W - 1, -hipY - 1 - std::max(right, 0), legs);
    pic.Fill(-W, -2 - std::max(left, 0), W, 2, shoes);
    pic.Fill(1, -2 - std::max(right, 0), W, 2, shoes);
    if (has(MiniDress)) {
      // Heels under the shoes, the skirt over the thighs.
      pic.Set(-W, -std::max(left, 0), shoes);
      pic.Set(W, -std::max(right, 0), shoes);
      pic.Polygon({-W - 1, hipY + 5, W + 1, hipY + 5, W, hipY, -W, hipY}, C(L.top, 85));
    }
  } else {
    pic.Polygon({-W - 1, -2, W, -2, W - 1, hipY, -W + 1, hipY}, topDark);
    pic.Fill(-W + 1, -2, W - 1, 2, shoes);
    pic.Fill(1, -2, W - 2, 2, shoes);
  }
  // Body.
  const int l = p.lean;
  pic.Polygon({-W + l, shoulderY, W + l, shoulderY, W, hipY, -W, hipY}, top);
  pic.Fill(-W, hipY - 1, 2 * W + 1, 2, has(Vest) ? TeamColour(0) : topDark);
  if (has(Vest) && !p.back) pic.Fill(l - 1, shoulderY + 1, 3, hipY - shoulderY - 3, skin);
  if (has(Stole)) {
    if (p.back) {
      pic.Fill(-W + l, shoulderY + 1, 2 * W + 1, 1, TeamColour(0));
    } else {
      pic.Fill(-2 + l, shoulderY + 1, 1, hipY + 6 - shoulderY, TeamColour(0));
      pic.Fill(2 + l, shoulderY + 1, 1, hipY + 6 - shoulderY, TeamColour(0));
    }
  }
  if (L.teamTrim && !p.back) pic.Fill(l, shoulderY + 1, 1, hipY - shoulderY - 3, TeamColour(2));
  if (L.teamTrim && p.back) pic.Fill(-W + l, shoulderY + 3, 2 * W + 1, 2, TeamColour(3));
  if (L.badge && !p.back) pic.Fill(-W + 2 + l, shoulderY + 3, 2, 2, C(White));
  if (L.collar && !p.back) pic.Fill(-1 + l, shoulderY, 3, 1, C(White));
  // Arms: from the shoulders, by pose.
  auto arm = [&](int side, int a) {
    int sx = side * (W + 1) + l, sy = shoulderY + 1;
    int ex = sx + side * (a == 3 ? 1 : 2), ey = a == 0 ? hipY + 1 : a == 1 ? sy + 4 : a == 2 ? sy - 4 : sy - 8;
    if (a == 1) ex = sx + side * 4;
    pic.Line(sx, sy, ex, ey, has(BareArms) ? C(L.skin, 85) : topDark, 2);
    pic.Fill(ex - 1, ey, 2, 2, skin);
    if (has(BareArms)) pic.Fill(ex - 1, ey - 1, 2, 1, TeamColour(0));
    return std::pair<int, int>(ex, ey);
  };
  auto lh = arm(-1, p.armL);
  if (has(ArmBand)) pic.Fill(-W - 2 + l, shoulderY + 2, 2, 2, TeamColour(0));
  auto rh = arm(1, p.armR);
  if (p.tool) pic.Line(rh.first, rh.second, rh.first + 3, rh.second - 5, C(Grey, 80), 2);
  if (L.kit && !p.load) {
    // The tool bag hangs from the left hand.
    const int bx = lh.first - 3, by = lh.second + 2;
    pic.Fill(bx, by, 6, 4, C(Rgb{150, 90, 30}));
    pic.Fill(bx, by, 6, 1, C(Rgb{150, 90, 30}, 60));
    pic.Fill(bx + 2, by - 1, 2, 1, C(Grey, 60));
  }
  if (!p.load) {
    const int bx = lh.first - 2, by = lh.second + 2;
    if (has(Stole)) {
      // A prayer book with its pages to the front.
      pic.Fill(bx, by - 1, 4, 5, C(Rgb{120, 20, 30}));
      pic.Fill(bx + 1, by, 2, 3, C(White));
    }
    if (has(Dynamite)) {
      // Three red sticks tied together, a lit fuse.
      pic.Fill(bx - 1, by, 6, 5, C(Red));
      pic.Fill(bx + 1, by, 1, 5, C(Red, 55));
      pic.Fill(bx + 3, by, 1, 5, C(Red, 55));
      pic.Fill(bx - 1, by + 2, 6, 1, C(Tan));
      pic.Set(bx + 2, by - 1, C(Brown));
      pic.Set(bx + 2, by - 2, C(Yellow));
    }
    if (has(HandBag)) {
      pic.Fill(bx, by + 1, 5, 3, TeamColour(0));
      pic.Fill(bx + 1, by, 3, 1, TeamColour(1));
    }
  }
  // Head.
  const int hx = l;
  if (has(BigHair)) {
    pic.Ellipse(hx, headY - 1, 5, 4, hair);
    pic.Fill(hx - 5, headY, 3, 5, hair);
    pic.Fill(hx + 3, headY, 3, 5, hair);
  }
  pic.Ellipse(hx, headY, 3, 3, p.back ? hair : skin);
  if (!p.back) {
    pic.Set(hx - 1, headY, C(Black));
    pic.Set(hx + 1, headY, C(Black));
    if (L.hat != Hat::Bald && L.hat != Hat::Tonsure) pic.Fill(hx - 3, headY - 3, 7, 1, hair);
    if (has(Goggles)) {
      pic.Fill(hx - 3, headY - 1, 7, 2, C(Dark));
      pic.Set(hx - 1, headY - 1, C(Rgb{140, 210, 255}));
      pic.Set(hx + 2, headY - 1, C(Rgb{140, 210, 255}));
    }
  } else if (has(Goggles)) {
    pic.Fill(hx - 3, headY - 1, 7, 1, C(Dark));
  }
  switch (L.hat) {
    case Hat::HardHat:
      pic.Ellipse(hx, headY - 3, 4, 2, C(L.hatColour));
      pic.Fill(hx - 5, headY - 2, 11, 1, C(L.hatColour, 80));
      break;
    case Hat::Cap:
      pic.Fill(hx - 3, headY - 4, 7, 2, C(L.hatColour));
      pic.Fill(p.back ? hx - 2 : hx, headY - 2, 5, 1, C(L.hatColour, 70));
      break;
    case Hat::Fedora:
      pic.Fill(hx - 6, headY - 3, 13, 1, C(L.hatColour));
      pic.Fill(hx - 3, headY - 7, 7, 4, C(L.hatColour));
      pic.Fill(hx - 3, headY - 4, 7, 1, TeamColour(0));
      break;
    case Hat::Helmet:
      pic.Polygon({hx - 3, headY - 2, hx + 3, headY - 2, hx + 2, headY - 9, hx - 2, headY - 9}, C(L.hatColour));
      pic.Fill(hx - 4, headY - 2, 9, 1, C(L.hatColour, 70));
      if (!p.back) pic.Fill(hx, headY - 6, 1, 2, C(White));
      break;
    case Hat::Hood:
      pic.Ellipse(hx, headY - 1, 4, 4, C(L.hatColour, 80));
      if (!p.back) pic.Ellipse(hx, headY, 2, 2, skin);
      break;
    case Hat::Mohawk: {
      const uint8_t crest = has(TeamHat) ? TeamColour(0) : C(L.hatColour);
      // Spikes standing up from a shaved head, the tallest in the middle.
      static const int spike[3] = {5, 8, 5};
      for (int i = 0; i < 3; i++) pic.Fill(hx - 3 + 3 * i, headY - 2 - spike[i], 1 + (i == 1), spike[i], crest);
      pic.Fill(hx - 3, headY - 4, 8, 2, crest);
      break;
    }
    case Hat::Beanie: {
      const uint8_t wool = has(TeamHat) ? TeamColour(0) : C(L.hatColour);
      pic.Ellipse(hx, headY - 3, 3, 2, wool);
      pic.Fill(hx - 3, headY - 3, 7, 2, wool);
      pic.Fill(hx - 3, headY - 2, 7, 1, has(TeamHat) ? TeamColour(1) : C(L.hatColour, 70));
      pic.Set(hx, headY - 6, has(TeamHat) ? TeamColour(2) : C(White));
      break;
    }
    case Hat::Bald:
      // A shaved head under heavy brows.
      if (!p.back) pic.Fill(hx - 2, headY - 1, 5, 1, C(Dark));
      pic.Set(hx + 1, headY - 2, C(White, 90));
      break;
    case Hat::Tonsure:
      // A grey fringe round a bald crown.
      pic.Fill(hx - 3, headY - 2, 2, 2, hair);
      pic.Fill(hx + 2, headY - 2, 2, 2, hair);
      if (p.back) pic.Ellipse(hx, headY - 2, 1, 1, skin);
      break;
    case Hat::Hair:
      pic.Fill(hx - 3, headY - 4, 7, 2, hair);
      if (L.dress) pic.Fill(hx - 4, headY - 3, 2, 6, hair), pic.Fill(hx + 3, headY - 3, 2, 6, hair);
      if (has(HandBag)) pic.Fill(hx - 2, headY - 4, 5, 1, TeamColour(0));
      break;
    case Hat::None:
      break;
  }
  if (L.box || p.load) {
    int by = p.load ? headY - 12 : shoulderY + 2;
    pic.Fill(-4, by, 9, 6, C(Tan));
    pic.Fill(-4, by + 2, 9, 1, C(Brown));
  }
  if (p.flash) pic.Ellipse(W + 3, shoulderY - 2, 2, 2, C(White));
  (void)outline;
  return pic;
}

bool IsTeamColour(uint8_t c) {
  for (int shade = 0; shade < 5; shade++)
    if (c == TeamColour(shade)) return true;
  return false;
}

// A standing figure laid over: 1 half-way down, 2 flat on the ground. Where
// two pixels land on one, a team colour stays on top.
Picture Fallen(const Picture& s, int fall) {
  const int H = -s.yoff;
  Picture out(2 * H + s.w, H + 4, -H - s.w / 2, -H - 2);
  for (int y = s.yoff; y < s.yoff + s.h; y++)
    for (int x = s.xoff; x < s.xoff + s.w; x++) {
      uint8_t c = s.Get(x, y);
      if (!c) continue;
      // Going down backwards, or lying with the head to the right.
      const int ox = fall == 1 ? x + y / 2 : -y - H / 2, oy = fall == 1 ? y * 2 / 3 : x * 2 / 3 - 3;
      if (!IsTeamColour(out.Get(ox, oy)) || IsTeamColour(c)) out.Set(ox, oy, c);
    }
  return out;
}

Picture Animal(const Look& L, const Pose& p) {
  if (L.body == Body::Roach) {
    Picture pic(12, 8, -6, -7);
    pic.Ellipse(0, -3, 4, 2, C(L.top));
    pic.Set(p.back ? -5 : 5, -4, C(Black));
    for (int k = -3; k <= 3; k += 3) pic.Set(k + ((p.step / 2) & 1), -1, C(Black)), pic.Set(k, -6, C(Black));
    if (p.fall) pic.Fill(-4, -3, 9, 1, C(Red));
    return pic;
  }
  // Dog: a side view; the back view faces the other way.
  Picture pic(26, 16, -13, -15);
  int dir = p.back ? -1 : 1;
  pic.Ellipse(0, -7, 7, 3, C(L.top));
  pic.Ellipse(dir * 8, -10, 3, 3, C(L.top));
  pic.Fill(dir * 10, -10, dir > 0 ? 2 : -2, 2, C(L.hair));
  pic.Set(dir * 9, -11, C(Black));
  pic.Fill(-dir * 9, -9, dir > 0 ? -3 : 3, 1, C(L.hair));
  // The legs swing with the stride (the walk's steps go by twos).
  for (int k : {-5, -2, 3, 6}) pic.Fill(k + ((k + p.step / 2) & 1), -4, 2, 4 - (p.fall ? 2 : 0), C(L.hair));
  if (p.tool) pic.Fill(dir * 11, -8, 2, 2, C(White));  // bared teeth while attacking
  pic.Outline(C(Black));
  if (p.fall) return Fallen(pic, 1);
  return pic;
}

Picture Thing(const Look& L, const Pose& p) {
  Picture pic(24, 34, -12, -32);
  switch (L.body) {
    case Body::Ghost: {
      int wob = p.frame & 1;
      pic.Polygon({-6, -4, 6, -4, 6, -18, -6, -18}, C(White));
      pic.Ellipse(0, -19, 6, 6, C(White));
      const uint8_t hem = (L.extras & TeamHem) ? TeamColour(0) : C(White, 90);
      pic.Fill(-6, -5, 13, 1, hem);
      for (int k = -6; k <= 6; k += 3) pic.Fill(k, -4, 2, 2 + ((k / 3 + wob) & 1), hem);
      if (!p.back) pic.Fill(-3, -21, 2, 3, C(Black)), pic.Fill(2, -21, 2, 3, C(Black));
      break;
    }
    case Body::Brazier: {
      pic.Fill(-5, -10, 11, 10, C(Grey, 70));
      pic.Fill(-5, -8, 11, 1, C(Grey, 40));
      pic.Fill(-5, -4, 11, 1, C(Grey, 40));
      int f = p.frame % 3;
      pic.Polygon({-5, -10, 5, -10, 2 + f, -18 - f, 0, -22 + f, -2 - f, -17}, C(Rgb{250, 140, 20}));
      pic.Polygon({-2, -10, 2, -10, 0, -16 - f}, C(Yellow));
      break;
    }
    case Body::Bomb:
      pic.Ellipse(0, -6, 6, 6, C(Black, 100));
      pic.Set(-2, -9, C(Grey));
      pic.Line(3, -11, 5, -15, C(Brown));
      if (p.frame & 1) pic.Ellipse(5, -16, 2, 2, C(Yellow));
      break;
    case Body::Beacon:
      pic.Fill(-1, -14, 3, 14, C(Grey));
      pic.Ellipse(0, -17, 4, 3, (p.frame & 1) ? C(Rgb{80, 140, 255}) : C(Navy));
      break;
    case Body::Bribe:
      pic.Ellipse(0, -6, 6, 6, C(Green, 70));
      pic.Fill(-2, -13, 5, 2, C(Brown));
      pic.Fill(-1, -9, 3, 1, C(Yellow)), pic.Fill(-1, -6, 3, 1, C(Yellow)), pic.Fill(-1, -3, 3, 1, C(Yellow));
      pic.Fill(0, -10, 1, 8, C(Yellow));
      break;
    default:
      break;
  }
  if (p.fall == 2) pic.Fill(-8, -2, 17, 2, C(Grey, 50));
  pic.Outline(C(Black));
  return pic;
}

Picture Draw(const Look& L, Pose p) {
  if (L.body == Body::Dog || L.body == Body::Roach) return Animal(L, p);
  if (L.body != Body::Person && L.body != Body::Child && L.body != Body::Big) return Thing(L, p);
  Picture s = Standing(L, p);
  if (p.fall) s = Fallen(s, p.fall);
  s.Outline(C(Black));
  return s;
}

// The poses of one action, frame by frame.
std::vector<Pose> ActionPoses(int action) {
  std::vector<Pose> v;
  auto add = [&](Pose p) { v.push_back(p), v.back().frame = int(v.size()) - 1; };
  switch (action) {
    case spr::CharWalk:
      for (int s : {2, 0, -2, 0}) add(Pose{s, s < 0 ? 1 : 0, s > 0 ? 1 : 0});
      break;
    case spr::CharStand:
      add(Pose{});
      break;
    case spr::CharIdle:
      add(Pose{0, 0, 2});
      add(Pose{0, 1, 0, 1});
      break;
    case spr::CharHit:
      add(Pose{0, 2, 2, -1, 0, false, true});
      add(Pose{0, 1, 1, -2, 0, false, true});
      break;
    case spr::CharDie:
      add(Pose{0, 2, 2, -2, 0, false, true});
      add(Pose{0, 2, 2, 0, 1});
      add(Pose{0, 0, 0, 0, 2});
      break;
    case spr::CharKnockedOut:
      add(Pose{0, 0, 0, 0, 2});
      break;
    case spr::CharAttack:
      add(Pose{1, 0, 3, -1, 0, false, false, true});
      add(Pose{0, 0, 2, 0, 0, false, false, true});
      add(Pose{-1, 1, 1, 1, 0, false, false, true});
      break;
    case spr::CharWork:
      add(Pose{0, 1, 3, 0, 0, false, false, true});
      add(Pose{0, 1, 2, 1, 0, false, false, true});
      add(Pose{0, 1, 1, 1, 0, false, false, true});
      break;
    case spr::CharSpecial:
      add(Pose{0, 3, 3});
      add(Pose{0, 2, 2, 0});
      break;
    case spr::CharCarry:
      add(Pose{2, 3, 3, 0, 0, false, false, false, true});
      add(Pose{-2, 3, 3, 0, 0, false, false, false, true});
      break;
  }
  return v;
}

void WriteMen(const fs::path& dir) {
  static const int actions[] = {spr::CharWalk,  spr::CharStand,  spr::CharIdle,   spr::CharHit,
                                spr::CharDie,   spr::CharKnockedOut, spr::CharAttack, spr::CharWork,
                                spr::CharSpecial, spr::CharCarry};
  SpriteFile f(spr::CharTypeCount * spr::CharStride);
  for (int type = 0; type < spr::CharTypeCount; type++) {
    const Look& L = Looks[type];
    if (L.body == Body::None) continue;
    for (int a : actions) {
      std::vector<Pose> poses = ActionPoses(a);
      for (size_t n = 0; n < poses.size(); n++) {
        Pose front = poses[n], back = poses[n];
        back.back = true;
        int at = type * spr::CharStride + a + 2 * int(n);
        f.Put(at, Draw(L, front));
        f.Put(at + 1, Draw(L, back));
      }
    }
  }
  f.Write(dir / "MEN.SPR");  // team-coloured set: no palette of its own
}

uint8_t MenColour(const Rgb& c, int percent = 100) { return BaseColours().Shade(c.r, c.g, c.b, percent); }

void WriteMen2(const fs::path& dir) {
  SpriteFile f(spr::Men2Entries);
  // The rising spirit: a pale figure that thins out as it rises.
  for (int i = 0; i < spr::Men2SpiritCount; i++) {
    Picture p(16, 30, -8, -29);
    int rise = i * 2;
    p.Ellipse(0, -22 - rise / 2, 3, 3, MenColour({200, 230, 255}));
    p.Polygon({-4, -18 - rise / 2, 4, -18 - rise / 2, 2 + (i & 1), -4 - rise / 3, -2 - (i & 1), -4 - rise / 3},
              MenColour({200, 230, 255}, 100 - 5 * i));
    p.Fill(-6, -16 - rise / 2, 3, 1, MenColour({220, 240, 255}));
    p.Fill(4, -16 - rise / 2, 3, 1, MenColour({220, 240, 255}));
    f.Put(spr::Men2SpiritFirst + i, p);
  }
  // The pointer over a selected man: a down arrow in the team's ramp.
  Picture arrow(11, 10, -5, -9);
  arrow.Polygon({-5, -9, 5, -9, 0, -1}, TeamRamp(6));
  arrow.Polygon({-2, -9, 2, -9, 0, -5}, TeamRamp(7));
  arrow.Outline(MenColour({0, 0, 0}));
  f.Put(spr::Men2Pointer, arrow);
  f.Write(dir / "MEN2.SPR");
}

void WriteMenShad(const fs::path& dir) {
  SpriteFile marks(spr::MenShadEntries), shadows(spr::MenShadEntries);
  static const int rx[4] = {4, 6, 9, 12}, ry[4] = {2, 3, 4, 4};
  for (int i = 0; i < spr::MenShadEntries; i++) {
    // A ring on the ground in the team's ramp, and the ground shadow.
    Picture ring(2 * rx[i] + 5, 2 * ry[i] + 5, -rx[i] - 2, -ry[i] - 2);
    ring.Ellipse(0, 0, rx[i] + 2, ry[i] + 2, TeamRamp(5));
    ring.Ellipse(0, 0, rx[i], ry[i], 0);
    marks.Put(i, ring);
    Mask m(2 * rx[i] + 1 + 4, 2 * ry[i] + 1, -rx[i] + 1, -ry[i]);
    m.Ellipse(3, 0, rx[i], ry[i]);
    shadows.PutShadow(i, m);
  }
  marks.Write(dir / "MENSHAD.SPR");
  shadows.Write(dir / "MENSHAD.SHD");
}

}  // namespace

Picture CharacterPicture(int type, int action, int frame, bool back) {
  if (type < 0 || type >= spr::CharTypeCount) return Picture();
  const std::vector<Pose> poses = ActionPoses(action);
  if (poses.empty()) return Picture();
  Pose p = poses[size_t(frame) % poses.size()];
  p.back = back;
  return Draw(Looks[type], p);
}

void WritePeopleSprites(const fs::path& root) {
  fs::path dir = DataFolder(root);
  WriteMen(dir);
  WriteMen2(dir);
  WriteMenShad(dir);
}

// The control panel's button pictures: the faces in their four states, the
// panel row's pictures and the gadget pages' captions, each a small drawing
// with a word under it that says what the button does.
#include "panel_buttons.h"

#include <string>

#include "art_words.h"
#include "canvas.h"
#include "media/sprite_numbers.h"

namespace {

using Colour = uint8_t (*)(int, int, int, int);

constexpr int RowWideSize = 10;  // the double-byte captions' height on the panel row's buttons

// A word in the block font on a picture, its pixels only; a word wider than
// the picture is squeezed to fit across it.
// wideSize: the double-byte letters' height (0 the block font's usual one).
void Word(Picture& p, const std::string& text, int cx, int y, uint8_t c, int wideSize = 0) {
  // One column is kept free at each side. Here cx and y count from the picture's own corner; xoff
  // and yoff are added only for p.Set.
  const int tw = BlockTextWidth(text, wideSize), room = p.w - 2;
  if (tw <= room) {
    // The text is drawn on a blank scratch canvas with 255 as a marker, and only the marked pixels
    // are copied in colour c, so whatever the picture already holds shows between the letters.
    Canvas k(p.w, p.h, 0);
    k.Text(text, cx, y, 1, 255, true, wideSize);
    for (int yy = 0; yy < p.h; yy++)
      for (int xx = 0; xx < p.w; xx++)
        if (k.px[size_t(yy) * p.w + xx] == 255) p.Set(xx + p.xoff, yy + p.yoff, c);
    return;
  }
  NoteTooWide(text, tw, room);
  // This canvas is as wide as the whole word and the text starts at column 0. The squeezed word
  // spans the picture, so cx plays no part.
  Canvas k(tw, p.h, 0);
  k.Text(text, 0, y, 1, 255, false, wideSize);
  // Each text column sx is mapped to 1 + sx * room / tw. In a picture 43 wide, room is 41, and a
  // word 60 wide puts its column 59 at 1 + 40 = 41, leaving column 42 free. Where several columns
  // fall on one, a marked pixel is kept whatever its neighbours hold, because blank ones are
  // skipped.
  for (int yy = 0; yy < p.h; yy++)
    for (int sx = 0; sx < tw; sx++)
      if (k.px[size_t(yy) * tw + sx] == 255) p.Set(1 + sx * room / tw + p.xoff, yy + p.yoff, c);
}

// The drawings, centred on (cx, cy), about 2r across.
enum Shape {
  shNone, shHouse, shMan, shMen, shArrowHome, shCross, shWrench, shCoin, shUp, shDown, shLeft, shRight, shHand,
  shTarget, shClock, shBook, shLetter, shGun, shBed, shStar, shHammer, shFlag, shEye, shBars, shCog, shMap,
  shQuestion, shTick, shPause, shPlay, shFast, shBadge, shPillar, shRadar, shGraph, shSkull,
};

// Draws one shape with its later parts painted over the earlier ones, so the order of the calls
// within a case matters. Shapes made of others call back into Draw with a shifted centre and a
// smaller r. Some details have fixed sizes and do not follow r, so a new size needs a look at each
// shape used with it. The callers here pass r from 4 to 10.
void Draw(Picture& p, Shape s, int cx, int cy, int r, Colour col) {
  const uint8_t ink = col(250, 250, 250, 100), dark = col(30, 30, 30, 100), red = col(230, 50, 40, 100),
                green = col(60, 200, 70, 100), yellow = col(250, 210, 50, 100), blue = col(70, 130, 240, 100),
                brown = col(150, 100, 50, 100);
  switch (s) {
    // Nothing is drawn, for entries that show a word alone.
    case shNone: break;
    case shHouse:
      // The wall is narrower than the roof: at r = 10 it is 16 columns from cx - 8, while the
      // roof's base runs from cx - 10 to cx + 10.
      p.Fill(cx - r + 2, cy, 2 * r - 4, r, col(220, 200, 160, 100));
      p.Polygon({cx - r, cy, cx, cy - r, cx + r, cy}, red);
      p.Fill(cx - 1, cy + r / 2, 3, r / 2, brown);
      break;
    case shMan:
      p.Ellipse(cx, cy - r + 3, 3, 3, col(232, 184, 140, 100));
      p.Fill(cx - 3, cy - r + 6, 7, r, green);
      // The legs start on the row just under the body, which ends at cy + 5 whatever r is; at r =
      // 10 they are four rows long.
      p.Fill(cx - 3, cy + 6, 3, r - 6, blue), p.Fill(cx + 1, cy + 6, 3, r - 6, blue);
      break;
    case shMen:
      // The centres are ten columns apart and a body is seven wide, which leaves three columns
      // between the two bodies.
      Draw(p, shMan, cx - 5, cy, r - 2, col);
      Draw(p, shMan, cx + 5, cy + 1, r - 2, col);
      break;
    case shArrowHome:
      // The house is moved right and shrunk to make room for the arrow, which is drawn after it so
      // that the head shows over the wall's edge.
      Draw(p, shHouse, cx + 4, cy, r - 3, col);
      p.Line(cx - r, cy, cx - 2, cy, yellow, 2);
      p.Polygon({cx - 3, cy - 4, cx + 1, cy, cx - 3, cy + 4}, yellow);
      break;
    case shCross:
      p.Line(cx - r + 2, cy - r + 2, cx + r - 2, cy + r - 2, red, 3);
      p.Line(cx - r + 2, cy + r - 2, cx + r - 2, cy - r + 2, red, 3);
      break;
    case shWrench:
      p.Line(cx - r + 2, cy + r - 2, cx + 3, cy - 3, col(190, 190, 200, 100), 3);
      p.Ellipse(cx + 4, cy - 4, 4, 4, col(190, 190, 200, 100));
      // A disc of entry 0 over the upper right of the head cuts out the jaw.
      p.Ellipse(cx + 6, cy - 6, 2, 2, 0);
      break;
    case shCoin:
      p.Ellipse(cx, cy, r - 2, r - 2, yellow);
      // Word adds the picture's offset itself, while Draw's centre already includes it, so it is
      // taken off here to avoid counting it twice.
      Word(p, "$", cx - p.xoff, cy - 2 - p.yoff, dark);
      break;
    // The four arrows reach r from the centre at the tip but only r / 2 behind it: at r = 10 this
    // one runs from cy - 10 down to cy + 5.
    case shUp: p.Polygon({cx - r, cy + r / 2, cx, cy - r, cx + r, cy + r / 2}, green); break;
    case shDown: p.Polygon({cx - r, cy - r / 2, cx, cy + r, cx + r, cy - r / 2}, green); break;
    case shLeft: p.Polygon({cx + r / 2, cy - r, cx - r, cy, cx + r / 2, cy + r}, yellow); break;
    case shRight: p.Polygon({cx - r / 2, cy - r, cx + r, cy, cx - r / 2, cy + r}, yellow); break;
    case shHand:
      p.Fill(cx - 4, cy - 2, 9, r, col(232, 184, 140, 100));
      // Four strips two columns wide stand side by side and overlap the palm's two top rows, so no
      // gap shows between them.
      for (int k = 0; k < 4; k++) p.Fill(cx - 4 + 2 * k, cy - r + 1, 2, r - 1, col(232, 184, 140, 100));
      break;
    case shTarget:
      // Painted from the largest disc to the smallest, as each covers the middle of the one
      // before.
      p.Ellipse(cx, cy, r - 1, r - 1, red);
      p.Ellipse(cx, cy, r - 4, r - 4, ink);
      p.Ellipse(cx, cy, 2, 2, red);
      break;
    case shClock:
      p.Ellipse(cx, cy, r - 1, r - 1, ink);
      // The hands stand at three o'clock: at r = 10 the upright one is 7 long and the level one 5.
      p.Line(cx, cy, cx, cy - r + 3, dark);
      p.Line(cx, cy, cx + r / 2, cy, dark);
      break;
    case shBook:
      p.Fill(cx - r + 1, cy - r + 3, 2 * r - 2, 2 * r - 5, col(220, 220, 200, 100));
      p.Fill(cx, cy - r + 3, 1, 2 * r - 5, dark);
      // The lines of writing stay on the left page: at r = 10 they cover cx - 7 to cx - 2, short
      // of the spine at cx.
      for (int k = 0; k < 3; k++) p.Fill(cx - r + 3, cy - r + 6 + 3 * k, r - 4, 1, dark);
      break;
    case shLetter:
      p.Fill(cx - r + 1, cy - r / 2, 2 * r - 2, r, ink);
      p.Line(cx - r + 1, cy - r / 2, cx, cy + 1, dark);
      p.Line(cx + r - 2, cy - r / 2, cx, cy + 1, dark);
      break;
    case shGun:
      p.Fill(cx - r + 1, cy - 3, 2 * r - 2, 4, col(90, 90, 100, 100));
      p.Fill(cx - r + 2, cy, 4, r - 2, brown);
      break;
    case shBed:
      p.Fill(cx - r + 1, cy, 2 * r - 2, 4, ink);
      p.Fill(cx - r + 1, cy - 4, 3, 10, brown);
      p.Fill(cx + 1, cy - 3, 7, 2, red);
      // A red cross above the bed, of fixed size whatever r is.
      p.Fill(cx - 1, cy - 7, 2, 7, red), p.Fill(cx - 4, cy - 4, 8, 2, red);
      break;
    case shStar:
      // Ten points clockwise from the top, outer and inner in turn.
      p.Polygon({cx, cy - r, cx + 3, cy - 2, cx + r, cy - 2, cx + 4, cy + 2, cx + 6, cy + r, cx, cy + 4, cx - 6, cy + r,
                 cx - 4, cy + 2, cx - r, cy - 2, cx - 3, cy - 2},
                yellow);
      break;
    case shHammer:
      p.Line(cx - r + 3, cy + r - 2, cx + 2, cy - 3, brown, 2);
      p.Fill(cx - 1, cy - r + 1, r, 5, col(160, 160, 170, 100));
      break;
    case shFlag:
      p.Fill(cx - r + 3, cy - r + 1, 2, 2 * r - 2, ink);
      p.Polygon({cx - r + 5, cy - r + 1, cx + r, cy - r / 2, cx - r + 5, cy}, red);
      break;
    case shEye:
      p.Ellipse(cx, cy, r, r / 2, ink);
      p.Ellipse(cx, cy, 3, 3, blue);
      break;
    case shBars:
      // The bars are a fixed four columns apart: at r = 10 they start at cx - 8, cx - 4, cx and cx
      // + 4.
      for (int k = 0; k < 4; k++) p.Fill(cx - r + 2 + 4 * k, cy - r + 2, 2, 2 * r - 3, col(160, 160, 170, 100));
      p.Fill(cx - r + 1, cy - r + 1, 2 * r - 2, 2, col(160, 160, 170, 100));
      break;
    case shCog:
      p.Ellipse(cx, cy, r - 2, r - 2, col(170, 170, 180, 100));
      // The teeth are 3 x 3 squares centred on the disc's rim, above and below here and to the
      // left and right in the next loop.
      for (int k = -1; k <= 1; k += 2) p.Fill(cx - 1, cy + k * (r - 2) - 1, 3, 3, col(170, 170, 180, 100));
      for (int k = -1; k <= 1; k += 2) p.Fill(cx + k * (r - 2) - 1, cy - 1, 3, 3, col(170, 170, 180, 100));
      p.Ellipse(cx, cy, 2, 2, dark);
      break;
    case shMap:
      p.Polygon({cx, cy - r + 1, cx + r, cy, cx, cy + r - 1, cx - r, cy}, green);
      p.Polygon({cx - 2, cy - 3, cx + 3, cy, cx - 2, cy + 3, cx - 6, cy}, brown);
      break;
    case shQuestion:
      p.Ellipse(cx, cy, r - 1, r - 1, blue);
      Word(p, "?", cx - p.xoff, cy - 2 - p.yoff, ink);
      break;
    case shTick:
      // Both strokes share the point (cx - 1, cy + r - 3), which joins them into one tick.
      p.Line(cx - r + 2, cy, cx - 1, cy + r - 3, green, 3);
      p.Line(cx - 1, cy + r - 3, cx + r - 1, cy - r + 2, green, 3);
      break;
    case shPause: p.Fill(cx - 5, cy - r + 2, 3, 2 * r - 4, ink), p.Fill(cx + 2, cy - r + 2, 3, 2 * r - 4, ink); break;
    case shPlay: p.Polygon({cx - 4, cy - r + 2, cx + 5, cy, cx - 4, cy + r - 2}, ink); break;
    case shFast:
      // The two triangles meet at cx and are eight columns wide each, which fits the r = 8 that
      // the small buttons pass.
      p.Polygon({cx - 8, cy - r + 3, cx, cy, cx - 8, cy + r - 3}, ink);
      p.Polygon({cx, cy - r + 3, cx + 8, cy, cx, cy + r - 3}, ink);
      break;
    case shBadge:
      p.Polygon({cx - r + 2, cy - r + 2, cx + r - 2, cy - r + 2, cx + r - 2, cy + 1, cx, cy + r - 1, cx - r + 2, cy + 1},
                blue);
      p.Ellipse(cx, cy - 1, 2, 2, yellow);
      break;
    case shPillar:
      p.Polygon({cx - r, cy - r / 2, cx, cy - r, cx + r, cy - r / 2}, ink);
      for (int k = 0; k < 3; k++) p.Fill(cx - r + 2 + k * (r - 1), cy - r / 2 + 1, 2, r, ink);
      p.Fill(cx - r, cy + r / 2 + 1, 2 * r, 2, ink);
      break;
    case shRadar:
      p.Polygon({cx, cy - r + 1, cx + r, cy, cx, cy + r - 1, cx - r, cy}, col(120, 90, 50, 100));
      p.Fill(cx - 2, cy - 2, 4, 4, green);
      p.Fill(cx + 3, cy, 3, 2, blue);
      break;
    case shGraph:
      // The top rises by as much as the height grows, so the bars of 3, 6, 9 and 12 rows all stand
      // on the same base line.
      for (int k = 0; k < 4; k++) p.Fill(cx - r + 2 + 4 * k, cy + r - 2 - 3 * (k + 1), 3, 3 * (k + 1), green);
      break;
    case shSkull:
      p.Ellipse(cx, cy - 1, r - 3, r - 3, ink);
      p.Fill(cx - 3, cy - 2, 2, 2, dark), p.Fill(cx + 2, cy - 2, 2, 2, dark);
      break;
  }
}

// A drawing and its word for one button. In RowArt and FixedArt the code is the sprite entry
// itself; in PageArt it is a gadget's code, which spr::PageCaption turns into an entry.
struct CaptionArt {
  int32_t code;
  Shape shape;
  const char* word;
};

// Every gadget-page button: what it shows.
const CaptionArt PageArt[] = {
    {551, shHand, "WAIT"},       {555, shHammer, "DEMOLISH"}, {554, shWrench, "AUTO FIX"}, {559, shArrowHome, "GO HOME"},
    {560, shBed, "HOSPITAL"},    {531, shEye, "FIND"},        {556, shCross, "DESELECT"}, {592, shGun, "WEAPONS"},
    {583, shCross, "CALL OFF"},  {565, shLeft, "BACK"},       {566, shMan, "WORKER"},     {567, shMan, "WORKER"},
    {574, shUp, "UPGRADE"},      {575, shQuestion, "UPGRADE?"}, {604, shMen, "TENANT"},   {590, shClock, "WAKE"},
    {580, shCoin, "SELL"},       {631, shCog, "GADGETS"},     {557, shWrench, "REPAIR"},  {672, shCog, "MAKE"},
    {570, shCross, "STOP"},      {571, shMan, "SEND OUT"},    {673, shNone, "1"},         {674, shNone, "2"},
    {675, shNone, "3"},          {676, shNone, "4"},          {581, shTarget, "ACT"},     {582, shEye, "FIND"},
    {603, shCoin, "BUY"},        {630, shTick, "LET"},        {640, shUp, "UP"},          {641, shDown, "DOWN"},
    {646, shBars, "RELEASE"},    {705, shCoin, "BUY"},        {706, shEye, "GO TO"},      {689, shCoin, "PAY TAX"},
    {532, shEye, "GO TO"},       {649, shLetter, "HELP"},     {650, shQuestion, "HINTS"}, {651, shBook, "TIPS"},
    {652, shLetter, "CHAT"},     {654, shBook, "DETAILS"},    {653, shFlag, "DOOR"},      {657, shHouse, "SET 1"},
    {658, shHouse, "SET 2"},     {659, shHouse, "SET 3"},     {660, shHouse, "SET 4"},    {661, shHouse, "SET 5"},
    {695, shArrowHome, "SEND"},  {692, shUp, "UP"},           {694, shCross, "DESELECT"},     {696, shEye, "FIND"},
    {693, shDown, "DOWN"},       {726, shUp, "UP"},           {727, shEye, "GO TO"},      {725, shDown, "DOWN"},
    {701, shHouse, "TO TENANT"}, {699, shWrench, "TO FIXER"}, {700, shGun, "TO GANG"},    {702, shMan, "TO WORKER"},
    {703, shMan, "HIRE"},        {677, shCoin, "LOAN"},       {678, shCoin, "REPAY"},     {679, shMen, "MEN"},
    {680, shCoin, "MONEY"},      {681, shGraph, "GRAPH"},     {589, shBadge, "BRIBE"},    {687, shGraph, "BARS"},
    {688, shGraph, "LINES"},     {682, shNone, "CASH"},       {683, shNone, "HOUSES"},    {684, shNone, "MOOD"},
    {685, shNone, "AREA"},       {686, shNone, "CRIME"},
};

// The panel row's pictures, entries 22 .. 38 of BUTTONS.SPR.
const CaptionArt RowArt[] = {
    {22, shPause, "PAUSE"},  {23, shCog, "OPTIONS"}, {24, shFast, ""},       {25, shPlay, ""},
    {26, shBook, "BRIEF"},   {27, shRadar, "GROUND"}, {28, shCog, "GADGETS"}, {29, shMen, "MEN"},
    {30, shEye, "VIEW"},     {31, shLetter, "MESSAGE"}, {32, shNone, ""},    {33, shHouse, "BUILD"},
    {34, shMen, "TENANTS"},  {35, shPillar, "CITY"},  {36, shBadge, "POLICE"}, {37, shFlag, "HQ"},
    {38, shMap, "ESTATES"},
};

}  // namespace

// A raised face has light top and left edges and dark bottom and right ones; holding it swaps the
// two, so that it looks pressed in. A face that is on is filled with a lower base, 78 for 100.
Picture ButtonFaceState(int w, int h, bool held, bool on, Colour col) {
  Picture p(w, h, 0, 0);
  const int base = on ? 78 : 100;
  p.Fill(0, 0, w, h, col(110, 120, 140, base));
  const uint8_t light = col(220, 225, 240, held ? 55 : 100), shade = col(40, 44, 56, 100);
  // The bevel is two pixels deep. The bottom and right edges are drawn after the top and left
  // ones, so they own the corners where the two meet.
  p.Fill(0, 0, w, 1, held ? shade : light), p.Fill(0, 0, 1, h, held ? shade : light);
  p.Fill(1, 1, w - 2, 1, held ? shade : light), p.Fill(1, 1, 1, h - 2, held ? shade : light);
  p.Fill(0, h - 1, w, 1, held ? light : shade), p.Fill(w - 1, 0, 1, h, held ? light : shade);
  p.Fill(1, h - 2, w - 2, 1, held ? light : shade), p.Fill(w - 2, 1, 1, h - 2, held ? light : shade);
  // On a 43 x 43 face the strip lies on row 39, columns 3 to 39, clear of the bevel's rows 41 and
  // 42.
  if (on) p.Fill(3, h - 4, w - 6, 1, col(250, 210, 50, 100));  // a lit strip: the button is on
  return p;
}

void PutButtonFaces(SpriteFile& f, Colour col) {
  const struct {
    int first, w, h;
  } faces[] = {{spr::ButtonsPageFace, 43, 43}, {spr::ButtonsPanelFace, 34, 25}, {spr::ButtonsSmallFace, 26, 22}};
  // The state's bits choose the look: 0 is plain, 1 held, 2 on and 3 both. Each face therefore
  // takes four entries in a row from its first, in that order.
  for (const auto& k : faces)
    for (int s = 0; s < 4; s++) f.Put(k.first + s, ButtonFaceState(k.w, k.h, s & 1, s & 2, col));
  // The factory's tabs: a tall face of its own, in its four states too.
  for (int s = 0; s < 4; s++) f.Put(s, ButtonFaceState(30, 60, s & 1, s & 2, col));
  for (const CaptionArt& a : RowArt) {
    // These two match the 26 x 22 small face and get their drawing alone; the rest match the 34 x
    // 25 panel face.
    const bool small = a.code == 24 || a.code == 25;
    Picture p(small ? 26 : 34, small ? 22 : 25, 0, 0);
    if (small) {
      Draw(p, a.shape, 13, 11, 8, col);
    } else {
      // The double-byte letters, 10 rows tall here, take the face's lower half
      // inside its bevel: a smaller drawing above them.
      const std::string word = ArtWord(a.word);
      // The layout depends on the word that ArtWord returns, not on the one in the table.
      const bool wide = HasWideLetters(word);
      Draw(p, a.shape, 17, wide ? 6 : 9, wide ? 4 : 7, col);
      Word(p, word, 17, wide ? 15 : 18, col(250, 250, 250, 100), wide ? RowWideSize : 0);
    }
    f.Put(a.code, p);
  }
}

// Captions at fixed entries: the pop-ups' answers and the estate agent's two lists.
const CaptionArt FixedArt[] = {
    {2, shBook, "DETAILS"}, {3, shHouse, "LIST"}, {30, shEye, "GO THERE"}, {44, shTick, "OK"},
    {61, shCross, "NO"},    {62, shRight, "NEXT"},
};

// A switch's caption: its drawing and word, and under them whether the thing
// is on (in green) or off (in red, the drawing crossed out).
namespace {
// Double-byte words take two rows of 10-pixel letters under a smaller drawing.
Picture SwitchCaption(const CaptionArt& a, bool on, Colour col) {
  Picture p(43, 43, 0, 0);
  const std::string word = ArtWord(a.word), state = ArtWord(on ? "ON" : "OFF");
  // One double-byte word is enough to put both lines in the tall layout, so that the drawing and
  // the two rows are placed to suit each other.
  const bool wide = HasWideLetters(word) || HasWideLetters(state);
  const int cy = wide ? 9 : 12, r = wide ? 7 : 9;
  Draw(p, a.shape, 21, cy, r, col);
  // The cross goes over the finished drawing and spans its size, from 21 - r + 1 to 21 + r - 1:
  // columns 13 to 29 at r = 9.
  if (!on) {
    const uint8_t red = col(230, 50, 40, 100);
    p.Line(21 - r + 1, cy - r + 1, 21 + r - 1, cy + r - 1, red, 2);
    p.Line(21 - r + 1, cy + r - 1, 21 + r - 1, cy - r + 1, red, 2);
  }
  const uint8_t stateColour = on ? col(60, 220, 70, 100) : col(240, 60, 50, 100);
  Word(p, word, 21, wide ? 17 : 25, col(250, 250, 250, 100), wide ? RowWideSize : 0);
  // The tall rows start 11 apart, one more than their letters' height of 10; the usual ones start
  // 9 apart.
  Word(p, state, 21, wide ? 28 : 34, stateColour, wide ? RowWideSize : 0);
  return p;
}
}  // namespace

// Fills in the captions of the gadget pages, first those at fixed entries and then those found by
// gadget code. A switch gets two pictures from its one table row.
void PutPageCaptions(SpriteFile& f, Colour col) {
  for (const CaptionArt& a : FixedArt) {
    Picture p(43, 43, 0, 0);
    Draw(p, a.shape, 21, 15, 10, col);
    // These words stay on one line; one wider than 41 is squeezed by Word.
    Word(p, ArtWord(a.word), 21, 31, col(250, 250, 250, 100));
    f.Put(a.code, p);
  }
  for (const CaptionArt& a : PageArt) {
    const int32_t entry = spr::PageCaption(a.code);
    // A code for which PageCaption gives 0 is passed over, so nothing is put at entry 0 on its
    // account.
    if (!entry) continue;
    // A nonzero off caption marks a switch: the on picture goes to the usual entry and the off
    // picture to this second one. The continue keeps the plain caption below from replacing the on
    // picture.
    if (spr::SwitchOffCaption(a.code)) {
      f.Put(entry, SwitchCaption(a, true, col));
      f.Put(spr::SwitchOffCaption(a.code), SwitchCaption(a, false, col));
      continue;
    }
    Picture p(43, 43, 0, 0);
    const std::string word = ArtWord(a.word);
    const size_t gap = word.find(' ');
    // With no drawing the word moves up to the middle of the picture, and it is not split at a
    // space.
    if (a.shape == shNone) {
      Word(p, word, 21, 18, col(250, 250, 250, 100));
    } else {
      Draw(p, a.shape, 21, 15, 10, col);
      // 41 is the room Word has in a picture 43 wide, so a word that fits stays whole. A wider one
      // is split only if it has a space.
      if (gap == std::string::npos || BlockTextWidth(word) <= 41) {
        Word(p, word, 21, 31, col(250, 250, 250, 100));
      } else {
        // Split at the first space, so CALL OFF would become CALL over OFF, on rows either side of
        // the single line's 31. Further spaces stay in the second line, and a part that is still
        // too wide is squeezed by Word.
        Word(p, word.substr(0, gap), 21, 28, col(250, 250, 250, 100));
        Word(p, word.substr(gap + 1), 21, 35, col(250, 250, 250, 100));
      }
    }
    f.Put(entry, p);
  }
}

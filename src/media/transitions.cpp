/*
 * Brings the picture in WorkScreen onto the display with an animated effect chosen by a letter.
 * ScreenTransition cuts the rectangle to the screen, hides the pointer and runs the effect, which
 * copies rows and columns to the locked surface; Push and RowRace also read the outgoing picture
 * from BackgroundBuffer, so the buffers must be filled before the call. Effects C to G lock around
 * their own steps through StepPacer, the others run inside one lock taken by ScreenTransition.
 * Intermediate pictures end in Pause, which may set the shared flag Cut; the rest is then written
 * without stops.
 */
#include "media/transitions.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "host/timer.h"
#include "media/display.h"
#include "media/work_screen.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "ui/mouse_pointer.h"

static void SleepBriefly() { HostSleep(8); }
// The wait after an intermediate picture. Null means no wait, and RowRace then shows no
// intermediate pictures at all.
void (*TransitionPause)() = SleepBriefly;
// Asked after each wait; returning true cuts the running effect short. Null means an effect cannot
// be skipped.
bool (*TransitionSkip)();

// Valid only while the surface is locked, and x and y are not checked, so callers clip first. The
// surface has its own pitch, which need not equal ScreenWidth, the row length of the source
// pictures.
uint16_t* ScreenPixelAddr(int32_t x, int32_t y) { return LockedSurface + y * LockedPitchPixels + x; }

void CopyPixelRow(uint16_t* dest, const uint16_t* src, int32_t n) {
  if (n <= 0) return;
  // An odd pixel address is not on a 4-byte boundary; copying one pixel first lets the block copy
  // start on one.
  if (n > 1 && (reinterpret_cast<uintptr_t>(dest) & 2)) {
    *dest++ = *src++;
    n--;
  }
  std::memcpy(dest, src, size_t(n) * 2);
}

// Corners are inclusive, and the image is addressed by screen position, so a pixel lands at the
// same x and y it has in the picture. A rectangle that is empty after clipping copies nothing.
void CopyImageRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint16_t* image) {
  // A lock the caller already holds is used and left in place; only a lock taken here is released
  // here. That lets effects call this in the middle of their own lock.
  const bool locked = LockedSurface != nullptr;
  if (!locked) LockPrimarySurface();
  if (!LockedSurface) return;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, ScreenWidth - 1);
  y2 = std::min(y2, ScreenHeight - 1);
  for (int32_t y = y1; y <= y2; y++)
    CopyPixelRow(ScreenPixelAddr(x1, y), image + size_t(y) * ScreenWidth + x1, x2 - x1 + 1);
  if (!locked) UnlockPrimarySurface();
}

namespace {

// Both corners belong to the rectangle, hence the + 1: x1 = 0 and x2 = 799 give a width of 800.
struct Rect {
  int32_t x1, y1, x2, y2;
  int32_t W() const { return x2 - x1 + 1; }
  int32_t H() const { return y2 - y1 + 1; }
};

const uint16_t* Image() { return WorkScreen; }
// The previous screen, as 800-pixel rows from the start of the background buffer.
const uint16_t* Previous() { return BackgroundBuffer; }

// Display row `row`, columns x..x+n-1 (cut to the rectangle), from row
// `srcRow`, column sx of an 800-wide picture.
void Span(const Rect& r, int32_t row, int32_t x, const uint16_t* pic, int32_t srcRow, int32_t sx, int32_t n) {
  // Effects may ask for rows beyond their rectangle or the picture; such rows are dropped here, so
  // the loops need no edge tests of their own.
  if (row < r.y1 || row > r.y2 || n <= 0 || srcRow < 0 || srcRow >= ScreenHeight) return;
  // Cutting on the left moves the source column by the same amount, so the picture does not shift.
  // With r.x1 = 100, a span at x = 90 from sx = 0 with n = 50 becomes x = 100, sx = 10, n = 40.
  if (x < r.x1) {
    sx += r.x1 - x;
    n -= r.x1 - x;
    x = r.x1;
  }
  if (x + n - 1 > r.x2) n = r.x2 - x + 1;
  if (n <= 0) return;
  CopyPixelRow(ScreenPixelAddr(x, row), pic + size_t(srcRow) * ScreenWidth + sx, n);
}

// The whole row of the rectangle from the image's row `srcRow`.
void Row(const Rect& r, int32_t row, int32_t srcRow) { Span(r, row, r.x1, Image(), srcRow, r.x1, r.W()); }
// One column of the rectangle, from the image in place.
void Column(const Rect& r, int32_t col, int32_t y1, int32_t y2) {
  if (col < r.x1 || col > r.x2) return;
  // Pixels of a column are not adjacent in memory, so they are copied singly, with the row range
  // clipped before any address is formed.
  for (int32_t y = std::max(y1, r.y1); y <= std::min(y2, r.y2); y++) *ScreenPixelAddr(col, y) = Image()[y * ScreenWidth + col];
}
void Box(const Rect& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  for (int32_t y = std::max(y1, r.y1); y <= std::min(y2, r.y2); y++) Span(r, y, x1, Image(), y, x1, x2 - x1 + 1);
}
void Whole(const Rect& r) { CopyImageRect(r.x1, r.y1, r.x2, r.y2, Image()); }

// Set when the running effect was cut short: the rest is written without
// pictures between.
bool Cut;

// Gives an intermediate picture its time on the screen, and asks whether the
// rest is to be shown at once.
void Pause() {
  // Once cut, neither the wait nor the skip question runs again for this effect.
  if (Cut) return;
  if (TransitionPause) TransitionPause();
  if (TransitionSkip && TransitionSkip()) Cut = true;
}

// Paces an effect that runs in one lock: about TransitionFrames pictures are
// shown while it runs.
struct Pacer {
  int64_t total;
  int64_t shown = 0;
  explicit Pacer(int64_t steps) : total(steps > 0 ? steps : 1) {}
  void Step(int64_t done) {
    // Maps progress to a picture number from 0 to TransitionFrames; a picture is presented only
    // when that number rises, so the count does not grow with the number of steps. The constructor
    // keeps total at 1 or more for this division.
    const int64_t frame = done * TransitionFrames / total;
    if (frame <= shown || !LockedSurface || Cut) return;
    shown = frame;
    gcPresentPrimary();
    Pause();
  }
};

// Effects that lock around their steps: the lock is let go, and the picture
// shown, about TransitionFrames times while they run.
struct StepPacer {
  int64_t total;
  int64_t shown = 0;
  explicit StepPacer(int64_t steps) : total(steps > 0 ? steps : 1) {}
  // Takes the lock only if the previous step released it. False means the surface could not be
  // had, and the caller skips that step.
  bool Lock() {
    if (!LockedSurface) LockPrimarySurface();
    return LockedSurface != nullptr;
  }
  void Unlock(int64_t done) {
    if (Cut) {
      LockedSurface = nullptr;
      return;
    }
    const int64_t frame = done * TransitionFrames / total;
    // No new picture is due yet, so the lock is kept for the next step.
    if (frame <= shown) return;
    shown = frame;
    UnlockPrimarySurface();
    Pause();
  }
  // The whole rectangle, shown at once.
  void Finish(const Rect& r) {
    // The last step may have left the lock held. CopyImageRect then leaves it alone and it must be
    // released here; otherwise CopyImageRect locks and unlocks by itself.
    const bool locked = LockedSurface != nullptr;
    Whole(r);
    if (locked) UnlockPrimarySurface();
  }
};

// A band of s + 1 rows is filled with one image row and moves on a row at a time, leaving the
// finished picture behind it. Going down, the band at v covers v to v + s, and the next pass
// overwrites all but row v.
void Roll(const Rect& r, int32_t s, bool down) {
  Pacer p(r.H());
  const int32_t y1 = r.y1, y2 = r.y2;
  if (down) {
    for (int32_t row = y1; row <= y1 + s - 1; row++) Row(r, row, y1);
    for (int32_t v = y1; v <= y2 - s; v++) {
      for (int32_t row = v + s; row >= v; row--) Row(r, row, v);
      p.Step(v - y1);
    }
    // The band has reached the edge and now shrinks until the last row is in place. The max covers
    // a rectangle shorter than s, whose rows are all drawn here.
    for (int32_t v = std::max(y2 - s + 1, y1); v <= y2; v++)
      for (int32_t row = v; row <= y2; row++) Row(r, row, v);
  } else {
    for (int32_t row = y2 - s + 1; row <= y2; row++) Row(r, row, y2);
    for (int32_t v = y2; v >= y1 + s; v--) {
      for (int32_t row = v - s; row <= v; row++) Row(r, row, v);
      p.Step(y2 - v);
    }
    for (int32_t v = std::min(y1 + s - 1, y2); v >= y1; v--)
      for (int32_t row = y1; row <= v; row++) Row(r, row, v);
  }
}

// Grows a box from one corner: 0 top left, 1 top right, 2 bottom right, 3 bottom left. With n =
// 80, a rectangle 800 wide gains 10 columns a step.
void Corner(const Rect& r, int32_t n, int32_t corner) {
  StepPacer p(n);
  for (int32_t i = 1; i <= n; i++) {
    if (!p.Lock()) continue;
    // The extra row can push the box one row past the rectangle on the last step; Box clips it.
    const int32_t w = i * r.W() / n, h = i * r.H() / n + 1;
    const bool left = corner == 0 || corner == 3, top = corner == 0 || corner == 1;
    const int32_t bx1 = left ? r.x1 : r.x2 - w + 1, by1 = top ? r.y1 : r.y2 - h + 1;
    Box(r, bx1, by1, bx1 + w - 1, by1 + h - 1);
    p.Unlock(i);
  }
  p.Finish(r);
}

void Cross(const Rect& r) {
  const int32_t cx = r.x1 + r.W() / 2, cy = r.y1 + r.H() / 2;
  // The arms widen until the shorter side is nearly covered, and Finish fills what is left. A tiny
  // rectangle gives no steps and is shown at once.
  const int32_t steps = std::min(r.H() / 2, r.W() / 2) - 1;
  StepPacer p(steps);
  for (int32_t k = 1; k <= steps; k++) {
    if (!p.Lock()) continue;
    Column(r, cx - k + 1, r.y1, r.y2);
    Column(r, cx + k, r.y1, r.y2);
    Row(r, cy - k + 1, cy - k + 1);
    Row(r, cy + k, cy + k);
    p.Unlock(k);
  }
  p.Finish(r);
}

// The picture moves in whole, so its far edge appears first: from the top, the n rows at the top
// of the rectangle show the last n rows of the image. The final Whole makes up for a size that s
// does not divide, or an s larger than the side.
void Slide(const Rect& r, int32_t s, int32_t from) {
  const int32_t W = r.W(), H = r.H();
  switch (from) {
    case 0: {  // from the top
      Pacer p(H / s);
      for (int32_t i = 0; i <= H / s - 1; i++) {
        const int32_t n = std::min(i * s + 1, H);
        for (int32_t j = 0; j < n; j++) Row(r, r.y1 + j, r.y2 - n + 1 + j);
        p.Step(i);
      }
      break;
    }
    case 1: {  // from the bottom
      Pacer p(H / s + 1);
      for (int32_t i = 0; i <= H / s; i++) {
        const int32_t n = std::min(i * s + 1, H);
        for (int32_t j = 0; j < n; j++) Row(r, r.y2 - n + 1 + j, r.y1 + j);
        p.Step(i);
      }
      break;
    }
    case 2: {  // from the right
      Pacer p(W / s);
      for (int32_t i = 1; i <= W / s; i++) {
        const int32_t n = std::min(i * s, W);
        for (int32_t y = r.y1; y <= r.y2; y++) Span(r, y, r.x2 - n + 1, Image(), y, r.x1, n);
        p.Step(i);
      }
      break;
    }
    default: {  // from the left
      Pacer p(W / s);
      for (int32_t i = 1; i <= W / s; i++) {
        const int32_t n = std::min(i * s, W);
        for (int32_t y = r.y1; y <= r.y2; y++) Span(r, y, r.x1, Image(), y, r.x2 - n + 1, n);
        p.Step(i);
      }
    }
  }
  Whole(r);
}

void FromCentre(const Rect& r, bool rows) {
  if (rows) {
    Pacer p(r.H() / 2);
    const int32_t c = r.y1 + r.H() / 2;
    // With 600 rows from 0, c is 300 and the last pass writes rows 1 and 599; row 0 is left to the
    // closing Whole.
    for (int32_t i = 0; i <= r.H() / 2 - 1; i++) {
      Row(r, c - i, c - i);
      Row(r, c + i, c + i);
      p.Step(i);
    }
  } else {
    Pacer p(r.W() / 2);
    const int32_t c = r.x1 + r.W() / 2;
    for (int32_t i = 0; i <= r.W() / 2 - 1; i++) {
      Column(r, c - i, r.y1, r.y2);
      Column(r, c + i, r.y1, r.y2);
      p.Step(i);
    }
  }
  Whole(r);
}

void FromEdges(const Rect& r, bool rows) {
  if (rows) {
    Pacer p(r.H() / 2 + 1);
    // Running to H / 2 inclusive makes the two sides meet or overlap for odd and even heights, so
    // no closing copy is needed.
    for (int32_t i = 0; i <= r.H() / 2; i++) {
      Row(r, r.y1 + i, r.y1 + i);
      Row(r, r.y2 - i, r.y2 - i);
      p.Step(i);
    }
  } else {
    Pacer p(r.W() / 2 + 1);
    for (int32_t i = 0; i <= r.W() / 2; i++) {
      Column(r, r.x1 + i, r.y1, r.y2);
      Column(r, r.x2 - i, r.y1, r.y2);
      p.Step(i);
    }
  }
}

void Blinds(const Rect& r, int32_t s, bool down) {
  // The last band may be incomplete: 600 rows with s = 80 give 7 bands and 40 rows over, which
  // join in only for offsets below 40. All rows are drawn once k has run through s.
  const int32_t bands = r.H() / s, part = r.H() % s;
  Pacer p(s);
  for (int32_t k = 0; k < s; k++) {
    const int32_t o = down ? k : s - 1 - k;
    if (down) {
      for (int32_t b = 0; b < bands; b++) Row(r, r.y1 + b * s + o, r.y1 + b * s + o);
      if (o < part) Row(r, r.y1 + bands * s + o, r.y1 + bands * s + o);
    } else {
      if (o < part) Row(r, r.y1 + bands * s + o, r.y1 + bands * s + o);
      for (int32_t b = bands - 1; b >= 0; b--) Row(r, r.y1 + b * s + o, r.y1 + b * s + o);
    }
    p.Step(k);
  }
}

void Scatter(const Rect& r) {
  const int64_t W = r.W(), H = r.H(), n = W * H;
  Pacer p(n);
  for (int64_t k = 0; k < n; k++) {
    // Walks the rectangle in strides of 52 pixels, wrapping at the right edge and then at the
    // bottom. Each full pass moves one column right, so later passes hit new pixels; at 800 x 600,
    // k = 9231 starts the second pass at row 0, column 13.
    const int64_t v = 52 * k;
    const int64_t row = r.y1 + (v / W) % H;
    const int64_t col = r.x1 + v % W + (v / W) / H;
    // The pass shift can carry the column over the right edge; such pixels are dropped, and the
    // closing Whole fills any gaps.
    if (col <= r.x2) *ScreenPixelAddr(int32_t(col), int32_t(row)) = Image()[row * ScreenWidth + col];
    if ((k & 1023) == 0) p.Step(k);
  }
  Whole(r);
}

std::vector<int32_t> WorkTable(size_t n) {
  try {
    return std::vector<int32_t>(n, 0);
  } catch (const std::bad_alloc&) {
    NewFailed();
  }
}

// The ragged edge of "T" and "U": returns after the first step in which at
// least H - 2 rows have reached the right. Its pictures are paced by how much
// of the rectangle has come in, not one a step: the top rows move slowest,
// and the last of them would otherwise trail for dozens of pictures.
template <class Show>
void Ragged(const Rect& r, int32_t s, Show show) {
  const int32_t W = r.W(), H = r.H();
  Pacer pacer(int64_t(W) * H);
  std::vector<int32_t> offset = WorkTable(size_t(H));
  offset[0] = CrtRandom(20);
  // The starting edge is a random walk down the rows, held at 0 or above so that neighbours begin
  // close together.
  for (int32_t i = 1; i < H; i++) offset[size_t(i)] = std::max(offset[size_t(i - 1)] + CrtRandom(4) - 2, 0);
  show(offset, true);
  // Each step moves every row by at least s / 2 on average, so W steps end it.
  for (int32_t step = 0; step < 4 * W + 16; step++) {
    int32_t t = CrtRandom(s / 2);
    for (int32_t i = 0; i < H; i++) {
      t += CrtRandom(3) - 1;
      // The advance t + s is never negative here, and a row with t below -s stands still for this
      // step.
      if (t >= -s) offset[size_t(i)] = std::min(std::max(offset[size_t(i)] + t + s, 0), W);
    }
    // Smooths the edge with weights 1, 2, 1, using the row above as already smoothed. The first
    // and last rows have only one neighbour and are left out, which is why the end test asks for H
    // - 2 rows.
    for (int32_t i = 1; i < H - 1; i++)
      offset[size_t(i)] =
          std::max((offset[size_t(i - 1)] + 2 * offset[size_t(i)] + offset[size_t(i + 1)]) / 4, 0);
    show(offset, false);
    int32_t done = 0;
    int64_t shown = 0;
    for (int32_t i = 0; i < H; i++) {
      // W - 1 counts as arrived because the smoothing rounds down: with W = 800, neighbours 800
      // and 799 around 800 give 3199 / 4 = 799.
      done += offset[size_t(i)] >= W - 1;
      shown += std::min(offset[size_t(i)], W);
    }
    if (done >= H - 2) break;
    pacer.Step(shown);
  }
}

void Push(const Rect& r, int32_t s) {
  const int32_t W = r.W();
  Ragged(r, s, [&](const std::vector<int32_t>& off, bool before) {
    for (int32_t i = 0; i < r.H(); i++) {
      const int32_t o = off[size_t(i)], y = r.y1 + i;
      // The outgoing row is drawn first, shifted right by o, then the new image in place to its
      // left. After the opening call the image covers one column more, overlapping the old
      // picture's first column.
      if (o < W) Span(r, y, r.x1 + o, Previous(), y, r.x1, W - o);
      Span(r, y, r.x1, Image(), y, r.x1, before ? o : std::min(o, W - 1) + 1);
    }
  });
  Whole(r);
}

void Wipe(const Rect& r, int32_t s) {
  const int32_t W = r.W();
  std::vector<int32_t> reached = WorkTable(size_t(r.H()));
  Ragged(r, s, [&](const std::vector<int32_t>& off, bool before) {
    for (int32_t i = 0; i < r.H(); i++) {
      const int32_t y = r.y1 + i;
      if (before) {
        Span(r, y, r.x1, Image(), y, r.x1, off[size_t(i)]);
        continue;
      }
      const int32_t to = std::min(off[size_t(i)], W - 1);
      // The first column of this row not yet drawn by a step, so a step writes only the newly
      // uncovered part.
      int32_t& from = reached[size_t(i)];
      if (to >= from) Span(r, y, r.x1 + from, Image(), y, r.x1 + from, to - from + 1);
      // Smoothing can pull a row's edge back, so the mark must never decrease.
      from = std::max(from, to + 1);
    }
  });
  Whole(r);
}

void RowRace(const Rect& r, int32_t d) {
  const int32_t W = r.W(), H = r.H();
  std::vector<int32_t> rate = WorkTable(size_t(H));
  for (int32_t i = 0; i < H; i++) rate[size_t(i)] = 96 + CrtRandom(16);
  // At least 1, or a d above the width would stop the rows from ever moving.
  const int64_t step = std::max(W / d, 1);
  for (int64_t k = 1;; k++) {
    int32_t done = 0;
    for (int32_t i = 0; i < H; i++) {
      // With W = 800 and d = 40 the step is 20, and a row of rate 96 moves 96 * 20 / 128 = 15
      // columns a round. The 64-bit product is limited to W - 1 before it is narrowed.
      const int32_t o = int32_t(std::min<int64_t>(rate[size_t(i)] * k * step / 128, W - 1));
      done += o >= W - 1;
      const int32_t y = r.y1 + i;
      Span(r, y, r.x1 + o, Previous(), y, r.x1, W - o);
      Span(r, y, r.x1, Image(), y, r.x1, o + 1);
    }
    // With o = W - 1 the image span covers the full row, so the picture is already complete; the
    // unlock in ScreenTransition shows it.
    if (done == H) break;
    if (TransitionPause && LockedSurface && !Cut) {
      gcPresentPrimary();
      Pause();
    }
  }
}

void OpenCentre(const Rect& r) {
  const int32_t c = r.y1 + r.H() / 2;
  Pacer p(r.H() / 2);
  for (int32_t d = 1; d <= r.H() / 2; d++) {
    // The top of the image moves up from the middle while its bottom moves down. The halves
    // overlap around c and need not end exactly in place, so Whole sets the final picture.
    for (int32_t j = 0; j <= d; j++) Row(r, c - d + j, r.y1 + j);
    for (int32_t j = 0; j <= d; j++) Row(r, c - 1 + j, r.y2 - d - 1 + j);
    p.Step(d);
  }
  Whole(r);
}

}  // namespace

void ScreenTransition(char letter, int32_t x, int32_t y, int32_t w, int32_t h, int32_t speed) {
  Rect r{0, 0, ScreenWidth - 1, ScreenHeight - 1};
  // Width and height of 0 mean the whole screen.
  if (w + h != 0) r = {x, y, x + w - 1, y + h - 1};
  // Every effect writes only inside its rectangle, which lies on the screen.
  r.x1 = std::max(r.x1, 0);
  r.y1 = std::max(r.y1, 0);
  r.x2 = std::min(r.x2, ScreenWidth - 1);
  r.y2 = std::min(r.y2, ScreenHeight - 1);
  // Leaves before the pointer is hidden, so hide and show stay paired, and ensures the effects at
  // least one row and column; Ragged relies on that for offset[0].
  if (r.x2 < r.x1 || r.y2 < r.y1) return;
  auto param = [&](int32_t def) { return speed > 0 ? speed : def; };

  MousePointerObject* pointer = MousePointer;
  if (pointer) MouseHide(pointer);
  Cut = false;
  const bool perStep = letter >= 'C' && letter <= 'G';
  if (perStep) {
    if (letter == 'G')
      Cross(r);
    else
      Corner(r, param(80), letter - 'C');
  } else {
    LockPrimarySurface();
    if (LockedSurface) {
      switch (letter) {
        case 'A': Roll(r, param(20), true); break;
        case 'B': Roll(r, param(20), false); break;
        case 'H': Slide(r, param(4), 0); break;
        case 'I': Slide(r, param(4), 1); break;
        case 'J': Slide(r, param(4), 2); break;
        case 'K': Slide(r, param(4), 3); break;
        case 'L':
        case 'S': FromCentre(r, true); break;
        case 'M': FromCentre(r, false); break;
        case 'N': FromEdges(r, true); break;
        case 'O': FromEdges(r, false); break;
        case 'P': Blinds(r, param(80), true); break;
        case 'Q': Blinds(r, param(80), false); break;
        case 'R': Scatter(r); break;
        // A speed of at least 2 keeps s / 2, the range Ragged passes to CrtRandom, at 1 or more.
        case 'T': Push(r, std::max(param(5), 2)); break;
        case 'U': Wipe(r, std::max(param(5), 2)); break;
        case 'V': RowRace(r, param(40)); break;
        default: OpenCentre(r); break;
      }
      UnlockPrimarySurface();
    }
  }
  if (pointer) MouseShow(pointer);
}

/*
 * Plays the real game inside the test process: PlayGame runs the program on the calling thread and
 * the test's script on a second one, and the two take turns. Hooks installed for the run bring the
 * game into OnPresented at a new picture, which hands over the turn; the script then pushes SDL
 * events or reads the game's globals, and Frames gives the turn back. That alternation lets the
 * script read game state without locks. OnPrint gathers printed texts, which count as shown while
 * their pixels keep the hash taken at the end of their frame. Exceptions unwind either thread when
 * the other side has finished.
 */
#include "support/player.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>

#include "app/startup.h"
#include "game/game_state.h"
#include "host/timer.h"
#include "host/video.h"
#include "host/window.h"
#include "media/display.h"
#include "media/fonts.h"
#include "media/transitions.h"
#include "media/work_screen.h"
#include "platform/exit_routines.h"
#include "platform/mode_stack.h"
#include "support/game_process.h"
#include "support/kept_paths.h"
#include "ui/buttons.h"
#include "ui/house_screens.h"
#include "ui/frame_pacing.h"
#include "ui/map_view.h"

namespace fs = std::filesystem;

namespace {

// Unwinds the program from its frame wait once the script is over.
struct ScriptDone {};
// Unwinds the program from the end of its exit once it has ended by itself.
struct ProgramEnded {
  int code;
};

// Serves as ProcessEndHook during a run: throwing where the program would exit keeps the test
// process alive and carries the exit code to PlayGame.
[[noreturn]] void EndThrows(int code) { throw ProgramEnded{code}; }

// A text as printed, before the frame's end fixes what its place shows.
struct Printed {
  ShownText shown;
  uint64_t look = 0;  // hash of its rectangle's pixels at the end of its frame
  // False while the frame that printed the text is still being drawn; Shown skips such texts, and
  // OnPrint compares new prints with them alone.
  bool fixed = false;
};

// Folds the pixels in row by row, xor before multiply, so their order counts as well as their
// values. Without a WorkScreen the start value comes back.
uint64_t HashRect(const ScreenRect& r) {
  uint64_t h = 1469598103934665603ull;
  if (!WorkScreen) return h;
  // Clipped to the screen, since a text's box may reach past its edges: y -4 with height 10 hashes
  // rows 0 to 5.
  for (int32_t y = std::max(r.y, 0); y < std::min(r.y + r.h, ScreenHeight); y++)
    for (int32_t x = std::max(r.x, 0); x < std::min(r.x + r.w, ScreenWidth); x++) {
      h ^= WorkScreen[size_t(y) * ScreenWidth + x];
      h *= 1099511628211ull;
    }
  return h;
}

// Edges that merely touch do not overlap: a box at x 0 of width 10 and one at x 10 stand apart.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Overlapping by more than the spare rows a line's box has above and below
// its letters (lines set 3 pixels closer than a line still stand apart).
bool OverlapDeep(const ScreenRect& a, const ScreenRect& b) {
  // Width and height of the shared part, zero or negative when the boxes are apart. Boxes 16 high
  // at y 100 and 113 share 3 rows and pass as separate lines; at y 112 they share 4 and count as
  // overlapping.
  const int32_t w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const int32_t h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 3;
}

// The words of a printed text: control bytes (and their operands) dropped.
std::string Words(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    const uint8_t c = uint8_t(text[i]);
    // These codes carry one operand byte, which must be skipped too or it would show up as a
    // letter. A code at the very end just ends the loop.
    if (c == 17 || c == 18 || c == 21) {
      i++;
      continue;
    }
    // Kept as a space so that the words on either side do not run together in a search.
    if (c == 16) {
      out += ' ';
      continue;
    }
    if (c < 24) continue;
    out += char(c);
  }
  return out;
}

uint32_t ToRgb(uint16_t p) {
  auto channel = [p](uint32_t mask) -> uint32_t {
    // Besides giving 0 for an absent channel, this keeps the shift loop below from running
    // forever.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) shift++;
    const uint32_t max = mask >> shift;
    // Stretches the channel to 0..255 by its own width: with a five-bit mask 31 gives 255 and 16
    // gives 16 * 255 / 31 = 131.
    return ((uint32_t(p) & mask) >> shift) * 255 / max;
  };
  return channel(RedMask) << 16 | channel(GreenMask) << 8 | channel(BlueMask);
}

}  // namespace

// State shared by the two threads. The mutex guards the handing over of turns; the frame count and
// the text lists rely on the turns themselves, as the other thread is blocked while one uses them.
struct Player::Impl {
  // Turns: the game hands the turn to the script at each frame and waits
  // until it is handed back.
  std::mutex m;
  std::condition_variable cv;
  bool scriptTurn = false;
  // Set by EndScript, or by OnPresented at the frame limit; from then on the game gives no more
  // turns and is unwound.
  bool scriptDone = false;
  bool gameOver = false;
  int exitCode = 0;
  bool paced = false;
  bool turnsInReveals = false;
  // Tells the script thread's handler that ProgramGone is the wanted outcome and not a failure.
  bool endExpected = false;
  // Starts at a value a fresh PresentCount does not have, so that a first picture numbered 0 still
  // gives a turn.
  uint32_t lastFrame = ~0u;
  uint32_t frames = 0;
  int64_t frameLimit = 0;
  fs::path folder;
  std::vector<Printed> printed;
  // Pairs of (earlier text, text printed over it) within one frame, until TakeOverprints collects
  // them.
  std::vector<std::pair<ShownText, ShownText>> overprints;

  // Game thread: the script's turn, once a frame.
  void GiveToScript() {
    std::unique_lock lock(m);
    scriptTurn = true;
    cv.notify_all();
    // Released by GiveToGame or by EndScript, which both clear scriptTurn.
    cv.wait(lock, [&] { return !scriptTurn; });
  }
  // Script thread: the game's turn until its next frame.
  void GiveToGame() {
    std::unique_lock lock(m);
    // Checked before waiting as well as after, so a script that goes on calling once the program
    // has ended is thrown out again at each call.
    if (gameOver) throw ProgramGone{exitCode};
    // Must be cleared before the wait, whose condition would otherwise hold at once and cost the
    // game its frame.
    scriptTurn = false;
    cv.notify_all();
    cv.wait(lock, [&] { return scriptTurn || gameOver; });
    if (gameOver) throw ProgramGone{exitCode};
  }
  // The script thread starts before the program does, so it must touch nothing of the game until
  // the first picture. A program that ends without one wakes it through gameOver.
  void WaitForFirstTurn() {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return scriptTurn || gameOver; });
    if (gameOver) throw ProgramGone{exitCode};
  }
  void EndScript() {
    std::unique_lock lock(m);
    scriptDone = true;
    // Frees the game thread waiting in GiveToScript; OnPresented then sees scriptDone and throws
    // ScriptDone.
    scriptTurn = false;
    cv.notify_all();
  }
  // Wakes a script that waits for a turn that will not come; without this the join in PlayGame
  // would hang.
  void EndGame(int code) {
    std::unique_lock lock(m);
    gameOver = true;
    exitCode = code;
    cv.notify_all();
  }

  // Fixes what this frame's texts look like; drops the texts whose place no
  // longer shows them.
  void EndOfFrame() {
    for (Printed& p : printed)
      if (!p.fixed) {
        // Hashed this late because further drawing in the same frame may still change the place.
        p.look = HashRect(p.shown.rect);
        p.fixed = true;
      }
  }
  // Compares with the pixels as they are now. A covered text is left out but stays in the list, so
  // it is found again if the same pixels return.
  std::vector<ShownText> Shown() const {
    std::vector<ShownText> out;
    for (const Printed& p : printed)
      if (p.fixed && HashRect(p.shown.rect) == p.look) out.push_back(p.shown);
    return out;
  }
};

namespace {

// The hooks take no context argument, so they reach the run's state through this pointer; hence
// one run at a time. Null outside PlayGame.
Player::Impl* Current;

// The script's turn once for each picture presented.
void OnPresented() {
  Player::Impl& s = *Current;
  // The frame wait can come here repeatedly for one picture; just the first call takes a turn.
  if (PresentCount == s.lastFrame) return;
  s.lastFrame = PresentCount;
  s.frames++;
  s.EndOfFrame();
  if (s.frameLimit > 0 && s.frames > s.frameLimit) {
    ADD_FAILURE() << "the run took more than " << s.frameLimit << " frames";
    // Skips the script's turn and unwinds the game below; the script, still waiting, is later
    // released by EndGame.
    s.scriptDone = true;
  }
  if (!s.scriptDone) s.GiveToScript();
  if (s.scriptDone) throw ScriptDone{};
}

// Unpaced runs have the timer in stepped mode, so a wait makes one timer step instead of sleeping;
// paced runs sleep and let real time pass.
void OnFrameWait() {
  OnPresented();
  if (Current->paced)
    HostSleep(1);
  else
    HostTimerStep();
}

// A reveal a key may cut short (the title's logos and pictures) shows its
// pictures between its own pauses, not through the frame wait.
void (*KeptTransitionPause)();
void OnTransitionPause() {
  if (TransitionSkip && Current->turnsInReveals) OnPresented();
  // The hook that was there before the run still gets its call.
  if (KeptTransitionPause) KeptTransitionPause();
}

void OnPrint(const char* text, int32_t x, int32_t y, int32_t endX, int32_t endY, int32_t lineHeight) {
  Player::Impl& s = *Current;
  ScreenRect r;
  if (endY == y) {
    // On one line the box spans start to end, whichever is further left: x 100 to 160 gives width
    // 60. The minimum of 1 keeps an empty text's box from vanishing.
    r = {std::min(x, endX), y, std::max(std::abs(endX - x), 1), std::max(lineHeight, 1)};
  } else {
    const int32_t w = TextWidth(text, 0);
    // Over several lines the box starts at the line start and includes the last line: y 50 to 82
    // with line height 16 is 48 high, three lines.
    r = {TextLineX, y, std::max(w, 1), endY - y + lineHeight};
  }
  for (const Printed& p : s.printed)
    if (!p.fixed && OverlapDeep(p.shown.rect, r) && Words(p.shown.text) != Words(text) && !Words(text).empty() &&
        !Words(p.shown.text).empty() && Words(text).find_first_not_of(' ') != std::string::npos &&
        Words(p.shown.text).find_first_not_of(' ') != std::string::npos && s.overprints.size() < 64)
      s.overprints.push_back({p.shown, {text, r, s.frames}});
  // A text of no letters printed without a background (a line ended, a
  // blank) covers nothing printed before.
  if (Words(text).find_first_not_of(' ') == std::string::npos && TextBack == TextBackNone) return;
  // Any shared pixel drops the older text here, while an overprint above needs more than 3 shared
  // rows.
  std::erase_if(s.printed, [&](const Printed& p) { return Overlap(p.shown.rect, r); });
  s.printed.push_back({{text, r, s.frames}, 0, false});
  // Bounds the list over long runs: at 4001 entries the oldest 1000 go.
  if (s.printed.size() > 4000) s.printed.erase(s.printed.begin(), s.printed.begin() + 1000);
}

// The window's coordinates of a point of the 800 x 600 picture: the renderer
// scales the picture to the window and SDL takes pushed pointer events back
// through the same scale.
void ToWindow(int32_t x, int32_t y, int32_t& wx, int32_t& wy) {
  wx = x, wy = y;
  HostWindowHandle* h = HostWindow();
  SDL_Renderer* r = h && h->window ? SDL_GetRenderer(h->window) : nullptr;
  // Without a renderer the point passes unscaled.
  if (!r) return;
  float sx = 1, sy = 1;
  SDL_Rect vp{};
  SDL_RenderGetScale(r, &sx, &sy);
  SDL_RenderGetViewport(r, &vp);
  // The half aims at the pixel's middle so that truncation does not slip to its neighbour: at
  // scale 1.5, x 3 becomes 5.25, so 5, and 5 / 1.5 = 3.33 lies in pixel 3; without it 4 / 1.5 =
  // 2.67 would lie in pixel 2.
  wx = int32_t((float(x) + float(vp.x) + 0.5f) * sx);
  wy = int32_t((float(y) + float(vp.y) + 0.5f) * sy);
}

Uint32 WindowId() {
  HostWindowHandle* h = HostWindow();
  return h && h->window ? SDL_GetWindowID(h->window) : 0;
}

// Where the last motion left the pointer, in picture coordinates; PushButton presses there, so a
// motion must come first to choose the place.
int32_t PointerX = 400, PointerY = 300;

void PushMotion(int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId();
  int32_t wx, wy;
  ToWindow(x, y, wx, wy);
  e.motion.x = wx, e.motion.y = wy;
  e.motion.xrel = wx - PointerX, e.motion.yrel = wy - PointerY;
  SDL_PushEvent(&e);
  PointerX = x, PointerY = y;
}

void PushButton(Uint32 type, uint8_t button) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = WindowId();
  int32_t wx, wy;
  ToWindow(PointerX, PointerY, wx, wy);
  e.button.x = wx, e.button.y = wy;
  e.button.button = button;
  e.button.clicks = 1;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

// A key event as the keyboard gives it to the window.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, uint16_t mod) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = WindowId();
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = mod;
  return e;
}

}  // namespace

bool Picture::SavePpm(const fs::path& file) const {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (uint32_t p : pixels) {
    // A pixel is 0xRRGGBB as ToRgb packs it; the format wants the bytes red, green, blue.
    const char rgb[3] = {char(p >> 16), char(p >> 8), char(p)};
    out.write(rgb, 3);
  }
  return bool(out);
}

// ---- what a player does ----

void Player::MoveTo(int32_t x, int32_t y) {
  // The event just waits in SDL's queue until Frames lets the game run and take it.
  PushMotion(x, y);
  Frames(1);
}

void Player::ButtonDown(uint8_t button) { PushButton(SDL_MOUSEBUTTONDOWN, button), Frames(1); }
void Player::ButtonUp(uint8_t button) { PushButton(SDL_MOUSEBUTTONUP, button), Frames(1); }

// Press and release lie in the queue together when the game next runs, while Click leaves a frame
// between them.
void Player::QuickClick(int32_t x, int32_t y) {
  MoveTo(x, y);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  Frames(1);
}

void Player::Click(int32_t x, int32_t y) {
  MoveTo(x, y);
  ButtonDown(SDL_BUTTON_LEFT);
  ButtonUp(SDL_BUTTON_LEFT);
}

void Player::RightClick(int32_t x, int32_t y) {
  MoveTo(x, y);
  ButtonDown(SDL_BUTTON_RIGHT);
  ButtonUp(SDL_BUTTON_RIGHT);
}

void Player::Drag(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t steps) {
  MoveTo(x1, y1);
  ButtonDown(SDL_BUTTON_LEFT);
  if (steps < 1) steps = 1;
  // Multiplying before dividing makes the last step land exactly on the end point: 10 to 20 in 3
  // steps gives 13, 16, 20.
  for (int32_t i = 1; i <= steps; i++) MoveTo(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
  ButtonUp(SDL_BUTTON_LEFT);
}

// Sends no text input and no repeats; the key counts as down until ReleaseKey.
void Player::HoldKey(SDL_Keycode key) {
  SDL_Event e = KeyEvent(SDL_KEYDOWN, key, 0);
  SDL_PushEvent(&e);
  Frames(1);
}

void Player::ReleaseKey(SDL_Keycode key) {
  SDL_Event e = KeyEvent(SDL_KEYUP, key, 0);
  SDL_PushEvent(&e);
  Frames(1);
}

namespace {

// A key going down, with the character text input gives it when it types one,
// as a keyboard does.
void PushKeyDown(SDL_Keycode key, uint16_t mod) {
  SDL_Event e = KeyEvent(SDL_KEYDOWN, key, mod);
  SDL_PushEvent(&e);
  // Printable ASCII alone yields text, and not with Ctrl or Alt, which make a command of the key.
  if (key >= 32 && key < 127 && !(mod & (KMOD_CTRL | KMOD_ALT))) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.windowID = WindowId();
    char c = char(key);
    // Letter key codes are lower case, so Shift has to be applied to the character here.
    if ((mod & KMOD_SHIFT) && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    t.text.text[0] = c;
    SDL_PushEvent(&t);
  }
}

void PushKeyUp(SDL_Keycode key, uint16_t mod) {
  SDL_Event e = KeyEvent(SDL_KEYUP, key, mod);
  SDL_PushEvent(&e);
}

// The key and Shift state that type the character.
std::pair<SDL_Keycode, uint16_t> KeyOf(char c) {
  // 'Q' becomes the key q with Shift, which PushKeyDown turns back into the text Q.
  if (c >= 'A' && c <= 'Z') return {SDL_Keycode(c - 'A' + 'a'), KMOD_LSHIFT};
  return {SDL_Keycode(uint8_t(c)), 0};
}

}  // namespace

void Player::Key(SDL_Keycode key, uint16_t mod) {
  PushKeyDown(key, mod);
  Frames(1);
  PushKeyUp(key, mod);
  Frames(1);
}

// Takes two frames a character, through Key.
void Player::Type(const std::string& text) {
  for (char c : text) {
    const auto [key, mod] = KeyOf(c);
    Key(key, mod);
  }
}

// perFrame must be at least 1, or the text never advances. Five characters at 2 a frame take three
// frames.
void Player::TypeQuickly(const std::string& text, int32_t perFrame) {
  size_t i = 0;
  while (i < text.size()) {
    for (int32_t n = 0; n < perFrame && i < text.size(); n++, i++) {
      const auto [key, mod] = KeyOf(text[i]);
      PushKeyDown(key, mod);
      PushKeyUp(key, mod);
    }
    Frames(1);
  }
}

std::optional<ScreenRect> Player::ButtonRect(int32_t code) const {
  for (BUTTON* b = FirstActiveButton(); b; b = NextButton(b))
    if (b->code == code && b->visible && b->enabled && b->w > 0 && b->h > 0)
      return ScreenRect{b->x, b->y, b->w, b->h};
  return std::nullopt;
}

std::vector<int32_t> Player::ButtonsShown() const {
  std::vector<int32_t> out;
  for (BUTTON* b = FirstActiveButton(); b; b = NextButton(b))
    if (b->visible && b->enabled && b->w > 0 && b->h > 0) out.push_back(b->code);
  return out;
}

std::optional<ScreenRect> Player::CellOnScreen(int32_t cx, int32_t cy) const {
  // The inverse of the view's pointer-to-map step (ScreenToMap).
  for (BUTTON* b = FirstActiveButton(); b; b = NextButton(b)) {
    // Buttons with these codes are taken as map views; the first usable one decides the answer.
    if (!b->visible || !b->enabled || (b->code != 528 && b->code != 655 && b->code != 663)) continue;
    // Works from the cell's middle, 16 units to a cell. The cell 2 right and 1 down of the origin
    // has a = 40 and c = 24, so ox = 16, oy = 32, and its box starts at b->x, b->y + 16.
    const int32_t a = cx * 16 + 8 - Xorigin * 16, c = cy * 16 + 8 - Yorigin * 16;
    const int32_t oy = (a + c) / 2, ox = a - c;
    ScreenRect r{b->x + ox - 16, b->y + oy - 8 - 8, 32, 16};
    // A cell whose middle lies outside the view counts as not on screen, even if a corner shows.
    if (!ScreenRect{b->x, b->y, b->w, b->h}.Contains(r.cx(), r.cy())) return std::nullopt;
    return r;
  }
  return std::nullopt;
}

// Unlike ClickButton it does not ask for the button to be visible. Both report a failure and
// return false, and the script runs on.
bool Player::ClickArea(int32_t code) {
  for (BUTTON* b = FirstActiveButton(); b; b = NextButton(b))
    if (b->code == code && b->enabled && b->w > 0 && b->h > 0) {
      Click(b->x + b->w / 2, b->y + b->h / 2);
      return true;
    }
  ADD_FAILURE() << "no button " << code << " is active in mode " << Mode() << "\n" << TextDump();
  return false;
}

bool Player::ClickButton(int32_t code) {
  const std::optional<ScreenRect> r = ButtonRect(code);
  if (!r) {
    ADD_FAILURE() << "no button " << code << " is shown in mode " << Mode() << "\n" << TextDump();
    return false;
  }
  Click(r->cx(), r->cy());
  return true;
}

// ---- waiting ----

void Player::Frames(int32_t n) {
  // The other calls pass time through here, so ProgramGone can come out of any of them that lets
  // frames go by.
  for (int32_t i = 0; i < n; i++) impl_->GiveToGame();
}

bool Player::WaitFor(const std::function<bool()>& seen, int32_t limit, const std::string& what) {
  for (int32_t i = 0; i <= limit; i++) {
    // Tested before a frame is given, so a condition that already holds costs no time, and a limit
    // of 0 still tests once.
    if (seen()) return true;
    Frames(1);
  }
  ADD_FAILURE() << "waited " << limit << " frames for " << what << "; mode " << Mode() << ", day " << Day()
                << "\n" << TextDump();
  return false;
}

bool Player::WaitForMode(int32_t mode, int32_t limit) {
  // A mode that is set but still flagged by ModeChanged does not count yet.
  return WaitFor([&] { return CurrMode == mode && !ModeChanged; }, limit,
                 std::string("mode ") + (ModeTable ? ModeTable[mode].Name : std::to_string(mode).c_str()));
}

bool Player::WaitForText(const std::string& text, int32_t limit) {
  return WaitFor([&] { return Shows(text); }, limit, "the text \"" + text + "\"");
}

bool Player::WaitDays(int32_t n, int32_t limitFrames) {
  const int32_t until = GameTime + n;
  // A negative limit picks one from the days: 3 days allow 1200 frames.
  if (limitFrames < 0) limitFrames = 200 * n + 600;
  return WaitFor([&] { return GameTime >= until; }, limitFrames, "day " + std::to_string(until));
}

// Must come before the action that ends the program, since ProgramGone may arrive at the next
// frame.
void Player::ExpectEnd() { impl_->endExpected = true; }

int32_t Player::WaitForEnd(int32_t limit) {
  ExpectEnd();
  try {
    for (int32_t i = 0; i < limit; i++) Frames(1);
  } catch (const ProgramGone& g) {
    return g.exitCode;
  }
  ADD_FAILURE() << "the program did not end within " << limit << " frames";
  return -1;
}

// ---- what a player sees ----

int32_t Player::Mode() const { return CurrMode; }
int32_t Player::Day() const { return GameTime; }
uint32_t Player::Frame() const { return impl_->frames; }
std::vector<ShownText> Player::Texts() const { return impl_->Shown(); }

bool Player::Shows(const std::string& words) const { return WhereIs(words).has_value(); }

std::optional<ScreenRect> Player::WhereIs(const std::string& words) const {
  const std::vector<ShownText> shown = impl_->Shown();
  // Latest print first, so of several matches the newest wins. The words must lie within one
  // printed text.
  for (auto it = shown.rbegin(); it != shown.rend(); ++it)
    if (Words(it->text).find(words) != std::string::npos) return it->rect;
  return std::nullopt;
}

Picture Player::Screen() const {
  Picture p;
  HostSurface* shown = lpDDSPrimary;
  if (!shown || !shown->pixels) return p;
  HostFillPrimary(shown);
  p.width = std::min(shown->width, ScreenWidth), p.height = std::min(shown->height, ScreenHeight);
  p.pixels.resize(size_t(p.width) * size_t(p.height));
  for (int32_t y = 0; y < p.height; y++) {
    // The pitch is in bytes and a pixel takes two.
    const uint16_t* row = shown->pixels + size_t(y) * size_t(shown->pitch / 2);
    for (int32_t x = 0; x < p.width; x++) p.pixels[size_t(y) * size_t(p.width) + size_t(x)] = ToRgb(row[x]);
  }
  return p;
}

const fs::path& Player::Folder() const { return impl_->folder; }

std::string Player::TextDump() const {
  std::string out = "texts shown:\n";
  for (const ShownText& t : impl_->Shown())
    out += "  (" + std::to_string(t.rect.x) + "," + std::to_string(t.rect.y) + " " + std::to_string(t.rect.w) +
           "x" + std::to_string(t.rect.h) + ") " + Words(t.text) + "\n";
  return out;
}

std::vector<std::pair<ShownText, ShownText>> Player::TakeOverprints() {
  std::vector<std::pair<ShownText, ShownText>> out;
  // Emptying the list also makes room again under the limit of 64 in OnPrint.
  out.swap(impl_->overprints);
  return out;
}

// ---- the run ----

PlayEnd PlayGame(const PlayOptions& options, const std::function<void(Player&)>& script) {
  // What a start of the program leaves in the process that a new process
  // would not find: the installation's folders (read in the run's own
  // folder) and the estate agent's details switch.
  const KeptInstallPaths paths;
  const int32_t keptEstateInfo = fEstateInfo;
  fEstateInfo = 0;
  Folders folders = MakeFolders(options.tag);
  if (options.prepare) options.prepare(folders.work);
  const fs::path before = fs::current_path();
  fs::current_path(folders.work);
  const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
  // Copied, because the setenv below may invalidate the pointer; afterwards oldRuntime just tells
  // set from unset.
  const std::string keptRuntime = oldRuntime ? oldRuntime : "";
  setenv("XDG_RUNTIME_DIR", folders.runtime.c_str(), 1);

  Player::Impl impl;
  impl.paced = options.paced;
  impl.turnsInReveals = options.turnsInReveals;
  impl.frameLimit = options.frameLimit;
  impl.folder = folders.work.path();
  // Must be set before the hooks, which use it without a check.
  Current = &impl;
  PointerX = 400, PointerY = 300;
  HostTimerSetStepped(!options.paced);
  void (*oldWait)() = FrameWaitHook;
  FrameWaitHook = OnFrameWait;
  KeptTransitionPause = TransitionPause;
  TransitionPause = OnTransitionPause;
  PrintWitness = OnPrint;
  ProcessEndHook = EndThrows;

  std::thread scriptThread([&] {
    Player player(&impl);
    try {
      impl.WaitForFirstTurn();
      script(player);
    } catch (const ProgramGone& g) {
      if (!impl.endExpected)
        ADD_FAILURE() << "the program ended (exit code " << g.exitCode << ") while the player was still playing";
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the player's script failed: " << e.what();
    }
    // Reached after a caught failure too; otherwise the game would wait for its turn forever.
    impl.EndScript();
  });

  PlayEnd end;
  std::vector<std::string> args{"brickfeud2"};
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  // The pointers stay good because args does not grow after this.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  try {
    // Two levels are needed: ShutdownGame runs inside the inner handler, and a ProgramEnded thrown
    // there can be caught just by an outer try.
    try {
      if (!StartProgram(int(args.size()), argv.data())) {
        ADD_FAILURE() << "the program made no window";
      } else {
        RunProgram();
      }
    } catch (const ScriptDone&) {
      ShutdownGame();  // the player is done: the program is left the normal way
    }
  } catch (const ProgramEnded& e) {
    // ProgramEnded also comes from the shutdown after a finished script, so scriptDone tells which
    // side ended the run.
    end.programEnded = !impl.scriptDone;
    end.exitCode = e.code;
  }
  impl.EndGame(end.exitCode);
  scriptThread.join();

  end.frames = impl.frames;
  // Read now, while the run's folder still exists.
  end.errorLog = ReadFile(folders.work / "error.log");
  ResetProcessExit();
  ProcessEndHook = nullptr;
  PrintWitness = nullptr;
  FrameWaitHook = oldWait;
  TransitionPause = KeptTransitionPause;
  HostTimerSetStepped(false);
  Current = nullptr;
  fEstateInfo = keptEstateInfo;
  // The process must leave the run's folder before folders goes out of scope.
  fs::current_path(before);
  if (oldRuntime)
    setenv("XDG_RUNTIME_DIR", keptRuntime.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  return end;
}

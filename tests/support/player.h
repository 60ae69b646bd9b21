// The real program played the way a player plays it. Its start-up and main
// loop run on the test's thread, in a fresh copy of the data set; the
// player's script runs on a thread of its own. The two take turns once a
// frame, at the frame wait before the picture is presented, so the script
// sees every frame the player would see and acts between two frames. Input
// goes in through SDL's event queue (key presses with their characters,
// pointer moves, button presses and releases at 800 x 600 coordinates).
//
// Unpaced (the default) the clock does not wait on real time: each frame
// wait moves it on by the frame's ticks, in their real order, so a game day
// costs milliseconds. Paced runs keep the real 17 ms clock.
//
//   PlayGame({}, [](Player& p) {
//     p.WaitForMode(gmMainMenu);
//     p.ClickButton(mcCampaign);
//     ...
//   });
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A rectangle of the 800 x 600 picture.
struct ScreenRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t cx() const { return x + w / 2; }
  int32_t cy() const { return y + h / 2; }
  bool Contains(int32_t px, int32_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A text the screen shows: printed at rect in the frame numbered frame.
struct ShownText {
  std::string text;  // as the game printed it (code page, control bytes kept)
  ScreenRect rect;
  uint32_t frame;
};

// One 800 x 600 picture as the player sees it, 0xRRGGBB a pixel.
struct Picture {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  // Writes it as a PNG-less portable pixmap (for looking at a failure).
  bool SavePpm(const std::filesystem::path& file) const;
};

// Thrown into the script when the program has ended under it.
struct ProgramGone {
  int exitCode;
};

class Player {
 public:
  // ---- what a player does ----
  // The pointer moved to (x, y).
  void MoveTo(int32_t x, int32_t y);
  // The left (or right) button pressed and let go at (x, y), with the pointer
  // moved there first and a frame between the press and the release.
  void Click(int32_t x, int32_t y);
  void RightClick(int32_t x, int32_t y);
  // The left button pressed and let go at (x, y) while the program draws one
  // picture, as a quick click of a real mouse comes.
  void QuickClick(int32_t x, int32_t y);
  // The button pressed or let go where the pointer is.
  void ButtonDown(uint8_t button = SDL_BUTTON_LEFT);
  void ButtonUp(uint8_t button = SDL_BUTTON_LEFT);
  // Pressed at from, moved in steps to to, let go there.
  void Drag(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t steps = 8);
  // A key pressed and let go, with the character it types when it types one
  // (as SDL gives it with text input on); mod: KMOD_ bits held with it.
  void Key(SDL_Keycode key, uint16_t mod = 0);
  // A key pressed and held (a Shift or Ctrl held while clicking), then let go.
  void HoldKey(SDL_Keycode key);
  void ReleaseKey(SDL_Keycode key);
  // Each character typed as its key.
  void Type(const std::string& text);
  // The same typed quickly: perFrame keys pressed and let go while the
  // program draws one picture.
  void TypeQuickly(const std::string& text, int32_t perFrame = 4);
  // A left click at the centre of the shown button with the code; a failure
  // (and false) when no button with it is shown.
  bool ClickButton(int32_t code);
  // A left click at the centre of the active button with the code, also where
  // the screen draws it itself (a hot area of its picture that the button
  // list does not draw); a failure (and false) when none is active.
  bool ClickArea(int32_t code);
  // The shown, active button with the code, or nothing.
  std::optional<ScreenRect> ButtonRect(int32_t code) const;
  // Codes of every button shown now, front list first.
  std::vector<int32_t> ButtonsShown() const;
  // Where the middle of the map cell stands on the screen as the map view
  // shows it now; nothing when the view does not show it.
  std::optional<ScreenRect> CellOnScreen(int32_t cx, int32_t cy) const;

  // ---- waiting ----
  // Lets n frames pass.
  void Frames(int32_t n = 1);
  // Lets frames pass until seen() holds, at most limit frames; a failure
  // naming what was awaited when it never held.
  bool WaitFor(const std::function<bool()>& seen, int32_t limit, const std::string& what);
  // Until the mode is current.
  bool WaitForMode(int32_t mode, int32_t limit = 3000);
  // Until the text shows on the screen.
  bool WaitForText(const std::string& text, int32_t limit = 600);
  // Until n more game days have passed.
  bool WaitDays(int32_t n, int32_t limitFrames = -1);
  // From now on the program may end by itself: the end is no failure.
  void ExpectEnd();
  // Until the program ends by itself; its exit code, or -1 when it did not.
  int32_t WaitForEnd(int32_t limit = 3000);

  // ---- what a player sees ----
  int32_t Mode() const;          // the current mode (gm...)
  int32_t Day() const;           // the game's date in days
  uint32_t Frame() const;        // frames presented so far
  // The texts printed in the last frames that nothing has been printed over
  // since, newest last.
  std::vector<ShownText> Texts() const;
  // Whether a shown text holds the words (control bytes ignored).
  bool Shows(const std::string& words) const;
  // Where the newest shown text that holds the words stands.
  std::optional<ScreenRect> WhereIs(const std::string& words) const;
  // The picture presented last.
  Picture Screen() const;
  // The installation folder the program runs in (its working folder).
  const std::filesystem::path& Folder() const;
  // Every shown text, one a line, for a failure message.
  std::string TextDump() const;
  // Pairs of different texts printed over each other within one frame since
  // the last call (their boxes overlapping by more than 3 rows), and forgets them.
  std::vector<std::pair<ShownText, ShownText>> TakeOverprints();

  // ---- for the harness ----
  struct Impl;
  explicit Player(Impl* impl) : impl_(impl) {}

 private:
  Impl* impl_;
};

// How the program is started.
struct PlayOptions {
  std::vector<std::string> args;  // the command line after the program's name
  bool paced = false;             // the real 17 ms clock instead of the unpaced one
  // The script also takes a turn at each picture of a reveal that a key may
  // cut short (the title's), as a player pressing keys all the time does;
  // otherwise a reveal is over before the script's next turn.
  bool turnsInReveals = false;
  std::string tag = "play";       // names the temporary folders
  // Called with the installation folder before the program starts (to put a
  // saved slot or change a file as a player's installation may hold it).
  std::function<void(const std::filesystem::path&)> prepare;
  // Frames the whole run may take before it is called a failure.
  int64_t frameLimit = 2000000;
};

// How a run ended.
struct PlayEnd {
  bool programEnded = false;  // the program ended by itself (else the script did)
  int exitCode = 0;           // its exit code when it did
  std::string errorLog;       // error.log of the installation folder, when written
  uint32_t frames = 0;        // frames presented
};

// Starts the program, plays the script against it and takes the program down.
PlayEnd PlayGame(const PlayOptions& options, const std::function<void(Player&)>& script);

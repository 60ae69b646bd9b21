// The display layer on the real SDL path (the dummy video driver headless).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/video.h"
#include "host/window.h"
#include "media/screenshots.h"
#include "media/transitions.h"
#include "platform/errors.h"
#include "screen_fixture.h"

namespace {

// The table fixes the layout rule: a whole multiple is taken from two upward, and below two the
// picture is stretched to fit. For 2560 x 1440 the height allows 2.4, so the factor is 2, the size
// 1600 x 1200 and the margins (2560 - 1600) / 2 = 480 and (1440 - 1200) / 2 = 120. For 1920 x 1080
// the factor stays 1.8, giving 1440 x 1080. An output of 0 x 0 must give the plain 800 x 600 area.
TEST(HostPresentArea, ScalesToTheOutput) {
  struct {
    int ow, oh, x, y, w, h;
  } cases[] = {
      {800, 600, 0, 0, 800, 600},       {1600, 1200, 0, 0, 1600, 1200},  {2560, 1440, 480, 120, 1600, 1200},
      {3840, 2160, 720, 180, 2400, 1800}, {1920, 1080, 240, 0, 1440, 1080}, {1024, 600, 112, 0, 800, 600},
      {640, 480, 0, 0, 640, 480},       {800, 1000, 0, 200, 800, 600},   {0, 0, 0, 0, 800, 600},
  };
  for (auto& c : cases) {
    int32_t d[4];
    HostPresentArea(c.ow, c.oh, 800, 600, d);
    EXPECT_EQ(d[0], c.x) << c.ow << "x" << c.oh;
    EXPECT_EQ(d[1], c.y) << c.ow << "x" << c.oh;
    EXPECT_EQ(d[2], c.w) << c.ow << "x" << c.oh;
    EXPECT_EQ(d[3], c.h) << c.ow << "x" << c.oh;
  }
}

// What SDL's software renderer shows of a 16-bit 800 x 600 picture in a
// window of w x h, laid out as the game lays it out, as RGB888.
std::vector<Uint32> ReferencePicture(Uint32 format, const uint16_t* pixels, int w, int h) {
  // Sized up front, then emptied if creation or the read fails, so a caller can tell a failure
  // from a black picture by the size.
  std::vector<Uint32> out(size_t(w) * size_t(h));
  SDL_Window* other = SDL_CreateWindow("reference", 0, 0, w, h, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = other ? SDL_CreateRenderer(other, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* t = r ? SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, 800, 600) : nullptr;
  if (t) {
    SDL_RenderSetLogicalSize(r, 800, 600);
    int32_t d[4];
    HostPresentArea(w, h, 800, 600, d);
    // Nearest sampling is right when both sides are multiples of the picture. 1700 x 1300 gives an
    // area of 1600 x 1200, so it is whole; 1024 x 768 gives 1024 % 800 = 224, so it is smoothed.
    const bool whole = d[2] % 800 == 0 && d[3] % 600 == 0;
    // Integer scaling has to be off for a stretch, or SDL would round 1000 x 700 down to a factor
    // of one and the borders would differ.
    SDL_RenderSetIntegerScale(r, whole ? SDL_TRUE : SDL_FALSE);
    SDL_SetTextureScaleMode(t, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The pitch is in bytes: 800 pixels of 2 bytes.
    SDL_UpdateTexture(t, nullptr, pixels, 1600);
    // The clear covers the whole target, so the borders around the picture come out black.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    // With the logical size still set, a read without a rectangle would cover the picture's
    // viewport and leave out the borders.
    SDL_RenderSetLogicalSize(r, 0, 0);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, out.data(), w * 4) != 0) out.clear();
  } else {
    out.clear();
  }
  // Each may be null when an earlier creation failed. The texture goes before its renderer, and
  // the renderer before its window.
  if (t) SDL_DestroyTexture(t);
  if (r) SDL_DestroyRenderer(r);
  if (other) SDL_DestroyWindow(other);
  return out;
}

// The display's state lives in globals, so the fixture must bring it back down between tests.
// SetUp makes just the window and paths; a test calls Start when it wants the display, and may
// take it down and call Start again for another format.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    win_.window = SDL_CreateWindow("Brickfeud 2", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 600, 0);
    ASSERT_NE(win_.window, nullptr) << SDL_GetError();
    // The working folder belongs to the whole process, so it is kept here for TearDown to put
    // back.
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(GameDataDir());
    InitPaths();
  }
  void TearDown() override {
    // Tests that loop over formats free these themselves, so the globals tell what is still up.
    // gcEnd has no such guard and must bear being called again with the display already down.
    if (ColourTables) FreePalettes();
    if (ScreenBuffers) FreeScreenBuffers();
    gcEnd();
    ForgetExitRoutines(routines_);
    // A test that does not set this expects RGB565, so a value left at 1 would change the tests
    // that run after this one.
    HostWantRGB555 = 0;
    // The window outlives the display: gcEnd has to come before this, because the renderer belongs
    // to the window.
    SDL_DestroyWindow(win_.window);
    SDL_Quit();
    std::filesystem::current_path(old_);
  }
  // The start-up order: the display, then the screen buffers.
  void Start(int32_t fullScreen) {
    ForgetExitRoutines(routines_);  // those of an earlier start taken down by hand
    // Set before gcInit, which brings the window up full screen or not according to it.
    fFullScreen = fullScreen;
    gcSetMode(800, 600, 16, 0);
    // A failed ASSERT here leaves Start but not the test that called it, so tests check the
    // surfaces they go on to use.
    ASSERT_EQ(gcInit(&win_), 1);
    ArenaInit();
    InitScreenBuffers();
  }
  // A frame of the whole screen: lock, present the update list, unlock.
  void PresentAll() {
    // Set anew for each frame, so that the update list covers the screen even if no rectangle was
    // added.
    fUpdateAll = 1;
    LockPrimarySurface();
    ASSERT_NE(LockedSurface, nullptr);
    PresentUpdateRects();
    UnlockPrimarySurface();
  }
  // What the window shows at (x, y), as 8-bit red, green, blue.
  void ShownAt(int x, int y, uint8_t rgb[3]) {
    // The renderer is looked up from the window at each call, as the display may have been made
    // again since the last one.
    SDL_Renderer* r = SDL_GetRenderer(win_.window);
    ASSERT_NE(r, nullptr);
    SDL_Rect px{x, y, 1, 1};
    uint32_t v = 0;
    ASSERT_EQ(SDL_RenderReadPixels(r, &px, SDL_PIXELFORMAT_ARGB8888, &v, 4), 0) << SDL_GetError();
    // The pixel is 0xAARRGGBB: 0xFFF80010 gives red 0xF8, green 0x00 and blue 0x10.
    rgb[0] = uint8_t(v >> 16);
    rgb[1] = uint8_t(v >> 8);
    rgb[2] = uint8_t(v);
  }
  HostWindowHandle win_{};
  std::filesystem::path old_;
  // Taken while the fixture is built, before SetUp and Start, so routines that a start adds are
  // not in the count.
  int32_t routines_ = ExitRoutineCount();
};

TEST_F(DisplayTest, InitMakesEverySurface) {
  Start(0);
  EXPECT_NE(lpDD, nullptr);
  ASSERT_NE(lpDDSPrimary, nullptr);
  ASSERT_NE(lpDDSBack, nullptr);
  ASSERT_NE(lpDDSAvi, nullptr);
  ASSERT_NE(lpDDSText, nullptr);
  EXPECT_EQ(lpDDSPrimary->width, 800);
  EXPECT_EQ(lpDDSPrimary->height, 600);
  EXPECT_EQ(lpDDSText->width, 800);
  EXPECT_EQ(lpDDSText->height, 50);
  // This surface has no memory of its own: it is a view of the work screen, so the two must agree
  // in address and pitch.
  EXPECT_EQ(lpDDSAvi->pixels, WorkScreen);
  EXPECT_EQ(lpDDSAvi->pitch, WorkPitch);
  EXPECT_EQ(PixelFormat, 2);
  // 0xF7DE clears the lowest bit of each RGB565 component, so a shift right by one cannot push a
  // bit into the neighbouring colour.
  EXPECT_EQ(HalveMask, 0xF7DE);
  EXPECT_EQ(fSuspended, 0);
  EXPECT_EQ(PresentRect[2], 800);
  // PresentRect holds left, top, right and bottom, not a size: a window at (30, 40) ends at 830
  // and 640.
  gcSetWindowPos(30, 40);
  EXPECT_EQ(PresentRect[0], 30);
  EXPECT_EQ(PresentRect[1], 40);
  EXPECT_EQ(PresentRect[2], 830);
  EXPECT_EQ(PresentRect[3], 640);
}

// A frame goes work screen -> primary -> texture -> window, in either format.
TEST_F(DisplayTest, HeadlessFrameInBothFormats) {
  // Format 2 goes with RGB565 and format 1 with RGB555; the three colours are one component at
  // full strength in each layout.
  struct {
    int32_t want555;
    int32_t format;
    uint16_t red, green, blue;
  } cases[] = {{0, 2, 0xF800, 0x07E0, 0x001F}, {1, 1, 0x7C00, 0x03E0, 0x001F}};
  for (auto& c : cases) {
    HostWantRGB555 = c.want555;
    Start(0);
    EXPECT_EQ(PixelFormat, c.format);
    // The left half is red, the right half green above row 300 and blue below, so a swapped
    // component or a wrong row pitch shows at one of the three points read later.
    for (int y = 0; y < 600; y++)
      for (int x = 0; x < 800; x++) WorkScreen[y * 800 + x] = x < 400 ? c.red : y < 300 ? c.green : c.blue;
    AddUpdateRect(0, 0, 800, 600);
    // The copies go into the locked surface, and the unlock brings them to the window and sets
    // LockedSurface back to null.
    LockPrimarySurface();
    ASSERT_NE(LockedSurface, nullptr);
    PresentUpdateRects();
    UnlockPrimarySurface();
    EXPECT_EQ(LockedSurface, nullptr);
    // 960000 bytes are 800 x 600 pixels of 2 bytes.
    EXPECT_EQ(std::memcmp(lpDDSPrimary->pixels, WorkScreen, 960000), 0);
    uint8_t rgb[3];
    ShownAt(100, 100, rgb);
    // The bounds are loose because a full 5-bit component may be widened to 248 or to 255.
    EXPECT_GT(rgb[0], 240);
    EXPECT_LT(rgb[1], 16);
    EXPECT_LT(rgb[2], 16);
    ShownAt(600, 100, rgb);
    EXPECT_LT(rgb[0], 16);
    EXPECT_GT(rgb[1], 240);
    ShownAt(600, 500, rgb);
    EXPECT_LT(rgb[1], 16);
    EXPECT_GT(rgb[2], 240);
    // The colour tables follow the display's format.
    EXPECT_EQ(ColourTable(0)[231], c.format == 2 ? 0xFFFF : 0x7FFF);  // SYSTEM.COL entry 231 is white
    // Taken down inside the loop, since the format is chosen at the start and the next case needs
    // another one.
    FreePalettes();
    FreeScreenBuffers();
    gcEnd();
  }
}

// Every 16-bit colour reaches the window as SDL's own conversion makes it,
// in either format, at every place of a row.
TEST_F(DisplayTest, EveryColourIsShownAsSDLConvertsIt) {
  struct {
    int32_t want555;
    Uint32 format;
  } cases[] = {{0, SDL_PIXELFORMAT_RGB565}, {1, SDL_PIXELFORMAT_RGB555}};
  for (auto& c : cases) {
    HostWantRGB555 = c.want555;
    Start(0);
    // 40503 is odd, so multiplying by it modulo 65536 gives each 16-bit value once in every run of
    // 65536 pixels. The screen holds seven full runs; as 65536 % 800 is 736, a run starts at
    // another column than the last, and the added multiple of 7 shifts its colours too.
    for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = uint16_t(i % 65536 * 40503u + i / 65536 * 7);
    PresentAll();
    std::vector<Uint32> shown(800 * 600), expected(800 * 600);
    ASSERT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(win_.window), nullptr, SDL_PIXELFORMAT_RGB888, shown.data(), 3200),
              0)
        << SDL_GetError();
    ASSERT_EQ(SDL_ConvertPixels(800, 600, c.format, WorkScreen, 1600, SDL_PIXELFORMAT_RGB888, expected.data(), 3200), 0);
    int wrong = 0;
    // The top byte of an RGB888 pixel is unused, so it is masked off. The count goes on past five,
    // but no more than five pixels are reported.
    for (int i = 0; i < 800 * 600; i++)
      if ((shown[size_t(i)] & 0xFFFFFF) != (expected[size_t(i)] & 0xFFFFFF) && wrong++ < 5)
        ADD_FAILURE() << std::hex << "pixel " << std::dec << i << " of " << WorkScreen[i] << std::hex << ": shown "
                      << shown[size_t(i)] << ", SDL makes " << expected[size_t(i)];
    EXPECT_EQ(wrong, 0) << c.want555;
    FreePalettes();
    FreeScreenBuffers();
    gcEnd();
  }
}

// Scaled to a larger window (stretched smoothly, or at a whole multiple), the
// picture is what SDL's renderer makes of the 16-bit picture: the same
// stretch, the same borders, pixel for pixel.
TEST_F(DisplayTest, ScaledPicturesAreWhatSDLMakesOfThe16BitPicture) {
  // 1700 x 1300 takes the doubled picture; the other sizes are stretched. 801 x 640 is the tight
  // one, a stretch by 801 / 800.
  struct {
    int32_t want555;
    Uint32 format;
    int w, h;
  } cases[] = {{0, SDL_PIXELFORMAT_RGB565, 1024, 768}, {0, SDL_PIXELFORMAT_RGB565, 1000, 700},
               {0, SDL_PIXELFORMAT_RGB565, 1700, 1300}, {1, SDL_PIXELFORMAT_RGB555, 1920, 1080},
               {1, SDL_PIXELFORMAT_RGB555, 801, 640}};
  for (auto& c : cases) {
    HostWantRGB555 = c.want555;
    Start(0);
    // The resize comes after Start, and the events are pumped so that SDL has handled it before
    // the next frame is drawn.
    SDL_SetWindowSize(win_.window, c.w, c.h);
    SDL_PumpEvents();
    // Neighbours differ both along and down, with a ripple seven pixels long, so a sample taken
    // one place off changes the result.
    for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = uint16_t((i % 800) * 83 + (i / 800) * 2039 + (i % 7) * 4099);
    PresentAll();
    PresentAll();  // a second frame goes the same way
    SDL_Renderer* mine = SDL_GetRenderer(win_.window);
    SDL_RenderSetLogicalSize(mine, 0, 0);  // read in window pixels
    std::vector<Uint32> shown(size_t(c.w) * size_t(c.h)), expected;
    ASSERT_EQ(SDL_RenderReadPixels(mine, nullptr, SDL_PIXELFORMAT_RGB888, shown.data(), c.w * 4), 0) << SDL_GetError();
    SDL_RenderSetLogicalSize(mine, 800, 600);

    // The same picture through a 16-bit texture of SDL's software renderer.
    expected = ReferencePicture(c.format, WorkScreen, c.w, c.h);
    // The reference comes back empty on failure, so this stops the test before the loop reads past
    // its end.
    ASSERT_EQ(expected.size(), shown.size()) << SDL_GetError();

    int wrong = 0;
    for (size_t i = 0; i < shown.size(); i++)
      if ((shown[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF) && wrong++ < 5)
        ADD_FAILURE() << c.w << "x" << c.h << " at (" << i % size_t(c.w) << ", " << i / size_t(c.w) << "): shown "
                      << std::hex << shown[i] << ", SDL makes " << expected[i];
    EXPECT_EQ(wrong, 0) << c.w << "x" << c.h;
    // The cases share one window, so the next Start must find it at its usual size.
    SDL_SetWindowSize(win_.window, 800, 600);
    SDL_PumpEvents();
    FreePalettes();
    FreeScreenBuffers();
    gcEnd();
  }
}

// The rectangle asks for columns 101 to 110, but 100 and 111 turn white as well: it is widened to
// even column bounds, 100 up to but not including 112. Rows are not widened, so row 59 is white
// and row 60 stays black.
TEST_F(DisplayTest, OnlyUpdatedRectanglesReachTheScreen) {
  Start(0);
  std::memset(WorkScreen, 0, 960000);
  PresentAll();
  // The whole work screen turns white, so any black left in the window proves that those pixels
  // were not copied.
  for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = 0xFFFF;
  AddUpdateRect(101, 50, 10, 10);
  LockPrimarySurface();
  PresentUpdateRects();
  UnlockPrimarySurface();
  uint8_t rgb[3];
  ShownAt(100, 50, rgb);
  EXPECT_EQ(rgb[0], 255);
  ShownAt(111, 59, rgb);
  EXPECT_EQ(rgb[0], 255);
  ShownAt(112, 50, rgb);
  EXPECT_EQ(rgb[0], 0);
  ShownAt(100, 60, rgb);
  EXPECT_EQ(rgb[0], 0);
}

// What the window shows, in window pixels, as RGB888.
std::vector<Uint32> WindowPicture(SDL_Window* window) {
  int w = 0, h = 0;
  SDL_Renderer* r = SDL_GetRenderer(window);
  SDL_GetRendererOutputSize(r, &w, &h);
  std::vector<Uint32> shown(size_t(w) * size_t(h));
  SDL_RenderSetLogicalSize(r, 0, 0);  // read in window pixels
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, shown.data(), w * 4) != 0) shown.clear();
  // Put back even when the read failed, so that later frames are laid out as before.
  SDL_RenderSetLogicalSize(r, 800, 600);
  return shown;
}

// Where the window differs from what SDL's renderer makes of the 800 x 600
// picture: "" when nowhere, else the first few places.
std::string DiffersFrom(SDL_Window* window, Uint32 format, const uint16_t* picture) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(SDL_GetRenderer(window), &w, &h);
  const std::vector<Uint32> shown = WindowPicture(window);
  const std::vector<Uint32> expected = ReferencePicture(format, picture, w, h);
  // A failed read gives text too, so it cannot pass for a match with "".
  if (shown.empty() || shown.size() != expected.size()) return std::string("no picture to compare: ") + SDL_GetError();
  std::string out;
  int wrong = 0;
  // Both sides are compared after conversion to RGB888, so bit 15 of an RGB555 pixel does not
  // count here.
  for (size_t i = 0; i < shown.size(); i++)
    if ((shown[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF) && wrong++ < 3) {
      char at[96];
      std::snprintf(at, sizeof at, "at (%zu, %zu) shown %06x, expected %06x; ", i % size_t(w), i / size_t(w),
                    unsigned(shown[i] & 0xFFFFFF), unsigned(expected[i] & 0xFFFFFF));
      out += at;
    }
  if (wrong) out += std::to_string(wrong) + " pixels wrong";
  return out;
}

// Where two 800 x 600 pictures differ: "" when nowhere.
std::string PicturesDiffer(const uint16_t* a, const uint16_t* b) {
  std::string out;
  int wrong = 0;
  // The raw 16 bits are compared, so a lost bit 15 is found here even in RGB555, where the window
  // cannot show it.
  for (int i = 0; i < 800 * 600; i++)
    if (a[i] != b[i] && wrong++ < 3) {
      char at[64];
      std::snprintf(at, sizeof at, "at (%d, %d) %04x, expected %04x; ", i % 800, i / 800, a[i], b[i]);
      out += at;
    }
  if (wrong) out += std::to_string(wrong) + " pixels wrong";
  return out;
}

// Frame after frame the window shows the picture the frames made, and the
// primary read at any time holds exactly that picture, however the picture
// changed: whole screens with every row, a few rows or none changed, every
// colour, rectangles of every width, the primary written directly, a write or
// copies left unshown, a window resized, the surfaces made again, a frame on
// another thread. The primary is read after every step in one run (its rows
// are then taken back from the window each time), and only at the end in the
// other (rows the window alone holds stay so from frame to frame).
TEST_F(DisplayTest, EveryFrameShowsThePrimaryWhateverChanged) {
  // What the primary is to hold: the parts of the work screen the frames
  // copied and the direct writes.
  std::vector<uint16_t> model(800 * 600);
  // The rectangle goes through the same NormaliseRegn and ClipToScreen, so the model takes the
  // pixels a frame copies rather than just those asked for. It reads the work screen as it stands
  // now, so it must run after the painting.
  auto copied = [&](int x, int y, int w, int h) {
    REGN r{x, y, w, h};
    NormaliseRegn(r);
    if (!ClipToScreen(r)) return;
    for (int row = r.y; row < r.y + r.h; row++)
      std::memcpy(&model[size_t(row * 800 + r.x)], &WorkScreen[row * 800 + r.x], size_t(r.w) * 2);
  };
  // A frame just copies the update list, so it uses LockPrimaryForCopies; steps that touch the
  // primary's pixels themselves use LockPrimarySurface. It captures nothing, so it can be handed
  // to a thread as well.
  auto frame = [] {
    LockPrimaryForCopies();
    PresentUpdateRects();
    UnlockPrimarySurface();
  };
  // The value wraps at 16 bits. Painting one area with two seeds changes each pixel by their
  // difference: seed 3 over seed 1 adds 2 everywhere, so no row stays the same.
  auto paint = [](int x, int y, int w, int h, uint16_t seed) {
    for (int row = y; row < y + h; row++)
      for (int col = x; col < x + w; col++) WorkScreen[row * 800 + col] = uint16_t(seed + col * 83 + row * 2039);
  };
  auto resize = [this](int w, int h) {
    SDL_SetWindowSize(win_.window, w, h);
    SDL_PumpEvents();
  };
  // This queues the rectangle and updates the model, but nothing reaches the primary until frame()
  // runs.
  auto show = [&](int x, int y, int w, int h, uint16_t seed) {
    paint(x, y, w, h, seed), AddUpdateRect(x, y, w, h), copied(x, y, w, h);
  };
  auto showAll = [&] { fUpdateAll = 1, copied(0, 0, 800, 600); };
  // Writes the same values to the locked primary and the model, starting at pixel index row * 800
  // + column. The caller must hold the lock, as LockedSurface is null otherwise.
  auto write = [&](int from, int n, auto value) {
    for (int i = 0; i < n; i++) LockedSurface[from + i] = model[size_t(from + i)] = uint16_t(value(i));
  };
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  // The steps run in this order on one display, each starting from what the last one left, so
  // moving or removing one changes what the later ones test.
  const Step steps[] = {
      {"a whole picture", [&] { paint(0, 0, 800, 600, 1), showAll(), frame(); }},
      {"a rectangle", [&] { show(101, 50, 30, 20, 7), frame(); }},
      {"the whole screen with three rows changed",
       [&] {
         // A full row, two pixels in mid-row and the last two pixels of the screen: changes that a
         // row comparison could miss if it stopped short.
         paint(0, 10, 800, 1, 9), paint(400, 300, 2, 1, 11), paint(798, 599, 2, 1, 13);
         showAll(), frame();
       }},
      {"the whole screen unchanged", [&] { showAll(), frame(); }},
      {"every row changed", [&] { paint(0, 0, 800, 600, 3), showAll(), frame(); }},
      {"every row changed again", [&] { paint(0, 0, 800, 600, 5), showAll(), frame(); }},
      {"the whole screen unchanged after every row changed", [&] { showAll(), frame(); }},
      {"every row changed, then rows changed in part",
       [&] {
         paint(0, 0, 800, 600, 59), showAll(), frame();
         // Full rows, a single column at x = 3, a part at the right and the first 32 pixels of the
         // last row, over rows that had all just changed.
         paint(0, 100, 800, 20, 61), paint(3, 200, 1, 5, 63), paint(700, 300, 100, 2, 67), paint(0, 599, 32, 1, 71);
         showAll(), frame();
       }},
      {"every colour over the whole screen",
       [&] {
         for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = uint16_t(i % 65536 * 40503u + i / 65536 * 7);
         showAll(), frame();
       }},
      {"every colour again, each one place on",
       [&] {
         for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = uint16_t((i + 1) % 65536 * 40503u + i / 65536 * 7);
         showAll(), frame();
       }},
      {"rectangles of every width from 1 to 70 at odd places",
       [&] {
         // The remainder is taken before the "| 1", which makes x odd: width 70 gives 2590 % 730 =
         // 400, so x = 401. The sum x + w stays within 800, and rows 8 apart keep the rectangles
         // from overlapping.
         for (int w = 1; w <= 70; w++) show((w * 37) % (800 - w) | 1, w * 8, w, 3, uint16_t(w * 101));
         frame();
       }},
      {"rectangles over rows the window alone holds",
       [&] {
         // The full change comes first so that the small rectangles land on rows whose pixels may
         // no longer be in the primary's memory.
         paint(0, 0, 800, 600, 73), showAll(), frame();
         for (int w = 1; w <= 70; w++) show((w * 41) % (800 - w) | 1, w * 8 + 1, w, 2, uint16_t(w * 103));
         show(0, 0, 5, 600, 79);
         frame();
       }},
      {"rectangles at the screen's edges",
       [&] { show(0, 0, 5, 600, 29), show(795, 0, 5, 600, 31), show(0, 599, 800, 1, 37), frame(); }},
      {"copies left unshown, then another rectangle",
       [&] {
         show(200, 300, 100, 40, 41);
         LockPrimaryForCopies();
         PresentUpdateRects();
         // Clearing the pointer in place of unlocking drops the lock without showing the copies.
         // The model already has them, so the next frame must show them along with its own
         // rectangle.
         LockedSurface = nullptr;
         show(500, 20, 60, 60, 43), frame();
       }},
      {"every row changed, its copies left unshown, then a frame that changes nothing",
       [&] {
         paint(0, 0, 800, 600, 131), showAll(), frame();
         paint(0, 0, 800, 600, 137), showAll();
         LockPrimaryForCopies();
         PresentUpdateRects();
         LockedSurface = nullptr;
         // Nothing is queued now, yet this frame still has to bring the earlier copies to the
         // window.
         frame();
       }},
      {"every row changed, then the primary written directly",
       [&] {
         paint(0, 0, 800, 600, 83), showAll(), frame();
         // The full lock is needed: the rest of the primary must stay right around the 40 rows
         // written here.
         LockPrimarySurface();
         write(200 * 800, 800 * 40, [](int i) { return i * 31; });
         UnlockPrimarySurface();
       }},
      {"every row changed, then a write left unshown, then a rectangle",
       [&] {
         paint(0, 0, 800, 600, 89), showAll(), frame();
         LockPrimarySurface();
         // Runs from row 400, column 3 to row 409, column 796, so the first and last rows are
         // changed in part and their other pixels must survive.
         write(400 * 800 + 3, 800 * 10 - 6, [](int) { return 0xFFFF; });
         LockedSurface = nullptr;
         show(10, 50, 20, 10, 17), frame();
       }},
      {"every row changed, then a frame on another thread, then one here",
       [&] {
         paint(0, 0, 800, 600, 97), showAll(), frame();
         show(100, 100, 200, 50, 101);
         // Joined at once, so the two threads never draw together; what is tested is the move of
         // the display from one thread to another and back.
         std::thread(frame).join();
         show(600, 120, 50, 50, 103), frame();  // over rows the other thread changed
       }},
      {"every row changed, then a larger window",
       [&] {
         paint(0, 0, 800, 600, 107), showAll(), frame();
         resize(1000, 700), showAll(), frame();
       }},
      {"a rectangle in the larger window", [&] { show(300, 500, 50, 30, 19), frame(); }},
      {"back to 800 x 600, a rectangle", [&] { resize(800, 600), show(600, 100, 40, 40, 23), frame(); }},
      {"every row changed at 800 x 600 again", [&] { paint(0, 0, 800, 600, 47), showAll(), frame(); }},
      {"every row changed, then a smaller window and back",
       [&] {
         paint(0, 0, 800, 600, 109), showAll(), frame();
         // No frame is drawn between the two resizes, and the one after them queues a single
         // rectangle. The whole window is still compared, so the display has to bring back the
         // rest by itself.
         resize(640, 480), resize(800, 600);
         show(20, 20, 100, 100, 113), frame();
       }},
      {"surfaces made again over a black screen",
       [&] {
         paint(0, 0, 800, 600, 127), showAll(), frame();
         std::memset(WorkScreen, 0, 960000);
         // The work screen is not one of the surfaces released here, so its black picture is still
         // there for the new ones.
         gcReleaseSurfaces();
         ASSERT_EQ(gcCreateSurfaces(&win_), 1);
         // Nothing of the old primary is expected in the new one, so the model starts again from
         // black.
         std::fill(model.begin(), model.end(), uint16_t(0));
         showAll(), frame();
       }},
      {"every row changed on the new surfaces", [&] { paint(0, 0, 800, 600, 53), showAll(), frame(); }},
  };
  for (bool readEveryStep : {true, false})
    for (int32_t want555 : {0, 1}) {
      SCOPED_TRACE(std::string(readEveryStep ? "read after every step" : "read at the end") +
                   (want555 ? ", RGB555" : ", RGB565"));
      HostWantRGB555 = want555;
      Start(0);
      std::fill(model.begin(), model.end(), uint16_t(0));
      const Uint32 format = want555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
      for (const Step& step : steps) {
        step.act();
        // An ASSERT that fails inside a step leaves just its lambda, so the surface is checked
        // again before it is used.
        ASSERT_NE(lpDDSPrimary, nullptr);
        // The window is compared before the primary is filled, so the result is that of the frame
        // itself.
        EXPECT_EQ(DiffersFrom(win_.window, format, model.data()), "") << step.name;
        if (readEveryStep) {
          // Without this call, rows held by the window alone would be out of date in
          // lpDDSPrimary->pixels.
          HostFillPrimary(lpDDSPrimary);
          EXPECT_EQ(PicturesDiffer(lpDDSPrimary->pixels, model.data()), "") << step.name;
        }
      }
      HostFillPrimary(lpDDSPrimary);
      EXPECT_EQ(PicturesDiffer(lpDDSPrimary->pixels, model.data()), "");
      // This holds because the last step presents the whole work screen; after the direct writes
      // in the middle the two differ.
      EXPECT_EQ(PicturesDiffer(lpDDSPrimary->pixels, WorkScreen), "");
      FreePalettes();
      FreeScreenBuffers();
      gcEnd();
    }
}

// A file that cannot be opened gives an empty vector, so a caller that compares two files should
// check a size too.
std::vector<uint8_t> FileBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// After frames that changed every row (whose rows then only the window holds
// in RGB565; RGB555 does not show the top bit, so its primary keeps every
// row), whatever reads the primary finds exactly the presented picture, every
// colour, and what writes into it is shown with the rest.
TEST_F(DisplayTest, WhatReadsOrWritesThePrimaryAfterAPresentFindsThePresentedPicture) {
  auto frame = [] {
    fUpdateAll = 1;
    LockPrimaryForCopies();
    PresentUpdateRects();
    UnlockPrimarySurface();
  };
  auto everyColour = [](uint16_t* to, int shift) {
    for (int i = 0; i < 800 * 600; i++) to[i] = uint16_t((i + shift) % 65536 * 40503u + i / 65536 * 7);
  };
  // A picture unlike the presented one, so that pixels brought in by a blit, flip or transition
  // can be told from those that were there.
  std::vector<uint16_t> other(800 * 600);
  everyColour(other.data(), 7919);
  const auto shots = FreshTempDir("primary-shots");
  struct Case {
    const char* name;
    // Reads or writes the primary; `expected` is the presented picture, and
    // takes what the case writes.
    std::function<void(std::vector<uint16_t>& expected)> act;
  };
  const Case cases[] = {
      {"a lock",
       [&](std::vector<uint16_t>& expected) {
         LockPrimarySurface();
         ASSERT_NE(LockedSurface, nullptr);
         EXPECT_EQ(PicturesDiffer(LockedSurface, expected.data()), "");
         UnlockPrimarySurface();
       }},
      {"a lock on another thread",
       [&](std::vector<uint16_t>& expected) {
         std::thread([&] {
           LockPrimarySurface();
           ASSERT_NE(LockedSurface, nullptr);
           EXPECT_EQ(PicturesDiffer(LockedSurface, expected.data()), "");
           UnlockPrimarySurface();
         }).join();
       }},
      {"a write into the locked primary, shown at the unlock",
       [&](std::vector<uint16_t>& expected) {
         LockPrimarySurface();
         // 24000 pixels from row 250, column 5 end at row 280, column 4, so both end rows mix
         // written pixels with presented ones.
         for (int i = 0; i < 800 * 30; i++) LockedSurface[250 * 800 + 5 + i] = expected[size_t(250 * 800 + 5 + i)] = uint16_t(i * 17);
         UnlockPrimarySurface();
       }},
      {"a write left unshown, then a frame of one rectangle",
       [&](std::vector<uint16_t>& expected) {
         LockPrimarySurface();
         // The white goes into the primary but not the work screen, so the frame below can show it
         // just from the primary. Its rectangle crosses these three rows and covers columns 300 to
         // 339 of them.
         for (int i = 0; i < 800 * 3; i++) LockedSurface[20 * 800 + i] = expected[size_t(20 * 800 + i)] = 0xFFFF;
         LockedSurface = nullptr;
         for (int y = 10; y < 40; y++)
           for (int x = 300; x < 340; x++) WorkScreen[y * 800 + x] = expected[size_t(y * 800 + x)] = uint16_t(x * y);
         AddUpdateRect(300, 10, 40, 30);
         LockPrimaryForCopies();
         PresentUpdateRects();
         UnlockPrimarySurface();
       }},
      {"a rectangle blitted into the primary",
       [&](std::vector<uint16_t>& expected) {
         // The four numbers are inclusive corners, not a position and size: columns 101 to 500 and
         // rows 77 to 333. The odd left edge is kept, unlike in the update list.
         CopyImageRect(101, 77, 500, 333, other.data());
         for (int y = 77; y <= 333; y++)
           for (int x = 101; x <= 500; x++) expected[size_t(y * 800 + x)] = other[size_t(y * 800 + x)];
       }},
      {"the back buffer flipped into the primary",
       [&](std::vector<uint16_t>& expected) {
         std::memcpy(lpDDSBack->pixels, other.data(), 960000);
         gcFlip();
         expected = other;
       }},
      {"a transition over part of the screen",
       [&](std::vector<uint16_t>& expected) {
         std::memcpy(WorkScreen, other.data(), 960000);
         // The hook is global, so it is taken out for the two transitions and put back afterwards.
         void (*const pause)() = TransitionPause;
         TransitionPause = nullptr;
         ScreenTransition('A', 13, 27, 301, 211, 0);
         ScreenTransition('C', 400, 300, 200, 100, 0);
         TransitionPause = pause;
         // A transition takes a position and size: 13 + 301 = 314 and 27 + 211 = 238 are the first
         // column and row beyond it. Pixels outside the two areas must still be the presented
         // ones.
         for (int y = 0; y < 600; y++)
           for (int x = 0; x < 800; x++)
             if ((x >= 13 && x < 314 && y >= 27 && y < 238) || (x >= 400 && x < 600 && y >= 300 && y < 400))
               expected[size_t(y * 800 + x)] = other[size_t(y * 800 + x)];
       }},
      {"a screenshot",
       [&](std::vector<uint16_t>& expected) {
         // The screenshots go below MainPath, so it points to the temporary folder here until
         // InitPaths sets it back at the end.
         StrCopy(MainPath, (shots.string() + "/").c_str());
         // This case runs once per format, so files of the earlier run are removed and the counter
         // starts at 0 again to give the names PIC00000 and PIC00001.
         std::filesystem::remove_all(shots / "SCREENSHOTS");
         std::filesystem::create_directories(shots / "SCREENSHOTS");
         ScreenshotCounter = 0;
         ASSERT_TRUE(SaveScreenshot()) << ScreenshotError;
         // The same picture put into the primary whole: the same file.
         std::memcpy(lpDDSBack->pixels, expected.data(), 960000);
         gcFlip();
         ASSERT_TRUE(SaveScreenshot()) << ScreenshotError;
         const std::vector<uint8_t> taken = FileBytes(shots / "SCREENSHOTS" / "PIC00000.BMP");
         // A 24-bit BMP: 54 bytes of headers and 800 x 600 x 3 = 1440000 of pixels. The size check
         // also keeps two empty reads from passing as equal files.
         EXPECT_EQ(taken.size(), 1440054u);
         EXPECT_TRUE(taken == FileBytes(shots / "SCREENSHOTS" / "PIC00001.BMP"));
         InitPaths();
       }},
  };
  for (int32_t want555 : {0, 1})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (want555 ? ", RGB555" : ", RGB565"));
      HostWantRGB555 = want555;
      Start(0);
      const Uint32 format = want555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
      everyColour(WorkScreen, 0), frame();
      everyColour(WorkScreen, 1), frame();
      // Copied before the case runs, because some cases change the work screen.
      std::vector<uint16_t> expected(WorkScreen, WorkScreen + 800 * 600);
      if (want555)
        EXPECT_EQ(HostRowsBehind(lpDDSPrimary), nullptr);
      else
        ASSERT_NE(HostRowsBehind(lpDDSPrimary), nullptr);  // else the case would not read rows the window alone holds
      c.act(expected);
      EXPECT_EQ(DiffersFrom(win_.window, format, expected.data()), "");
      HostFillPrimary(lpDDSPrimary);
      EXPECT_EQ(PicturesDiffer(lpDDSPrimary->pixels, expected.data()), "");
      FreePalettes();
      FreeScreenBuffers();
      gcEnd();
    }
}

// A larger window shows the picture at a whole multiple where one fits, else
// as large as it fits; the rest is black.
TEST_F(DisplayTest, PictureScaledToTheWindow) {
  Start(0);
  // Red, with one green pixel in the top-left and one in the bottom-right corner, to mark where
  // the scaled picture begins and ends.
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) WorkScreen[y * 800 + x] = (x == 0 && y == 0) || (x == 799 && y == 599) ? 0x07E0 : 0xF800;
  // For 1000 x 700 the height limits the stretch to 700 / 600, so the width is 933 and the left
  // margin 67 / 2 = 33; the height is filled, so there is no margin above.
  struct {
    int w, h;
    int32_t area[4];
  } cases[] = {{1700, 1300, {50, 50, 1600, 1200}}, {1000, 700, {33, 0, 933, 700}}};
  for (auto& c : cases) {
    SDL_SetWindowSize(win_.window, c.w, c.h);
    SDL_PumpEvents();
    PresentAll();
    int ow = 0, oh = 0;
    SDL_Renderer* r = SDL_GetRenderer(win_.window);
    SDL_GetRendererOutputSize(r, &ow, &oh);
    ASSERT_EQ(ow, c.w);
    ASSERT_EQ(oh, c.h);
    int32_t d[4];
    HostPresentArea(ow, oh, 800, 600, d);
    for (int k = 0; k < 4; k++) EXPECT_EQ(d[k], c.area[k]);
    SDL_RenderSetLogicalSize(r, 0, 0);  // read in window pixels
    uint8_t rgb[3];
    ShownAt(d[0] + d[2] / 2, d[1] + d[3] / 2, rgb);
    EXPECT_GT(rgb[0], 240) << c.w;
    ShownAt(d[0], d[1], rgb);  // the top-left picture pixel
    // The bound is lower than for the middle, leaving room for smoothing to mix some of the red
    // neighbours into the corner.
    EXPECT_GT(rgb[1], 200) << c.w;
    // A border exists just where the area starts past 0; without the check the read at d[0] - 1
    // could fall outside the window.
    if (d[0] > 0) {
      ShownAt(d[0] - 1, d[1] + 10, rgb);
      EXPECT_EQ(rgb[0], 0) << c.w;
      ShownAt(d[0] + d[2], d[1] + 10, rgb);
      EXPECT_EQ(rgb[0], 0) << c.w;
    }
    if (d[1] > 0) {
      ShownAt(d[0] + 10, d[1] - 1, rgb);
      EXPECT_EQ(rgb[0], 0) << c.w;
    }
    ShownAt(d[0] + d[2] - 1, d[1] + d[3] - 1, rgb);  // the bottom-right picture pixel
    EXPECT_GT(rgb[1], 200) << c.w;
    SDL_RenderSetLogicalSize(r, 800, 600);
  }
}

TEST_F(DisplayTest, AltEnterTwiceKeepsTheWorkScreen) {
  Start(1);
  EXPECT_EQ(fFullScreen, 1);
  // SDL's desktop flag includes the plain full-screen bit, so this is true for either kind, and
  // the check after the toggle proves that neither bit is left.
  EXPECT_TRUE(SDL_GetWindowFlags(win_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The address is kept as well as the contents: switching modes makes the surfaces again, but
  // must neither move nor reallocate the work screen, which the new lpDDSAvi has to point to.
  uint16_t* screen = WorkScreen;
  for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = uint16_t(i * 13);
  std::vector<uint16_t> before(WorkScreen, WorkScreen + 800 * 600);

  ASSERT_EQ(gcToggleFullScreen(&win_), 1);
  EXPECT_EQ(fFullScreen, 0);
  EXPECT_FALSE(SDL_GetWindowFlags(win_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  ASSERT_NE(lpDDSPrimary, nullptr);
  EXPECT_EQ(lpDDSAvi->pixels, screen);

  ASSERT_EQ(gcToggleFullScreen(&win_), 1);
  EXPECT_EQ(fFullScreen, 1);
  EXPECT_TRUE(SDL_GetWindowFlags(win_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_EQ(DisplayWidth, 800);
  EXPECT_EQ(DisplayHeight, 600);
  EXPECT_EQ(DisplayBpp, 16);
  EXPECT_EQ(PixelFormat, 2);
  EXPECT_EQ(WorkScreen, screen);
  EXPECT_EQ(lpDDSAvi->pixels, screen);
  EXPECT_EQ(std::memcmp(before.data(), WorkScreen, 960000), 0);
  PresentAll();
  EXPECT_EQ(std::memcmp(lpDDSPrimary->pixels, WorkScreen, 960000), 0);
}

TEST_F(DisplayTest, DeactivationRoundTrip) {
  Start(0);
  for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = 0x07E0;
  HostRenderer* renderer = lpDD;

  // Deactivated: the surfaces go, the renderer stays, nothing is presented.
  fSuspended = 1;
  gcReleaseSurfaces();
  EXPECT_EQ(lpDDSPrimary, nullptr);
  EXPECT_EQ(lpDDSBack, nullptr);
  EXPECT_EQ(lpDDSAvi, nullptr);
  EXPECT_EQ(lpDDSText, nullptr);
  EXPECT_EQ(lpDD, renderer);
  // With the surfaces gone the lock leaves LockedSurface null, and the present and unlock calls
  // below must bear that.
  LockPrimarySurface();
  EXPECT_EQ(LockedSurface, nullptr);
  AddUpdateRect(0, 0, 10, 10);
  PresentUpdateRects();  // copies nothing without a locked surface
  UnlockPrimarySurface();

  // Reactivated: made again for the window, and the kept picture shown whole.
  ASSERT_EQ(gcSetCoopLevel(&win_), 1);
  ASSERT_EQ(gcSetDisplayMode(&win_), 1);
  ASSERT_EQ(gcCreateSurfaces(&win_), 1);
  fSuspended = 0;
  ASSERT_NE(lpDDSPrimary, nullptr);
  EXPECT_EQ(lpDDSAvi->pixels, WorkScreen);
  PresentAll();
  EXPECT_EQ(std::memcmp(lpDDSPrimary->pixels, WorkScreen, 960000), 0);
  uint8_t rgb[3];
  ShownAt(400, 300, rgb);
  EXPECT_GT(rgb[1], 240);
}

TEST_F(DisplayTest, ReleasedSurfacesAreCleared) {
  Start(0);
  // Written straight into memory without a lock or unlock, so the white is there for the clear to
  // remove from the primary.
  for (int i = 0; i < 800 * 600; i++) lpDDSPrimary->pixels[i] = 0xFFFF;
  gcClearScreens();
  // A sample is enough: a step of 1013 moves 213 columns on each time, so the checks spread over
  // the width.
  for (int i = 0; i < 800 * 600; i += 1013) ASSERT_EQ(lpDDSPrimary->pixels[i], 0) << i;
  uint8_t rgb[3];
  ShownAt(10, 10, rgb);
  EXPECT_EQ(rgb[0], 0);
}

TEST_F(DisplayTest, ScreenFadeEndsBlackOrOnThePicture) {
  for (int format : {2, 1}) {
    HostWantRGB555 = format == 1;
    Start(0);
    for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = uint16_t(i * 40503u);
    // Bit 15 is no part of an RGB555 colour, so it is cleared to let the picture be compared byte
    // for byte after the fade.
    if (format == 1)
      for (int i = 0; i < 800 * 600; i++) WorkScreen[i] &= 0x7FFF;
    std::vector<uint16_t> picture(WorkScreen, WorkScreen + 800 * 600);
    ScreenFade(3);  // in: the last step shows the picture itself
    EXPECT_EQ(std::memcmp(lpDDSPrimary->pixels, picture.data(), 960000), 0) << format;
    ScreenFade(-3);  // out: the last step is black
    for (int i = 0; i < 800 * 600; i++) ASSERT_EQ(lpDDSPrimary->pixels[i], 0) << format << " " << i;
    EXPECT_EQ(std::memcmp(WorkScreen, picture.data(), 960000), 0);  // the work screen is kept
    FreePalettes();
    FreeScreenBuffers();
    gcEnd();
  }
}

TEST_F(DisplayTest, NoWindowFailsWithItsMessage) {
  // Start is not used here, as it asserts that gcInit succeeds and passes the real window.
  fFullScreen = 0;
  gcSetMode(800, 600, 16, 0);
  HostWindowHandle none{nullptr};
  testing::internal::CaptureStderr();
  EXPECT_EQ(gcInit(&none), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("gcMessage: DirectDrawCreate Failed"), std::string::npos) << err;
  // A failed start must leave no renderer or surface behind; TearDown still calls gcEnd after it.
  EXPECT_EQ(lpDD, nullptr);
  EXPECT_EQ(lpDDSPrimary, nullptr);
  testing::internal::CaptureStderr();
  // The message goes to stderr and the second argument comes back as the result, so a caller can
  // report and return in one statement.
  EXPECT_EQ(gcError("Some text", 7), 7);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("gcMessage: Some text"), std::string::npos);
}

}  // namespace

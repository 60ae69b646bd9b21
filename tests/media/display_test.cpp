// The display layer on the real SDL path (the dummy video driver headless).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "host/video.h"
#include "host/window.h"
#include "screen_fixture.h"

namespace {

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
  std::vector<Uint32> out(size_t(w) * size_t(h));
  SDL_Window* other = SDL_CreateWindow("reference", 0, 0, w, h, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = other ? SDL_CreateRenderer(other, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* t = r ? SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, 800, 600) : nullptr;
  if (t) {
    SDL_RenderSetLogicalSize(r, 800, 600);
    int32_t d[4];
    HostPresentArea(w, h, 800, 600, d);
    const bool whole = d[2] % 800 == 0 && d[3] % 600 == 0;
    SDL_RenderSetIntegerScale(r, whole ? SDL_TRUE : SDL_FALSE);
    SDL_SetTextureScaleMode(t, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_UpdateTexture(t, nullptr, pixels, 1600);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderSetLogicalSize(r, 0, 0);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, out.data(), w * 4) != 0) out.clear();
  } else {
    out.clear();
  }
  if (t) SDL_DestroyTexture(t);
  if (r) SDL_DestroyRenderer(r);
  if (other) SDL_DestroyWindow(other);
  return out;
}

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    win_.window = SDL_CreateWindow("Brickfeud 2", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 600, 0);
    ASSERT_NE(win_.window, nullptr) << SDL_GetError();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(GameDataDir());
    InitPaths();
  }
  void TearDown() override {
    if (ColourTables) FreePalettes();
    if (ScreenBuffers) FreeScreenBuffers();
    gcEnd();
    HostWantRGB555 = 0;
    SDL_DestroyWindow(win_.window);
    SDL_Quit();
    std::filesystem::current_path(old_);
  }
  // The start-up order: the display, then the screen buffers.
  void Start(int32_t fullScreen) {
    fFullScreen = fullScreen;
    gcSetMode(800, 600, 16, 0);
    ASSERT_EQ(gcInit(&win_), 1);
    ArenaInit();
    InitScreenBuffers();
  }
  // A frame of the whole screen: lock, present the update list, unlock.
  void PresentAll() {
    fUpdateAll = 1;
    LockPrimarySurface();
    ASSERT_NE(LockedSurface, nullptr);
    PresentUpdateRects();
    UnlockPrimarySurface();
  }
  // What the window shows at (x, y), as 8-bit red, green, blue.
  void ShownAt(int x, int y, uint8_t rgb[3]) {
    SDL_Renderer* r = SDL_GetRenderer(win_.window);
    ASSERT_NE(r, nullptr);
    SDL_Rect px{x, y, 1, 1};
    uint32_t v = 0;
    ASSERT_EQ(SDL_RenderReadPixels(r, &px, SDL_PIXELFORMAT_ARGB8888, &v, 4), 0) << SDL_GetError();
    rgb[0] = uint8_t(v >> 16);
    rgb[1] = uint8_t(v >> 8);
    rgb[2] = uint8_t(v);
  }
  HostWindowHandle win_{};
  std::filesystem::path old_;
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
  EXPECT_EQ(lpDDSAvi->pixels, WorkScreen);
  EXPECT_EQ(lpDDSAvi->pitch, WorkPitch);
  EXPECT_EQ(PixelFormat, 2);
  EXPECT_EQ(HalveMask, 0xF7DE);
  EXPECT_EQ(fSuspended, 0);
  EXPECT_EQ(PresentRect[2], 800);
  gcSetWindowPos(30, 40);
  EXPECT_EQ(PresentRect[0], 30);
  EXPECT_EQ(PresentRect[1], 40);
  EXPECT_EQ(PresentRect[2], 830);
  EXPECT_EQ(PresentRect[3], 640);
}

// A frame goes work screen -> primary -> texture -> window, in either format.
TEST_F(DisplayTest, HeadlessFrameInBothFormats) {
  struct {
    int32_t want555;
    int32_t format;
    uint16_t red, green, blue;
  } cases[] = {{0, 2, 0xF800, 0x07E0, 0x001F}, {1, 1, 0x7C00, 0x03E0, 0x001F}};
  for (auto& c : cases) {
    HostWantRGB555 = c.want555;
    Start(0);
    EXPECT_EQ(PixelFormat, c.format);
    for (int y = 0; y < 600; y++)
      for (int x = 0; x < 800; x++) WorkScreen[y * 800 + x] = x < 400 ? c.red : y < 300 ? c.green : c.blue;
    AddUpdateRect(0, 0, 800, 600);
    LockPrimarySurface();
    ASSERT_NE(LockedSurface, nullptr);
    PresentUpdateRects();
    UnlockPrimarySurface();
    EXPECT_EQ(LockedSurface, nullptr);
    EXPECT_EQ(std::memcmp(lpDDSPrimary->pixels, WorkScreen, 960000), 0);
    uint8_t rgb[3];
    ShownAt(100, 100, rgb);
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
    for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = uint16_t(i % 65536 * 40503u + i / 65536 * 7);
    PresentAll();
    std::vector<Uint32> shown(800 * 600), expected(800 * 600);
    ASSERT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(win_.window), nullptr, SDL_PIXELFORMAT_RGB888, shown.data(), 3200),
              0)
        << SDL_GetError();
    ASSERT_EQ(SDL_ConvertPixels(800, 600, c.format, WorkScreen, 1600, SDL_PIXELFORMAT_RGB888, expected.data(), 3200), 0);
    int wrong = 0;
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
    SDL_SetWindowSize(win_.window, c.w, c.h);
    SDL_PumpEvents();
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
    ASSERT_EQ(expected.size(), shown.size()) << SDL_GetError();

    int wrong = 0;
    for (size_t i = 0; i < shown.size(); i++)
      if ((shown[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF) && wrong++ < 5)
        ADD_FAILURE() << c.w << "x" << c.h << " at (" << i % size_t(c.w) << ", " << i / size_t(c.w) << "): shown "
                      << std::hex << shown[i] << ", SDL makes " << expected[i];
    EXPECT_EQ(wrong, 0) << c.w << "x" << c.h;
    SDL_SetWindowSize(win_.window, 800, 600);
    SDL_PumpEvents();
    FreePalettes();
    FreeScreenBuffers();
    gcEnd();
  }
}

TEST_F(DisplayTest, OnlyUpdatedRectanglesReachTheScreen) {
  Start(0);
  std::memset(WorkScreen, 0, 960000);
  PresentAll();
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

// Frame after frame the window shows what the primary holds, however the
// picture changed: whole screens with every row, a few rows or none changed,
// every colour, rectangles of every width, the primary written directly, a
// write or copies left unshown, a window resized, the surfaces made again.
TEST_F(DisplayTest, EveryFrameShowsThePrimaryWhateverChanged) {
  auto frame = [] {
    LockPrimarySurface();
    PresentUpdateRects();
    UnlockPrimarySurface();
  };
  auto paint = [](int x, int y, int w, int h, uint16_t seed) {
    for (int row = y; row < y + h; row++)
      for (int col = x; col < x + w; col++) WorkScreen[row * 800 + col] = uint16_t(seed + col * 83 + row * 2039);
  };
  auto resize = [this](int w, int h) {
    SDL_SetWindowSize(win_.window, w, h);
    SDL_PumpEvents();
  };
  // The parts of the work screen a step shows: the primary holds them after it.
  std::vector<SDL_Rect> fromWork;
  auto show = [&](int x, int y, int w, int h, uint16_t seed) {
    paint(x, y, w, h, seed), AddUpdateRect(x, y, w, h);
    fromWork.push_back({x, y, w, h});
  };
  auto showAll = [&] { fUpdateAll = 1, fromWork.push_back({0, 0, 800, 600}); };
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"a whole picture", [&] { paint(0, 0, 800, 600, 1), showAll(), frame(); }},
      {"a rectangle", [&] { show(101, 50, 30, 20, 7), frame(); }},
      {"the whole screen with three rows changed",
       [&] {
         paint(0, 10, 800, 1, 9), paint(400, 300, 2, 1, 11), paint(798, 599, 2, 1, 13);
         showAll(), frame();
       }},
      {"the whole screen unchanged", [&] { showAll(), frame(); }},
      {"every row changed", [&] { paint(0, 0, 800, 600, 3), showAll(), frame(); }},
      {"every row changed again", [&] { paint(0, 0, 800, 600, 5), showAll(), frame(); }},
      {"every colour over the whole screen",
       [&] {
         for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = uint16_t(i % 65536 * 40503u + i / 65536 * 7);
         showAll(), frame();
       }},
      {"rectangles of every width from 1 to 70 at odd places",
       [&] {
         for (int w = 1; w <= 70; w++) show((w * 37) % (800 - w) | 1, w * 8, w, 3, uint16_t(w * 101));
         frame();
       }},
      {"rectangles at the screen's edges",
       [&] { show(0, 0, 5, 600, 29), show(795, 0, 5, 600, 31), show(0, 599, 800, 1, 37), frame(); }},
      {"copies left unshown, then another rectangle",
       [&] {
         show(200, 300, 100, 40, 41);
         LockPrimarySurface();
         PresentUpdateRects();
         LockedSurface = nullptr;
         show(500, 20, 60, 60, 43), frame();
       }},
      {"the primary written directly",
       [&] {
         LockPrimarySurface();
         for (int i = 0; i < 800 * 40; i++) LockedSurface[200 * 800 + i] = uint16_t(i * 31);
         UnlockPrimarySurface();
       }},
      {"a write left unshown, then a rectangle",
       [&] {
         LockPrimarySurface();
         for (int i = 0; i < 800 * 10; i++) LockedSurface[400 * 800 + i] = 0xFFFF;
         LockedSurface = nullptr;
         show(10, 50, 20, 10, 17), frame();
       }},
      {"a larger window", [&] { resize(1000, 700), showAll(), frame(); }},
      {"a rectangle in the larger window", [&] { show(300, 500, 50, 30, 19), frame(); }},
      {"back to 800 x 600, a rectangle", [&] { resize(800, 600), show(600, 100, 40, 40, 23), frame(); }},
      {"every row changed at 800 x 600 again", [&] { paint(0, 0, 800, 600, 47), showAll(), frame(); }},
      {"surfaces made again over a black screen",
       [&] {
         std::memset(WorkScreen, 0, 960000);
         gcReleaseSurfaces();
         ASSERT_EQ(gcCreateSurfaces(&win_), 1);
         showAll(), frame();
       }},
      {"every row changed on the new surfaces", [&] { paint(0, 0, 800, 600, 53), showAll(), frame(); }},
  };
  for (int32_t want555 : {0, 1}) {
    HostWantRGB555 = want555;
    Start(0);
    const Uint32 format = want555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
    for (const Step& step : steps) {
      step.act();
      ASSERT_NE(lpDDSPrimary, nullptr);
      int w = 0, h = 0;
      SDL_Renderer* r = SDL_GetRenderer(win_.window);
      SDL_GetRendererOutputSize(r, &w, &h);
      std::vector<Uint32> shown(size_t(w) * size_t(h));
      SDL_RenderSetLogicalSize(r, 0, 0);  // read in window pixels
      ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, shown.data(), w * 4), 0) << SDL_GetError();
      SDL_RenderSetLogicalSize(r, 800, 600);
      const std::vector<Uint32> expected = ReferencePicture(format, lpDDSPrimary->pixels, w, h);
      ASSERT_EQ(expected.size(), shown.size()) << step.name;
      int wrong = 0;
      for (size_t i = 0; i < shown.size(); i++)
        if ((shown[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF) && wrong++ < 3)
          ADD_FAILURE() << step.name << " (" << want555 << "): at (" << i % size_t(w) << ", " << i / size_t(w)
                        << ") shown " << std::hex << shown[i] << ", the primary holds " << expected[i];
      EXPECT_EQ(wrong, 0) << step.name;
      for (const SDL_Rect& part : fromWork)
        for (int y = part.y; y < part.y + part.h; y++)
          for (int x = part.x; x < part.x + part.w; x++)
            if (lpDDSPrimary->pixels[y * 800 + x] != WorkScreen[y * 800 + x] && wrong++ < 3)
              ADD_FAILURE() << step.name << " (" << want555 << "): at (" << x << ", " << y << ") the primary holds "
                            << std::hex << lpDDSPrimary->pixels[y * 800 + x] << ", the work screen "
                            << WorkScreen[y * 800 + x];
      EXPECT_EQ(wrong, 0) << step.name;
      fromWork.clear();
    }
    // The copies leave the primary as the work screen wherever the frames copied.
    EXPECT_EQ(std::memcmp(lpDDSPrimary->pixels, WorkScreen, 960000), 0);
    FreePalettes();
    FreeScreenBuffers();
    gcEnd();
  }
}

// A larger window shows the picture at a whole multiple where one fits, else
// as large as it fits; the rest is black.
TEST_F(DisplayTest, PictureScaledToTheWindow) {
  Start(0);
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) WorkScreen[y * 800 + x] = (x == 0 && y == 0) || (x == 799 && y == 599) ? 0x07E0 : 0xF800;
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
    EXPECT_GT(rgb[1], 200) << c.w;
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
  EXPECT_TRUE(SDL_GetWindowFlags(win_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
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
  for (int i = 0; i < 800 * 600; i++) lpDDSPrimary->pixels[i] = 0xFFFF;
  gcClearScreens();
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
  fFullScreen = 0;
  gcSetMode(800, 600, 16, 0);
  HostWindowHandle none{nullptr};
  testing::internal::CaptureStderr();
  EXPECT_EQ(gcInit(&none), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("gcMessage: DirectDrawCreate Failed"), std::string::npos) << err;
  EXPECT_EQ(lpDD, nullptr);
  EXPECT_EQ(lpDDSPrimary, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(gcError("Some text", 7), 7);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("gcMessage: Some text"), std::string::npos);
}

}  // namespace

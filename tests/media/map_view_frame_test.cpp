// A map-view frame of a generated chapter map with its houses and characters:
// composed, checked against a full redraw, written to an image and presented.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "generated_map.h"
#include "host/video.h"
#include "media/display.h"
#include "media/map_render.h"
#include "media/object_drawing.h"
#include "platform/mode_stack.h"
#include "sprite_fixture.h"
#include "support/paths.h"
#include "ui/frame_pacing.h"
#include "ui/map_view.h"
#include "net/command_rings.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/user_settings.h"
#include "platform/window_proc.h"
#include "ui/input.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"

namespace {

class MapViewFrame : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    GameWindowMode = 0;
    CurrMode = gmScrollMap;
    LoadGeneratedMap(49);  // the last chapter's map, the largest
    houses_ = FillBlocksWithHouses();
    DensestCell(&cx_, &cy_);
    CentreMapOn(cx_, cy_, gmScrollMap);
  }
  void TearDown() override {
    FreeMapData();
    SpriteTest::TearDown();
  }
  static void Frame() {
    ScrollMap(0);
    RestoreBackground();
    SetClipRect(ViewX, ViewY, ViewW, ViewH, 0);
    PrintNME();
  }
  static std::vector<uint16_t> View() {
    std::vector<uint16_t> v;
    for (int y = MapViewY; y < MapViewY + MapViewH; y++)
      v.insert(v.end(), WorkScreen + y * ScreenWidth, WorkScreen + y * ScreenWidth + MapViewW);
    return v;
  }
  int32_t cx_ = 0, cy_ = 0, houses_ = 0;
};

TEST_F(MapViewFrame, AComposedFrameMatchesAFullRedrawAndReachesTheDisplay) {
  ASSERT_GT(houses_, 40);
  fRedrawMap = 1;
  Frame();
  const std::vector<uint16_t> ground = View();
  // The view shows a city: many colours, houses among the ground.
  std::set<uint16_t> colours(ground.begin(), ground.end());
  EXPECT_GT(colours.size(), 40u);
  int houses = 0;
  for (int y = 8; y < 8 + MapViewH; y++)
    for (int x = 16; x < 16 + MapViewW; x++) houses += DepthMap[y * 832 + x] > ((y - 8) >> 2) * 2 + 1;
  EXPECT_GT(houses, 5000) << "pixels of houses and items in front of the ground";

  std::vector<OPPN*> men = AddCharacters(120, cx_, cy_);
  ASSERT_EQ(men.size(), 120u);
  Frame();
  const std::vector<uint16_t> peopled = View();
  int changed = 0;
  for (size_t i = 0; i < ground.size(); i++) changed += ground[i] != peopled[i];
  EXPECT_GT(changed, 3000) << "the characters show";

  // The characters walk for a while; each frame equals a full redraw.
  for (int step = 0; step < 8; step++) {
    for (size_t i = 0; i < men.size(); i++) {
      OPPN* p = men[i];
      p->xpos += int32_t(i % 3) - 1 + (step == 5 ? 30 : 0);
      p->ypos += int32_t(i % 5) - 2;
      p->scrnx = p->xpos - p->ypos;
      p->scrny = (p->xpos + p->ypos) >> 1;
    }
    for (OPPN* p : men) ResortOppn(p);
    Frame();
    const std::vector<uint16_t> composed = View();
    fRedrawMap = 1;
    Frame();
    ASSERT_EQ(composed, View()) << "step " << step;
  }

  const auto dir = FreshTempDir("map_view");
  const std::string path = (dir / "map_view.bmp").string();
  WriteWorkScreenBmp(path);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bmp.size(), 54u + 3u * ScreenWidth * ScreenHeight);
  for (int y = MapViewY; y < MapViewY + MapViewH; y += 13)
    for (int x = 0; x < MapViewW; x += 17) ASSERT_EQ(BmpPixel(bmp, x, y), WorkScreen[y * ScreenWidth + x]);

  // The frame end presents it through the display layer.
  lpDDSPrimary = HostCreateSurface(ScreenWidth, ScreenHeight, nullptr);
  fAppActive = 1;
  fUpdateAll = 1;
  PresentFrame();
  for (int y = MapViewY; y < MapViewY + MapViewH; y += 5)
    for (int x = 0; x < MapViewW; x += 3)
      ASSERT_EQ(lpDDSPrimary->pixels[y * ScreenWidth + x], WorkScreen[y * ScreenWidth + x]);
  HostFreeSurface(lpDDSPrimary);
  lpDDSPrimary = nullptr;
}

// The wide pixel loops draw the frames the portable ones do: the whole work
// screen, background and depth map over a scroll in both directions, with
// houses, their shadows and alternative views, estate markers and characters.
TEST_F(MapViewFrame, WideAndPortableLoopsDrawTheSameFrames) {
  AddCharacters(300, cx_, cy_);
  const size_t backPixels = (ScreenBuffersSize - DepthMapSize) / 2;
  struct Drawn {
    std::vector<uint16_t> screen, back;
    std::vector<uint8_t> depth;
  };
  const int32_t speed = ScrollSpeed;
  ScrollSpeed = 1;
  auto frames = [&](int portable) {
    fPortablePixels = portable;
    CentreMapOn(cx_, cy_, gmScrollMap);
    std::vector<Drawn> out;
    for (int step = 0; step < 6; step++) {
      CurrMode = step == 2 ? gmEstateAgent : gmScrollMap;
      fAltHouseView = step == 3;
      if (step) ScrollMapStep(step < 4 ? ScrollLeft : ScrollDown);
      fRedrawMap = 1;
      Frame();
      out.push_back({{WorkScreen, WorkScreen + ScreenWidth * ScreenHeight},
                     {BackgroundBuffer, BackgroundBuffer + backPixels},
                     {DepthMap, DepthMap + DepthMapSize}});
    }
    CurrMode = gmScrollMap;
    fAltHouseView = 0;
    fPortablePixels = 0;
    return out;
  };
  const std::vector<Drawn> portable = frames(1), wide = frames(0);
  ScrollSpeed = speed;
  for (size_t f = 0; f < portable.size(); f++) {
    ASSERT_TRUE(portable[f].screen == wide[f].screen) << "frame " << f << ": work screen";
    ASSERT_TRUE(portable[f].back == wide[f].back) << "frame " << f << ": background";
    ASSERT_TRUE(portable[f].depth == wide[f].depth) << "frame " << f << ": depth map";
  }
  // The scroll moved the picture.
  EXPECT_FALSE(portable[0].screen == portable[1].screen);
  EXPECT_FALSE(portable[4].screen == portable[5].screen);
}

// A scroll step moves the picture already drawn and draws only what the move
// exposed and what moved pictures cannot give; the frame equals a full redraw
// in every pixel of the view, the background and the depth map: each
// direction, several cells at once, at the map's corners, with characters
// walking, houses in their alternative view. A step wider than the view, the
// estate agent's markers and a changed map draw the view whole.
TEST_F(MapViewFrame, AScrollStepMatchesAFullRedraw) {
  std::vector<OPPN*> men = AddCharacters(300, cx_, cy_);
  enum Start { Centre, TopCorner, LeftCorner, RightCorner, BottomCorner };
  struct Case {
    const char* name;
    Start start;
    uint32_t code;
    int32_t speed;
    bool moved;  // the picture is moved, not drawn whole
    int32_t mode = gmScrollMap;
    int32_t alt = 0;
    bool mapChanged = false;
  } cases[] = {
      {"right", Centre, ScrollRight, 1, true},
      {"left", Centre, ScrollLeft, 1, true},
      {"up", Centre, ScrollUp, 1, true},
      {"down", Centre, ScrollDown, 1, true},
      {"top left", Centre, ScrollTopLeft, 1, true},
      {"top right", Centre, ScrollTopRight, 1, true},
      {"bottom left", Centre, ScrollBottomLeft, 1, true},
      {"bottom right", Centre, ScrollBottomRight, 1, true},
      {"three right", Centre, ScrollRight, 3, true},
      {"five down", Centre, ScrollDown, 5, true},
      {"four bottom left", Centre, ScrollBottomLeft, 4, true},
      {"alternative view", Centre, ScrollTopRight, 2, true, gmScrollMap, 1},
      {"top corner", TopCorner, ScrollDown, 1, true},
      {"top corner, right", TopCorner, ScrollRight, 2, true},
      {"left corner", LeftCorner, ScrollTopRight, 2, true},
      {"left corner, up", LeftCorner, ScrollUp, 1, true},
      {"right corner", RightCorner, ScrollBottomLeft, 2, true},
      {"bottom corner", BottomCorner, ScrollTopLeft, 3, true},
      {"bottom corner, up", BottomCorner, ScrollUp, 1, true},
      {"wider than the view", Centre, ScrollRight, 26, false},
      {"taller than the view", Centre, ScrollDown, 14, false},
      {"estate agent", Centre, ScrollRight, 1, false, gmEstateAgent},
      {"map changed", Centre, ScrollLeft, 1, false, gmScrollMap, 0, true},
  };
  const int32_t speed = ScrollSpeed;
  const size_t backRows = size_t(8 + MapViewH);
  auto background = [&] {
    std::vector<uint16_t> v;
    for (size_t y = 8; y < backRows; y++) v.insert(v.end(), BackgroundBuffer + y * 832 + 16, BackgroundBuffer + y * 832 + 16 + MapViewW);
    return v;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrMode = c.mode;
    fAltHouseView = c.alt;
    const int32_t corner[][2] = {{cx_, cy_}, {0, 0}, {0, MapHeight}, {MapWidth, 0}, {MapWidth, MapHeight}};
    CentreMapOn(corner[c.start][0], corner[c.start][1], gmScrollMap);
    Frame();
    for (size_t i = 0; i < men.size(); i += 3) {
      men[i]->xpos += 9;
      men[i]->scrnx = men[i]->xpos - men[i]->ypos;
      men[i]->scrny = (men[i]->xpos + men[i]->ypos) >> 1;
      ResortOppn(men[i]);
    }
    const int32_t x0 = Xorigin, y0 = Yorigin;
    ScrollSpeed = c.speed;
    ScrollMapStep(c.code);
    ASSERT_EQ(fRedrawMap, RedrawScrolled);
    if (c.mapChanged) {
      SpfxMap[(cy_ + 2) * MapWidth + cx_ + 3] = 0;
      fRedrawMap = 1;
    }
    const uint32_t before = MovedRenders;
    Frame();
    EXPECT_EQ(MovedRenders - before, c.moved ? 1u : 0u);
    EXPECT_TRUE(Xorigin != x0 || Yorigin != y0) << "the view moved";
    const std::vector<uint16_t> screen = View(), back = background();
    const std::vector<uint8_t> depth(DepthMap, DepthMap + DepthMapSize);
    fRedrawMap = 1;
    Frame();
    EXPECT_TRUE(screen == View()) << "work screen";
    EXPECT_TRUE(back == background()) << "background";
    EXPECT_TRUE(depth == std::vector<uint8_t>(DepthMap, DepthMap + DepthMapSize)) << "depth map";
  }
  ScrollSpeed = speed;
  CurrMode = gmScrollMap;
  fAltHouseView = 0;
}

// Keys the map view's loop reads, one a frame: the frame wait hands them in.
int FramesWaited;
void FeedKeys() {
  InternalClock++;
  if (InternalClock % 3) return;
  FramesWaited++;
  if (FramesWaited == 1) PendingKey = keyRight;
  if (FramesWaited == 3) PendingKey = keyEsc;
  if (FramesWaited == 6) PendingKey = keyEnter;  // yes to leaving the game
}

TEST_F(MapViewFrame, TheMapViewLoopScrollsOnKeysDrawsTheGameAndLeavesOnEsc) {
  InitNetBuffers();
  ResetSyncState();
  SyncCount = AllowedSyncCount.load();
  std::vector<OPPN*> men = AddCharacters(50, cx_, cy_);
  ModeDepth = 0;
  CurrMode = gmMainMenu;
  PushMode(gmScrollMap);
  ModeChanged = 0;
  fGamePanel = 1;
  std::memset(WorkScreen, 0, size_t(ScreenWidth) * ScreenHeight * 2);
  const int32_t x0 = Xorigin, y0 = Yorigin;
  void (*hook)() = FrameWaitHook;
  FrameWaitHook = FeedKeys;
  FramesWaited = 0;
  InternalClock = 0;
  LastSwap = 0;
  ScrollMapMode();
  FrameWaitHook = hook;
  EXPECT_EQ(CurrMode, gmMainMenu) << "Esc left the map view";
  EXPECT_EQ(Xorigin, x0 + ScrollSpeed);
  EXPECT_EQ(Yorigin, y0 - ScrollSpeed);
  EXPECT_EQ(Flags[110], -1);
  EXPECT_EQ(fRedrawMap, 1) << "the regions were cleared on leaving";
  for (OPPN* p : men) ASSERT_EQ(p->pRegion, nullptr);
  int shown = 0;
  for (int y = MapViewY; y < MapViewY + MapViewH; y++)
    for (int x = 0; x < MapViewW; x++) shown += WorkScreen[y * ScreenWidth + x] != 0;
  EXPECT_GT(shown, MapViewW * MapViewH * 9 / 10) << "the map was drawn";
  fGamePanel = 0;
  Flags[110] = 0;
  ModeDepth = 0;
  InternalClock = 0;
}

}  // namespace

/*
 * Tests screen transitions and screenshots by comparing raw 16-bit pixels and file bytes. The
 * transition tests paint the work, primary and background buffers with different patterns, run
 * ScreenTransition, and then look at the primary surface or at what the TransitionPause hook saw
 * along the way. The screenshot tests point MainPath at a fresh temporary directory, save pictures
 * there and read the BMP bytes back. Both groups work through global state, so the hook, the
 * primary surface, MainPath and the process limits are put back after use.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/video.h"
#include "media/display.h"
#include "media/screenshots.h"
#include "media/transitions.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "screen_fixture.h"

namespace {

class TransitionTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    primary_ = HostCreateSurface(ScreenWidth, ScreenHeight, nullptr);
    lpDDSPrimary = primary_;
    TransitionPause = nullptr;
  }
  void TearDown() override {
    HostFreeSurface(primary_);
    lpDDSPrimary = nullptr;
    ScreenTest::TearDown();
  }
  void Paint() {
    // The patterns let a pixel's value tell which buffer it came from. The primary surface stays
    // within 0xF000 to 0xFFFC, since i % 4093 never reaches the top four bits.
    for (int i = 0; i < ScreenWidth * ScreenHeight; i++) {
      WorkScreen[i] = uint16_t(i * 7 + 1);
      primary_->pixels[i] = uint16_t(0xF000 | (i % 4093));
      BackgroundBuffer[i] = uint16_t(i * 3 + 2);
    }
  }
  HostSurface* primary_ = nullptr;
};

TEST_F(TransitionTest, EveryEffectEndsOnTheNewScreenInsideItsRectangleOnly) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVZ";
  // A rectangle of zero size stands for the whole screen, which is how the bounds below are worked
  // out. The last one ends at row 590 + 10 = 600, flush with the bottom edge.
  const int rects[][4] = {{0, 0, 0, 0}, {13, 27, 301, 211}, {500, 590, 7, 10}};
  for (char letter : letters)
    for (const auto& r : rects) {
      Paint();
      // Copied before the transition runs, because the effect draws over the primary surface
      // itself.
      std::vector<uint16_t> old(primary_->pixels, primary_->pixels + ScreenWidth * ScreenHeight);
      ScreenTransition(letter, r[0], r[1], r[2], r[3], 0);
      const int x0 = r[2] + r[3] ? r[0] : 0, y0 = r[2] + r[3] ? r[1] : 0;
      const int x1 = r[2] + r[3] ? r[0] + r[2] : ScreenWidth, y1 = r[2] + r[3] ? r[1] + r[3] : ScreenHeight;
      int wrongInside = 0, touchedOutside = 0;
      for (int y = 0; y < ScreenHeight; y++)
        for (int x = 0; x < ScreenWidth; x++) {
          const int i = y * ScreenWidth + x;
          if (x >= x0 && x < x1 && y >= y0 && y < y1)
            wrongInside += primary_->pixels[i] != WorkScreen[i];
          else
            touchedOutside += primary_->pixels[i] != old[size_t(i)];
        }
      EXPECT_EQ(wrongInside, 0) << letter << " at " << r[0] << "," << r[1];
      EXPECT_EQ(touchedOutside, 0) << letter << " at " << r[0] << "," << r[1];
    }
}

// A reveal is over in a blink: whatever its size and its steps, an effect
// shows about TransitionFrames pictures, each given its pause ("V" shows as
// many as its parameter asks).
TEST_F(TransitionTest, AnEffectShowsAboutTransitionFramesPicturesWhateverItsSize) {
  // Static, because a lambda without captures cannot reach an ordinary local.
  static int32_t pauses;
  TransitionPause = [] { pauses++; };
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUZ";
  const int rects[][4] = {{0, 0, 0, 0}, {118, 32, 564, 416}, {228, 240, 344, 120}};
  for (char letter : letters)
    for (const auto& r : rects) {
      Paint();
      pauses = 0;
      ScreenTransition(letter, r[0], r[1], r[2], r[3], 0);
      EXPECT_LE(pauses, TransitionFrames + 1) << letter << " on " << r[2] << " x " << r[3];
    }
  TransitionPause = nullptr;
}

TEST_F(TransitionTest, PushShowsThePreviousScreenMovingRight) {
  // Halfway through, "T" shows pixels of the second picture moved right of
  // their place; the test stops it after its first shown picture.
  Paint();
  static std::vector<uint16_t>* seen;
  std::vector<uint16_t> snap;
  seen = &snap;
  // Only the first pause fills the snapshot; at later ones it is no longer empty, so the finished
  // screen cannot replace it.
  TransitionPause = [] { if (seen->empty()) seen->assign(LockedSurface, LockedSurface + ScreenWidth * ScreenHeight); };
  ScreenTransition('T', 0, 0, 0, 0, 0);
  // Cleared before the assertion below, which may leave the test early while the hook still refers
  // to the local snapshot.
  TransitionPause = nullptr;
  ASSERT_FALSE(snap.empty());
  int moved = 0;
  for (int y = 0; y < ScreenHeight; y += 37)
    for (int x = 1; x < ScreenWidth; x++)
      for (int d = 1; d <= x && d < 60; d++)
        if (snap[size_t(y * ScreenWidth + x)] == BackgroundBuffer[y * ScreenWidth + x - d] &&
            snap[size_t(y * ScreenWidth + x)] != WorkScreen[y * ScreenWidth + x]) {
          moved++;
          break;
        }
  EXPECT_GT(moved, 100);
}

// A file that cannot be opened gives an empty vector, so the size assertions stop a test before it
// indexes missing bytes.
std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened first, since shifting a promoted int by 24 could run into the sign
  // bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

TEST_F(TransitionTest, ScreenshotsAreNumberedBmpFilesThatNeverOverwrite) {
  const auto dir = FreshTempDir("shots");
  StrCopy(MainPath, (dir.string() + "/").c_str());
  std::filesystem::create_directories(dir / "SCREENSHOTS");
  // Occupies number 1 with 7 bytes, so the two saves below must take 0 and 2 and leave the counter
  // at 3.
  std::ofstream(dir / "SCREENSHOTS" / "PIC00001.BMP") << "earlier";
  ScreenshotCounter = 0;
  for (int i = 0; i < ScreenWidth * ScreenHeight; i++) primary_->pixels[i] = 0xFFFF;
  primary_->pixels[0] = 0xF800;                        // top left: red
  primary_->pixels[599 * ScreenWidth + 799] = 0x001F;  // bottom right: blue
  SaveScreenshot();
  MapViewX = 16, MapViewY = 32, MapViewW = 64, MapViewH = 20;
  WorkScreen[32 * ScreenWidth + 16] = 0x07E0;  // the view's top left: green
  SaveViewScreenshot();

  auto a = ReadAll(dir / "SCREENSHOTS" / "PIC00000.BMP");
  ASSERT_EQ(a.size(), 1440054u);
  EXPECT_EQ(a[0], 'B');
  EXPECT_EQ(a[1], 'M');
  EXPECT_EQ(Le32(a, 2), 1440054u);
  EXPECT_EQ(Le32(a, 10), 54u);
  EXPECT_EQ(Le32(a, 14), 40u);
  EXPECT_EQ(Le32(a, 18), 800u);
  EXPECT_EQ(Le32(a, 22), 600u);
  EXPECT_EQ(a[26], 1);
  EXPECT_EQ(a[28], 24);
  // Bottom row first: its last pixel is the blue one; white is 248, 252, 248.
  EXPECT_EQ(a[54 + 799 * 3], 248);
  // Pixels are stored blue, green, red, so offset 2 is the red byte: 0 here, where white has 248.
  EXPECT_EQ(a[54 + 799 * 3 + 2], 0);
  EXPECT_EQ(a[54], 248);
  EXPECT_EQ(a[55], 252);
  EXPECT_EQ(a[56], 248);
  // The top row comes last, after 599 rows of 800 * 3 = 2400 bytes.
  const size_t top = 54 + size_t(599) * 2400;
  EXPECT_EQ(a[top], 0);
  EXPECT_EQ(a[top + 2], 248);

  EXPECT_EQ(ReadAll(dir / "SCREENSHOTS" / "PIC00001.BMP").size(), 7u);  // left alone
  auto b = ReadAll(dir / "SCREENSHOTS" / "PIC00002.BMP");
  ASSERT_EQ(b.size(), 54u + 64 * 20 * 3);
  EXPECT_EQ(Le32(b, 18), 64u);
  EXPECT_EQ(Le32(b, 22), 20u);
  // The view's rows are 64 * 3 = 192 bytes, so its top row starts at 54 + 19 * 192 = 3702.
  const size_t viewTop = 54 + size_t(19) * 64 * 3;
  EXPECT_EQ(b[viewTop + 1], 252);
  EXPECT_EQ(b[viewTop + 2], 0);
  EXPECT_EQ(ScreenshotCounter, 3);
  InitPaths();
}

// A disk that takes no more (here a file size limit): the screenshot says it
// failed, and no short file is left behind.
TEST_F(TransitionTest, AScreenshotThatCannotBeWrittenSaysSoAndLeavesNoFile) {
  const auto dir = FreshTempDir("shots-full");
  StrCopy(MainPath, (dir.string() + "/").c_str());
  std::filesystem::create_directories(dir / "SCREENSHOTS");
  ScreenshotCounter = 0;
  rlimit kept;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
  // By default this signal ends the process; ignored, the write past the limit fails with an error
  // instead.
  void (*const keptSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = kept;
  // Only the soft limit drops, so it can be raised again afterwards. 4096 bytes is far below the
  // 1440054 of a full screenshot.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, because the limit holds for the whole process, including
  // files the test runner may write.
  const bool ok = SaveScreenshot();
  setrlimit(RLIMIT_FSIZE, &kept);
  std::signal(SIGXFSZ, keptSignal);
  EXPECT_FALSE(ok);
  EXPECT_NE(std::string(ScreenshotError).find("SCREENSHOTS/PIC00000.BMP could not be written"), std::string::npos)
      << ScreenshotError;
  EXPECT_FALSE(std::filesystem::exists(dir / "SCREENSHOTS" / "PIC00000.BMP"));
  // With room again the next one is written whole.
  EXPECT_TRUE(SaveScreenshot()) << ScreenshotError;
  EXPECT_EQ(ScreenshotError[0], 0);
  InitPaths();
}

}  // namespace

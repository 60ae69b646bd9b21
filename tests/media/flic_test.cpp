/*
 * Plays small animations, made from computed pictures or assembled byte by byte, and checks what
 * reaches the screen. The usual path is bytes into a Loaded buffer, StartFlic to draw the first
 * frame, PlayFlicFrames to advance, then a comparison of WorkScreen with the expected picture
 * through the colour table of the slot used. The damage tests look at the log, the stopped state
 * and the fault text instead. The player is addressed by the header pointer, so a buffer must
 * outlive its playing, and the screen, palette and colour tables are globals shared by all calls
 * in a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <cstring>
#include <string>
#include <vector>

#include "flic_writer.h"
#include "media/flic.h"
#include "platform/packed_file.h"
#include "screen_fixture.h"
#include "support/debug_log_of.h"
#include "support/fatal_catch.h"

namespace {

// The bytes in a buffer laid out as LoadFile leaves it.
struct Loaded {
  std::vector<uint8_t> block;
  // The length goes into the four bytes before the animation, so players must be given data() and
  // not the start of the block. The block has no spare bytes at its end, which lets a sanitizer
  // catch a read just past the animation.
  explicit Loaded(const std::string& bytes) : block(bytes.size() + 4) {
    uint32_t n = uint32_t(bytes.size());
    std::memcpy(block.data(), &n, 4);
    std::memcpy(block.data() + 4, bytes.data(), bytes.size());
  }
  uint8_t* data() { return block.data() + 4; }
};

std::vector<uint8_t> Palette(int shift) {
  std::vector<uint8_t> p(768);
  // Gives 256 triples whose bytes step by 7 and wrap at 256. With shift 3 the first triple is 3,
  // 10, 17, and another shift gives a different table.
  for (int i = 0; i < 768; i++) p[size_t(i)] = uint8_t((i * 7 + shift) & 0xFF);
  return p;
}

// Pictures that exercise every encoding: runs, literals, long rows of one
// colour, changes in the last column of an odd width, unchanged rows.
std::vector<FlicPicture> Pictures(int w, int h, int n) {
  std::vector<FlicPicture> out;
  for (int f = 0; f < n; f++) {
    FlicPicture p(size_t(w) * h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        // The base pattern has blocks five wide and three high in colours 1 to 7. It does not
        // depend on the frame, so rows that no later line touches stay the same from picture to
        // picture.
        uint8_t v = uint8_t((x / 5 + y / 3) % 7 + 1);
        // Neighbours in these rows differ by 13 modulo 251, so they offer no runs, and adding f
        // changes the whole row in each picture.
        if (y % 4 == 1) v = uint8_t((x * 13 + y * 7 + f) % 251);
        // A 9 by 3 box moves three columns right per picture and changes colour. With height 23 it
        // covers rows 11 to 13, at columns 0 to 8 in picture 0 and 3 to 11 in picture 1.
        if (y >= h / 2 && y < h / 2 + 3 && x >= f * 3 && x < f * 3 + 9) v = uint8_t(200 + f);
        // This comes last so that it wins over the patterns above. The marked row moves down with
        // each picture, so the next picture must change the last column twice: restore the old
        // pixel and set the new one.
        if (x == w - 1 && y == f % h) v = uint8_t(99);
        p[size_t(y) * w + x] = v;
      }
    out.push_back(p);
  }
  return out;
}

// Puts a known background on the work screen before each test, so that both drawn and undrawn
// pixels can be recognised.
class FlicTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Two bytes of 0x5A make one 16-bit pixel, so each pixel reads 0x5A5A, the value Untouched
    // looks for. Change both together.
    std::memset(WorkScreen, 0x5A, size_t(ScreenWidth) * ScreenHeight * 2);
  }
  // Whether the work screen shows the picture at (x, y) through the table.
  ::testing::AssertionResult Shows(const FlicPicture& p, int w, int h, int x, int y, int scale, int slot) {
    const uint16_t* t = ColourTable(slot);
    for (int fy = 0; fy < h; fy++)
      for (int fx = 0; fx < w; fx++)
        for (int d = 0; d < scale * scale; d++) {
          int sx = x + fx * scale + d % scale, sy = y + fy * scale + d / scale;
          // Positions off the screen are skipped, so a picture cut by an edge is compared only
          // where it is visible.
          if (sx < 0 || sy < 0 || sx >= ScreenWidth || sy >= ScreenHeight) continue;
          uint16_t want = t[p[size_t(fy) * w + fx]];
          uint16_t got = WorkScreen[sy * ScreenWidth + sx];
          if (want != got)
            return ::testing::AssertionFailure() << "pixel " << fx << "," << fy << " is " << got << " not " << want;
        }
    return ::testing::AssertionSuccess();
  }
  // The box includes x0 and y0 but not x1 and y1. An empty box such as 0, 0, 0, 0 excludes no
  // pixel, so the whole screen is checked.
  bool Untouched(int x0, int y0, int x1, int y1) {  // outside the given box
    for (int y = 0; y < ScreenHeight; y++)
      for (int x = 0; x < ScreenWidth; x++)
        if ((x < x0 || x >= x1 || y < y0 || y >= y1) && WorkScreen[y * ScreenWidth + x] != 0x5A5A) return false;
    return true;
  }
};

TEST_F(FlicTest, RoundTripFrameByFrameNormalAndDouble) {
  const int w = 37, h = 23, n = 5;
  auto pics = Pictures(w, h, n);
  auto pal = Palette(3);
  Loaded file(EncodeFlic(w, h, pics, pal.data()));
  // Both sizes use the same buffer, so the second StartFlic must also restart a file that has
  // already looped. No repaint is needed between them, because the normal picture lies inside the
  // area of the doubled one.
  for (int scale : {1, 2}) {
    const int x = 100, y = 50;
    StartFlic(file.data(), x, y, scale == 2 ? FlicDoubleSize : 0, 60, nullptr);
    for (int f = 0; f < n; f++) {
      // StartFlic has already drawn frame 1, so each round checks first and advances afterwards.
      // The fifth advance, after the last picture, plays the ring frame.
      EXPECT_EQ(FlicFrameNo(file.data()), f + 1);
      EXPECT_TRUE(Shows(pics[size_t(f)], w, h, x, y, scale, 60)) << "frame " << f << " scale " << scale;
      PlayFlicFrames(file.data(), 0, 1, 0);
    }
    // The ring frame brings back the first picture and wraps to frame 2.
    EXPECT_EQ(FlicFrameNo(file.data()), 1);
    EXPECT_TRUE(FlicSpoolWrap(file.data()));
    EXPECT_EQ(FlicNextFrame(file.data()), FlicOFrame2(file.data()));
    EXPECT_TRUE(Shows(pics[0], w, h, x, y, scale, 60));
    PlayFlicFrames(file.data(), 0, 1, 0);
    EXPECT_TRUE(Shows(pics[1], w, h, x, y, scale, 60));
    EXPECT_TRUE(Untouched(x, y, x + scale * w, y + scale * h));
  }
  // The palette chunk built the animation's table.
  uint16_t want[256];
  PaletteToLUT16(pal.data(), want, 256);
  EXPECT_EQ(std::memcmp(want, ColourTable(60), sizeof want), 0);
}

TEST_F(FlicTest, OneFrameAnimationWrapsOnItsNextCall) {
  auto pics = Pictures(16, 8, 1);
  Loaded file(EncodeFlic(16, 8, pics, Palette(0).data()));
  // Slot -1 selects the default slot, which is why the picture is compared through FlicDefaultSlot
  // below.
  StartFlic(file.data(), 0, 0, 0, -1, nullptr);
  EXPECT_EQ(FlicFrameNo(file.data()), 1);
  // With one frame the number is 1 both before and after the call, so only the wrap flag shows
  // that the ring frame was played.
  EXPECT_FALSE(FlicSpoolWrap(file.data()));
  PlayFlicFrames(file.data(), 0, 1, 0);
  EXPECT_EQ(FlicFrameNo(file.data()), 1);
  EXPECT_TRUE(FlicSpoolWrap(file.data()));
  EXPECT_EQ(FlicNextFrame(file.data()), FlicOFrame2(file.data()));
  EXPECT_TRUE(Shows(pics[0], 16, 8, 0, 0, 1, FlicDefaultSlot));
}

TEST_F(FlicTest, HeaderCopyPlaysTheSourcesFramesAndWrapsToItsSecondFrame) {
  auto pics = Pictures(20, 10, 3);
  Loaded file(EncodeFlic(20, 10, pics, Palette(1).data()));
  // Only the header is copied. The frames are read from the file given as the last argument of
  // StartFlic, so that file must stay loaded while the copy plays.
  std::vector<uint8_t> copy(file.data(), file.data() + FlicHeaderSize);
  StartFlic(copy.data(), 300, 300, 0, 70, file.data());
  StartFlic(file.data(), 10, 10, 0, 71, nullptr);
  // Three calls take the copy through frames 2 and 3 and the ring frame. The source was started
  // separately and must still be on its first picture, without a wrap.
  for (int k = 0; k < 3; k++) PlayFlicFrames(copy.data(), 0, 1, 0);
  EXPECT_TRUE(FlicSpoolWrap(copy.data()));
  EXPECT_FALSE(FlicSpoolWrap(file.data()));
  PlayFlicFrames(copy.data(), 0, 1, 0);
  EXPECT_TRUE(Shows(pics[1], 20, 10, 300, 300, 1, 70));
  EXPECT_TRUE(Shows(pics[0], 20, 10, 10, 10, 1, 71));
}

TEST_F(FlicTest, PlacementCentringAndTheViewPanelCut) {
  // A coordinate of -1 centres that axis: (800 - 141) / 2 = 329, and for a doubled height of 20,
  // (600 - 20) / 2 = 290. FlicHeight still reports the undoubled 10. The cut depends on the exact
  // position: 160 rows become 140 at y 454 but stay 160 at y 455.
  struct {
    int w, h, x, y, flags;
    int wantX, wantY, wantH;
  } cases[] = {
      {141, 10, -1, 5, 0, 329, 5, 10},
      {141, 10, 5, -1, FlicDoubleSize, 5, 290, 10},
      {100, 160, 652, 454, 0, 652, 454, 140},
      {100, 160, 652, 455, 0, 652, 455, 160},
  };
  for (auto& c : cases) {
    Loaded file(EncodeFlic(c.w, c.h, Pictures(c.w, c.h, 1), Palette(0).data()));
    StartFlic(file.data(), c.x, c.y, c.flags, 0, nullptr);
    EXPECT_EQ(FlicX(file.data()), c.wantX);
    EXPECT_EQ(FlicY(file.data()), c.wantY);
    EXPECT_EQ(FlicHeight(file.data()), c.wantH);
  }
}

// A hand-made animation of one frame of the given chunks.
std::string OneFrame(int w, int h, const std::vector<std::string>& chunks) {
  std::string f(128, '\0');
  // Bytes 4 and 5 hold the magic 0xAF12, low byte first, and byte 6 a frame count of 1. Only the
  // low bytes of width and height are set, so both must stay below 256.
  f[4] = char(0x12), f[5] = char(0xAF), f[6] = 1, f[8] = char(w), f[10] = char(h);
  std::string frame = FlicFrame(chunks);
  f += frame;
  // The offset stored at byte 84 is where the second frame begins. With one picture that is the
  // empty ring frame appended below, so it must be taken before that frame is added.
  const uint32_t ring = uint32_t(f.size());
  std::memcpy(&f[84], &ring, 4);
  f += FlicFrame({});
  return f;
}

TEST_F(FlicTest, PaletteChunks) {
  // Count 0 is 256 colours; an odd count is followed by a pad byte; flag 8 skips.
  std::vector<uint8_t> all = Palette(9), three{10, 20, 30, 40, 50, 60, 70, 80, 90};
  std::string packets;
  packets += char(2), packets += char(0);
  packets += char(0), packets += char(0);
  packets.append(reinterpret_cast<const char*>(all.data()), 768);
  packets += char(5), packets += char(3);  // after 256 colours the index is 256: skip 5 is past the end
  Loaded bad(OneFrame(4, 1, {FlicChunk(FlicColour256, packets)}));
  // Gives the buffer a file name, which the damage line in the log then quotes.
  NoteLoadedFile(bad.data(), "gfx\\", "BADCOLOURS.FLC");
  const std::string log = DebugLogOf([&] { StartFlic(bad.data(), 0, 0, 0, 60, nullptr); });
  EXPECT_NE(log.find("BADCOLOURS.FLC is damaged (a palette"), std::string::npos) << log;
  EXPECT_TRUE(FlicStopped(bad.data()));

  std::string odd;
  // A 16-bit packet count of 2. The first packet skips 4 colours and sets 3, so it fills colours 4
  // to 6.
  odd += char(2), odd += char(0);
  odd += char(4), odd += char(3);
  odd.append(reinterpret_cast<const char*>(three.data()), 9);
  odd += char(0);                     // pad
  odd += char(1), odd += char(1);     // skip 1 more, one colour
  odd += char(1), odd += char(2), odd += char(3), odd += char(0);
  // Cleared so that values left by the damaged file cannot satisfy the checks below.
  std::memset(WorkPalette, 0, 768);
  Loaded good(OneFrame(4, 1, {FlicChunk(FlicColour64, odd)}));
  StartFlic(good.data(), 0, 0, 0, 60, nullptr);
  EXPECT_EQ(WorkPalette[12], 10);
  EXPECT_EQ(WorkPalette[3 * 6 + 2], 90);
  // The index stands at 7 after the first packet, and skipping 1 gives colour 8. Had the pad byte
  // not been passed over, the second packet would start one byte early and miss this colour.
  EXPECT_EQ(WorkPalette[3 * 8], 1);
  EXPECT_EQ(WorkPalette[3 * 8 + 2], 3);

  std::vector<uint16_t> before(ColourTable(61), ColourTable(61) + 256);
  // The same file with FlicNoPalette must leave the table of slot 61 as it was.
  StartFlic(good.data(), 0, 0, FlicNoPalette, 61, nullptr);
  EXPECT_EQ(std::vector<uint16_t>(ColourTable(61), ColourTable(61) + 256), before);
}

TEST_F(FlicTest, ByteRunZeroCountKeepsTheRowAndDeltaReplicates) {
  // Row 0: one packet of 4 pixels of colour 3; row 1: count 0, kept.
  std::string brun;
  brun += char(1), brun += char(4), brun += char(3);
  brun += char(0);
  // A marker in row 1, which the zero packet count must leave standing. It is set before StartFlic
  // because that call already draws the frame.
  WorkScreen[ScreenWidth + 1] = 0x1234;
  // Delta: one line, one packet, skip 0, replicate (5, 9) three times.
  std::string delta;
  delta += char(1), delta += char(0);
  delta += char(1), delta += char(0);
  // A negative count repeats one pair of pixels: -3 with 5, 9 gives six pixels, the full width.
  // The delta chunk comes second, so it replaces the run of colour 3 drawn in row 0.
  delta += char(0), delta += char(-3), delta += char(5), delta += char(9);
  Loaded file(OneFrame(6, 2, {FlicChunk(FlicByteRun, brun), FlicChunk(FlicDeltaFlc, delta)}));
  StartFlic(file.data(), 0, 0, 0, 60, nullptr);
  const uint16_t* t = ColourTable(60);
  const int want[6] = {5, 9, 5, 9, 5, 9};
  for (int x = 0; x < 6; x++) EXPECT_EQ(WorkScreen[x], t[want[x]]) << x;
  EXPECT_EQ(WorkScreen[ScreenWidth + 1], 0x1234);
}

TEST_F(FlicTest, DamagedChunksStopTheAnimationWithOneLogLineNamingTheFile) {
  auto chunk = [](int type, std::string d) { return FlicChunk(type, d); };
  std::string zeroSize(6, '\0');
  // The type is a valid one, so the size of 0 is the only fault. Following such a size would never
  // move past the chunk.
  zeroSize[4] = 15;
  std::string tooBig = chunk(FlicByteRun, std::string(3, '\1'));
  tooBig[0] = char(200);
  std::string notFlic = OneFrame(8, 2, {});
  notFlic[4] = 0;
  std::string frameTooLong = OneFrame(8, 2, {});
  // Raises the low byte of the frame size to 127, while only two empty frames follow the header.
  frameTooLong[128] = char(0x7F);
  std::string minusChunks = OneFrame(8, 2, {});
  // The chunk count is a signed 16-bit field at byte 6 of the frame, so 0xFFFF reads as -1.
  minusChunks[128 + 6] = char(0xFF), minusChunks[128 + 7] = char(0xFF);
  std::string moreChunks = OneFrame(8, 2, {chunk(FlicByteRun, std::string(10, '\1'))});
  moreChunks[128 + 6] = 5;
  std::string prefixOut = OneFrame(8, 2, {});
  // Puts a chunk of size 0xFFF0 and type 0xF100 between the header and the first frame, reaching
  // far past the end. Playing has not begun there, so the log says frame 0.
  prefixOut.insert(128, std::string("\xF0\xFF\0\0\0\xF1", 6));
  // Pictures are 8 wide here. A run of 9 is too long, the count byte 0xF0 means 16 literal pixels,
  // and the delta that skips 6 and copies 2 pairs would end at pixel 10. The fault text is
  // searched for inside the log line, so part of the message is enough.
  struct {
    const char* what;
    std::string file;
    const char* fault;
  } cases[] = {
      {"chunk size 0", OneFrame(8, 2, {zeroSize}), "a chunk size outside its frame in frame 1"},
      {"chunk past its frame", OneFrame(8, 2, {tooBig}), "a chunk size outside its frame in frame 1"},
      {"run past the width", OneFrame(8, 2, {chunk(FlicByteRun, std::string("\1\x09\3", 3))}), "width"},
      {"literal past the width", OneFrame(8, 2, {chunk(FlicByteRun, std::string("\1\xF0", 2) + std::string(16, '\1'))}),
       "width"},
      {"rows missing", OneFrame(8, 2, {chunk(FlicByteRun, std::string("\1\4\3", 3))}), "a BYTE_RUN chunk shorter"},
      {"copy short", OneFrame(8, 2, {chunk(FlicFliCopy, std::string(5, '\2'))}), "a FLI_COPY chunk shorter"},
      {"delta past the width", OneFrame(8, 2, {chunk(FlicDeltaFlc, std::string("\1\0\1\0\6\2\1\1\1\1", 10))}),
       "width"},
      {"delta lines missing", OneFrame(8, 2, {chunk(FlicDeltaFlc, std::string("\5\0\1\0\0\1\1\1", 8))}),
       "a DELTA_FLC chunk shorter"},
      {"undefined delta word", OneFrame(8, 2, {chunk(FlicDeltaFlc, std::string("\1\0\0\x40", 4))}),
       "an undefined DELTA_FLC line word"},
      {"unknown chunk", OneFrame(8, 2, {chunk(99, "")}), "a chunk of a kind it does not play in frame 1"},
      {"old delta", OneFrame(8, 2, {chunk(FlicLc, "")}), "a chunk of a kind it does not play"},
      {"black chunk", OneFrame(8, 2, {chunk(FlicBlack, "")}), "a chunk of a kind it does not play"},
      {"negative chunk count", minusChunks, "a negative chunk count in frame 1"},
      {"more chunks than the frame", moreChunks, "more chunks than the frame holds in frame 1"},
      {"frame longer than the file", frameTooLong, "a frame outside the file in frame 1"},
      {"prefix past the file", prefixOut, "a prefix chunk outside the file in frame 0"},
      {"another magic", notFlic, "not a FLC file in frame 0"},
  };
  int n = 0;
  for (auto& c : cases) {
    Loaded file(c.file);
    const std::string name = "BROKEN" + std::to_string(n++) + ".FLC";  // a line is written once a file
    NoteLoadedFile(file.data(), "gfx\\", name.c_str());
    const std::string log = DebugLogOf([&] { StartFlic(file.data(), 0, 0, 0, 60, nullptr); });
    // rfind from position 0 tests that the log begins with this text. The folder noted as gfx with
    // a backslash is expected in capitals with a forward slash.
    EXPECT_EQ(log.rfind("GFX/" + name + " is damaged (", 0), 0u) << c.what << ": " << log;
    EXPECT_NE(log.find(c.fault), std::string::npos) << c.what << ": " << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what << ": " << log;
    EXPECT_TRUE(FlicStopped(file.data())) << c.what;
    // Stopped: further frames draw nothing and the file is named no more.
    std::memset(WorkScreen, 0x5A, size_t(ScreenWidth) * ScreenHeight * 2);
    const int32_t frameNo = FlicFrameNo(file.data());
    EXPECT_EQ(DebugLogOf([&] { PlayFlicFrames(file.data(), 0, 3, 0); }), "") << c.what;
    EXPECT_EQ(FlicFrameNo(file.data()), frameNo) << c.what;
    EXPECT_TRUE(Untouched(0, 0, 0, 0)) << c.what;
  }
}

// Every cut of a real animation, and every byte of its first frame set to
// 0xFF, plays to its end or stops with a line: never a fatal error, never a
// read past the bytes loaded (the sanitizers watch).
TEST_F(FlicTest, CutAndScribbledAnimationsStopWithoutReadingPastTheirBytes) {
  const std::string whole = EncodeFlic(23, 11, Pictures(23, 11, 4), Palette(4).data());
  std::vector<std::string> damaged;
  // Cuts begin after the header, so the header is whole in each damaged file and the faults lie in
  // the frames.
  for (size_t cut = FlicHeaderSize; cut < whole.size(); cut += 7) damaged.push_back(whole.substr(0, cut));
  const size_t cuts = damaged.size();
  // Reads the low 16 bits of the second frame's offset, which is enough for a first frame of 253
  // pixels and one palette.
  const uint32_t second = uint32_t(uint8_t(whole[84])) | uint32_t(uint8_t(whole[85])) << 8;
  for (size_t at = FlicHeaderSize; at < second && at < whole.size(); at++) {
    std::string f = whole;
    f[at] = char(0xFF);
    damaged.push_back(f);
  }
  for (size_t k = 0; k < damaged.size(); k++) {
    Loaded file(damaged[k]);
    const std::string fatal = FatalTextOf([&] {
      StartFlic(file.data(), 5, 5, k % 2 ? FlicDoubleSize : 0, 60, nullptr);
      // Four calls bring this animation to its ring frame, so ten calls pass through the whole
      // file and reach a cut anywhere in it.
      for (int f = 0; f < 10; f++) PlayFlicFrames(file.data(), 0, 1, 0);
    });
    EXPECT_EQ(fatal, "") << "case " << k;
    // Only the cut files have to stop. A byte set to 0xFF may still be a valid pixel or palette
    // value, in which case the animation plays on.
    if (k < cuts) EXPECT_TRUE(FlicStopped(file.data())) << "cut " << damaged[k].size();
  }
  // The whole file still plays every picture as written.
  Loaded file(whole);
  const auto pics = Pictures(23, 11, 4);
  StartFlic(file.data(), 5, 5, 0, 60, nullptr);
  for (int f = 0; f < 4; f++) {
    EXPECT_FALSE(FlicStopped(file.data()));
    EXPECT_TRUE(Shows(pics[size_t(f)], 23, 11, 5, 5, 1, 60)) << f;
    PlayFlicFrames(file.data(), 0, 1, 0);
  }
}

TEST_F(FlicTest, PicturesAtTheScreensEdgesAreCut) {
  auto pics = Pictures(40, 30, 2);
  Loaded file(EncodeFlic(40, 30, pics, Palette(2).data()));
  // At (780, 590) only 20 columns and 10 rows of the 40 by 30 picture fit, or half as many picture
  // pixels when doubled. At y 595 five rows remain.
  const int at[][2] = {{780, 590}, {0, 0}, {790, 0}, {0, 595}};
  for (auto& p : at)
    for (int flags : {0, FlicDoubleSize}) {
      std::memset(WorkScreen, 0x5A, size_t(ScreenWidth) * ScreenHeight * 2);
      StartFlic(file.data(), p[0], p[1], flags, 60, nullptr);
      // Two steps play the second picture and the ring frame, so the first picture is expected
      // again. This takes the delta decoding over the edges as well as the first full frame.
      PlayFlicFrames(file.data(), 0, 2, 0);
      const int s = flags ? 2 : 1;
      EXPECT_TRUE(Shows(pics[0], 40, 30, p[0], p[1], s, 60));
    }
}

TEST_F(FlicTest, GeneratedAnimationsPlayThroughTheirLoop) {
  // Every animation of the data set decodes through two loops without a fault.
  for (const char* rel : {"GFX/TEAM1.FLC", "GFX/CTWORKER.FLC", "FLICS/MAPINT_3.FLC", "FLICS/UA_LEGA.FLC",
                          "GFX/BKFTITLE.FLC", "FLICS/STATUS.FLC"}) {
    uint8_t* f = LoadFile("", rel, nullptr, 0);
    StartFlic(f, -1, -1, 0, 60, nullptr);
    const int n = FlicFrames(f);
    // Each n calls bring the number back to 1, and the extra call moves on to frame 2. With n = 3
    // the numbers are 2, 3, 1, 2, 3, 1, 2. A single frame stays at 1.
    for (int k = 0; k < 2 * n + 1; k++) PlayFlicFrames(f, 0, 1, 0);
    EXPECT_EQ(FlicFrameNo(f), n > 1 ? 2 : 1) << rel;
    FreeFile(f);
  }
}

// The layout check a picture the program can do without is read with: each
// kind of damage is named, and the file as written passes.
TEST(FlicLayout, EachDamageIsNamedAndAWholeFilePasses) {
  const std::string good = OneFrame(8, 2, {FlicChunk(FlicByteRun, std::string(10, '\1'))});
  // Writes a 16-bit header field low byte first, so 601 becomes 0x59, 0x02.
  auto set16 = [](std::string& f, size_t at, uint16_t v) { f[at] = char(v & 0xFF), f[at + 1] = char(v >> 8); };
  struct Case {
    const char* what;
    // A std::function is used because some of the lambdas capture set16 and so cannot be plain
    // function pointers.
    std::function<void(std::string&)> damage;
    const char* fault;  // null: passes
  } cases[] = {
      {"as written", [](std::string&) {}, nullptr},
      {"cut inside the header", [](std::string& f) { f.resize(100); }, "shorter than a header"},
      {"another magic", [](std::string& f) { f[4] = 'x'; }, "not a FLC file"},
      {"no width", [&](std::string& f) { set16(f, 8, 0); }, "a picture size outside the screen"},
      {"taller than the screen", [&](std::string& f) { set16(f, 10, 601); }, "a picture size outside the screen"},
      {"no frame", [&](std::string& f) { set16(f, 6, 0); }, "no frame"},
      {"two frames counted, one there", [&](std::string& f) { set16(f, 6, 3); }, "a frame outside the file"},
      {"frame longer than the file", [](std::string& f) { f[128 + 1] = char(0x7F); }, "a frame outside the file"},
      {"negative chunk count", [&](std::string& f) { set16(f, 128 + 6, 0xFFFF); }, "a negative chunk count"},
      {"more chunks than the frame", [&](std::string& f) { set16(f, 128 + 6, 5); }, "more chunks than a frame holds"},
      {"chunk past its frame", [](std::string& f) { f[128 + 16 + 1] = char(0x7F); }, "a chunk size outside its frame"},
      {"unknown chunk kind", [&](std::string& f) { set16(f, 128 + 16 + 4, 99); }, "a chunk of a kind it does not play"},
  };
  for (const Case& c : cases) {
    // Each case damages its own copy, so faults do not add up.
    std::string f = good;
    c.damage(f);
    // The size is passed as an argument, so these bytes need no length in front of them as Loaded
    // provides. The check needs no screen either, hence no fixture.
    const char* fault = FlicFileFault(reinterpret_cast<const uint8_t*>(f.data()), uint32_t(f.size()));
    if (!c.fault) {
      EXPECT_EQ(fault, nullptr) << c.what << ": " << fault;
    } else {
      // The whole text must match here, unlike the search within a log line above. A null result
      // also fails the comparison.
      EXPECT_STREQ(fault, c.fault) << c.what;
    }
  }
}

}  // namespace

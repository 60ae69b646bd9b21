/*
 * Plays FLC animations and AVI films through the spooler, the film player and the host film calls,
 * and compares the results with media of known content. The tests mostly build that media in
 * memory and write it to a temporary directory; two also need INTRO_.AVI from the game data.
 * SpoolTest works through shared globals: InitSpoolFlic opens, UpdateSpoolFlic moves playback on,
 * CloseSpoolFlic lets go, and WorkScreen, ErrorCode and fFlicEnded hold the outcome. The
 * FilmFrames tests hand a time straight to HostFilmAdvance and take pictures and sound back. Film
 * time in SpoolTest comes from a variable set by hand, so pacing does not depend on the machine's
 * speed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "avi_writer.h"
#include "flic_writer.h"
#include "support/debug_log_of.h"
#include "host/audio.h"
#include "host/film.h"
#include "host/timer.h"
#include "host/video.h"
#include "media/avi_player.h"
#include "media/flic.h"
#include "media/sound.h"
#include "media/spool.h"
#include "platform/errors.h"
#include "platform/file_thread.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "screen_fixture.h"
#include "support/fatal_catch.h"
#include "platform/pack_image.h"
#include "platform/packed_file.h"

namespace {

// Milliseconds as the film player sees them. SetUp installs FakeClock as AviClock, so film time
// stands still until a test changes this.
uint32_t FakeNow;
uint32_t FakeClock() { return FakeNow; }

std::vector<uint8_t> Palette() {
  std::vector<uint8_t> p(768);
  // The product wraps at 256, so byte 52 is 260 - 256 = 4. Entry k starts with 15k mod 256, and as
  // 15 is odd the 256 entries all differ; a wrong colour index therefore gives a different palette
  // entry.
  for (int i = 0; i < 768; i++) p[size_t(i)] = uint8_t(i * 5);
  return p;
}

// Pictures of noise, so every frame is large.
std::vector<FlicPicture> Noise(int w, int h, int n, uint32_t seed) {
  std::vector<FlicPicture> out;
  for (int f = 0; f < n; f++) {
    FlicPicture p(size_t(w) * h);
    for (auto& v : p) {
      // The seed runs on from one picture to the next, so the pictures differ, and the same
      // starting seed gives the same set again. The top byte is taken because the low bits of such
      // a generator repeat after short periods.
      seed = seed * 1103515245u + 12345u;
      v = uint8_t(seed >> 24);
    }
    out.push_back(p);
  }
  return out;
}

// Gives a test its own directory, film clock and pair of surfaces, and clears the error globals
// before and after, so that one test's failure is not read by the next.
class SpoolTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    dir_ = FreshTempDir("spool").string() + "/";
    // The fallback directory is moved into the temporary one too, so a default animation is found
    // there only when the test itself has written it.
    StrCopy(GfxDir, (dir_ + "gfx/").c_str());
    std::filesystem::create_directories(dir_ + "gfx");
    primary_ = HostCreateSurface(ScreenWidth, ScreenHeight, nullptr);
    lpDDSPrimary = primary_;
    // Made over WorkScreen, which is why the base SetUp has to run first. The tests read film
    // pictures back from WorkScreen.
    lpDDSAvi = HostCreateSurface(ScreenWidth, ScreenHeight, WorkScreen);
    AviClock = FakeClock;
    ErrorCode = 0;
    ErrorText = nullptr;
  }
  void TearDown() override {
    // Playback is closed while the surfaces it may draw to still exist; they are freed further
    // down.
    CloseSpoolFlic();
    AviClock = timeGetTime;
    ErrorCode = 0;
    ErrorText = nullptr;
    HostFreeSurface(lpDDSAvi);
    HostFreeSurface(primary_);
    lpDDSAvi = lpDDSPrimary = nullptr;
    InitPaths();
    ScreenTest::TearDown();
  }
  void Write(const std::string& rel, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be opened at once. An existing file of that name is replaced. A directory in the path
    // must exist already, as gfx does after SetUp.
    std::ofstream(dir_ + rel, std::ios::binary) << bytes;
  }
  // Updates until the next frame has been decoded (the refills run at once).
  void NextFrame() {
    // One update may do no more than refill the buffer, so up to four are tried. The limit keeps a
    // stalled animation from hanging the test; the caller's own checks then fail instead.
    for (int k = 0; k < 4 && !ErrorCode; k++) {
      const int32_t before = FlicFrameNo(SpoolBuffer);
      const bool start = fSpoolStart;
      UpdateSpoolFlic(0, 1, 0);
      // The frame number alone is not enough: a one-frame animation stays at 1 when it comes
      // round. A changed start flag, a wrap or the end of the animation therefore counts as
      // progress too.
      if (start != bool(fSpoolStart) || FlicFrameNo(SpoolBuffer) != before || FlicSpoolWrap(SpoolBuffer) || fFlicEnded)
        return;
    }
  }
  std::vector<uint16_t> Screen(int w, int h) {
    std::vector<uint16_t> s;
    for (int y = 0; y < h; y++) s.insert(s.end(), WorkScreen + y * ScreenWidth, WorkScreen + y * ScreenWidth + w);
    return s;
  }
  // Ends in a slash, so file names are appended to it directly.
  std::string dir_;
  HostSurface* primary_ = nullptr;
};

TEST_F(SpoolTest, OpenerFallsBackAndReportsWhatItTried) {
  Write("gfx/DEFAULT.FLC", EncodeFlic(8, 8, Noise(8, 8, 1, 1), Palette().data()));
  // No INTRO_ file exists in the directory, so the default animation from GfxDir is opened and
  // SpoolDir tells where it was found.
  InitSpoolFlic(dir_.c_str(), "INTRO_.", 0, 0, 0);
  EXPECT_EQ(ErrorCode, 0u);
  EXPECT_EQ(SpoolFileKind, SpoolKind::Flic);
  EXPECT_EQ(SpoolDir, GfxDir);
  EXPECT_NE(std::string(SpoolFileName()).find("DEFAULT.FLC"), std::string::npos);

  // The default animation is still there, yet this name gets an error instead of it. The text
  // gives both the path tried, with FLC added after the final dot, and the name as it was passed.
  InitSpoolFlic(dir_.c_str(), "ABC.", 0, 0, 0);
  EXPECT_NE(ErrorCode, 0u);
  EXPECT_EQ(std::string(ErrorText), "Unable to spool file '" + dir_ + "ABC.FLC' (ABC.)");
  EXPECT_EQ(SpoolFile, nullptr);
  ErrorCode = 0;

  EXPECT_EQ(FatalTextOf([&] { InitSpoolFlic(dir_.c_str(), nullptr, 0, 0, 0); }),
            "Attempted to InitSpoolFlic with NULL name");
  // Only the start of the text is compared, since more follows the equals sign; rfind with
  // position 0 is a test for a prefix.
  EXPECT_EQ(FatalTextOf([&] { InitSpoolFlic(dir_.c_str(), "", 0, 0, 0); }).rfind("InitSpoolFlic with blank name = ", 0),
            0u);
}

TEST_F(SpoolTest, FlicLargerThanTheBufferMatchesWholeFileDecodingAcrossItsLoop) {
  const int w = 160, h = 100, n = 9;  // about 16 KB a frame, 150 KB in all
  auto pics = Noise(w, h, n, 7);
  std::string bytes = EncodeFlic(w, h, pics, Palette().data());
  // If the file fitted into the buffer, no refill would be needed and the test would prove
  // nothing.
  ASSERT_GT(bytes.size(), size_t(SpoolBufferSize));
  Write("BIG.FLC", bytes);
  InitSpoolFlic(dir_.c_str(), "BIG.", 0, 0, 0);
  ASSERT_EQ(ErrorCode, 0u);
  EXPECT_TRUE(bSpoolReady);
  // 2 * 9 + 3 = 21 frames carry playback through the loop point twice, so both the first pass and
  // the return to the start are compared.
  for (int f = 0; f < 2 * n + 3; f++) {
    NextFrame();
    ASSERT_EQ(ErrorCode, 0u);
    // Frame numbers start at 1 and the pictures at index 0.
    const int shown = (FlicFrameNo(SpoolBuffer) - 1);
    ASSERT_GE(shown, 0);
    const uint16_t* t = ColourTable(FlicSpoolSlot);
    const FlicPicture& want = pics[size_t(shown)];
    // Wrong pixels are counted and checked once per frame, so a bad frame gives one message and
    // not up to 16000.
    int bad = 0;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) bad += WorkScreen[y * ScreenWidth + x] != t[want[size_t(y) * w + x]];
    ASSERT_EQ(bad, 0) << "update " << f << " frame " << shown + 1;
    // f starts at 0, so f == 9 is the tenth frame decoded: the nine pictures have been shown and
    // the ring frame has led back to the first.
    if (f == n) EXPECT_TRUE(fFlicEnded);  // the ring frame was decoded: played through
  }
}

TEST_F(SpoolTest, SmallOneFrameFlicLoopsInMemoryAndEnds) {
  Write("ONE.FLC", EncodeFlic(8, 8, Noise(8, 8, 1, 3), Palette().data()));
  InitSpoolFlic(dir_.c_str(), "ONE.", 0, 0, 0);
  NextFrame();
  EXPECT_FALSE(fFlicEnded);
  for (int k = 0; k < 3; k++) UpdateSpoolFlic(0, 1, 0);
  EXPECT_TRUE(fFlicEnded);
  // The whole file fits into the buffer, so the loop is made from memory and no return to the
  // start of the file is asked for.
  EXPECT_FALSE(fSpoolRewind);
  EXPECT_EQ(FlicFrameNo(SpoolBuffer), 1);
}

// With the screen buffers gone (the program's end frees them) an animation
// started has nothing to spool into: it ends at once, and nothing is read.
TEST_F(SpoolTest, AnAnimationStartedWithoutItsBufferEndsAtOnce) {
  Write("ONE.FLC", EncodeFlic(8, 8, Noise(8, 8, 1, 3), Palette().data()));
  uint8_t* const kept = SpoolBuffer;
  SpoolBuffer = nullptr;
  InitSpoolFlic(dir_.c_str(), "ONE.", 0, 0, 0);
  UpdateSpoolFlic(0, 1, 0);
  // The results are copied before the buffer is put back, and the checks come after that, so a
  // failing check cannot leave SpoolBuffer null for later tests. The animation counts as open if
  // either a loose file or a pack member is held.
  const bool ended = fFlicEnded != 0, open = SpoolFile || SpoolMember;
  SpoolBuffer = kept;
  EXPECT_TRUE(ended);
  EXPECT_FALSE(open);
  EXPECT_NE(ErrorCode, 0) << "the failure is reported";
}

TEST_F(SpoolTest, DamagedSpooledAnimationsEndWithOneLogLine) {
  const int w = 400, h = 300;
  std::string huge(128, '\0');
  // An FLC header built by hand, low bytes first: the type 0xAF12, then one frame, then the size.
  // Width 400 is 0x190, stored as 0x90 0x01, and height 300 is 0x12C, stored as 0x2C 0x01.
  huge[4] = char(0x12), huge[5] = char(0xAF), huge[6] = 1;
  huge[8] = char(w & 0xFF), huge[9] = char(w >> 8), huge[10] = char(h & 0xFF), huge[11] = char(h >> 8);
  huge += FlicFrame({FlicCopyChunk(Noise(w, h, 1, 5)[0], w, h)});
  const uint32_t ring = uint32_t(huge.size());
  // The offset of the ring frame. It equals the file's length after the first frame, because the
  // empty ring frame is appended next.
  std::memcpy(&huge[84], &ring, 4);
  huge += FlicFrame({});
  const std::string big = EncodeFlic(160, 100, Noise(160, 100, 9, 11), Palette().data());
  std::string magic = big, chunk = big, loop = big;
  magic[4] = 'x';
  const uint32_t outside = 0x7FFFFFF0;
  // The first chunk's size field lies behind the 128-byte file header and the 16-byte frame
  // header.
  std::memcpy(&chunk[128 + 16], &outside, 4);
  std::memcpy(&loop[84], &outside, 4);
  const struct {
    const char* name;
    std::string bytes;
    const char* fault;
  } cases[] = {
      {"HUGE", huge, "a frame too large to spool"},
      {"CUT", big.substr(0, big.size() - 20000), "a frame cut short by the end of the file"},
      {"HEAD", big.substr(0, 100), "shorter than a header"},
      {"MAGIC", magic, "not a FLC file"},
      {"CHUNK", chunk, "a chunk size outside its frame in frame 1"},
      {"LOOP", loop, "a loop frame outside the file"},
  };
  for (const auto& c : cases) {
    Write(std::string(c.name) + ".FLC", c.bytes);
    const std::string log = DebugLogOf([&] {
      InitSpoolFlic(dir_.c_str(), (std::string(c.name) + ".").c_str(), 0, 0, 0);
      // The limit of 40 updates stops a case that never ends; the check of fFlicEnded below then
      // reports it.
      for (int k = 0; k < 40 && !fFlicEnded; k++) UpdateSpoolFlic(0, 1, 0);
      UpdateSpoolFlic(0, 1, 0);  // nothing is open: nothing happens
    });
    EXPECT_NE(log.find(std::string(c.name) + ".FLC is damaged (" + c.fault + "): it is left out\n"), std::string::npos)
        << c.name << ": " << log;
    // One newline in all shows that neither further updates nor the call after the end repeat the
    // message.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.name << ": " << log;
    // Damage is logged and the animation skipped, while a file that cannot be found sets
    // ErrorCode.
    EXPECT_EQ(ErrorCode, 0u) << c.name;
    EXPECT_TRUE(fFlicEnded) << c.name;
    EXPECT_EQ(SpoolFile, nullptr) << c.name;
  }
}

// A film of n frames of w x h whose pixel colour is the frame number.
std::string SmallFilm(int n, int w = 8, int h = 4) {
  std::vector<std::vector<uint8_t>> pics;
  // One flat colour per frame, from index 16 upwards, so a single pixel tells which frame is
  // showing.
  for (int f = 0; f < n; f++) pics.push_back(std::vector<uint8_t>(size_t(w) * h, uint8_t(16 + f)));
  std::vector<uint8_t> pal(768);
  // Red is i * 40 mod 256 and green 255 - i. Frame 0, index 16, gets red 128 and green 239; frame
  // 3, index 19, gets red 248 and green 236, which still differ once reduced to 16 bits.
  for (int i = 0; i < 256; i++) pal[size_t(3 * i)] = uint8_t(i * 40), pal[size_t(3 * i + 1)] = uint8_t(255 - i);
  return EncodeAvi(w, h, 15, pics, pal.data(), std::vector<int16_t>(22050, 100));
}

// A film's frames are written as changes to the frame before; played, each
// frame shows its picture whole, from the first play and after a rewind.
TEST(FilmFrames, EachFrameShowsItsWholePicture) {
  constexpr int W = 300, H = 40;
  std::vector<std::vector<uint8_t>> pics;
  std::vector<uint8_t> back(size_t(W) * H);
  uint32_t seed = 7;
  for (size_t i = 0; i < back.size(); i++) {
    if (i % 5 == 0) seed = seed * 1103515245u + 12345u;  // runs and single pixels
    // Values run from 1 to 200. The changes made below use 240 to 254, so a changed pixel never
    // happens to equal the background.
    back[i] = uint8_t(1 + (seed >> 24) % 200);
  }
  // What changes from frame to frame: nothing; one pixel; a block moving
  // over stretches both shorter and longer than the skipped ones; the first
  // and last rows only; a stretch over 255 pixels left alone; everything.
  const auto at = [&](std::vector<uint8_t>& p, int x, int y) -> uint8_t& { return p[size_t(y) * W + size_t(x)]; };
  pics.push_back(back);
  pics.push_back(back);
  pics.push_back(back), at(pics.back(), 150, 20) = 250;
  for (int f = 0; f < 4; f++) {
    pics.push_back(back);
    for (int y = 5; y < 17; y++)
      for (int x = 0; x < 9; x++) at(pics.back(), 3 + f * 7 + x + (x > 4 ? 2 : 0), y) = uint8_t(240 + f);
  }
  pics.push_back(back), at(pics.back(), 0, 0) = 251, at(pics.back(), W - 1, H - 1) = 252;
  // Columns 2 and 298 change and the 295 pixels between them do not, more than a one-byte count
  // can skip in one go.
  pics.push_back(back), at(pics.back(), 2, 30) = 253, at(pics.back(), W - 2, 30) = 253;
  pics.push_back(std::vector<uint8_t>(size_t(W) * H, 254));
  std::vector<uint8_t> pal(768);
  for (int i = 0; i < 256; i++) pal[size_t(3 * i)] = uint8_t(i), pal[size_t(3 * i + 1)] = uint8_t(i * 3), pal[size_t(3 * i + 2)] = uint8_t(i * 7);
  const TempDir dir = FreshTempDir("film-frames");
  const std::string file = (dir / "F.AVI").string();
  std::ofstream(file, std::ios::binary) << EncodeAvi(W, H, 15, pics, pal.data(), std::vector<int16_t>(22050, 0));
  HostFilm* film = HostFilmOpen(file.c_str());
  ASSERT_NE(film, nullptr);
  // The last picture is a single flat colour, so the second pass also shows that rewinding brings
  // back the whole first picture and not just changes on top of the last one.
  for (int pass = 0; pass < 2; pass++) {
    for (size_t f = 0; f < pics.size(); f++) {
      // Frame f begins at f * 66.67 ms, but the division rounds down: frame 1 would be asked for
      // at 66 ms, just too early. The added 5 ms puts the time inside the frame.
      HostFilmAdvance(film, uint32_t(f * 1000 / 15 + 5));
      const uint16_t* shown = HostFilmPicture(film, W, H, false);
      ASSERT_NE(shown, nullptr);
      int wrong = 0;
      for (size_t i = 0; i < pics[f].size(); i++) {
        const uint8_t* c = &pal[3 * size_t(pics[f][i])];
        // Eight-bit colours become 5 bits red, 6 green and 5 blue. Index 200 has the colour 200,
        // 88, 120, which gives 25, 22 and 15, or 0xCACF.
        wrong += shown[i] != uint16_t((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | (c[2] >> 3));
      }
      EXPECT_EQ(wrong, 0) << "frame " << f << " of pass " << pass;
    }
    ASSERT_TRUE(HostFilmRewind(film));
  }
  HostFilmClose(film);
}

// A film's sound comes out sample for sample as it was written, from the
// first play and after a rewind.
TEST(FilmFrames, TheSoundComesOutAsWritten) {
  constexpr int Frames = 12, PerFrame = 22050 / 15;
  std::vector<std::vector<uint8_t>> pics(Frames, std::vector<uint8_t>(16 * 8, 3));
  std::vector<int16_t> sound(size_t(Frames) * PerFrame);
  // A rising ramp from -32768 in steps of 37 that wraps at sample 1772. Neighbouring samples
  // always differ, so a lost, repeated or shifted sample shows up.
  for (size_t i = 0; i < sound.size(); i++) sound[i] = int16_t(int32_t(i * 37 % 65536) - 32768);
  const TempDir dir = FreshTempDir("film-sound");
  const std::string file = (dir / "S.AVI").string();
  std::ofstream(file, std::ios::binary) << EncodeAvi(16, 8, 15, pics, Palette().data(), sound);
  HostFilm* film = HostFilmOpen(file.c_str());
  ASSERT_NE(film, nullptr);
  EXPECT_EQ(HostFilmSoundRate(film), 22050);
  ASSERT_EQ(HostFilmSoundChannels(film), 1);
  for (int pass = 0; pass < 2; pass++) {
    std::vector<int16_t> heard;
    // One step more than there are pictures, so that sound still left after the last one is
    // collected too.
    for (int f = 0; f <= Frames; f++) {
      HostFilmAdvance(film, uint32_t(f * 1000 / 15 + 5));
      int16_t part[700];
      // The buffer holds less than one picture's 1470 samples, so the call is repeated until it
      // has nothing more to give. The count can be used as a number of samples because the film
      // has one channel.
      for (int32_t n; (n = HostFilmTakeSound(film, part, 700)) > 0;) heard.insert(heard.end(), part, part + n);
    }
    EXPECT_TRUE(heard == sound) << "pass " << pass << ": " << heard.size() << " samples of " << sound.size();
    ASSERT_TRUE(HostFilmRewind(film));
  }
  HostFilmClose(film);
}

// A film cut short anywhere, or with its chunk sizes or run-length codes
// spoilt: it opens or is refused, plays no more pictures than it has, the
// pictures before the damage as the whole film shows them, and ends.
TEST(FilmFrames, ACutOrSpoiltFilmPlaysWhatItHasAndEnds) {
  constexpr int W = 40, H = 10, Frames = 6;
  std::vector<std::vector<uint8_t>> pics;
  for (int f = 0; f < Frames; f++) {
    pics.push_back(std::vector<uint8_t>(size_t(W) * H, uint8_t(10 + f)));
    for (int x = 0; x < W; x += 3) pics.back()[size_t((f + x) % H) * W + size_t(x)] = uint8_t(200 + x);
  }
  const std::string whole = EncodeAvi(W, H, 15, pics, Palette().data(), std::vector<int16_t>(22050, 5));
  const TempDir dir = FreshTempDir("film-damage");
  const std::string file = (dir / "D.AVI").string();
  // The whole film's pictures.
  std::vector<std::vector<uint16_t>> shown;
  {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
    HostFilm* film = HostFilmOpen(file.c_str());
    ASSERT_NE(film, nullptr);
    for (int f = 0; f < Frames; f++) {
      ASSERT_TRUE(HostFilmAdvance(film, uint32_t(f * 1000 / 15 + 5)));
      const uint16_t* p = HostFilmPicture(film, W, H, false);
      ASSERT_NE(p, nullptr);
      // Copied, as the pictures are needed for comparison after this film has been closed.
      shown.emplace_back(p, p + W * H);
    }
    EXPECT_FALSE(HostFilmAdvance(film, 10000));
    HostFilmClose(film);
  }
  const size_t movi = whole.find("movi");
  ASSERT_NE(movi, std::string::npos);
  struct Case {
    std::string what;
    std::string bytes;
    // Offset of the first byte cut off or overwritten.
    size_t damagedAt;  // pictures whose chunks end before here are whole
  };
  std::vector<Case> cases;
  for (size_t cut = 0; cut < whole.size(); cut += 29) cases.push_back({"cut at " + std::to_string(cut), whole.substr(0, cut), cut});
  for (size_t at = movi + 4; at + 4 < whole.size(); at += 53) {
    for (const char* with : {"\xFF\xFF\xFF\x7F", "\x00\x00\x00\x00", "\x00\x02\xFF\xFF", "\x00\xFF\x00\xFF"}) {
      std::string b = whole;
      // The length is given explicitly because three of the patterns contain zero bytes, where a
      // plain C string would end.
      b.replace(at, 4, with, 4);
      cases.push_back({"spoilt at " + std::to_string(at), b, at});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    HostFilm* film = HostFilmOpen(file.c_str());
    // Refusing a damaged film is a correct outcome; only a film that opens has to meet the checks
    // below.
    if (!film) continue;
    // Overwriting starts behind the movi mark and cutting only shortens the file, so a header that
    // can be read still holds the true size.
    ASSERT_EQ(HostFilmWidth(film), W);
    ASSERT_EQ(HostFilmHeight(film), H);
    int played = 0;
    size_t chunkEnd = movi + 4;  // where the picture just played ends in the whole film
    // The bound lets a seventh picture through, so a film that plays too many ends with played at
    // 7 and fails the check after the loop instead of running on.
    while (played <= Frames && HostFilmAdvance(film, uint32_t(played * 1000 / 15 + 5))) {
      const std::string id = "00dc";
      chunkEnd = whole.find(id, chunkEnd);
      ASSERT_NE(chunkEnd, std::string::npos);
      // Steps over the 8-byte chunk header and the data. Only the low two bytes of the size are
      // read, which is enough for pictures of 400 pixels.
      chunkEnd += 8 + (uint8_t(whole[chunkEnd + 4]) | uint8_t(whole[chunkEnd + 5]) << 8);
      const uint16_t* p = HostFilmPicture(film, W, H, false);
      ASSERT_NE(p, nullptr);
      if (chunkEnd <= c.damagedAt)
        EXPECT_TRUE(std::equal(p, p + W * H, shown[size_t(played)].begin())) << "picture " << played;
      int16_t part[512];
      // The sound is drained as well, so spoilt sound chunks are exercised along with the
      // pictures.
      while (HostFilmTakeSound(film, part, 512) > 0) {
      }
      played++;
    }
    EXPECT_LE(played, Frames);
    HostFilmClose(film);
  }
}

TEST_F(SpoolTest, FilmPlacementAndTheEndOfAFilm) {
  const std::filesystem::path data = GameDataDir() / "FLICS";
  std::filesystem::copy_file(data / "INTRO_.AVI", dir_ + "BIG.AVI");
  Write("SMALL.AVI", SmallFilm(2, 200, 140));
  FakeNow = 1000;
  InitSpoolFlic(dir_.c_str(), "BIG.", 0x210, 0, 0);
  ASSERT_EQ(ErrorCode, 0u);
  EXPECT_EQ(SpoolFileKind, SpoolKind::Film);
  EXPECT_EQ(pAviPlayer->width, 800u);
  EXPECT_EQ(pAviPlayer->height, 600u);
  EXPECT_EQ(SpoolX, 0);
  EXPECT_EQ(SpoolY, 0);
  InitSpoolFlic(dir_.c_str(), "SMALL.", 0x200, 0, 0);
  EXPECT_EQ(pAviPlayer->width, 400u);
  EXPECT_EQ(pAviPlayer->height, 280u);
  // The 200 x 140 film is doubled to 400 x 280 and centred on 800 x 600: (800 - 400) / 2 = 200
  // across and (600 - 280) / 2 = 160 down. The right edge is therefore 200 + 400 = 600.
  EXPECT_EQ(SpoolX, 200);
  EXPECT_EQ(SpoolY, 160);
  EXPECT_EQ(pAviPlayer->destRect.right, 600);

  // A film without a final "." is opened as it is named.
  Write("FILM", SmallFilm(3));
  for (int32_t once : {0, SpoolFilmOnce}) {
    InitSpoolFlic(dir_.c_str(), "FILM", once, 10, 20);
    ASSERT_EQ(ErrorCode, 0u);
    int updates = 0;
    while (!fFlicEnded && updates < 100) {
      // Slightly more than the 66.7 ms of one picture, so time moves past about one picture per
      // step.
      FakeNow += 70;
      if (bSpoolReady) UpdateSpoolFlic(0, 1, 0);
      updates++;
    }
    ASSERT_TRUE(fFlicEnded);
    if (once) {
      EXPECT_TRUE(fRedrawScreen);
      EXPECT_FALSE(bSpoolReady);  // left ended: no more updates
      EXPECT_FALSE(AviIsPlaying(pAviPlayer));
    } else {
      EXPECT_TRUE(AviIsPlaying(pAviPlayer));  // started again
    }
    // The last picture stays where the film was drawn.
    const uint16_t first = WorkScreen[20 * ScreenWidth + 10];
    // The film is 8 x 4 at 10, 20, so 17, 23 is its opposite corner. A frame has one colour, and
    // both corners must show it.
    EXPECT_EQ(WorkScreen[23 * ScreenWidth + 17], first);
  }
}

// A film found inside a packed data file is not played from it: the animation
// of the same name beside it in the pack plays, or else the default one, and
// every try gives its member back.
TEST_F(SpoolTest, AFilmInsideAPackedFileGivesWayToTheAnimationBesideIt) {
  const std::string flic = EncodeFlic(8, 8, Noise(8, 8, 2, 7), Palette().data());
  const std::string fallback = EncodeFlic(8, 8, Noise(8, 8, 1, 9), Palette().data());
  Write("gfx/DATA.FIL", MakePack({{"DEFAULT.FLC", fallback}, {"INTRO_.AVI", SmallFilm(3)}, {"INTRO_.FLC", flic},
                                  {"OUTRO_.AVI", SmallFilm(2)}}));
  GFX = FfsOpen((std::string(GfxDir) + "DATA.FIL").c_str(), 2, 0);
  ASSERT_NE(GFX, nullptr);
  struct Case {
    const char* name;
    const char* plays;
  };
  const std::string log = DebugLogOf([&] {
    // Repeated so that a member not given back by an earlier try would still be held when the pack
    // is closed at the end.
    for (int round = 0; round < 3; round++)
      for (const Case c : {Case{"INTRO_.", "INTRO_.FLC"}, Case{"OUTRO_.", "DEFAULT.FLC"}}) {
        SCOPED_TRACE(c.name);
        InitSpoolFlic(GfxDir, c.name, 0, 0, 0);
        ASSERT_EQ(ErrorCode, 0u) << (ErrorText ? ErrorText : "");
        EXPECT_EQ(SpoolFileKind, SpoolKind::Flic);
        EXPECT_NE(SpoolMember, nullptr) << "read from the pack";
        EXPECT_NE(std::string(SpoolFileName()).find(c.plays), std::string::npos) << SpoolFileName();
        NextFrame();
        EXPECT_FALSE(fFlicEnded);
        CloseSpoolFlic();
      }
  });
  EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
  ClosePackedFiles();
  EXPECT_EQ(GFX, nullptr) << "no member is left open";
}

TEST_F(SpoolTest, ModalPlayerPlaysThroughWithTheFileThread) {
  // The refill is handed to the thread before it starts and taken away only once it has stopped.
  // The animation is larger than the buffer, so playing it through depends on these refills.
  SetFileThreadWork({RefillSpoolBuffer, nullptr, nullptr});
  StartFileThread();
  auto pics = Noise(160, 100, 9, 21);
  Write("MODAL.FLC", EncodeFlic(160, 100, pics, Palette().data()));
  PlayFlicModal(dir_.c_str(), "MODAL.", SpoolNoSkip | SpoolClearFirst, 0, 0);
  StopFileThread();
  SetFileThreadWork({nullptr, nullptr, nullptr});
  EXPECT_TRUE(fFlicEnded);
  EXPECT_EQ(ErrorCode, 0u);
  // The ring frame brought back the first picture, which stays on the screen.
  const uint16_t* t = ColourTable(FlicSpoolSlot);
  int bad = 0;
  for (int y = 0; y < 100; y++)
    for (int x = 0; x < 160; x++) bad += primary_->pixels[y * ScreenWidth + x] != t[pics[0][size_t(y) * 160 + x]];
  EXPECT_EQ(bad, 0);
}

TEST_F(SpoolTest, FilmPlayerPacesItsFetches) {
  Write("F.AVI", SmallFilm(4));
  AviPlayer p;
  AviPlayerInit(&p);
  EXPECT_EQ(AviOpen(&p, (dir_ + "F.AVI").c_str(), nullptr), 1);
  EXPECT_EQ(p.width, 8u);
  EXPECT_EQ(p.height, 4u);
  FakeNow = 5000;
  AviPlay(&p);
  HostSurface* target = HostCreateSurface(16, 8, nullptr);
  auto pixel = [&] { return target->pixels[0]; };
  FakeNow += 66;
  AviUpdate(&p, target, {0, 0, 8, 4});
  const uint16_t a = pixel();
  const uint32_t next = p.nextTime;
  // Blanked so that only a real redraw can bring the colour back.
  target->pixels[0] = 0;
  FakeNow += 10;  // too soon for another picture: the same one is drawn again
  AviUpdate(&p, target, {0, 0, 8, 4});
  EXPECT_EQ(pixel(), a);
  EXPECT_EQ(p.nextTime, next);
  // Ten steps are far more than the four pictures need, so the film is sure to have ended.
  for (int k = 0; k < 10; k++) {
    FakeNow += 66;
    AviUpdate(&p, target, {0, 0, 8, 4});
  }
  EXPECT_EQ(AviIsPlaying(&p), 0);
  const uint16_t last = pixel();
  EXPECT_NE(last, a);
  FakeNow += 66;
  AviUpdate(&p, target, {0, 0, 8, 4});
  EXPECT_EQ(pixel(), last);  // the last picture stays
  EXPECT_EQ(AviPlay(&p), 1);
  FakeNow += 66;
  // A rectangle twice the film's size each way; the first and the last pixel of the target are
  // checked to show that it is filled to the far corner.
  AviUpdate(&p, target, {0, 0, 16, 8});  // stretched, from the start again
  EXPECT_EQ(pixel(), a);
  EXPECT_EQ(target->pixels[16 * 8 - 1], a);
  AviClose(&p);
  EXPECT_EQ(AviUpdate(&p, target, {0, 0, 8, 4}), 0);
  EXPECT_EQ(AviPlay(&p), 0);

  // What is not a film is refused.
  Write("NOT.AVI", "RIFF....AVI junk");
  EXPECT_EQ(AviOpen(&p, (dir_ + "NOT.AVI").c_str(), nullptr), 0);
  EXPECT_EQ(AviOpen(&p, (dir_ + "MISSING.AVI").c_str(), nullptr), 0);
  EXPECT_EQ(p.fOpen, 0);
  HostFreeSurface(target);
}


// A film's sound goes to the mixer as the film plays, to its last picture.
TEST_F(SpoolTest, AFilmsSoundReachesTheMixerWhileItPlays) {
  CloseSound();
  SoundDevice = &HostMixer;
  InitSoundSystem();
  ASSERT_EQ(fSoundOff, 0) << "no audio device";
  AviPlayer p;
  AviPlayerInit(&p);
  ASSERT_EQ(AviOpen(&p, (GameDataDir() / "FLICS/INTRO_.AVI").c_str(), nullptr), 1);
  FakeNow = 1000;
  AviPlay(&p);
  int32_t queued = 0, updates = 0;
  // The fake clock runs far ahead of the real one, so sound is handed over faster than the mixer
  // can play it. That is why the queue grows and is not yet empty when the pictures end.
  while (AviIsPlaying(&p) && updates++ < 100) {
    FakeNow += 66;
    // With no surface and an empty rectangle nothing is drawn, but the film still moves on and
    // delivers its sound.
    AviUpdate(&p, nullptr, {0, 0, 0, 0});
    queued = std::max(queued, HostStreamQueued());
  }
  EXPECT_FALSE(AviIsPlaying(&p));
  EXPECT_GT(queued, HostMixerRate / 4) << "the mixer was given the film's sound";
  EXPECT_GT(HostStreamQueued(), 0) << "the sound of the last pictures is still to be heard when the pictures end";
  AviClose(&p);
  EXPECT_EQ(HostStreamQueued(), 0) << "closing the film stops its sound";
  CloseSound();
}

}  // namespace

// The WAV reader over crafted images laid out as LoadFile leaves them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/wave_file.h"
#include "platform/memory.h"

namespace {

// Low byte first, as RIFF stores its numbers: U16(0x1234) gives 0x34, then 0x12. The braced list
// fixes the length at two, so a zero byte stays in the string.
std::string U16(uint32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
// The size field counts the body alone; the pad byte comes on top and keeps the next chunk at an
// even offset. "abc" gives size 3 and 12 bytes in all: 8 of header, 3 of body, 1 of padding.
std::string Chunk(const std::string& id, const std::string& body) {
  std::string c = id + U32(uint32_t(body.size())) + body;
  if (body.size() & 1) c += '\0';
  return c;
}
// The size is written as given and no pad byte is added, so a case can claim more bytes than the
// image holds.
std::string ChunkSized(const std::string& id, uint32_t size, const std::string& body) { return id + U32(size) + body; }
// 16-byte wave format.
std::string Fmt16(uint16_t tag, uint16_t channels = 1, uint32_t rate = 22050, uint16_t bits = 16) {
  // One channel of 16 bits gives 2 bytes, so the default byte rate is 22050 * 2 = 44100.
  const uint16_t align = uint16_t(channels * bits / 8);
  return U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}
std::string Riff(const std::string& chunks) { return "RIFF" + U32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

// An image as LoadFile hands it out: the length in the 4 bytes before it.
class Image {
 public:
  explicit Image(const std::string& bytes) : block_(U32(uint32_t(bytes.size())) + bytes) {}
  // The pointer leads into block_, so it is good only while the Image lives.
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(block_.data()) + 4; }

 private:
  std::string block_;
};

struct Loaded {
  int32_t result;
  uint32_t size;
  std::string data;
  int32_t formatSize;
  std::string format;
};

Loaded Load(const std::string& bytes) {
  Image image(bytes);
  const int64_t before = MemTotal;
  // Starts at a wrong value, so that a refused file must be seen to set it to 0.
  uint32_t size = 99;
  uint8_t *format = nullptr, *data = nullptr;
  // Members in braces are initialised from left to right, so WaveLoadFile has run by the time size
  // is copied into the second one.
  Loaded r{WaveLoadFile(image.data(), &size, &format, &data), size, "", 0, ""};
  if (r.result == WAVE_OK) {
    // Both blocks are copied into strings before they are freed, because the cases compare them
    // after Load has returned.
    r.data.assign(reinterpret_cast<char*>(data), size);
    r.formatSize = WaveFormatSize(format);
    r.format.assign(reinterpret_cast<char*>(format), size_t(r.formatSize));
    WaveFreeData(data, size);
    WaveFreeFormat(format);
  } else {
    EXPECT_EQ(format, nullptr);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
  }
  EXPECT_EQ(MemTotal, before);  // nothing kept
  return r;
}

// No byte is zero, since the string is built from a C string and would end there. The even length
// of 6 means its chunk takes no pad byte.
const std::string Samples = "\x01\x02\x03\x04\x05\x06";

TEST(WaveReader, ReadsFormatAndDataWhereverTheyLie) {
  struct Case {
    const char* what;
    std::string file;
    std::string data;
    int32_t formatSize;
  } cases[] = {
      {"plain PCM", Riff(Chunk("fmt ", Fmt16(1)) + Chunk("data", Samples)), Samples, 18},
      {"data before fmt", Riff(Chunk("data", Samples) + Chunk("fmt ", Fmt16(1))), Samples, 18},
      {"other chunks skipped, odd ones padded",
       Riff(Chunk("LIST", "abc") + Chunk("fmt ", Fmt16(1)) + Chunk("junk", "x") + Chunk("data", Samples)), Samples, 18},
      {"PCM fmt with extra bytes", Riff(Chunk("fmt ", Fmt16(1) + U16(0) + "zz") + Chunk("data", Samples)), Samples, 18},
      {"non-PCM with two extra bytes", Riff(Chunk("fmt ", Fmt16(2) + U16(2) + "ab") + Chunk("data", Samples)), Samples,
       20},
      {"empty data", Riff(Chunk("fmt ", Fmt16(1)) + Chunk("data", "")), "", 18},
      {"data chunk longer than the file: cut to the bytes present",
       "RIFF" + U32(4 + 24 + 8 + 100000) + "WAVE" + Chunk("fmt ", Fmt16(1)) + ChunkSized("data", 100000, Samples),
       Samples, 18},
      {"RIFF size past the file", "RIFF" + U32(0x7FFFFFF0) + "WAVE" + Chunk("fmt ", Fmt16(1)) + Chunk("data", Samples),
       Samples, 18},
      {"bytes after the RIFF chunk are not read",
       Riff(Chunk("fmt ", Fmt16(1)) + Chunk("data", Samples)) + "trailing bytes", Samples, 18},
  };
  for (const Case& c : cases) {
    Loaded r = Load(c.file);
    ASSERT_EQ(r.result, WAVE_OK) << c.what;
    EXPECT_EQ(r.data, c.data) << c.what;
    EXPECT_EQ(r.size, c.data.size()) << c.what;
    // 18 is the 16 format bytes plus the 2-byte extra count; the non-PCM case adds its two extra
    // bytes and gets 20.
    EXPECT_EQ(r.formatSize, c.formatSize) << c.what;
    EXPECT_EQ(r.format.substr(0, 16), c.file.substr(c.file.find("fmt ") + 8, 16)) << c.what;
  }
  // The format block: the 16 bytes, the extra count (0 for PCM), the extra bytes.
  EXPECT_EQ(Load(Riff(Chunk("fmt ", Fmt16(2) + U16(2) + "ab") + Chunk("data", Samples))).format.substr(16),
            U16(2) + "ab");
  // For PCM the stated count of 7 is dropped along with the bytes after it. A non-PCM chunk whose
  // count runs past its end is refused in the next test instead.
  EXPECT_EQ(Load(Riff(Chunk("fmt ", Fmt16(1) + U16(7) + "zz") + Chunk("data", Samples))).format.substr(16), U16(0));
}

TEST(WaveReader, RefusesWhatIsNotAWholeWaveFile) {
  // 8 bytes of header and 6 of samples make the 14 that the hand-written RIFF sizes below add for
  // this chunk.
  const std::string data = Chunk("data", Samples);
  struct Case {
    const char* what;
    std::string file;
    int32_t result;
  } cases[] = {
      {"empty", "", WAVE_CHUNK_NOT_FOUND},
      {"shorter than a chunk header", "RIFF", WAVE_CHUNK_NOT_FOUND},
      {"not RIFF", "RIFX" + U32(20) + "WAVE" + Chunk("fmt ", Fmt16(1)) + data, WAVE_NOT_WAVE},
      {"not WAVE", "RIFF" + U32(4 + 24 + 14) + "AVI " + Chunk("fmt ", Fmt16(1)) + data, WAVE_NOT_WAVE},
      {"RIFF without a form type", "RIFF" + U32(2) + "WA", WAVE_NOT_WAVE},
      {"short fmt", Riff(Chunk("fmt ", Fmt16(1).substr(0, 14)) + data), WAVE_NOT_WAVE},
      {"fmt cut by the end of the file", "RIFF" + U32(100) + "WAVE" + ChunkSized("fmt ", 16, Fmt16(1).substr(0, 10)),
       WAVE_NOT_WAVE},
      {"no fmt", Riff(data), WAVE_CHUNK_NOT_FOUND},
      {"no data", Riff(Chunk("fmt ", Fmt16(1))), WAVE_CHUNK_NOT_FOUND},
      {"non-PCM without its extra count", Riff(Chunk("fmt ", Fmt16(2)) + data), WAVE_FORMAT_UNREADABLE},
      {"extra bytes cut short", Riff(Chunk("fmt ", Fmt16(2) + U16(40) + "ab") + data), WAVE_NOT_WAVE},
      {"a chunk larger than the file hides what follows",
       Riff(Chunk("fmt ", Fmt16(1)) + ChunkSized("LIST", 0xFFFFFFF0, "abcd") + data), WAVE_CHUNK_NOT_FOUND},
      {"data outside the RIFF chunk", "RIFF" + U32(4 + 24) + "WAVE" + Chunk("fmt ", Fmt16(1)) + data,
       WAVE_CHUNK_NOT_FOUND},
  };
  // A format chunk that ends before its extra count is WAVE_FORMAT_UNREADABLE, while a count of 40
  // with two bytes behind it is WAVE_NOT_WAVE.
  for (const Case& c : cases) EXPECT_EQ(Load(c.file).result, c.result) << c.what;
  uint32_t size;
  uint8_t *format, *bytes;
  EXPECT_EQ(WaveLoadFile(nullptr, &size, &format, &bytes), WAVE_CANNOT_OPEN);
}

TEST(WaveReader, ReadsTheDataInPieces) {
  Image image(Riff(Chunk("fmt ", Fmt16(1)) + Chunk("data", Samples)));
  WaveFile* file;
  uint8_t* format;
  WaveChunk riff, data;
  ASSERT_EQ(WaveOpenFile(image.data(), &file, &format, &riff), WAVE_OK);
  // 4 for the form type, 24 for the fmt chunk, 8 for the data header and 6 samples: 42.
  EXPECT_EQ(riff.size, 4u + 24 + 8 + Samples.size());
  ASSERT_EQ(WaveStartDataRead(file, &data, &riff), WAVE_OK);
  EXPECT_EQ(data.size, Samples.size());
  uint8_t out[8] = {};
  uint32_t got;
  EXPECT_EQ(WaveReadFile(file, 4, out, &data, &got), WAVE_OK);
  // WaveReadFile takes what it delivers off data.size, so the same WaveChunk must be handed to
  // each call: 6, then 2, then 0.
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(data.size, 2u);
  EXPECT_EQ(WaveReadFile(file, 4, out + 4, &data, &got), WAVE_OK);  // lowered to what is left
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), Samples);
  // Reading at the end is not an error: the result is still WAVE_OK, and a count of 0 is the sign
  // to stop.
  EXPECT_EQ(WaveReadFile(file, 4, out, &data, &got), WAVE_OK);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(WaveCloseReadFile(&file, &format), 0);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(format, nullptr);
}

}  // namespace

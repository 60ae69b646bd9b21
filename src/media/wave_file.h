// RIFF WAVE reading from the memory image LoadFile returns (the file's
// length in the 4 bytes before its first byte). Every chunk is bounded by
// its parent and by the image: a declared size that passes them is cut to
// the bytes present.
#pragma once
#include <cstdint>

// Reader results; 0 is success.
enum WaveResult : int32_t {
  WAVE_OK = 0,
  WAVE_CHUNK_NOT_FOUND = 0x0109,  // no chunk of that name inside its parent
  WAVE_NO_MEMORY = 0xE000,
  WAVE_CANNOT_OPEN = 0xE100,      // no image
  WAVE_NOT_WAVE = 0xE101,         // not RIFF WAVE, "fmt " below 16 bytes, or its extra bytes cut short
  WAVE_FORMAT_UNREADABLE = 0xE102,
  WAVE_DATA_CUT_SHORT = 0xE103,
};

// A chunk inside the image: its name, data size, where its data starts and,
// for "RIFF", its form type.
struct WaveChunk {
  uint32_t id;
  uint32_t size;
  uint32_t dataOffset;
  uint32_t formType;
};

// An open image and the read position in it.
struct WaveFile {
  const uint8_t* image;
  uint32_t length;
  uint32_t pos;
};

// The format block: the 16 bytes of "fmt ", a u16 count of extra bytes
// (0 for PCM), then those bytes; 18 + extra bytes, little-endian.
constexpr int32_t WaveFormatHead = 18;
// Bytes of a format block, from its extra count.
int32_t WaveFormatSize(const uint8_t* format);
// Frees a format block from WaveOpenFile or WaveLoadFile.
void WaveFreeFormat(uint8_t* format);
// Frees a data block from WaveLoadFile.
void WaveFreeData(uint8_t* data, uint32_t size);

// Opens the image and reads its format; on success the file and format block are handed out.
int32_t WaveOpenFile(const uint8_t* image, WaveFile** file, uint8_t** format, WaveChunk* riff);
// Finds the "data" chunk anywhere inside the RIFF chunk.
int32_t WaveStartDataRead(WaveFile* file, WaveChunk* data, const WaveChunk* riff);
// Copies up to count bytes of the data chunk into dest; the chunk's size goes down by what was read.
int32_t WaveReadFile(WaveFile* file, uint32_t count, uint8_t* dest, WaveChunk* data, uint32_t* bytesRead);
// Frees the format block and closes the file. Returns 0.
int32_t WaveCloseReadFile(WaveFile** file, uint8_t** format);
// Reads a whole image: the data bytes, their count and the format block.
int32_t WaveLoadFile(const uint8_t* image, uint32_t* size, uint8_t** format, uint8_t** data);

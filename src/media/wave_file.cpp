/*
 * Walks the chunks of a RIFF image in memory through one read position shared by the helpers: a
 * header read leaves it at the chunk's data, and a search steps it from chunk to chunk. Opening
 * checks the RIFF and WAVE names and builds the format block; starting the data read must follow,
 * since it sets the position from which the data is copied. Loading runs these steps in turn and
 * hands out blocks the caller must free.
 */
#include "media/wave_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/memory.h"

namespace {

// Packs the letters with the first in the low byte, as U32 reads them from the image, so names
// compare as integers: "RIFF" gives 0x46464952.
constexpr uint32_t Tag(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
         uint32_t(uint8_t(s[3])) << 24;
}

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The chunk header at the read position, bounded by end; the size is cut to
// the bytes present. False when no whole header fits.
bool ReadHeader(WaveFile* f, uint32_t end, WaveChunk* c) {
  // The position is tested first because the unsigned subtraction would wrap if it were past end.
  if (f->pos > end || end - f->pos < 8) return false;
  c->id = U32(f->image + f->pos);
  c->dataOffset = f->pos + 8;
  // With end at 100 and the data at 48, a declared size of 500 becomes 52, so End of this chunk
  // never passes its parent.
  c->size = std::min(U32(f->image + f->pos + 4), end - c->dataOffset);
  c->formType = 0;
  f->pos = c->dataOffset;
  return true;
}

// The read position after a chunk: its data, and the pad byte of an odd size.
uint32_t After(const WaveFile* f, const WaveChunk* c) {
  // Summed in 64 bits so it cannot wrap; 5 bytes of data at 20 lead to 26.
  uint64_t next = uint64_t(c->dataOffset) + c->size + (c->size & 1);
  return uint32_t(std::min<uint64_t>(next, f->length));
}

uint32_t End(const WaveChunk* parent) { return parent->dataOffset + parent->size; }

// Searches parent's chunks from the read position for one named id.
int32_t Find(WaveFile* f, uint32_t id, const WaveChunk* parent, WaveChunk* c) {
  for (;;) {
    if (!ReadHeader(f, End(parent), c)) return WAVE_CHUNK_NOT_FOUND;
    if (c->id == id) return WAVE_OK;
    // Each pass moves on by at least the 8 header bytes, so the search ends even on chunks of size
    // 0.
    f->pos = After(f, c);
  }
}

// Bytes read from the chunk's data at the read position, at most n.
uint32_t ReadIn(WaveFile* f, const WaveChunk* c, uint8_t* dest, uint32_t n) {
  const uint32_t end = End(c);
  const uint32_t left = f->pos < end ? end - f->pos : 0;
  n = std::min(n, left);
  std::memcpy(dest, f->image + f->pos, n);
  f->pos += n;
  return n;
}

void Close(WaveFile*& f) {
  delete f;
  f = nullptr;
}

}  // namespace

int32_t WaveFormatSize(const uint8_t* format) { return WaveFormatHead + U16(format + 16); }

void WaveFreeFormat(uint8_t* format) {
  if (format) MemFree(format, size_t(WaveFormatSize(format)));
}

void WaveFreeData(uint8_t* data, uint32_t size) {
  // An empty data block was allocated as 1 byte, so the same minimum is given back.
  if (data) MemFree(data, std::max<size_t>(size, 1));
}

int32_t WaveOpenFile(const uint8_t* image, WaveFile** file, uint8_t** format, WaveChunk* riff) {
  *format = nullptr;
  *file = nullptr;
  if (!image) return WAVE_CANNOT_OPEN;
  WaveFile* f = new (std::nothrow) WaveFile{image, U32(image - 4), 0};
  if (!f) return WAVE_CANNOT_OPEN;
  uint8_t* block = nullptr;
  int32_t r = WAVE_OK;
  WaveChunk fmt;
  uint8_t head[16];
  uint8_t extraCount[2] = {0, 0};
  uint32_t extra = 0;
  if (!ReadHeader(f, f->length, riff)) {
    r = WAVE_CHUNK_NOT_FOUND;
    goto fail;
  }
  if (riff->id != Tag("RIFF") || riff->size < 4) {
    r = WAVE_NOT_WAVE;
    goto fail;
  }
  riff->formType = U32(image + riff->dataOffset);
  f->pos += 4;
  if (riff->formType != Tag("WAVE")) {
    r = WAVE_NOT_WAVE;
    goto fail;
  }
  if ((r = Find(f, Tag("fmt "), riff, &fmt)) != WAVE_OK) goto fail;
  if (fmt.size < 16) {
    r = WAVE_NOT_WAVE;
    goto fail;
  }
  if (ReadIn(f, &fmt, head, 16) != 16) {
    r = WAVE_FORMAT_UNREADABLE;
    goto fail;
  }
  // Format tag 1 is PCM: its extra count stays 0, and whatever follows the 16 bytes is skipped.
  if (U16(head) != 1) {
    if (ReadIn(f, &fmt, extraCount, 2) != 2) {
      r = WAVE_FORMAT_UNREADABLE;
      goto fail;
    }
    extra = U16(extraCount);
  }
  block = static_cast<uint8_t*>(MemAlloc(WaveFormatHead + extra, "wave format"));
  if (!block) {
    r = WAVE_NO_MEMORY;
    goto fail;
  }
  // The head and count go in before any later failure, because WaveFreeFormat takes the block's
  // size from that count.
  std::memcpy(block, head, 16);
  std::memcpy(block + 16, extraCount, 2);
  if (ReadIn(f, &fmt, block + WaveFormatHead, extra) != extra) {
    r = WAVE_NOT_WAVE;
    goto fail;
  }
  f->pos = After(f, &fmt);
  *file = f;
  *format = block;
  return WAVE_OK;
fail:
  WaveFreeFormat(block);
  Close(f);
  return r;
}

int32_t WaveStartDataRead(WaveFile* file, WaveChunk* data, const WaveChunk* riff) {
  // Back to the first chunk after the form type, so "data" is found even when it comes before "fmt
  // ".
  file->pos = riff->dataOffset + 4;
  return Find(file, Tag("data"), riff, data);
}

int32_t WaveReadFile(WaveFile* file, uint32_t count, uint8_t* dest, WaveChunk* data, uint32_t* bytesRead) {
  *bytesRead = 0;
  count = std::min(count, data->size);
  if (file->pos > file->length || file->length - file->pos < count) return WAVE_DATA_CUT_SHORT;
  std::memcpy(dest, file->image + file->pos, count);
  file->pos += count;
  // Size and offset move together, keeping the chunk's end fixed; once size reaches 0, further
  // reads succeed with 0 bytes.
  data->size -= count;
  data->dataOffset += count;
  *bytesRead = count;
  return WAVE_OK;
}

int32_t WaveCloseReadFile(WaveFile** file, uint8_t** format) {
  WaveFreeFormat(*format);
  *format = nullptr;
  Close(*file);
  return 0;
}

int32_t WaveLoadFile(const uint8_t* image, uint32_t* size, uint8_t** format, uint8_t** data) {
  *size = 0;
  *format = nullptr;
  *data = nullptr;
  WaveFile* f = nullptr;
  WaveChunk riff, chunk;
  int32_t r = WaveOpenFile(image, &f, format, &riff);
  // A failed open has already released its file and format block.
  if (r != WAVE_OK) return r;
  uint32_t want = 0, got = 0;
  if ((r = WaveStartDataRead(f, &chunk, &riff)) != WAVE_OK) goto fail;
  want = chunk.size;  // already cut to the bytes present
  *data = static_cast<uint8_t*>(MemAlloc(std::max<size_t>(want, 1), "wave data"));
  if (!*data) {
    r = WAVE_NO_MEMORY;
    goto fail;
  }
  if ((r = WaveReadFile(f, want, *data, &chunk, &got)) != WAVE_OK) goto fail;
  *size = got;
  Close(f);
  return WAVE_OK;
fail:
  WaveFreeData(*data, want);
  *data = nullptr;
  WaveCloseReadFile(&f, format);
  return r;
}

/*
 * Reads a RIFF AVI film from disk step by step and hands out 16-bit pictures and PCM sound.
 * Opening walks the top-level chunks, settles on the video and audio streams and notes where the
 * data list begins and ends. Advancing walks that list: sound chunks met on the way join a queue,
 * and a picture chunk is decoded over the previous picture in a buffer of palette indexes. Asking
 * for the picture turns the indexes into pixels of the wanted size and keeps the result for
 * repeated calls. Sound is queued only as pictures are advanced, so a caller that stops advancing
 * soon runs out of it.
 */
#include "host/film.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Bounds each side, so the index buffer is at most 4096 * 4096 = 16,777,216 bytes.
constexpr int32_t LargestPicture = 4096;
// 384,000 single samples, not frames: four seconds of 48 kHz stereo or eight of mono. The number
// must stay even, or trimming the queue would swap left and right.
constexpr size_t SoundQueueLimit = 48000 * 2 * 4;  // samples kept for the mixer (a few seconds)
constexpr uint32_t LargestChunk = 64u << 20;       // a bigger chunk ends the film
constexpr int32_t ListDepth = 4;                   // lists inside lists read before giving up

// Little-endian, put together byte by byte so that p needs no alignment: 34 12 gives 0x1234.
uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }
bool Is(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// a * b / c rounded to the nearest, halves away from zero; 0 when c is 0.
int64_t Scale(int64_t a, int64_t b, int64_t c) { return c > 0 ? (a * b + c / 2) / c : 0; }
}  // namespace

// The film is read a chunk at a time from the file: only the picture shown
// and the sound not yet taken are held.
struct HostFilm {
  std::FILE* file = nullptr;
  uint64_t fileLength = 0;
  // moviEnd stays 0 until a data list is found, and opening fails if it is still 0.
  uint64_t moviStart = 0, moviEnd = 0;  // the data list's chunks
  uint64_t readAt = 0;
  // Innermost list last; each value is the file offset just past that list.
  std::vector<uint64_t> listEnds;  // lists inside the data list being read
  std::vector<uint8_t> chunk;

  int32_t width = 0, height = 0;
  bool topDown = false;
  uint32_t videoScale = 0, videoRate = 0;
  int32_t videoStream = -1, audioStream = -1;
  uint32_t palette[256] = {};  // 0xRRGGBB
  // One byte a pixel, kept between pictures because a run-length picture may leave pixels as they
  // were.
  std::vector<uint8_t> indexes;  // the picture, top row first
  // The number of the picture held, and the number the next decoded one will get.
  int64_t pictureNumber = 0, nextNumber = 0;

  // pictureChanged means that the 16-bit copy below is older than the indexes.
  bool havePicture = false, pictureChanged = false;
  bool ended = false, demuxEnded = false;
  std::vector<uint16_t> picture;
  int32_t pictureW = 0, pictureH = 0;
  bool picture555 = false;

  int32_t soundRate = 0, soundChannels = 0, soundBits = 0;
  std::vector<int16_t> sound;  // interleaved samples not yet taken
  // Index of the first sample not yet taken; KeepSound later removes the ones before it.
  size_t soundRead = 0;
};

namespace {

// Reads all n bytes or reports failure. The length test subtracts instead of adding, so a huge n
// cannot wrap round; the test before it keeps the subtraction from going below zero.
bool ReadAt(HostFilm* film, uint64_t at, void* to, size_t n) {
  if (at > film->fileLength || n > film->fileLength - at) return false;
  if (std::fseek(film->file, long(at), SEEK_SET) != 0) return false;
  return std::fread(to, 1, n, film->file) == n;
}

// A stream's header and format chunks, the stream numbered n.
void ReadStream(HostFilm* film, int32_t n, const std::vector<uint8_t>& strh, const std::vector<uint8_t>& strf) {
  // The rate, the last field used, takes bytes 24 to 27.
  if (strh.size() < 28) return;
  const uint8_t* h = strh.data();
  const uint8_t* f = strf.data();
  if (Is(h, "vids") && film->videoStream < 0 && strf.size() >= 40) {
    const uint32_t size = U32(f);
    const int32_t w = int32_t(U32(f + 4)), hh = int32_t(U32(f + 8));
    const uint32_t bits = U16(f + 14), compression = U32(f + 16);
    uint32_t colours = U32(f + 32);
    // Only 8-bit run-length pictures pass. A refused stream leaves videoStream at -1, so a later
    // video stream can still be taken.
    if (size < 40 || size > strf.size() || bits != 8 || compression != 1) return;
    if (w <= 0 || w > LargestPicture || hh == 0 || hh < -LargestPicture || hh > LargestPicture) return;
    // A count of 0 stands for the full 256 entries.
    if (colours == 0 || colours > 256) colours = 256;
    // Takes no more entries than the chunk has room for: 104 bytes with a 40-byte header hold (104
    // - 40) / 4 = 16. The rest stay black.
    colours = std::min<uint32_t>(colours, uint32_t((strf.size() - size) / 4));
    for (uint32_t i = 0; i < colours; i++) {
      const uint8_t* c = f + size + 4 * i;
      // Entries are stored blue, green, red.
      film->palette[i] = uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
    }
    film->width = w;
    film->height = hh < 0 ? -hh : hh;
    // A negative height marks rows stored from the top down.
    film->topDown = hh < 0;
    // Rate over scale is pictures per second: scale 1 and rate 15 give 67 ms a picture.
    film->videoScale = U32(h + 20);
    film->videoRate = U32(h + 24);
    film->videoStream = n;
  } else if (Is(h, "auds") && film->audioStream < 0 && strf.size() >= 16) {
    const uint32_t tag = U16(f), channels = U16(f + 2), rate = U32(f + 4), bits = U16(f + 14);
    if (tag != 1 || channels < 1 || channels > 2 || rate == 0 || rate > 192000 || (bits != 8 && bits != 16)) return;
    film->audioStream = n;
    film->soundRate = int32_t(rate);
    film->soundChannels = int32_t(channels);
    film->soundBits = int32_t(bits);
  }
}

// The header list: each stream's header and format.
void ReadHeaders(HostFilm* film, uint64_t at, uint64_t end) {
  int32_t stream = 0;
  uint8_t head[12];
  while (at + 8 <= end && ReadAt(film, at, head, 8)) {
    const uint64_t size = U32(head + 4);
    // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
    const uint64_t next = at + 8 + size + (size & 1);
    if (Is(head, "LIST") && size >= 4 && ReadAt(film, at + 8, head + 8, 4) && Is(head + 8, "strl")) {
      std::vector<uint8_t> strh, strf;
      const uint64_t listEnd = std::min(at + 8 + size, end);
      for (uint64_t p = at + 12; p + 8 <= listEnd;) {
        uint8_t sub[8];
        if (!ReadAt(film, p, sub, 8)) break;
        const uint64_t n = U32(sub + 4);
        // Ends this list at a chunk that overruns it or is larger than 1 MiB, before anything is
        // allocated for it.
        if (n > listEnd - p - 8 || n > 1u << 20) break;
        std::vector<uint8_t>* into = Is(sub, "strh") ? &strh : Is(sub, "strf") ? &strf : nullptr;
        if (into) {
          into->resize(size_t(n));
          if (!ReadAt(film, p + 8, into->data(), size_t(n))) break;
        }
        p += 8 + n + (n & 1);
      }
      // Counts each stream list, even one that ReadStream refuses, because data chunks name their
      // stream by its place in this order.
      ReadStream(film, stream++, strh, strf);
    }
    at = next;
  }
}

// The stream number of a data chunk ("00dc", "01wb"), or -1.
int32_t StreamOf(const uint8_t* id) {
  if (id[0] < '0' || id[0] > '9' || id[1] < '0' || id[1] > '9') return -1;
  return (id[0] - '0') * 10 + (id[1] - '0');
}

// An 8-bit run-length picture laid over the one before.
void DecodeRle8(HostFilm* film, const uint8_t* in, size_t n) {
  const int32_t w = film->width, h = film->height;
  int32_t line = 0, x = 0;  // counted from the first row the data gives
  auto row = [&](int32_t l) { return film->indexes.data() + size_t(film->topDown ? l : h - 1 - l) * size_t(w); };
  size_t i = 0;
  // The test on line also guards row(), since line ends and jumps can move past the last row.
  while (i + 2 <= n && line < h) {
    const uint32_t count = in[i], value = in[i + 1];
    i += 2;
    if (count > 0) {
      // A run that overshoots the right edge is clipped, and x stays at w until the line changes.
      const int32_t k = std::min<int32_t>(int32_t(count), w - x);
      if (k > 0) std::memset(row(line) + x, int(value), size_t(k));
      x = std::min(x + int32_t(count), w);
      continue;
    }
    // A count of 0 is an escape: 0 ends the line, 1 ends the picture, 2 jumps right and on by some
    // lines, and 3 or more copies that many literal bytes. Pixels jumped over keep the previous
    // picture's colours.
    if (value == 0) {
      line++, x = 0;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (i + 2 > n) return;
      x = std::min(x + int32_t(in[i]), w);
      line += in[i + 1];
      i += 2;
    } else {
      if (value > n - i) return;
      const int32_t k = std::min<int32_t>(int32_t(value), w - x);
      if (k > 0) std::memcpy(row(line) + x, in + i, size_t(k));
      x = std::min(x + int32_t(value), w);
      // Literals are padded to an even length, so 3 bytes take up 4.
      i += value + (value & 1);
    }
  }
}

// Appends a chunk as 16-bit samples. Unsigned 8-bit sound is centred on 128 and widened, so 0
// becomes -32768 and 255 becomes 32512.
void KeepSound(HostFilm* film, const uint8_t* in, size_t n) {
  const size_t bytes = size_t(film->soundBits / 8);
  // Rounds down to whole frames: 10 bytes of 16-bit stereo are 5 samples, of which 4 are kept.
  const size_t samples = n / bytes / size_t(film->soundChannels) * size_t(film->soundChannels);
  if (samples == 0) return;
  // Waits until more than half the buffer has been taken, so the remaining samples are not shifted
  // for every chunk.
  if (film->soundRead > 0 && film->soundRead * 2 > film->sound.size()) {
    film->sound.erase(film->sound.begin(), film->sound.begin() + ptrdiff_t(film->soundRead));
    film->soundRead = 0;
  }
  const size_t at = film->sound.size();
  film->sound.resize(at + samples);
  for (size_t s = 0; s < samples; s++)
    film->sound[at + s] = bytes == 2 ? int16_t(U16(in + 2 * s)) : int16_t((int32_t(in[s]) - 128) * 256);
  // Nobody takes the sound: keep only the latest.
  if (film->sound.size() - film->soundRead > SoundQueueLimit) film->soundRead = film->sound.size() - SoundQueueLimit;
}

// The next picture into film->indexes; false at the end of the film.
bool NextPicture(HostFilm* film) {
  while (!film->demuxEnded) {
    // Leaves each list that has no room for another chunk header; one end may close several nested
    // lists.
    while (!film->listEnds.empty() && film->readAt + 8 > film->listEnds.back()) {
      film->readAt = film->listEnds.back();
      film->listEnds.pop_back();
    }
    const uint64_t end = film->listEnds.empty() ? film->moviEnd : film->listEnds.back();
    uint8_t head[12];
    if (film->readAt + 8 > end || !ReadAt(film, film->readAt, head, 8)) break;
    uint32_t size = U32(head + 4);
    if (size > LargestChunk) break;
    // A chunk cut short by the file's end is the last one, read as far as it goes.
    const bool cut = size > end - film->readAt - 8;
    if (cut) size = uint32_t(end - film->readAt - 8);
    const uint64_t data = film->readAt + 8;
    const uint64_t next = cut ? end : data + size + (size & 1);
    if (Is(head, "LIST")) {
      // A list of chunks read in place ("rec ").
      if (size < 4 || film->listEnds.size() >= size_t(ListDepth)) {
        // A list nested too deeply, or too short for its type, is skipped whole.
        film->readAt = next;
        continue;
      }
      // size is already trimmed to the enclosing list, so an inner end never lies beyond an outer
      // one.
      film->listEnds.push_back(data + size);
      film->readAt = data + 4;
      continue;
    }
    // Moved on before the chunk is looked at, so each continue below goes to the next chunk.
    film->readAt = next;
    const int32_t stream = StreamOf(head);
    const bool video = stream == film->videoStream && (head[2] == 'd');
    // The test for >= 0 matters: without sound audioStream is -1, which is also what StreamOf
    // gives for an id without digits.
    const bool audio = stream == film->audioStream && film->audioStream >= 0 && head[2] == 'w' && head[3] == 'b';
    if (!video && !audio) continue;
    film->chunk.resize(size);
    if (!ReadAt(film, data, film->chunk.data(), size)) break;
    if (audio) {
      KeepSound(film, film->chunk.data(), size);
      continue;
    }
    DecodeRle8(film, film->chunk.data(), size);
    // Numbers come from counting picture chunks. An empty one changes no pixel but still counts,
    // which keeps the timing right.
    film->pictureNumber = film->nextNumber++;
    film->havePicture = film->pictureChanged = true;
    return true;
  }
  // Every break above comes here, so a failed read ends the film just as its proper end does.
  film->demuxEnded = true;
  return false;
}

// The start time of the picture held: number 30 at 15 a second gives 2000 ms.
int64_t Millis(const HostFilm* film) {
  return Scale(film->pictureNumber * int64_t(film->videoScale), 1000, film->videoRate);
}

int64_t FrameDuration(const HostFilm* film) {
  if (film->videoScale == 0 || film->videoRate == 0) return 66;
  return Scale(1000, film->videoScale, film->videoRate);
}

}  // namespace

HostFilm* HostFilmOpen(const char* path) {
  auto* film = new HostFilm;
  film->file = std::fopen(path, "rb");
  uint8_t head[12];
  if (!film->file || std::fseek(film->file, 0, SEEK_END) != 0) {
    HostFilmClose(film);
    return nullptr;
  }
  const long length = std::ftell(film->file);
  // A failed ftell gives length 0, and the first ReadAt then refuses the file.
  film->fileLength = length > 0 ? uint64_t(length) : 0;
  if (!ReadAt(film, 0, head, 12) || !Is(head, "RIFF") || !Is(head + 8, "AVI ")) {
    HostFilmClose(film);
    return nullptr;
  }
  // The RIFF size leaves out its own 8 bytes of header; a file shorter than it claims is read up
  // to its real end.
  const uint64_t end = std::min<uint64_t>(8 + uint64_t(U32(head + 4)), film->fileLength);
  for (uint64_t at = 12; at + 12 <= end && ReadAt(film, at, head, 12);) {
    const uint64_t size = U32(head + 4);
    if (Is(head, "LIST") && size >= 4) {
      const uint64_t listEnd = std::min(at + 8 + size, end);
      if (Is(head + 8, "hdrl")) ReadHeaders(film, at + 12, listEnd);
      if (Is(head + 8, "movi") && film->moviEnd == 0) {
        film->moviStart = at + 12;
        film->moviEnd = listEnd;
      }
    }
    at += 8 + size + (size & 1);
  }
  if (film->videoStream < 0 || film->moviEnd == 0) {
    HostFilmClose(film);
    return nullptr;
  }
  // Pixels that the first picture skips show palette entry 0.
  film->indexes.assign(size_t(film->width) * size_t(film->height), 0);
  film->readAt = film->moviStart;
  return film;
}

void HostFilmClose(HostFilm* film) {
  if (!film) return;
  if (film->file) std::fclose(film->file);
  delete film;
}

int32_t HostFilmWidth(const HostFilm* film) { return film->width; }
int32_t HostFilmHeight(const HostFilm* film) { return film->height; }

// Keeps the decoded picture, so the last one can still be shown until the next advance. Queued
// sound is dropped, as it belongs to the old position.
bool HostFilmRewind(HostFilm* film) {
  film->readAt = film->moviStart;
  film->listEnds.clear();
  film->nextNumber = 0;
  film->ended = film->demuxEnded = false;
  film->sound.clear();
  film->soundRead = 0;
  return true;
}

// Decodes at least one picture, then goes on while the current one is over by ms. At 100 ms a
// picture and ms = 250, picture 0 is over at 100 and picture 1 at 200, but picture 2 lasts until
// 300, so it stays.
bool HostFilmAdvance(HostFilm* film, uint32_t ms) {
  if (film->ended) return false;
  const int64_t duration = FrameDuration(film);
  bool first = true;
  while (first || Millis(film) + duration <= int64_t(ms)) {
    first = false;
    if (!NextPicture(film)) {
      film->ended = true;
      return false;
    }
  }
  return true;
}

// The pointer leads into the film's own buffer, which a later call with another size or format, or
// after a new picture, overwrites.
const uint16_t* HostFilmPicture(HostFilm* film, int32_t w, int32_t h, bool rgb555) {
  if (!film->havePicture || w <= 0 || h <= 0) return nullptr;
  if (!film->pictureChanged && w == film->pictureW && h == film->pictureH && rgb555 == film->picture555)
    return film->picture.data();
  // Scaled to the nearest pixel and packed by truncation (no dithering, no
  // mixing).
  const int32_t fw = film->width, fh = film->height;
  film->picture.resize(size_t(w) * size_t(h));
  for (int32_t y = 0; y < h; y++) {
    // Row y * fh / h, multiplied in 64 bits: from 240 rows to 480, output row 101 reads row 50.
    const uint8_t* row = film->indexes.data() + size_t(int64_t(y) * fh / h) * size_t(fw);
    for (int32_t x = 0; x < w; x++) {
      const uint32_t c = film->palette[row[size_t(int64_t(x) * fw / w)]];
      const uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
      // For example 0xFF8040 becomes 31, 32, 8 in RGB565, which packs to 0xFC08.
      film->picture[size_t(y) * size_t(w) + size_t(x)] = rgb555 ? uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3))
                                                                : uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
  }
  film->pictureW = w;
  film->pictureH = h;
  film->picture555 = rgb555;
  film->pictureChanged = false;
  return film->picture.data();
}

int32_t HostFilmSoundRate(const HostFilm* film) { return film->soundRate; }
int32_t HostFilmSoundChannels(const HostFilm* film) { return film->soundChannels; }

// Counts in frames, one sample for each channel, so out needs room for maxFrames * channels
// samples. Fewer frames, or 0, come back when the queue runs short.
int32_t HostFilmTakeSound(HostFilm* film, int16_t* out, int32_t maxFrames) {
  if (film->soundChannels == 0 || maxFrames <= 0) return 0;
  const size_t ch = size_t(film->soundChannels);
  size_t frames = (film->sound.size() - film->soundRead) / ch;
  if (frames > size_t(maxFrames)) frames = size_t(maxFrames);
  std::copy_n(film->sound.data() + film->soundRead, frames * ch, out);
  film->soundRead += frames * ch;
  return int32_t(frames);
}

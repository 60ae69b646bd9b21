#include "avi_writer.h"

#include <algorithm>

namespace {

constexpr int32_t SoundRate = 22050;

void Add16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
void Add32(std::string& s, uint32_t v) {
  for (int k = 0; k < 4; k++) s += char((v >> (8 * k)) & 0xFF);
}

std::string Chunk(const char* id, const std::string& data) {
  std::string c(id, 4);
  Add32(c, uint32_t(data.size()));
  c += data;
  if (data.size() & 1) c += '\0';
  return c;
}
std::string List(const char* type, const std::string& data) { return Chunk("LIST", std::string(type, 4) + data); }

// Pixels x0..x1 of a row as runs of one colour, and pixels that do not
// repeat as absolute runs (a zero, the count, the pixels, padded to a word).
void Runs(std::string& out, const uint8_t* row, int32_t x0, int32_t x1) {
  auto runAt = [&](int32_t x) {
    int32_t n = 1;
    while (x + n < x1 && n < 255 && row[x + n] == row[x]) n++;
    return n;
  };
  for (int32_t x = x0; x < x1;) {
    const int32_t n = runAt(x);
    if (n >= 3) {
      out += char(n);
      out += char(row[x]);
      x += n;
      continue;
    }
    int32_t k = 0;  // pixels up to the next run of three or more
    while (x + k < x1 && k < 255 && runAt(x + k) < 3) k++;
    if (k < 3) {
      for (int32_t i = 0; i < k; i++) out += char(1), out += char(row[x + i]);
    } else {
      out += '\0';
      out += char(k);
      out.append(reinterpret_cast<const char*>(row + x), size_t(k));
      if (k & 1) out += '\0';
    }
    x += k;
  }
}

// A picture, rows from the bottom up, an end-of-line code after each row and
// the end-of-picture code at the end. With the picture before it, only what
// changed: unchanged stretches are skipped with the delta code, unchanged
// rows closed at once, and the picture ends after its last changed row.
std::string Rle8(const std::vector<uint8_t>& px, const std::vector<uint8_t>* before, int32_t w, int32_t h) {
  constexpr int32_t LeastSkip = 4;  // shorter stretches cost less written out
  std::string out;
  auto same = [&](int32_t x, int32_t y) { return before && (*before)[size_t(y) * size_t(w) + size_t(x)] == px[size_t(y) * size_t(w) + size_t(x)]; };
  int32_t lastRow = 0;  // the topmost row (last written) with a change
  if (before) {
    lastRow = h;
    for (int32_t y = 0; y < h && lastRow == h; y++)
      for (int32_t x = 0; x < w; x++)
        if (!same(x, y)) {
          lastRow = y;
          break;
        }
  }
  for (int32_t y = h - 1; y >= lastRow; y--) {
    const uint8_t* row = px.data() + size_t(y) * size_t(w);
    for (int32_t x = 0; x < w;) {
      int32_t u = 0;  // unchanged pixels from x
      while (x + u < w && same(x + u, y)) u++;
      if (x + u == w) break;
      if (u >= LeastSkip) {
        for (int32_t left = u; left > 0; left -= 255) out += '\0', out += '\2', out += char(std::min(left, 255)), out += '\0';
        x += u;
        continue;
      }
      int32_t e = x + u;  // the changed stretch runs to the next long unchanged one
      while (e < w) {
        int32_t k = 0;
        while (e + k < w && same(e + k, y)) k++;
        if (k >= LeastSkip || e + k == w) break;
        e += k + 1;
      }
      Runs(out, row, x, std::min(e, w));
      x = std::min(e, w);
    }
    out += '\0';
    out += y == lastRow ? '\1' : '\0';
  }
  if (lastRow == h) out += std::string("\0\1", 2);  // nothing changed
  return out;
}

std::string StreamHeader(const char* type, const char* handler, uint32_t scale, uint32_t rate, uint32_t length,
                         uint32_t buffer, uint32_t sampleSize, int32_t w, int32_t h) {
  std::string s(type, 4);
  s += std::string(handler, 4);
  Add32(s, 0);  // flags
  Add32(s, 0);  // priority, language
  Add32(s, 0);  // initial frames
  Add32(s, scale);
  Add32(s, rate);
  Add32(s, 0);  // start
  Add32(s, length);
  Add32(s, buffer);
  Add32(s, 0xFFFFFFFFu);  // quality
  Add32(s, sampleSize);
  Add16(s, 0);
  Add16(s, 0);
  Add16(s, uint32_t(w));
  Add16(s, uint32_t(h));
  return Chunk("strh", s);
}

}  // namespace

std::string EncodeAvi(int32_t w, int32_t h, int32_t fps, const std::vector<std::vector<uint8_t>>& pictures,
                      const uint8_t* palette, const std::vector<int16_t>& sound) {
  const uint32_t frames = uint32_t(pictures.size());
  const uint32_t perFrame = uint32_t(SoundRate / fps);

  // The interleaved data and its index.
  std::string movi = "movi", index;
  uint32_t largest = 0;
  for (uint32_t f = 0; f < frames; f++) {
    auto add = [&](const char* id, const std::string& data, uint32_t flags) {
      Add32(index, 0);
      index.replace(index.size() - 4, 4, std::string(id, 4));
      Add32(index, flags);
      Add32(index, uint32_t(movi.size()));
      Add32(index, uint32_t(data.size()));
      movi += Chunk(id, data);
      if (data.size() > largest) largest = uint32_t(data.size());
    };
    // The first picture whole (the key frame every loop starts from), then
    // each only where it differs from the one before.
    add("00dc", Rle8(pictures[f], f ? &pictures[f - 1] : nullptr, w, h), f ? 0 : 0x10);
    std::string samples;
    for (uint32_t i = 0; i < perFrame; i++) {
      const size_t at = size_t(f) * perFrame + i;
      Add16(samples, uint16_t(at < sound.size() ? sound[at] : 0));
    }
    add("01wb", samples, 0x10);
  }

  std::string avih;
  Add32(avih, uint32_t(1000000 / fps));
  Add32(avih, largest * uint32_t(fps));
  Add32(avih, 0);
  Add32(avih, 0x10);  // has an index
  Add32(avih, frames);
  Add32(avih, 0);
  Add32(avih, 2);
  Add32(avih, largest);
  Add32(avih, uint32_t(w));
  Add32(avih, uint32_t(h));
  for (int k = 0; k < 4; k++) Add32(avih, 0);

  std::string bih;
  Add32(bih, 40);
  Add32(bih, uint32_t(w));
  Add32(bih, uint32_t(h));
  Add16(bih, 1);
  Add16(bih, 8);
  Add32(bih, 1);  // 8-bit run-length
  Add32(bih, uint32_t(w * h));
  Add32(bih, 0);
  Add32(bih, 0);
  Add32(bih, 256);
  Add32(bih, 0);
  for (int i = 0; i < 256; i++) {
    bih += char(palette[3 * i + 2]);
    bih += char(palette[3 * i + 1]);
    bih += char(palette[3 * i]);
    bih += '\0';
  }

  std::string wfx;
  Add16(wfx, 1);
  Add16(wfx, 1);
  Add32(wfx, SoundRate);
  Add32(wfx, SoundRate * 2);
  Add16(wfx, 2);
  Add16(wfx, 16);
  Add16(wfx, 0);

  const std::string video = List("strl", StreamHeader("vids", "mrle", 1, uint32_t(fps), frames, largest, 0, w, h) +
                                             Chunk("strf", bih));
  const std::string audio = List("strl", StreamHeader("auds", "\0\0\0\0", 1, SoundRate, frames * perFrame,
                                                      perFrame * 2, 2, 0, 0) +
                                             Chunk("strf", wfx));
  const std::string body =
      "AVI " + List("hdrl", Chunk("avih", avih) + video + audio) + Chunk("LIST", movi) + Chunk("idx1", index);
  return Chunk("RIFF", body);
}

/*
 * Encodes a series of 8-bit pictures as a FLIC animation held in a string. EncodeFlic writes a
 * 128-byte header, a first frame with the palette and a run-length coded picture, then frames
 * holding only what changed, and last a ring frame leading back to the loop's start. Frames are
 * built from chunks, and sizes and offsets are patched into the headers once known. Pictures must
 * all hold w * h bytes, as the row arithmetic does not check them.
 */
#include "flic_writer.h"

#include <algorithm>

namespace {

// Low byte first. Overwrites in place, so the string must already reach past at + 1; Add16 is the
// one that appends.
void Put16(std::string& s, size_t at, int32_t v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char((v >> 8) & 0xFF);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int k = 0; k < 4; k++) s[at + size_t(k)] = char((v >> (8 * k)) & 0xFF);
}
void Add16(std::string& s, int32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}

// One DELTA_FLC line: its packets for the pairs of columns 0 .. w & ~1.
std::string DeltaLine(const uint8_t* a, const uint8_t* b, int32_t w, int32_t* packets) {
  std::string out;
  *packets = 0;
  // Works in pairs of pixels; the last column of an odd width is left to FlicDeltaChunk.
  const int32_t pairs = w / 2;
  int32_t x = 0, last = 0;  // pair index, and the pair after the last packet
  while (x < pairs) {
    if (a[2 * x] == b[2 * x] && a[2 * x + 1] == b[2 * x + 1]) {
      x++;
      continue;
    }
    int32_t skip = 2 * (x - last);
    // The skip is one byte and counts pixels. It goes down by 254, not 255, to stay even: a skip
    // of 300 becomes an empty packet of 254 and then 46.
    while (skip > 255) {  // an empty packet carries a long skip
      out += char(254);
      out += char(0);
      skip -= 254;
      ++*packets;
    }
    // A run of equal pairs, or literal pairs up to the next unchanged one.
    int32_t run = 1;
    while (x + run < pairs && run < 128 && b[2 * (x + run)] == b[2 * x] && b[2 * (x + run) + 1] == b[2 * x + 1]) run++;
    out += char(skip);
    // A negative count repeats one pair, a positive one is followed by that many pairs. The pair
    // at x has changed, so the literal branch takes at least one and the loop moves on.
    if (run >= 3) {
      out += char(-run);
      out += char(b[2 * x]);
      out += char(b[2 * x + 1]);
      x += run;
    } else {
      int32_t n = 0;
      while (x + n < pairs && n < 127 && !(a[2 * (x + n)] == b[2 * (x + n)] && a[2 * (x + n) + 1] == b[2 * (x + n) + 1]))
        n++;
      out += char(n);
      for (int32_t k = 0; k < n; k++) {
        out += char(b[2 * (x + k)]);
        out += char(b[2 * (x + k) + 1]);
      }
      x += n;
    }
    last = x;
    ++*packets;
  }
  return out;
}

}  // namespace

std::string FlicChunk(int32_t type, const std::string& data) {
  std::string c(6, '\0');
  Put32(c, 0, uint32_t(6 + data.size()));
  Put16(c, 4, type);
  return c + data;
}

std::string FlicFrame(const std::vector<std::string>& chunks) {
  std::string f(16, '\0');
  size_t size = 16;
  for (const auto& c : chunks) size += c.size();
  Put32(f, 0, uint32_t(size));
  Put16(f, 4, 0xF1FA);
  Put16(f, 6, int32_t(chunks.size()));
  for (const auto& c : chunks) f += c;
  return f;
}

std::string FlicPaletteChunk(int32_t first, const std::vector<uint8_t>& rgb) {
  const int32_t n = int32_t(rgb.size() / 3);
  std::string d;
  Add16(d, 1);
  d += char(first);
  // The count is one byte, so a full palette of 256 is written as 0.
  d += char(n == 256 ? 0 : n);
  d.append(reinterpret_cast<const char*>(rgb.data()), size_t(3 * n));
  if (n & 1) d += char(0);  // the pad after an odd count
  return FlicChunk(4, d);
}

std::string FlicByteRunChunk(const FlicPicture& px, int32_t w, int32_t h) {
  std::string d;
  for (int32_t y = 0; y < h; y++) {
    const uint8_t* row = px.data() + size_t(y) * size_t(w);
    std::string packets;
    int32_t count = 0;
    for (int32_t x = 0; x < w;) {
      int32_t run = 1;
      while (x + run < w && run < 127 && row[x + run] == row[x]) run++;
      // The signs are the reverse of DeltaLine's: here a positive count is a run and a negative
      // one literal pixels.
      if (run >= 3) {
        packets += char(run);
        packets += char(row[x]);
        x += run;
      } else {
        int32_t n = 0;
        while (x + n < w && n < 128) {
          if (x + n + 2 < w && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2]) break;
          n++;
        }
        packets += char(-n);
        packets.append(reinterpret_cast<const char*>(row + x), size_t(n));
        x += n;
      }
      count++;
    }
    // Literals of up to 128 pixels need few packets: a row of 640 takes 5.
    if (count > 255) {  // too many packets for the count byte: all literal
      packets.clear();
      count = 0;
      for (int32_t x = 0; x < w; x += 128) {
        const int32_t n = std::min(128, w - x);
        packets += char(-n);
        packets.append(reinterpret_cast<const char*>(row + x), size_t(n));
        count++;
      }
    }
    d += char(count);
    d += packets;
  }
  return FlicChunk(15, d);
}

std::string FlicCopyChunk(const FlicPicture& px, int32_t w, int32_t h) {
  return FlicChunk(16, std::string(reinterpret_cast<const char*>(px.data()), size_t(w) * size_t(h)));
}

std::string FlicDeltaChunk(const FlicPicture& before, const FlicPicture& after, int32_t w, int32_t h) {
  std::string body;
  int32_t lines = 0, skip = 0;
  for (int32_t y = 0; y < h; y++) {
    const uint8_t* a = before.data() + size_t(y) * size_t(w);
    const uint8_t* b = after.data() + size_t(y) * size_t(w);
    int32_t packets = 0;
    std::string line = DeltaLine(a, b, w, &packets);
    const bool lastPixel = (w & 1) && a[w - 1] != b[w - 1];
    if (packets == 0 && !lastPixel) {
      skip++;
      continue;
    }
    while (skip > 0) {
      // Unchanged lines become a negative word, 3 of them 0xFFFD. The limit of 16384 gives 0xC000,
      // so the top two bits stay set and set it apart from a packet count or the 0x8000 word of a
      // last pixel. Unchanged lines at the bottom are not written.
      const int32_t n = std::min(skip, 16384);
      Add16(body, -n & 0xFFFF);
      skip -= n;
    }
    if (lastPixel) Add16(body, 0x8000 | b[w - 1]);
    Add16(body, packets);
    body += line;
    lines++;
  }
  std::string d;
  Add16(d, lines);
  return FlicChunk(7, d + body);
}

std::string EncodeFlic(int32_t w, int32_t h, const std::vector<FlicPicture>& pictures, const uint8_t* palette,
                       const std::vector<FlicPaletteChange>& changes, int32_t leadIn) {
  // leadIn is the number of the frame that playback goes on with after the ring frame; out of
  // range it becomes 1, which repeats everything. There must be at least one picture.
  if (leadIn < 1 || leadIn >= int32_t(pictures.size())) leadIn = 1;
  std::string file(128, '\0');
  Put16(file, 4, 0xAF12);
  Put16(file, 6, int32_t(pictures.size()));
  Put16(file, 8, w);
  Put16(file, 10, h);
  Put16(file, 12, 8);
  Put16(file, 16, 5);  // speed: not read by the player
  Put32(file, 80, 128);
  auto changesAt = [&](int32_t frame) {
    std::vector<std::string> c;
    for (const auto& p : changes)
      if (p.frame == frame) c.push_back(FlicPaletteChunk(p.first, p.rgb));
    return c;
  };
  std::vector<std::string> first{FlicPaletteChunk(0, std::vector<uint8_t>(palette, palette + 768))};
  for (auto& c : changesAt(0)) first.push_back(c);
  first.push_back(FlicByteRunChunk(pictures[0], w, h));
  file += FlicFrame(first);
  for (size_t i = 1; i <= pictures.size(); i++) {
    // Noted before the frame is appended, so it is that frame's own offset.
    if (i == size_t(leadIn)) Put32(file, 84, uint32_t(file.size()));
    const bool ring = i == pictures.size();
    std::vector<std::string> chunks = changesAt(int32_t(i));
    if (ring && !changes.empty()) {  // the ring frame brings back the first frame's colours
      chunks = {first[0]};
      for (auto& c : changesAt(0)) chunks.push_back(c);
    }
    // The ring frame turns the last picture into the one before frame leadIn, the state that
    // frame's delta builds on. With leadIn 1 that is picture 0.
    const FlicPicture& now = ring ? pictures[size_t(leadIn) - 1] : pictures[i];
    // Equal pictures give a frame without a delta, which still takes its turn in the timing.
    if (now != pictures[i - 1]) chunks.push_back(FlicDeltaChunk(pictures[i - 1], now, w, h));
    file += FlicFrame(chunks);
  }
  Put32(file, 0, uint32_t(file.size()));
  return file;
}

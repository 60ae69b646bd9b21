/*
 * Turns PNG renders and WAV effects into palette pictures and mono samples, and keeps converted
 * blobs on disk. LoadArt decodes a render, StampRender scales it into a ColourPicture, and
 * TeamRoof pins some pixels to palette indexes through the fixed array. OptimisedPalette then
 * picks colours from the unpinned pixels, and Quantise maps pixels to that palette; both need the
 * same first value. The two loaders share one set of failed paths, which ReportMissingArt prints,
 * so it belongs after the loading. ArtCache stands apart from this path and trades only in named
 * byte strings.
 */
#include "art.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// An ordered set, so a path that fails repeatedly is counted once and the report comes out sorted.
std::set<std::string>& Missing() {
  static std::set<std::string> m;
  return m;
}

// A variable that is set but empty counts as unset.
fs::path FromEnv(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? fs::path(v) : fs::path(fallback);
}

// An unreadable file and an empty one both give an empty string, so callers must treat the two
// alike.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Works from the highest byte down, so bytes 34 12 (hex) give 0x1234. There is no bounds check:
// the caller must know that at + bytes fits in b.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = v << 8 | uint8_t(b[at + size_t(i)]);
  return v;
}

// FNV-1a. The running hash goes in and comes out, so several buffers can be chained; their order
// changes the result.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace

fs::path ArtFolder() { return FromEnv("BF_ART_DIR", "/usr/share/games/lincity-ng/images/tiles"); }
fs::path ArtSoundFolder() { return FromEnv("BF_ART_SOUND_DIR", "/usr/share/games/lincity-ng/sounds"); }

bool LoadArt(const std::string& stem, Rgba& out) {
  const fs::path path = ArtFolder() / (stem + ".png");
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    Missing().insert(path.string());
    return false;
  }
  // Makes libpng convert the file to four 8-bit channels, the layout Rgba::At expects.
  // PNG_IMAGE_SIZE depends on it, so it must be set before the buffer is sized.
  img.format = PNG_FORMAT_RGBA;
  // The limit caps the pixel buffer at 4096 * 4096 * 4 bytes, which is 64 MiB.
  if (img.width == 0 || img.height == 0 || img.width > 4096 || img.height > 4096) {
    png_image_free(&img);
    Missing().insert(path.string());
    return false;
  }
  out.w = int(img.width);
  out.h = int(img.height);
  out.px.assign(PNG_IMAGE_SIZE(img), 0);
  // On failure here out has already been resized, so callers must go by the return value and not
  // by out.
  if (!png_image_finish_read(&img, nullptr, out.px.data(), 0, nullptr)) {
    png_image_free(&img);
    Missing().insert(path.string());
    return false;
  }
  return true;
}

bool LoadArtSound(const std::string& stem, synth::Wave& out) {
  const fs::path path = ArtSoundFolder() / (stem + ".wav");
  const std::string b = ReadAll(path);
  auto fail = [&] {
    Missing().insert(path.string());
    return false;
  };
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return fail();
  uint32_t channels = 0, rate = 0, bits = 0;
  size_t data = 0, dataLen = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t len = Le(b, at + 4, 4);
    const size_t body = at + 8;
    // The loop condition guarantees at + 8 <= b.size(), so this subtraction cannot wrap. A chunk
    // longer than the rest of the file ends the walk, but chunks found before it still count.
    if (len > b.size() - body) break;
    // At least 16 bytes are needed because the bits field is read at body + 14 and 15.
    if (b.compare(at, 4, "fmt ") == 0 && len >= 16) {
      if (Le(b, body, 2) != 1) return fail();  // PCM only
      channels = Le(b, body + 2, 2);
      rate = Le(b, body + 4, 4);
      bits = Le(b, body + 14, 2);
    } else if (b.compare(at, 4, "data") == 0) {
      data = body;
      dataLen = len;
    }
    // RIFF pads chunks to an even length: a 5-byte body moves on by 6.
    at = body + len + (len & 1);
  }
  // Checked after the walk, so the fmt and data chunks may come in either order. A data offset of
  // 0 means none was found, as a real body starts at 20 or later.
  if (!data || channels < 1 || channels > 2 || rate < 4000 || rate > 96000 || (bits != 8 && bits != 16)) return fail();
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame; a partial frame at the end is dropped by the
  // division.
  const size_t frame = channels * bits / 8, frames = dataLen / frame;
  if (frames == 0) return fail();
  std::vector<double> mono(frames);
  for (size_t i = 0; i < frames; i++) {
    double sum = 0;
    for (uint32_t c = 0; c < channels; c++) {
      const size_t at = data + i * frame + c * bits / 8;
      // 8-bit WAV samples are unsigned around 128 and 16-bit ones are signed, so both end up in -1
      // to just under 1.
      sum += bits == 8 ? (uint8_t(b[at]) - 128) / 128.0 : int16_t(Le(b, at, 2)) / 32768.0;
    }
    mono[i] = sum / channels;
  }
  // Linear resampling to our rate.
  const double step = double(rate) / synth::Rate;
  // Counts the output positions that do not pass the last input frame: 5 frames at step 2 give 4 /
  // 2 + 1 = 3 samples, at 0, 2 and 4.
  const size_t n = size_t(double(frames - 1) / step) + 1;
  out.assign(n, 0.0);
  for (size_t i = 0; i < n; i++) {
    const double at = i * step;
    const size_t k = std::min(size_t(at), frames - 1);
    const double f = at - double(k);
    out[i] = k + 1 < frames ? mono[k] * (1 - f) + mono[k + 1] * f : mono[k];
  }
  return true;
}

void ReportMissingArt() {
  static bool done = false;
  // The flag is set only once something is missing, so an early call with an empty set does not
  // use up the single report.
  if (done || Missing().empty()) return;
  done = true;
  std::fprintf(stderr, "bfdatagen: %zu art file(s) missing (install lincity-ng-data); our own drawings and tones stand in:\n",
               Missing().size());
  int shown = 0;
  for (const std::string& m : Missing()) {
    if (shown++ == 12) {
      std::fprintf(stderr, "  ... and %zu more\n", Missing().size() - 12);
      break;
    }
    std::fprintf(stderr, "  %s\n", m.c_str());
  }
}

// ---- colour pictures ----

ColourPicture ColourPicture::From(const Picture& p, const Palette& pal, int fixedFirst) {
  ColourPicture c(p.w, p.h, p.xoff, p.yoff);
  c.Over(p, pal, fixedFirst);
  return c;
}

bool ColourPicture::Opaque(int x, int y) const {
  x -= xoff, y -= yoff;
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  return px[(size_t(y) * w + x) * 4 + 3] >= 128;
}

// Source-over blending with unpremultiplied colour. White at alpha 128 over opaque black gives oa
// = 128 + 127 = 255 and a channel of 255 * 128 / 255 = 128.
void ColourPicture::Blend(int x, int y, int r, int g, int b, int a) {
  x -= xoff, y -= yoff;
  if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
  const size_t i = size_t(y) * w + x;
  uint8_t* d = &px[i * 4];
  const int da = d[3], oa = a + da * (255 - a) / 255;
  if (oa <= 0) return;
  auto mix = [&](int s, int dc) { return uint8_t((s * a + dc * da * (255 - a) / 255) / oa); };
  d[0] = mix(r, d[0]), d[1] = mix(g, d[1]), d[2] = mix(b, d[2]);
  d[3] = uint8_t(oa);
  // A pixel covered at least half no longer shows its pinned index, so the pin is dropped; a
  // fainter blend keeps it.
  if (a >= 128) fixed[i] = -1;
}

void ColourPicture::Over(const Picture& p, const Palette& pal, int fixedFirst) {
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      const uint8_t c = p.px[size_t(y) * p.w + x];
      // Index 0 is transparent and leaves the picture below as it was.
      if (!c) continue;
      const int hx = x + p.xoff, hy = y + p.yoff;
      Blend(hx, hy, pal.rgb[3 * c], pal.rgb[3 * c + 1], pal.rgb[3 * c + 2], 255);
      const int lx = hx - xoff, ly = hy - yoff;
      // Must follow Blend, which has just reset this entry to -1. The bounds are tested again
      // because Blend clips without telling.
      if (c >= fixedFirst && lx >= 0 && ly >= 0 && lx < w && ly < h) fixed[size_t(ly) * w + lx] = c;
    }
}

// Rounds to the nearest 128 pixels: width 191 gives 1 cell, 192 gives 2.
int RenderCells(const Rgba& src) { return std::max(1, (src.w + 64) / 128); }

void StampRender(ColourPicture& dst, const Rgba& src, int srcCells, int dstCells, int bx, int by) {
  // With equal cell counts this is 32 / 128 = 0.25, so a destination pixel averages about 4 by 4
  // source pixels.
  const double s = double(dstCells * 32) / double(srcCells * 128);  // destination pixels per source pixel
  const double cx = src.w / 2.0, bottom = src.h;                   // the source's bottom corner
  const int x0 = int(std::floor(-cx * s)) - 1, x1 = int(std::ceil((src.w - cx) * s)) + 1;
  const int y0 = int(std::floor(-bottom * s)) - 1;
  for (int dy = y0; dy <= 0; dy++)
    for (int dx = x0; dx <= x1; dx++) {
      // The source area under this destination pixel, averaged with premultiplied alpha.
      const double sx0 = dx / s + cx, sx1 = (dx + 1) / s + cx;
      // Row dy = 0 covers the last source rows: at scale 0.25 it spans from bottom - 4 to bottom.
      const double sy0 = (dy - 1) / s + bottom, sy1 = dy / s + bottom;
      const int ix0 = std::max(0, int(std::floor(sx0))), ix1 = std::min(src.w, int(std::ceil(sx1)));
      const int iy0 = std::max(0, int(std::floor(sy0))), iy1 = std::min(src.h, int(std::ceil(sy1)));
      if (ix0 >= ix1 || iy0 >= iy1) continue;
      double r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int y = iy0; y < iy1; y++)
        for (int x = ix0; x < ix1; x++) {
          const uint8_t* p = src.At(x, y);
          const double al = p[3] / 255.0;
          // Weighting by alpha keeps the hidden colour of transparent pixels from tinting the
          // edges; dividing by a below undoes the weight.
          r += p[0] * al, g += p[1] * al, b += p[2] * al, a += al, n += 1;
        }
      if (a <= 0) continue;
      dst.Blend(bx + dx, by + dy, int(r / a + 0.5), int(g / a + 0.5), int(b / a + 0.5), int(255 * a / n + 0.5));
    }
}

// Positions found in building index straight into p, so both must have the same size and hot spot.
// Roof pixels keep their RGB and only gain a pinned index.
void TeamRoof(ColourPicture& p, const ColourPicture& building) {
  auto opaque = [&](int x, int y) { return building.px[(size_t(y) * building.w + x) * 4 + 3] >= 128; };
  int topX = -1, topY = building.h;
  for (int x = 0; x < building.w; x++) {
    int y0 = 0;
    while (y0 < building.h && !opaque(x, y0)) y0++;
    if (y0 == building.h) continue;
    int y1 = building.h - 1;
    while (y1 > y0 && !opaque(x, y1)) y1--;
    if (y0 < topY) topY = y0, topX = x;
    // The roof: the upper third of the column, at least a few rows.
    const int roof = std::max(4, (y1 - y0 + 1) / 3);
    for (int y = y0; y < y0 + roof && y <= y1; y++) {
      if (!opaque(x, y)) continue;
      const size_t i = size_t(y) * p.w + x;
      const uint8_t* c = &p.px[i * 4];
      const int light = (c[0] * 3 + c[1] * 4 + c[2]) / 8;
      // Brightness picks the shade, keeping the roof's light and dark: 66 gives 66 / 22 + 1 = 4,
      // and anything from 132 up gives 7.
      p.fixed[i] = int16_t(TeamRampFirst + std::clamp(light / 22 + 1, 1, 7));
    }
  }
  if (topX < 0) return;
  // A pole from the highest point and a flag beside it.
  auto set = [&](int x, int y, int16_t colour, int r, int g, int b) {
    if (x < 0 || y < 0 || x >= p.w || y >= p.h) return;
    const size_t i = size_t(y) * p.w + x;
    p.px[i * 4] = uint8_t(r), p.px[i * 4 + 1] = uint8_t(g), p.px[i * 4 + 2] = uint8_t(b), p.px[i * 4 + 3] = 255;
    p.fixed[i] = colour;
  };
  const int poleTop = std::max(0, topY - 14);
  // The pole is left unpinned, so its grey is quantised like the rest, while the flag below is
  // pinned to the ramp.
  for (int y = poleTop; y < topY + 1; y++) set(topX, y, -1, 60, 60, 60);
  for (int y = 0; y < 6; y++)
    for (int x = 1; x <= 9 - y / 2; x++) set(topX + x, poleTop + y, int16_t(TeamRampFirst + (x + y) % 2 + 5), 200, 40, 40);
}

// ---- quantising ----

namespace {

struct Box {
  std::vector<uint32_t> colours;  // 0xRRGGBB, one per pixel (weights by repetition)
};

int Channel(uint32_t c, int k) { return int(c >> (16 - 8 * k) & 255); }

}  // namespace

Palette OptimisedPalette(const std::vector<const ColourPicture*>& pictures, int first, const Palette& base) {
  Palette pal = base;
  std::vector<uint32_t> all;
  for (const ColourPicture* p : pictures)
    for (size_t i = 0; i < p->fixed.size(); i++) {
      const uint8_t* c = &p->px[i * 4];
      // Pinned pixels never look up a colour, so they must not take up palette entries.
      if (c[3] >= 128 && p->fixed[i] < 0) all.push_back(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
    }
  std::vector<Box> boxes;
  if (!all.empty()) boxes.push_back({std::move(all)});
  // Entry 0 is reserved, hence one less; first must be at least 1 or this wraps.
  const size_t want = size_t(first - 1);
  while (boxes.size() < want) {
    // Split the box with the widest channel range times its weight.
    size_t best = boxes.size();
    int bestK = 0;
    double bestScore = 0;
    for (size_t i = 0; i < boxes.size(); i++) {
      if (boxes[i].colours.size() < 2) continue;
      for (int k = 0; k < 3; k++) {
        int lo = 255, hi = 0;
        for (uint32_t c : boxes[i].colours) lo = std::min(lo, Channel(c, k)), hi = std::max(hi, Channel(c, k));
        // The square root damps the pixel count: range 100 over 400 pixels scores 2000, range 200
        // over 64 pixels only 1600.
        const double score = double(hi - lo) * std::sqrt(double(boxes[i].colours.size()));
        if (score > bestScore) bestScore = score, best = i, bestK = k;
      }
    }
    // No box has two different colours left. The palette entries not reached keep their values
    // from base.
    if (best == boxes.size()) break;
    std::vector<uint32_t>& v = boxes[best].colours;
    std::sort(v.begin(), v.end(), [&](uint32_t a, uint32_t b) { return Channel(a, bestK) < Channel(b, bestK); });
    Box upper{std::vector<uint32_t>(v.begin() + long(v.size() / 2), v.end())};
    v.resize(v.size() / 2);
    // Comes last because growing boxes may move its elements and leave v dangling.
    boxes.push_back(std::move(upper));
  }
  for (size_t i = 0; i < boxes.size(); i++) {
    double sum[3] = {0, 0, 0};
    for (uint32_t c : boxes[i].colours)
      for (int k = 0; k < 3; k++) sum[k] += Channel(c, k);
    for (int k = 0; k < 3; k++) pal.rgb[3 * (i + 1) + size_t(k)] = uint8_t(sum[k] / double(boxes[i].colours.size()) + 0.5);
  }
  pal.rgb[0] = pal.rgb[1] = pal.rgb[2] = 0;
  return pal;
}

Picture Quantise(const ColourPicture& p, const Palette& pal, int first) {
  Picture out(p.w, p.h, p.xoff, p.yoff);
  // Each distinct colour is searched once. The map lives for one call because its answers depend
  // on pal and first.
  std::unordered_map<uint32_t, uint8_t> memo;
  for (size_t i = 0; i < p.fixed.size(); i++) {
    const uint8_t* c = &p.px[i * 4];
    if (c[3] < 128) continue;
    if (p.fixed[i] >= 0) {
      out.px[i] = uint8_t(p.fixed[i]);
      continue;
    }
    const uint32_t key = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
    auto it = memo.find(key);
    if (it == memo.end()) {
      int best = 1, bestD = 1 << 30;
      for (int k = 1; k < first; k++) {
        const int dr = pal.rgb[3 * k] - c[0], dg = pal.rgb[3 * k + 1] - c[1], db = pal.rgb[3 * k + 2] - c[2];
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // The strict comparison gives ties to the lowest index.
        if (d < bestD) bestD = d, best = k;
      }
      it = memo.emplace(key, uint8_t(best)).first;
    }
    out.px[i] = it->second;
  }
  return out;
}

// ---- the cache ----

ArtCache::ArtCache(const fs::path& output) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable /proc/self/exe the cache goes beside the output folder instead.
  const fs::path beside = ec ? fs::absolute(output).parent_path() : exe.parent_path();
  dir_ = FromEnv("BF_ART_CACHE", (beside / "artcache").c_str());
  // The stamp: the generator binary's bytes and the art folders' listings.
  uint64_t h = 1469598103934665603ull;
  const std::string self = ReadAll("/proc/self/exe");
  h = Fnv(h, self.data(), self.size());
  for (const fs::path& folder : {ArtFolder(), ArtSoundFolder()}) {
    std::vector<std::string> rows;
    std::error_code ec;
    // With ec passed, a folder that cannot be opened yields no rows rather than throwing;
    // installing the art later therefore changes the stamp.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
      std::error_code e2;
      const auto size = e.file_size(e2);
      const auto time = fs::last_write_time(e.path(), e2).time_since_epoch().count();
      // Files are told apart by name, size and modification time; their contents are not read.
      rows.push_back(e.path().filename().string() + ":" + std::to_string(size) + ":" + std::to_string(time));
    }
    // Directory order is unspecified, and the hash depends on order.
    std::sort(rows.begin(), rows.end());
    for (const std::string& r : rows) h = Fnv(h, r.data(), r.size());
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  stamp_ = buf;
}

// The stamp is compared first, and bytes is left untouched whenever the result is false.
bool ArtCache::Get(const std::string& name, std::string& bytes) const {
  if (ReadAll(dir_ / (name + ".stamp")) != stamp_) return false;
  std::ifstream in(dir_ / name, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

void ArtCache::Put(const std::string& name, const std::string& bytes) const {
  // Written aside and renamed, so a generator running beside this one never
  // reads half a file.
  std::error_code ec;
  fs::create_directories(dir_, ec);
  // The process id keeps two generators from writing the same temporary file.
  const std::string tmp = "." + std::to_string(getpid()) + ".tmp";
  auto write = [&](const std::string& file, const std::string& data) {
    {
      std::ofstream out(dir_ / (file + tmp), std::ios::binary | std::ios::trunc);
      out.write(data.data(), std::streamsize(data.size()));
      if (!out) return false;
    }
    fs::rename(dir_ / (file + tmp), dir_ / file, ec);
    return !ec;
  };
  // The stamp goes last and only after the blob is in place, since Get accepts a blob on the
  // strength of its stamp.
  if (write(name, bytes)) write(name + ".stamp", stamp_);
}

/*
 * Decodes FLIC animations into the work screen and checks their layout. StartFlic fills in the
 * state bytes of a header (place, scale, colour slot, next offset), so it has to run before
 * PlayFlicFrames, which then goes on from the stored offset. DecodeFrame passes each chunk to its
 * decoder; the pixel decoders read through a Reader that stops at the chunk's end and write
 * through PutPixels and FlicColourTable. A decoder's fault comes back as a text, and Damaged turns
 * it into a stopped animation. FlicFileFault walks the same sizes over a whole file without
 * decoding.
 */
#include "media/flic.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "media/colour_tables.h"
#include "media/spool.h"
#include "media/work_screen.h"
#include "platform/debug_log.h"
#include "platform/errors.h"
#include "platform/mode_stack.h"
#include "platform/packed_file.h"
#include "platform/paths.h"

// PlayFlicFrames points this at the animation's own slot before each frame, so several animations
// can take turns without mixing their colours.
uint16_t* FlicColourTable;
int32_t FlicTeam = -1;

namespace {

// Header fields and where the player state lives in the reserved bytes.
constexpr size_t OffFrames = 6, OffWidth = 8, OffHeight = 10, OffOFrame2 = 84;
// The state fields are 32-bit little-endian values, except StSource, which holds a raw pointer.
// With 8-byte pointers it fills bytes 96 to 103, right up to StStopped, so there is no room to
// move the two closer.
constexpr size_t StScale = 44, StTable = 48, StNext = 52, StFrameNo = 56, StFlags = 60, StX = 64, StY = 68,
                 StSpoolSize = 72, StSpoolHeld = 76, StWrap = 88, StSource = 96, StStopped = 104;
// A frame starts with its size at 0 and its chunk count at 6; a chunk starts with its size at 0
// and its type at 4. Both sizes include the head itself.
constexpr uint32_t FrameHead = 16, ChunkHead = 6;

// Built from single bytes because chunks may start at odd addresses, where a direct 16-bit read
// could be misaligned.
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
// Signed, because a centred place can be negative: a picture 500 wide at double size on an
// 800-wide screen starts at (800 - 1000) / 2 = -100.
int32_t St(const uint8_t* h, size_t at) { return int32_t(Get32(h + at)); }
void SetSt(uint8_t* h, size_t at, uint32_t v) {
  for (int k = 0; k < 4; k++) h[at + size_t(k)] = uint8_t(v >> (8 * k));
}

// The header stores an address, so the frame source must stay loaded as long as the header is
// played. The copy by bytes avoids any demand on the header's alignment.
uint8_t* Source(const uint8_t* h) {
  uint8_t* p;
  std::memcpy(&p, h + StSource, sizeof p);
  return p;
}
void SetSource(uint8_t* h, uint8_t* p) { std::memcpy(h + StSource, &p, sizeof p); }
// Frame offsets count from here. With a source set, the frames come from that animation while
// place, scale and progress stay in this header.
uint8_t* Base(uint8_t* h) {
  uint8_t* s = Source(h);
  return s ? s : h;
}

// The bytes of frame data from the frame base: a loaded file's length, or the
// spool buffer's header and valid data.
uint32_t Limit(uint8_t* h) {
  // For the spool buffer the limit grows with the data held, so a frame beyond it may simply not
  // have been read yet.
  if (h == SpoolBuffer) return uint32_t(FlicHeaderSize) + FlicSpoolHeld(h);
  // The length sits in the four bytes before a LoadFile buffer, so a header copied elsewhere must
  // have a frame source; otherwise this would read unrelated memory.
  return Get32(Base(h) - 4);
}

const char* NameOf(uint8_t* h) {
  if (h == SpoolBuffer) return SpoolFileName();
  if (const char* n = LoadedFileName(Base(h))) return n;
  if (const char* n = LoadedFileName(h)) return n;
  return "(in memory)";
}

// A damaged animation stops where the damage is: a loaded one plays no more
// frames, a spooled one is closed and counts as ended.
void Damaged(uint8_t* h, const char* what, int32_t frame) {
  // The mark ends the loop in PlayFlicFrames and stays until StartFlic clears it. Faults found by
  // StartFlic itself are reported as frame 0.
  SetSt(h, StStopped, 1);
  const std::string fault = std::string(what) + " in frame " + std::to_string(frame);
  if (h == SpoolBuffer) {
    SpoolFlicDamaged(fault.c_str());
    return;
  }
  LogDamagedFlic(NameOf(h), fault.c_str());
}

// Where the decoders write: the animation's place, its scale and its picture.
struct Target {
  // x and y are screen pixels, while width and height are FLIC pixels before scaling.
  int32_t x, y, scale, width, height;
};

// Writes n FLIC pixels of row fy from column fx: each from src (step 1) or
// one colour (step 0), cut to the work screen.
void PutPixels(const Target& t, int32_t fx, int32_t fy, const uint8_t* src, int32_t step, int32_t n) {
  const uint16_t* table = FlicColourTable;
  // At scale 2 one FLIC row covers two screen rows, and each is clipped by itself, so a row half
  // off the top or bottom still shows its other half.
  for (int32_t dy = 0; dy < t.scale; dy++) {
    const int32_t sy = t.y + fy * t.scale + dy;
    if (sy < 0 || sy >= ScreenHeight) continue;
    uint16_t* row = WorkScreen + size_t(sy) * ScreenWidth;
    int32_t k0 = 0, k1 = n;  // FLIC pixels whose columns lie on the screen
    const int32_t sx0 = t.x + fx * t.scale;
    // Rounded up to the first block that starts on the screen: with sx0 = -3 and scale 2 this
    // gives (3 + 1) / 2 = 2, since block 1 starts at column -1.
    if (sx0 < 0) k0 = (-sx0 + t.scale - 1) / t.scale;
    // Rounded up as well, so a block that starts in the last column is kept: with sx0 = 1, scale 2
    // and 800 columns, k1 is 400 and block 399 starts at 799. The test on sx + 1 below then drops
    // its right half.
    if (sx0 + n * t.scale > ScreenWidth) k1 = (ScreenWidth - sx0 + t.scale - 1) / t.scale;
    if (t.scale == 1) {
      for (int32_t k = k0; k < k1; k++) row[sx0 + k] = table[src[k * step]];
    } else {
      for (int32_t k = k0; k < k1; k++) {
        const uint16_t c = table[src[k * step]];
        const int32_t sx = sx0 + 2 * k;
        row[sx] = c;
        if (sx + 1 < ScreenWidth) row[sx + 1] = c;
      }
      if (k0 > 0 && sx0 + 2 * k0 - 1 == 0) row[0] = table[src[(k0 - 1) * step]];
    }
  }
}

// A reader over one chunk's data that refuses to pass its end.
struct Reader {
  const uint8_t* p;
  const uint8_t* end;
  bool ok = true;
  // Once ok is false it stays false, and later reads give 0 or null without moving p. Callers can
  // therefore do several reads and test ok once.
  bool Has(size_t n) {
    if (size_t(end - p) < n) ok = false;
    return ok;
  }
  uint8_t U8() { return Has(1) ? *p++ : 0; }
  uint16_t U16() {
    if (!Has(2)) return 0;
    uint16_t v = Get16(p);
    p += 2;
    return v;
  }
  const uint8_t* Take(size_t n) {
    if (!Has(n)) return nullptr;
    const uint8_t* q = p;
    p += n;
    return q;
  }
};

const char* Palette(Reader r) {
  uint16_t packets = r.U16();
  int32_t index = 0;
  while (r.ok && packets--) {
    // The skip counts from the end of the packet before, not from colour 0.
    index += r.U8();
    int32_t n = r.U8();
    if (!r.ok) break;
    // A count byte cannot hold 256, so 0 stands for a full palette.
    if (n == 0) n = 256;
    // Tested before the copy: a packet of 10 colours at index 250 would end at 260 and is refused
    // without writing. Packets before it have already changed WorkPalette.
    if (index + n > 256) return "a palette packet beyond colour 255";
    const uint8_t* rgb = r.Take(size_t(3 * n));
    if (!rgb) break;
    std::memcpy(WorkPalette + 3 * index, rgb, size_t(3 * n));
    index += n;
    // An odd count gives an odd number of colour bytes, followed by one padding byte: 5 colours
    // take 15 + 1. The padding is also required after the last packet, or the chunk counts as too
    // short.
    if (n & 1) r.U8();
  }
  if (!r.ok) return "a palette chunk shorter than its packets";
  // The whole table is rebuilt, which overwrites earlier team colours; that is why they are put
  // back after this step and not before.
  PaletteToLUT16(WorkPalette, FlicColourTable, 256);
  if (FlicTeam >= 0 && FlicTeam <= 4) {
    // Teams are two tables apart: team 3 takes its colours from SpriteSetSlot + 6.
    const uint16_t* team = ColourTable(SpriteSetSlot + 2 * FlicTeam);
    for (const int32_t i : SpriteColours[1]) FlicColourTable[i] = team[i];
  }
  return nullptr;
}

const char* ByteRun(Reader r, const Target& t) {
  for (int32_t y = 0; y < t.height; y++) {
    int32_t packets = r.U8();
    int32_t x = 0;
    while (r.ok && packets--) {
      int8_t c = int8_t(r.U8());
      // Here a positive count repeats one byte and a negative one copies that many bytes. In Delta
      // the signs mean the opposite.
      if (c >= 0) {
        const uint8_t* v = r.Take(1);
        if (!v) break;
        if (x + c > t.width) return "a run past the picture's width";
        PutPixels(t, x, y, v, 0, c);
        x += c;
      } else {
        const uint8_t* v = r.Take(size_t(-c));
        if (!v) break;
        // c is negative, so x - c is the column after the run. A row whose packets end before the
        // width is accepted, and its remaining pixels keep what they showed.
        if (x - c > t.width) return "a run past the picture's width";
        PutPixels(t, x, y, v, 1, -c);
        x -= c;
      }
    }
    if (!r.ok) return "a BYTE_RUN chunk shorter than its rows";
  }
  return nullptr;
}

const char* Copy(Reader r, const Target& t) {
  for (int32_t y = 0; y < t.height; y++) {
    const uint8_t* v = r.Take(size_t(t.width));
    if (!v) return "a FLI_COPY chunk shorter than the picture";
    PutPixels(t, 0, y, v, 1, t.width);
  }
  return nullptr;
}

const char* Delta(Reader r, const Target& t) {
  // Counts the lines that carry a packet word; skip words and last-pixel words do not use it up.
  int32_t lines = r.U16();
  int32_t row = 0;
  while (r.ok && lines > 0) {
    uint16_t w = r.U16();
    if (!r.ok) break;
    if ((w & 0xC000) == 0xC000) {
      // The word is a negative row count: 0xFFFD is -3 and moves down 3 rows.
      row += -int16_t(w);
      // Held at the height, so a long series of skip words cannot overflow row.
      if (row > t.height) row = t.height;
      continue;
    }
    // Packets write pixels in pairs, so an odd width needs its last pixel from this word. The row
    // does not advance, as its packet word is still to come.
    if ((w & 0xC000) == 0x8000) {
      uint8_t c = uint8_t(w & 0xFF);
      if (row < t.height) PutPixels(t, t.width - 1, row, &c, 0, 1);
      continue;
    }
    if (w & 0xC000) return "an undefined DELTA_FLC line word";
    int32_t packets = w;
    if (packets > 0) {
      // Not a fault: StartFlic may have lowered the height in the header, while the frame data
      // still describes the full picture.
      if (row >= t.height) return nullptr;  // the picture is cut here
      int32_t x = 0;
      while (r.ok && packets--) {
        x += r.U8();
        int8_t c = int8_t(r.U8());
        if (!r.ok) break;
        if (c >= 0) {
          // Counts are in pixel pairs: c = 3 takes 6 bytes and draws 6 pixels.
          const uint8_t* v = r.Take(size_t(2 * c));
          if (!v) break;
          if (x + 2 * c > t.width) return "a packet past the picture's width";
          PutPixels(t, x, row, v, 1, 2 * c);
          x += 2 * c;
        } else {
          const uint8_t* v = r.Take(2);
          if (!v) break;
          if (x - 2 * c > t.width) return "a packet past the picture's width";
          // The one pair is drawn -c times: c = -4 gives 8 pixels from 2 bytes.
          for (int32_t k = 0; k < -c; k++) PutPixels(t, x + 2 * k, row, v, 1, 2);
          x -= 2 * c;
        }
      }
    }
    row++;
    lines--;
  }
  if (!r.ok) return "a DELTA_FLC chunk shorter than its lines";
  return nullptr;
}

// Decodes one frame of `size` bytes; what is wrong with it, or null.
const char* DecodeFrame(uint8_t* h, const uint8_t* frame, uint32_t size) {
  const Target t{St(h, StX), St(h, StY), St(h, StScale), FlicWidth(h), FlicHeight(h)};
  const uint8_t* end = frame + size;
  int32_t chunks = int16_t(Get16(frame + 6));
  if (chunks < 0) return "a negative chunk count";
  const uint8_t* c = frame + FrameHead;
  for (int32_t k = 0; k < chunks; k++) {
    if (size_t(end - c) < ChunkHead) return "more chunks than the frame holds";
    const uint32_t csize = Get32(c);
    const uint16_t type = Get16(c + 4);
    // A minimum of the head's size makes the loop move forward and keeps the Reader's start from
    // lying behind its end.
    if (csize < ChunkHead || csize > size_t(end - c)) return "a chunk size outside its frame";
    Reader r{c + ChunkHead, c + csize};
    const char* fault = nullptr;
    switch (type) {
      case FlicColour256:
      case FlicColour64:
        if (!(St(h, StFlags) & FlicNoPalette)) fault = Palette(r);
        break;
      case FlicDeltaFlc: fault = Delta(r, t); break;
      case FlicByteRun: fault = ByteRun(r, t); break;
      case FlicFliCopy: fault = Copy(r, t); break;
      case FlicPostageStamp: break;
      // The kinds accepted here and in FlicFileFault are the same and have to be changed together.
      // Chunks before the faulty one have already been drawn.
      default: fault = "a chunk of a kind it does not play";
    }
    if (fault) return fault;
    c += csize;
  }
  return nullptr;
}

}  // namespace

uint16_t FlicMagicOf(const uint8_t* h) { return Get16(h + 4); }
// Read as signed, so a stored count above 32767 comes out negative and FlicFileFault refuses it as
// having no frame.
int32_t FlicFrames(const uint8_t* h) { return int16_t(Get16(h + OffFrames)); }
int32_t FlicWidth(const uint8_t* h) { return int16_t(Get16(h + OffWidth)); }
int32_t FlicHeight(const uint8_t* h) { return int16_t(Get16(h + OffHeight)); }
int32_t FlicFrameNo(const uint8_t* h) { return St(h, StFrameNo); }
int32_t FlicX(const uint8_t* h) { return St(h, StX); }
int32_t FlicY(const uint8_t* h) { return St(h, StY); }
int32_t FlicScale(const uint8_t* h) { return St(h, StScale); }
uint32_t FlicOFrame2(const uint8_t* h) { return Get32(h + OffOFrame2); }
uint32_t FlicNextFrame(const uint8_t* h) { return Get32(h + StNext); }
void SetFlicNextFrame(uint8_t* h, uint32_t offset) { SetSt(h, StNext, offset); }
uint32_t FlicSpoolSize(const uint8_t* h) { return Get32(h + StSpoolSize); }
uint32_t FlicSpoolHeld(const uint8_t* h) { return Get32(h + StSpoolHeld); }
void SetFlicSpoolSize(uint8_t* h, uint32_t n) { SetSt(h, StSpoolSize, n); }
void SetFlicSpoolHeld(uint8_t* h, uint32_t n) { SetSt(h, StSpoolHeld, n); }
bool FlicSpoolWrap(const uint8_t* h) { return St(h, StWrap) != 0; }
void SetFlicSpoolWrap(uint8_t* h, bool on) { SetSt(h, StWrap, on ? 1 : 0); }

const char* FlicFileFault(const uint8_t* file, uint32_t length) {
  if (length < uint32_t(FlicHeaderSize)) return "shorter than a header";
  if (Get16(file + 4) != FlicMagic) return "not a FLC file";
  const int32_t w = int16_t(Get16(file + OffWidth)), h = int16_t(Get16(file + OffHeight));
  if (w <= 0 || h <= 0 || w > ScreenWidth || h > ScreenHeight) return "a picture size outside the screen";
  const int32_t frames = int16_t(Get16(file + OffFrames));
  if (frames <= 0) return "no frame";
  uint32_t at = FlicHeaderSize;
  if (length - at >= ChunkHead && Get16(file + at + 4) == FlicPrefix) {
    const uint32_t size = Get32(file + at);
    // Compared with the space left instead of adding to at, because a huge size would wrap the
    // 32-bit sum and pass. The frame and chunk tests below do the same.
    if (size < ChunkHead || size > length - at) return "a prefix chunk outside the file";
    at += size;
  }
  // The ring frame after the counted ones is not covered here; PlayFlicFrames tests its bounds
  // when it gets there.
  for (int32_t f = 0; f < frames; f++) {
    if (length - at < FrameHead) return "a frame outside the file";
    const uint32_t size = Get32(file + at);
    if (size < FrameHead || size > length - at) return "a frame outside the file";
    const int32_t chunks = int16_t(Get16(file + at + 6));
    if (chunks < 0) return "a negative chunk count";
    uint32_t c = at + FrameHead;
    for (int32_t k = 0; k < chunks; k++) {
      if (at + size - c < ChunkHead) return "more chunks than a frame holds";
      const uint32_t csize = Get32(file + c);
      if (csize < ChunkHead || csize > at + size - c) return "a chunk size outside its frame";
      switch (Get16(file + c + 4)) {
        case FlicColour256: case FlicColour64: case FlicDeltaFlc: case FlicByteRun: case FlicFliCopy:
        case FlicPostageStamp: break;
        default: return "a chunk of a kind it does not play";
      }
      c += csize;
    }
    at += size;
  }
  return nullptr;
}

namespace {
std::set<std::string> LoggedDamage;  // one line a file
}  // namespace

void ForgetDamagedFlics() { LoggedDamage.clear(); }

void LogDamagedFlic(const char* name, const char* what) {
  const std::string shown = ShownPath(name);
  // insert reports whether the path is new, so the first fault found in a file is the one logged.
  if (!LoggedDamage.insert(shown).second) return;
  ErrLog("ERR.TXT", "%s is damaged (%s): it is left out", shown.c_str(), what);
}

uint8_t* LoadFlicChecked(const char* folder, const char* name, void* buffer) {
  uint8_t* file = LoadFile(folder, name, buffer, 0);
  uint32_t length;
  std::memcpy(&length, file - 4, 4);  // LoadFile keeps the length before the data
  const char* fault = FlicFileFault(file, length);
  if (!fault) return file;
  // The name is asked for and logged while the block is still loaded. The string built as a
  // fallback lives until the log call returns.
  const char* loaded = LoadedFileName(file);
  LogDamagedFlic(loaded ? loaded : (std::string(folder) + name + "FLC").c_str(), fault);
  // A buffer passed in stays the caller's, even when the file in it is refused.
  if (!buffer) FreeFile(file);
  return nullptr;
}

bool FlicStopped(const uint8_t* h) { return St(h, StStopped) != 0; }

void StartFlic(uint8_t* header, int32_t x, int32_t y, int32_t flags, int32_t table, uint8_t* frames) {
  SetSt(header, StStopped, 0);
  // Has to come before Base, Limit and Damaged, which all look at the source stored in the header.
  SetSource(header, frames);
  if (Get16(header + 4) != FlicMagic || (frames && Get16(frames + 4) != FlicMagic)) {
    Damaged(header, "not a FLC file", 0);
    return;
  }
  uint8_t* base = Base(header);
  if (FlicWidth(header) <= 0 || FlicHeight(header) <= 0 || FlicWidth(header) > ScreenWidth ||
      FlicHeight(header) > ScreenHeight) {
    Damaged(header, "a picture size outside the screen", 0);
    return;
  }

  uint32_t first = FlicHeaderSize;
  const uint32_t limit = Limit(header);
  if (limit >= first + ChunkHead && Get16(base + first + 4) == FlicPrefix) {
    const uint32_t size = Get32(base + first);
    // With the spool buffer the limit is the data held, so the spooler must have read the whole
    // prefix chunk before the start. A prefix of 100 bytes puts the first frame at 228.
    if (size < ChunkHead || size > limit - first) {
      Damaged(header, "a prefix chunk outside the file", 0);
      return;
    }
    first += size;
  }
  // The view panel's picture is 140 rows high.
  if (x == 652 && y == 454 && FlicHeight(header) > 140) {
    // Written into the header itself, so the cut lasts for later frames and starts of this header.
    // The decoders take their row count from it.
    header[OffHeight] = 140;
    header[OffHeight + 1] = 0;
  }
  SetSt(header, StFrameNo, 0);
  SetFlicNextFrame(header, first);
  const int32_t scale = (flags & FlicDoubleSize) ? 2 : 1;
  // Centring uses the scaled size: 320 pixels doubled on an 800-wide screen start at (800 - 640) /
  // 2 = 80.
  if (x < 0) x = (ScreenWidth - scale * FlicWidth(header)) / 2;
  if (y < 0) y = (ScreenHeight - scale * FlicHeight(header)) / 2;
  SetSt(header, StX, uint32_t(x));
  SetSt(header, StY, uint32_t(y));
  SetSt(header, StFlags, uint32_t(flags));
  SetFlicSpoolWrap(header, false);
  SetSt(header, StScale, uint32_t(scale));
  if (table < 0 || table >= ColourTableCount) table = FlicDefaultSlot;
  SetSt(header, StTable, uint32_t(table));
  FlicColourTable = ColourTable(table);
  // Last, because the decoding reads the state set above.
  PlayFlicFrames(header, 0, 1, flags);
}

void PlayFlicFrames(uint8_t* header, int32_t, int32_t count, int32_t) {
  if (!header) return;
  uint8_t* base = Base(header);
  for (int32_t n = 0; n < count && !FlicStopped(header); n++) {
    const uint32_t at = FlicNextFrame(header);
    const uint32_t limit = Limit(header);
    const int32_t frameNo = FlicFrameNo(header) + 1;
    // Without four bytes to read, the size counts as 0, which makes held false.
    const uint32_t size = at <= limit && limit - at >= 4 ? Get32(base + at) : 0;
    // at <= limit is tested first, as the unsigned limit - at would otherwise wrap to a huge
    // value.
    const bool held = at <= limit && limit - at >= FrameHead && size >= FrameHead && size <= limit - at;
    if (!held) {
      if (header == SpoolBuffer) {
        // Not treated as damage here: the spooler gets the offset and the size, 0 when unknown.
        // The position stays unchanged, so the same frame can be tried again.
        SpoolFrameNotHeld(at, size);
        return;
      }
      Damaged(header, "a frame outside the file", frameNo);
      return;
    }
    FlicColourTable = ColourTable(St(header, StTable));
    if (const char* fault = DecodeFrame(header, base + at, size)) {
      Damaged(header, fault, frameNo);
      return;
    }
    SetFlicNextFrame(header, at + size);
    SetSt(header, StFrameNo, uint32_t(frameNo));
    // With 10 frames the 11th decoded is the ring frame, which brings the picture back to frame 1.
    // The number becomes 1 and the next offset the loop frame's, read from the base because the
    // offset belongs to the file holding the frames.
    if (frameNo > FlicFrames(header)) {  // the ring frame: back to the loop frame
      SetSt(header, StFrameNo, 1);
      SetFlicSpoolWrap(header, true);
      SetFlicNextFrame(header, FlicOFrame2(base));
      if (header == SpoolBuffer) fRedrawScreen = 1;
    }
    const int32_t s = St(header, StScale);
    AddUpdateRect(St(header, StX), St(header, StY), s * FlicWidth(header), s * FlicHeight(header));
  }
}

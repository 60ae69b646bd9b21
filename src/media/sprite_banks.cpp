/*
 * Loads sprite files into a table of banks and turns sprite numbers into pointers to sprite
 * headers. A number holds its index in the low 13 bits and its bank in the ten bits above. Files
 * enter through RegisterSpriteFile, which checks the offsets, palette and rows once, so that the
 * lookups need to test only bank and index. GetSprite also leaves the bank's colours and shadow
 * flag in the CurrSprite globals. Composite frames get their boxes from the loaded sprites, so
 * they are measured after loading and again when a chapter replaces the level banks.
 */
#include "media/sprite_banks.h"

#include <cstdio>
#include <cstring>

#include "media/colour_tables.h"
#include "media/flic.h"
#include "media/fonts.h"
#include "media/sprite_numbers.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "platform/packed_file.h"
#include "platform/paths.h"

SpriteBank SpriteBanks[SpriteBankCount];
int32_t CurrSpriteShadow;
uint16_t* CurrSpriteColours;
int32_t CurrSpriteSlot;
const uint8_t* CurrSpriteFileEnd;
uint32_t SpriteFileGeneration;
uint8_t* StatusAnimation;
uint8_t* VPWindowPicture;

static uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The length stands in the four bytes before the data, so this takes only the start of a loaded
// file, not a pointer into it.
static uint32_t FileLength(const uint8_t* file) { return ReadU32(file - 4); }

// True when n run-length rows of width w starting at pos end inside len; *end
// receives the offset after the last row.
static bool RunLengthRowsFit(const uint8_t* f, uint64_t pos, uint64_t len, int32_t w, int32_t h) {
  // A non-zero byte covers one pixel; a zero byte is followed by a count of pixels to pass over.
  // For a width of 10 the bytes 5, 0, 9 make a full row, 1 + 9. A count of 0 covers nothing but
  // still moves pos, so the loop ends at len at the latest.
  for (int32_t row = 0; row < h; row++) {
    int32_t covered = 0;
    while (covered < w) {
      if (pos >= len) return false;
      uint8_t b = f[pos++];
      if (b) {
        covered++;
      } else {
        if (pos >= len) return false;
        covered += f[pos++];
      }
    }
  }
  return true;
}

static bool SpriteFits(const uint8_t* f, uint32_t len, uint32_t off, SpriteRowForm form) {
  // The sum is made in 64 bits, as an offset near the 32-bit limit would otherwise wrap and seem
  // to fit.
  if (static_cast<uint64_t>(off) + 8 > len) return false;
  const int16_t w = static_cast<int16_t>(f[off + 4] | f[off + 5] << 8);
  const int16_t h = static_cast<int16_t>(f[off + 6] | f[off + 7] << 8);
  if (w < 0 || h < 0) return false;
  const uint64_t rows = static_cast<uint64_t>(off) + 8;
  switch (form) {
    case RowsBits:
      // One-bit rows are padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes a row.
      return rows + static_cast<uint64_t>(h) * ((w + 7) / 8) <= len;
    case RowsRaw:
      return rows + static_cast<uint64_t>(h) * w <= len;
    default:
      return RunLengthRowsFit(f, rows, len, w, h);
  }
}

// The row form of entry i of the fonts file: fonts 1 and 5 are run-length
// colour glyphs, the others one-bit masks of at most 32 pixels.
static SpriteRowForm GlyphForm(uint32_t i) {
  uint32_t font = i / spr::FontGlyphs;
  if (font >= static_cast<uint32_t>(spr::FontCount)) return RowsRunLength;
  return FontHasColourGlyphs(static_cast<int32_t>(font)) ? RowsRunLength : RowsBits;
}

// Reads the sprite's header without a bounds test, so SpriteFits must have passed first.
static bool GlyphWidthFits(const uint8_t* f, uint32_t off, uint32_t i) {
  if (GlyphForm(i) != RowsBits) return true;
  const int16_t w = static_cast<int16_t>(f[off + 4] | f[off + 5] << 8);
  return w <= 32;
}

// Checks the whole file: the offsets table, the palette and every sprite's rows.
static bool SpriteFileValid(const uint8_t* f, uint32_t count, SpriteRowForm form) {
  const uint32_t len = FileLength(f);
  // The table is the count, one offset for each sprite and the palette offset: 16 bytes for 2
  // sprites. The palette itself is 256 colours of 3 bytes, and an offset of 0 means there is none.
  const uint64_t tableEnd = 4 + 4ull * count + 4;
  if (tableEnd > len) return false;
  const uint32_t palette = ReadU32(f + 4 + 4 * count);
  if (palette && static_cast<uint64_t>(palette) + 768 > len) return false;
  for (uint32_t i = 0; i < count; i++) {
    const uint32_t off = ReadU32(f + 4 + 4 * i);
    // An offset of 0 is an empty entry, for which SpriteAt returns null.
    if (!off) continue;
    const SpriteRowForm rows = form == RowsGlyphs ? GlyphForm(i) : form;
    if (!SpriteFits(f, len, off, rows)) return false;
    if (form == RowsGlyphs && !GlyphWidthFits(f, off, i)) return false;
  }
  return true;
}

// The head, the file as the data folder shows it (when it was loaded from
// one) and what to do.
[[noreturn]] static void SpriteFileFatal(const char* head, const uint8_t* file, const char* name) {
  const char* loaded = file ? LoadedFileName(file) : nullptr;
  MsgCopy(head);
  MsgAppend(loaded ? ShownPath(loaded).c_str() : name ? name : "(unnamed)");
  MsgAppend("; ");
  MsgAppend(DataSetAdvice);
  FatalError(ErrorMsg, 0);
}

[[noreturn]] static void DamagedSpriteFile(const uint8_t* file, const char* name) {
  SpriteFileFatal("Damaged sprite file ", file, name);
}

// The sign of code tells who owns the memory: from 0 up the bank frees the file later, below 0 it
// only borrows it. The magnitude gives the bank, so 24576 and -24576 both mean bank 3 (3 * 8192).
// The negation is done unsigned because the lowest int32_t has no positive counterpart.
int32_t RegisterSpriteFile(uint8_t* file, int32_t code, int32_t shadow, int32_t colourSlot, int32_t stainSlot,
                           int32_t recolourSlot, SpriteRowForm rows, const char* name) {
  const uint32_t magnitude = code < 0 ? 0u - static_cast<uint32_t>(code) : static_cast<uint32_t>(code);
  const int32_t bank = static_cast<int32_t>((magnitude & 0x7FFFFF) >> 13);
  if (bank >= SpriteBankCount) FatalError("Illegal Sprite Slot to be loaded", 0);
  SpriteBank& b = SpriteBanks[bank];
  SpriteFileGeneration++;
  // A bank that is loaded again releases its old file, unless the same block is being registered
  // once more and is still needed.
  if (b.pData && b.fOwnsFile && b.pData != file) FreeFile(b.pData);
  b.pData = nullptr;
  b.nSprites = 0;
  if (!file || FileLength(file) < 4) DamagedSpriteFile(file, name);
  const uint32_t count = ReadU32(file);
  b.pData = file;
  b.fOwnsFile = code >= 0;
  if (count > MaxSpritesInFile) SpriteFileFatal("Too many sprites in database file ", file, name);
  if (rows == RowsAuto) rows = shadow ? RowsBits : RowsRunLength;
  if (!SpriteFileValid(file, count, rows)) {
    b.pData = nullptr;
    DamagedSpriteFile(file, name);
  }
  // Set only after the whole file has passed, because the lookups accept an index on the strength
  // of this count.
  b.nSprites = count;
  b.fShadow = shadow ? 1 : 0;
  b.colourSlot = colourSlot;
  b.pColours = ColourTables ? ColourTable(colourSlot) : nullptr;
  const uint32_t palette = ReadU32(file + 4 + 4 * count);
  if (palette && ColourTables) {
    uint8_t* rgb = file + palette;
    SetPaletteLUT(rgb, colourSlot, 256);
    if (stainSlot >= 0) StainPalette(colourSlot, stainSlot);
    if (recolourSlot >= 0) {
      // Recoloured in a copy: the palette may share bytes with checked sprite rows.
      uint8_t grey[768];
      std::memcpy(grey, rgb, sizeof grey);
      RecolourPalette(grey, recolourSlot);
    }
  }
  return bank;
}

// Works only for a file that is registered in a bank; an unknown pointer is left alone and not
// freed. Borrowed memory is dropped from the bank but stays with its owner.
void FreeSpriteFile(uint8_t* file) {
  if (!file) return;
  for (SpriteBank& b : SpriteBanks) {
    if (b.pData != file) continue;
    SpriteFileGeneration++;
    b.pData = nullptr;
    b.nSprites = 0;
    if (b.fOwnsFile) FreeFile(file);
    return;
  }
}

void FreeAllSpriteBanks() {
  for (SpriteBank& b : SpriteBanks)
    if (b.pData) FreeSpriteFile(b.pData);
}

// The index must already be below nSprites. The result points into the file and is valid only as
// long as the bank keeps it.
static const SpriteHeader* SpriteAt(const SpriteBank& b, uint32_t index) {
  const uint32_t off = ReadU32(b.pData + 4 + 4 * index);
  return off ? reinterpret_cast<const SpriteHeader*>(b.pData + off) : nullptr;
}

// Number 24581 is bank 3, sprite 5 (3 * 8192 + 5); bits above 0x7FFFFF are flags and are masked
// off. An illegal number is recorded in ErrorText and ErrorValue and replaced by sprite 0 of bank
// 0. Callers must still expect null, for an empty table entry or an empty bank 0.
const SpriteHeader* GetSprite(int32_t id) {
  uint32_t bank = (static_cast<uint32_t>(id) & 0x7FFFFF) >> 13;
  uint32_t index = static_cast<uint32_t>(id) & 0x1FFF;
  if (bank >= static_cast<uint32_t>(SpriteBankCount) || index >= SpriteBanks[bank].nSprites) {
    ErrorText = "Attempt to print illegal sprite no.";
    ErrorValue = index;
    bank = 0;
    index = 0;
  }
  const SpriteBank& b = SpriteBanks[bank];
  CurrSpriteShadow = static_cast<int32_t>(b.fShadow);
  CurrSpriteColours = b.pColours;
  CurrSpriteSlot = b.colourSlot;
  if (index >= b.nSprites) return nullptr;  // bank 0 itself empty
  CurrSpriteFileEnd = b.pData + FileLength(b.pData);
  return SpriteAt(b, index);
}

// The same lookup with no side effects: null instead of a substitute, no recorded error, and the
// CurrSprite globals untouched.
const SpriteHeader* SpriteOf(int32_t id) {
  const uint32_t bank = (static_cast<uint32_t>(id) & 0x7FFFFF) >> 13;
  const uint32_t index = static_cast<uint32_t>(id) & 0x1FFF;
  if (bank >= static_cast<uint32_t>(SpriteBankCount) || index >= SpriteBanks[bank].nSprites) return nullptr;
  return SpriteAt(SpriteBanks[bank], index);
}

// ---- Composite frames ----

void CalcSpriteGroupBounds() {
  // Parts in banks not loaded yet are measured on the stand-in sprite; that is
  // expected here and leaves no recorded error behind.
  const char* const text = ErrorText;
  const uint32_t value = ErrorValue;
  int32_t n = 0;
  for (; FrameTable[n].pParts; n++) {
    FrameBounds* bounds = FrameTable[n].pBounds;
    // Four times -1 marks a box as not measured. Others are kept, so a repeated call fills in only
    // what is still open.
    if (!bounds || bounds->x != -1 || bounds->y != -1 || bounds->w != -1 || bounds->h != -1) continue;
    int32_t left = 1024, top = 1024, right = -1024, bottom = -1024;
    for (const FramePart* p = FrameTable[n].pParts; p->id != 0xFFFFFFFFu; p++) {
      const SpriteHeader* s = GetSprite(static_cast<int32_t>(p->id));
      if (!s) continue;
      int32_t l = p->dx + s->xoff;
      int32_t r = l + s->width;
      // With dx 10, xoff -5 and width 20 a plain part spans 5 to 25; mirrored it spans -5 to 16.
      if (p->id & 0x10000000) {
        // A mirrored image covers dx - xoff - width + 1 .. dx - xoff; the box
        // takes one column more on the left as well, so it holds both readings.
        l = p->dx - s->xoff - s->width;
        r = l + s->width + 1;
      }
      const int32_t t = p->dy + s->yoff;
      if (l < left) left = l;
      if (t < top) top = t;
      if (r > right) right = r;
      if (t + s->height > bottom) bottom = t + s->height;
    }
    // When no part gave a sprite, left is still 1024 and right -1024; the box keeps its -1 marks
    // and can be measured later.
    if (left < right) *bounds = {left, top, right - left, bottom - top};
  }
  FrameCount = n;
  ErrorText = text;
  ErrorValue = value;
}

// Gives the negated centre of a sprite or, from 0x400000 up, of a composite frame's box, so adding
// it to a point centres the image there. With xoff -5 and width 20 the centre is 5 and x becomes
// -5, or 5 when the mirror bit is set. Number 0 and unknown frames give 0, 0, and either output
// pointer may be null.
void SpriteHotSpot(int32_t id, int32_t* x, int32_t* y) {
  int32_t cx = 0, cy = 0;
  const uint32_t v = static_cast<uint32_t>(id) & 0x7FFFFF;
  if (id != 0) {
    if (v < 0x400000) {
      if (const SpriteHeader* s = GetSprite(id)) {
        cx = s->xoff + s->width / 2;
        cy = s->yoff + s->height / 2;
      }
    } else {
      const uint32_t n = v - 0x400000;
      if (n < static_cast<uint32_t>(FrameCount) && FrameTable[n].pBounds) {
        const FrameBounds& b = *FrameTable[n].pBounds;
        cx = b.x + b.w / 2;
        cy = b.y + b.h / 2;
      }
    }
    if (id & 0x10000000) cx = -cx;
  }
  if (x) *x = -cx;
  if (y) *y = -cy;
}

// ---- Loading ----

static void LoadSpriteFile(const char* name, int32_t code, int32_t shadow, int32_t colourSlot, int32_t stainSlot,
                           int32_t recolourSlot, SpriteRowForm rows = RowsAuto) {
  uint8_t* file = LoadFile(DataDir, name, nullptr, 0);
  RegisterSpriteFile(file, code, shadow, colourSlot, stainSlot, recolourSlot, rows, name);
}

// Each file number takes two banks, pictures then shadows, and two colour slots, plain then
// stained. From slot 94 the first pair uses 94 and 95, the second 96 and 97. lastCode is the
// picture bank of the last file and is itself loaded.
void LoadNumberedSprites(const char* prefix, int32_t firstCode, int32_t lastCode, int32_t firstSlot) {
  char name[64];
  int32_t slot = firstSlot;
  for (int32_t n = 1, code = firstCode; code <= lastCode; n++, code += 2 * spr::BankSize, slot += 2) {
    std::snprintf(name, sizeof name, "%s%02i.SPR", prefix, n);
    LoadSpriteFile(name, code, 0, slot, slot + 1, -1);
    std::snprintf(name, sizeof name, "%s%02i.SHD", prefix, n);
    LoadSpriteFile(name, code + spr::BankSize, 1, slot, -1, -1);  // the shadows in the next bank
  }
}

struct StartupFile {
  const char* name;
  int32_t bank, shadow, colourSlot, stainSlot, recolourSlot;
};

static const StartupFile StartupFiles[] = {
    {"OBJECTS.SPR", spr::BankObjects, 0, 54, -1, -1},
    {"OBJECTS.SHD", spr::BankObjectShadows, 1, 54, -1, -1},
    {"OBJ02.SPR", spr::BankObj02, 0, 160, 161, -1},
    {"OBJ02.SHD", spr::BankObj02 + 1, 1, 160, -1, -1},
    {"OBJ04.SPR", spr::BankObj04, 0, 164, 165, -1},
    {"OBJ04.SHD", spr::BankObj04 + 1, 1, 164, -1, -1},
    {"OBJ05.SPR", spr::BankObj05, 0, 166, -1, -1},
    {"OBJ06.SPR", spr::BankObj06, 0, 167, -1, 168},
    {"OBJ07.SPR", spr::BankObj07, 0, 169, -1, -1},
    {"OBJ08.SPR", spr::BankObj08, 0, 170, 171, -1},
    {"OBJ09.SPR", spr::BankObj09, 0, 172, 173, -1},
    {"OBJ09.SHD", spr::BankObj09 + 1, 1, 172, -1, -1},
    {"OBJ10.SPR", spr::BankObj10, 0, 174, -1, -1},
    {"OBJ11.SPR", spr::BankObj10 + 1, 0, 175, -1, -1},
    {"OBJ12.SPR", spr::BankObj10 + 2, 0, 176, -1, -1},
    {"OBJ13.SPR", spr::BankObj10 + 3, 0, 177, -1, -1},
    {"OBJ14.SPR", spr::BankObj10 + 4, 0, 178, -1, -1},
    {"MISC.SPR", spr::BankMisc, 0, 54, -1, -1},
    {"MEN.SPR", spr::BankMen, 0, 54, -1, -1},
    {"MEN2.SPR", spr::BankMen2, 0, 70, 71, -1},
    {"MENSHAD.SPR", spr::BankMenShad, 0, 70, 71, -1},
    {"MENSHAD.SHD", spr::BankMenShadows, 1, 70, 71, -1},
    {"STATUS.SPR", spr::BankStatus, 0, 88, -1, -1},
    {"STATUS2.SPR", spr::BankStatus2, 0, 54, -1, -1},
    {"BUTTONS.SPR", spr::BankButtons, 0, 86, -1, -1},
    {"BUTT2.SPR", spr::BankButt2, 0, 87, -1, -1},
};

void LoadSprites() {
  LoadSpriteFile("HOUSES.SPR", spr::Id(spr::BankHouses, 0), 0, 93, -1, -1);
  LoadSpriteFile("HOUSES.SHD", spr::Id(spr::BankHouses + 1, 0), 1, 93, -1, -1);
  LoadNumberedSprites("HOUSES", spr::Id(spr::BankHouses01, 0),
                      spr::Id(spr::BankHouses01 + 2 * (spr::HouseFileCount - 1), 0), 94);
  // The headquarters' file is drawn in the headquarters team colours.
  constexpr int32_t hqBank = spr::HouseBank(HK_HOMEBASE1);
  // This must follow the house files, because registering a file sets the bank's colour slot and
  // would undo the change.
  SpriteBanks[hqBank].colourSlot = 148;
  SpriteBanks[hqBank].pColours = ColourTables ? ColourTable(148) : nullptr;
  for (const StartupFile& f : StartupFiles)
    LoadSpriteFile(f.name, spr::Id(f.bank, 0), f.shadow, f.colourSlot, f.stainSlot, f.recolourSlot);
  LoadSpriteFile("FONTS.SPR", spr::Id(spr::BankFonts, 0), 0, 54, -1, -1, RowsGlyphs);
  InitFonts();
  LoadSpriteFile("MICE.SPR", spr::Id(spr::BankMice, 0), 0, 54, -1, -1, RowsRaw);
  StatusAnimation = LoadFlicChecked(FlicsDir, "STATUS.");
  VPWindowPicture = LoadFlicChecked(GfxDir, "ANIMWIND.");
  // Runs after the loads above so that parts are measured on their real sprites; frames using the
  // level banks are redone by RemeasureLevelFrames.
  CalcSpriteGroupBounds();
}

void FreePanelAnimations() {
  FreeFile(StatusAnimation);
  FreeFile(VPWindowPicture);
  StatusAnimation = VPWindowPicture = nullptr;
}

static const int32_t LevelBanks[4] = {spr::BankLevel1, spr::BankLevel1 + 1, spr::BankLevel2, spr::BankLevel2 + 1};

// Frames measured while a level bank was empty are measured again once the
// chapter's files are in.
static void RemeasureLevelFrames() {
  for (int32_t n = 0; FrameTable[n].pParts; n++) {
    FrameBounds* bounds = FrameTable[n].pBounds;
    if (!bounds) continue;
    // One part in a level bank is enough to reset the whole box to -1, without which
    // CalcSpriteGroupBounds would pass it over.
    for (const FramePart* p = FrameTable[n].pParts; p->id != 0xFFFFFFFFu; p++) {
      const int32_t bank = int32_t((p->id & 0x7FFFFF) / spr::BankSize);
      if (bank == LevelBanks[0] || bank == LevelBanks[1] || bank == LevelBanks[2] || bank == LevelBanks[3]) {
        *bounds = {-1, -1, -1, -1};
        break;
      }
    }
  }
  CalcSpriteGroupBounds();
}

// The names alternate pictures and shadows, so odd entries load as shadows. Each pair shares a
// colour slot, 158 or 162, and only its pictures get a stained one, 159 or 163. Files of the
// previous chapter still in these banks are freed as the new ones register.
void LoadLevelSpriteFiles(const char* const names[4]) {
  static const int32_t colour[4] = {158, 158, 162, 162};
  static const int32_t stain[4] = {159, -1, 163, -1};
  for (int i = 0; i < 4; i++) LoadSpriteFile(names[i], spr::Id(LevelBanks[i], 0), i & 1, colour[i], stain[i], -1);
  RemeasureLevelFrames();
}

// The name the map load knows it by.
void FreeChapterSprites() { FreeLevelSprites(); }

void FreeLevelSprites() {
  // A level bank that is already empty passes null, which FreeSpriteFile ignores.
  for (int32_t bank : LevelBanks) FreeSpriteFile(SpriteBanks[bank].pData);
}

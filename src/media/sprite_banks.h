// Sprite files (.SPR, .SHD), the 128 sprite banks, composite frames and hot spots.
#pragma once
#include <cstdint>

#include "media/sprite_numbers.h"

// The 8-byte header of every sprite; its rows follow it. Sprites lie at any
// offset of their file, so the header is read unaligned.
struct __attribute__((packed)) SpriteHeader {
  int16_t xoff, yoff;  // from the hot spot to the left column and the top row
  int16_t width, height;
};
static_assert(sizeof(SpriteHeader) == 8);

// The rows of a sprite, right after its header.
inline const uint8_t* SpriteRows(const SpriteHeader* s) { return reinterpret_cast<const uint8_t*>(s + 1); }

// A bank: one loaded sprite file with its colour table.
struct SpriteBank {
  uint8_t* pData;       // the loaded file; null = empty bank
  uint32_t nSprites;    // the file's count
  uint32_t fShadow;     // 1 = a .SHD, drawn by the shadow printers
  uint32_t fOwnsFile;   // 1 = the bank frees the file
  uint16_t* pColours;   // colour table of the bank; the next slot is its companion
  int32_t colourSlot;   // slot of pColours
};

// Banks, and the sprites a file may hold.
constexpr int32_t SpriteBankCount = 128;
constexpr uint32_t MaxSpritesInFile = 8192;
extern SpriteBank SpriteBanks[SpriteBankCount];  // indexed by bank number (spr::Bank...)

// How the rows of a file's sprites are laid out; registration checks them.
enum SpriteRowForm : int32_t {
  RowsAuto = 0,   // run-length rows, or bit rows for a shadow file
  RowsRunLength,  // ordinary sprites
  RowsBits,       // shadow sprites: (width + 7) / 8 bytes a row, bit 7 leftmost
  RowsRaw,        // pointer shapes: width x height bytes
  RowsGlyphs      // FONTS.SPR: each font's glyphs as masks or run-length rows
};

// Puts a loaded file (a LoadFile buffer, its length in the 4 bytes before it)
// into the bank of its code; a negative code keeps the file the caller's.
// A damaged file is fatal, naming the file when a name is given.
int32_t RegisterSpriteFile(uint8_t* file, int32_t code, int32_t shadow, int32_t colourSlot,
                           int32_t stainSlot, int32_t recolourSlot, SpriteRowForm rows = RowsAuto,
                           const char* name = nullptr);
// Empties the bank that holds the file, and frees the file when the bank owns it.
void FreeSpriteFile(uint8_t* file);
// Empties every bank.
void FreeAllSpriteBanks();

// The lookup: the sprite of an id, or null for an empty entry. A bad bank or
// index gives sprite 0 of bank 0 and records the index in ErrorText/ErrorValue.
// The bank's shadow flag and colour table become current.
const SpriteHeader* GetSprite(int32_t id);
// The sprite of an id without making its bank current: null for a bad or
// empty entry. Safe off the main thread while the banks stand.
const SpriteHeader* SpriteOf(int32_t id);
extern int32_t CurrSpriteShadow;
extern uint16_t* CurrSpriteColours;
extern int32_t CurrSpriteSlot;
extern const uint8_t* CurrSpriteFileEnd;  // the end of the file GetSprite last found a sprite in
extern uint32_t SpriteFileGeneration;     // counts the files registered and freed

// Composite frames: a run of parts ended by the id 0xFFFFFFFF.
struct FramePart {
  uint32_t id;
  int32_t dx, dy;
  int32_t depthStep;
};
struct FrameBounds {
  int32_t x, y, w, h;
};
struct FrameEntry {
  const FramePart* pParts;
  FrameBounds* pBounds;
};
extern FrameEntry FrameTable[];
extern int32_t FrameCount;

// Fills the bounds records of the composite frames and sets FrameCount.
void CalcSpriteGroupBounds();
void ResetFrameBounds();  // every bounds record back to unmeasured (-1)
// The offset from a sprite's or frame's middle to its hot spot.
void SpriteHotSpot(int32_t id, int32_t* x, int32_t* y);

// Start-up and chapter loads.
void LoadSprites();
// Loads PREFIXnn.SPR and .SHD from firstCode on, a bank pair apart, with their colour slots.
void LoadNumberedSprites(const char* prefix, int32_t firstCode, int32_t lastCode, int32_t firstSlot);
// Loads the four chapter object files into the level banks (the map load
// passes the current chapter's).
void LoadLevelSpriteFiles(const char* const names[4]);
// Empties the level banks.
void FreeLevelSprites();
// Empties the level banks, by the name the map load knows it by.
void FreeChapterSprites();

// The two animations LoadSprites keeps for the in-game screen.
extern uint8_t* StatusAnimation;  // "STATUS." from the FLIC folder
extern uint8_t* VPWindowPicture;  // "ANIMWIND." from the graphics folder
// Frees the two animations.
void FreePanelAnimations();

// FLIC animations (FLC, magic 0xAF12) decoded frame by frame into the work
// screen through one colour table.
//
// The player keeps an animation's state in the reserved bytes of its 128-byte
// header, so every copy of a header is a player of its own. The frames follow
// the header in memory (a LoadFile buffer or the spool buffer), or belong to
// another loaded animation (the frame source) whose frames a header copy plays.
// Every size, count, skip and run is checked against the frame and the
// picture: a damaged animation stops at the damaged frame (a spooled one is
// closed and counts as ended) with one line in the debug log naming it.
#pragma once
#include <cstdint>

// A FLIC file's header bytes, and the magic number in it.
constexpr int32_t FlicHeaderSize = 128;
constexpr uint16_t FlicMagic = 0xAF12;
constexpr int32_t FlicDefaultSlot = 51;  // colour table of a negative slot
constexpr int32_t FlicSpoolSlot = 52;    // colour table of the spooled animation

// Play flags the player reads.
constexpr int32_t FlicNoPalette = 0x8;    // palette chunks are skipped
constexpr int32_t FlicDoubleSize = 0x20;  // every pixel a 2 x 2 block

// Chunk types.
enum FlicChunk : uint16_t {
  FlicColour256 = 4,
  FlicDeltaFlc = 7,
  FlicColour64 = 11,
  FlicLc = 12,
  FlicBlack = 13,
  FlicByteRun = 15,
  FlicFliCopy = 16,
  FlicPostageStamp = 18,
  FlicPrefix = 0xF100,
};

// The colour table the decoders convert indexes through.
extern uint16_t* FlicColourTable;
// The team (0..4) whose colours the sprite set's team marks take after each
// palette chunk decoded; -1 keeps the animation's own.
extern int32_t FlicTeam;

// What is wrong with a whole FLC file's header, frames and chunks as laid out
// (the chunks' contents unchecked); null for one laid out right.
const char* FlicFileFault(const uint8_t* file, uint32_t length);
// A FLC file loaded whole (LoadFile into buffer, or allocated when buffer is
// null) and checked before anything plays it; a damaged one is left out with a
// line in the debug log (and freed when allocated): null.
uint8_t* LoadFlicChecked(const char* folder, const char* name, void* buffer = nullptr);
// Starts an animation at (x, y) and decodes its first frame. A negative x or
// y centres it in that direction; slot 0..187 picks the colour table (51 when
// negative); frames null: the frames follow this header, else they are those
// of the loaded animation `frames`.
void StartFlic(uint8_t* header, int32_t x, int32_t y, int32_t flags, int32_t table, uint8_t* frames);
// Decodes `count` frames at the animation's place; a null header or a
// stopped animation does nothing.
void PlayFlicFrames(uint8_t* header, int32_t, int32_t count, int32_t);
// The animation met damage and plays no more frames (until started again).
bool FlicStopped(const uint8_t* header);
// The debug log's line for a damaged animation the program goes on without:
// once a file, its path as the player's data folder shows it.
void LogDamagedFlic(const char* name, const char* what);
// A new start of the program: each damaged file is logged once again.
void ForgetDamagedFlics();

// The header fields and the player state.
uint16_t FlicMagicOf(const uint8_t* header);
int32_t FlicFrames(const uint8_t* header);      // frames without the ring frame
int32_t FlicWidth(const uint8_t* header);
int32_t FlicHeight(const uint8_t* header);
int32_t FlicFrameNo(const uint8_t* header);     // the frame last decoded, 0 before the first
int32_t FlicX(const uint8_t* header);
int32_t FlicY(const uint8_t* header);
int32_t FlicScale(const uint8_t* header);
uint32_t FlicOFrame2(const uint8_t* header);    // the loop frame's offset
uint32_t FlicNextFrame(const uint8_t* header);  // the next frame's offset from the frame base
void SetFlicNextFrame(uint8_t* header, uint32_t offset);
// The spooler's fields: capacity and valid bytes of the data area, and the
// wrap mark set each time the animation returns to its loop frame.
uint32_t FlicSpoolSize(const uint8_t* header);
uint32_t FlicSpoolHeld(const uint8_t* header);
void SetFlicSpoolSize(uint8_t* header, uint32_t n);
void SetFlicSpoolHeld(uint8_t* header, uint32_t n);
bool FlicSpoolWrap(const uint8_t* header);
void SetFlicSpoolWrap(uint8_t* header, bool on);

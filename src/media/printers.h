// The sprite, frame and shadow printers and the print state they read.
#pragma once
#include <cstdint>

#include "media/work_screen.h"

// Print state: callers set these before a print.
extern uint16_t* PrintTarget;  // WorkScreen or BackgroundBuffer
extern int32_t PrintPitch;     // bytes per target row
extern int32_t ClipLeft, ClipTop, ClipRight, ClipBottom;  // [left, right) x [top, bottom)
extern int32_t DepthOffset;    // depth byte of (x, y) is DepthMap[y * 832 + x - DepthOffset]
extern int32_t PrintDepth;     // depth of the next print in screen rows
extern int32_t PrintTeam;      // team colours of the next print; back to 1 after it
extern int32_t PrintColourShift;  // bytes added to the colour table; back to 0 after it
extern int32_t PartOffset;     // added to composite-frame parts flagged 0x40000000
extern int32_t fWriteDepth;
extern int32_t fNoDepthTest;
// Draw with the portable pixel loops even where the processor has wider ones.
extern int32_t fPortablePixels;
// While set, a sprite counts as cut (which picks its depth rule) where it
// crosses [ModeClipLeft, ModeClipRight); the clip rectangle only limits the
// pixels written. A part of a picture is then drawn as the whole would be.
extern int32_t fModeClip, ModeClipLeft, ModeClipRight;

// What a print of a sprite or composite frame at (x, y) and PrintDepth p does,
// drawing nothing: the box of its parts' pixels before clipping, one bit a
// part that the clip rectangle cuts across and one a part it shows, and
// whether every part's depth bytes follow p exactly (no part at the nearest
// or farthest depth, none left out for a depth below 0).
struct PrintExtent {
  int32_t left, top, right, bottom;  // right and bottom exclusive; empty when left >= right
  uint64_t cut, shown;
  bool linear;
};
PrintExtent MeasureFrame(int32_t id, int32_t x, int32_t y, int32_t p);

// Prints a sprite or composite frame with its hot spot at (x, y); returns the
// rectangle recorded in the restore list, or null.
REGN* PrintFrame(int32_t id, int32_t x, int32_t y);

// The depth byte of a print at PrintDepth p.
inline int32_t PrintDepthByte(int32_t p) { return ((p < 501 ? p : 501) >> 2) * 2 + 4; }

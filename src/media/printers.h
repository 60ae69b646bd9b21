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

// Prints a sprite or composite frame with its hot spot at (x, y); returns the
// rectangle recorded in the restore list, or null.
REGN* PrintFrame(int32_t id, int32_t x, int32_t y);

// The depth byte of a print at PrintDepth p.
inline int32_t PrintDepthByte(int32_t p) { return ((p < 501 ? p : 501) >> 2) * 2 + 4; }

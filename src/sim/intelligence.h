// Intelligence_prg, the character program: daily health, task checks, blows,
// the subaction loop over the action list, plot tracking and drawing.
//
// A subaction case runs on the character; it sets fetchNext when it is done
// and sets `again` when the next subaction should run in the same tick.
#pragma once
#include <cstdint>

#include "sim/subactions.h"
#include "world/oppn.h"

// The subaction names in number order (the command log prints them).
extern const char* const SatNames[SatCount];

// Runs one subaction case (numbers past the table do nothing).
void DispatchSat(OPPN* p, uint32_t sat, bool& again);

// The operand word at the list position; the position moves past it.
uint32_t ReadSatOperand(OPPN* p);
// A number operand less ActNumber; stops the program with `fatal` when it is negative.
int32_t ReadSatNumber(OPPN* p, const char* fatal);
// The list position moves back to the nearest satStartMove word at or before it.
void BackToStartMove(OPPN* p);
// The list word at the position, or satNone when the list has ended.
uint32_t NextSatWord(const OPPN* p);

// The texts infostr names: what a character is doing, for the debug display.
enum class InfoStr : int32_t { Stopped, RoadPos, GoOntoSite, GotoGate, Tube, OnSite, SiteOut, Attacking, Count };
// The text in the arena, ready for infostr.
Ref<const char> InfoText(InfoStr which);

// The owner team of the ground under a cell (the control map), 0..7.
int32_t GroundOwner(int32_t cx, int32_t cy);

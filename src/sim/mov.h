// The MOV movement interpreter.
#pragma once
#include <cstdint>

struct OPPN;

// Runs the object's MOV script up to and including one step.
void ProcessMov(OPPN* p);
// Starts the object's MOV script; null stops its movement. An address that is
// not the start of a MOV item of the script data stops it too, with an error.
void InitMov(OPPN* p, const uint16_t* script);
// Moves by (a, b) turned to the object's direction: 1: y += a, x += b;
// 2: x -= a, y += b; 3: y -= a, x += b; any other: x += a, y += b.
void MoveByDirection(OPPN* p, int32_t a, int32_t b);

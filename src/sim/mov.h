// The MOV movement interpreter.
#pragma once
#include <cstdint>

struct OPPN;

// Starts the object's MOV script; null stops its movement.
void InitMov(OPPN* p, const uint16_t* script);

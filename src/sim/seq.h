// The SEQ animation interpreter.
#pragma once
#include <cstdint>

struct OPPN;

// Starts the object's SEQ script; null stops its animation.
void InitSeq(OPPN* p, const uint16_t* script);

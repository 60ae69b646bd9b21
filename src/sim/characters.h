// Characters: experience, speeds and tools.
#pragma once
#include <cstdint>

struct OPPN;

// Experience for defeating `other`, or for the character's own work when null.
void AddExperience(OPPN* p, OPPN* other);
// Both speeds to the type's slowed speed; flags gain 0x10000.
void SetSlowMoveSpeed(OPPN* p);
// Gives a character a tool (-1: the type's default) and recomputes its force.
void SetOppnTool(OPPN* p, int32_t tool);

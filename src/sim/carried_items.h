// Carried items, gadgets and deliveries.
#pragma once

#include <cstdint>

struct OPPN;

// Drops every object the character carries.
void DropAllCarried(OPPN* p);
// Hands what the character carries to a team.
void DeliverCarried(OPPN* p, int32_t team);

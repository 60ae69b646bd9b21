// Carried items, gadgets and deliveries.
#pragma once

struct OPPN;

// Drops every object the character carries.
void DropAllCarried(OPPN* p);

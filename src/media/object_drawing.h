// Drawing the world's objects over the map view's background.
#pragma once
#include <cstdint>

struct OPPN;
struct REGN;

// Draws every object of the object list in list order, in two passes; returns 0.
int32_t PrintNME();
// Draws the objects whose flags & 0x3000000 equal pass (0x1000000 first, then 0).
void DrawOppnPass(uint32_t pass);
// Draws the number or text that the object's specialaction asks for at (x, y);
// returns the rectangle the object keeps as its pRegion.
REGN* DrawOppnOverlay(OPPN* p, int32_t x, int32_t y, REGN* rect);
// The character is the one shown at its house in this game step: this
// computer's view draws the house's count for its type over it in the next
// two frames (kept while the game stands still). Only the view keeps this, so
// every computer's world stays the same whatever it draws.
void ShowInsideCount(const OPPN* k);
// Forgets every object's drawn rectangle and asks for the map to be drawn again.
void ClearOppnRegions();

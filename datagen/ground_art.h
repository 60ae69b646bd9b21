// The maps' ground tiles drawn from the art set's one-cell textures.
#pragma once
#include <cstdint>
#include <vector>

// What a ground tile shows.
enum class Ground { None, Grass, Grass2, Road, RoadLine, Paving, Kerb, Earth, Earth2, Gravel, Lawn, Flowers, Site, Water, Verge, Verge2, Border };

// The tiles (256 pixels each, in the tile order of rows 4, 8 .. 32 .. 8, 4
// pixels wide) and the map palette (768 bytes) for the grounds listed; false
// when the art it needs is missing.
bool ArtGroundTiles(const std::vector<Ground>& grounds, std::vector<uint8_t>& tiles, std::vector<uint8_t>& palette);

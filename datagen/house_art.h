// The houses drawn from the art set's renders: which render each house kind
// takes, and its pictures scaled onto the kind's footprint.
#pragma once
#include <string>

#include "art.h"

// The render a house kind's house picture is made from ("" for none).
std::string HouseRenderOf(int kind);
// The kind's house, building site or ruin picture (entries 0, 2 and 3 of the
// kind in its house file) from the art set, hot spot at the bottom corner of
// the front cell; false when the art it needs is missing.
bool ArtHousePicture(int kind, int entry, ColourPicture& out);
// A tree of the set (variants 0..2) in the base palette's colours, standing
// on its hot spot; false when the art is missing.
bool ArtTreePicture(int variant, Picture& out);
// A cell of park (with a pond when lake is set) in the base palette's
// colours, centred on its hot spot; false when the art is missing.
bool ArtParkPicture(bool lake, Picture& out);

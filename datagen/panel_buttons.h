// The control panel's button pictures.
#pragma once
#include <cstdint>

#include "sprite_file.h"

// A button face of the size: raised, pressed while held, darker with a lit strip while on.
Picture ButtonFaceState(int w, int h, bool held, bool on, uint8_t (*col)(int, int, int, int));
// The faces of BUTTONS.SPR in their four states, and the panel row's pictures.
void PutButtonFaces(SpriteFile& f, uint8_t (*col)(int, int, int, int));
// The gadget pages' captions of STATUS.SPR.
void PutPageCaptions(SpriteFile& f, uint8_t (*col)(int, int, int, int));

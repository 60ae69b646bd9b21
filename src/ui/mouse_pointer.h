// The software mouse pointer.
#pragma once

struct SpriteHeader;
struct MousePointerObject;
extern MousePointerObject* MousePointer;

// Takes the sprite as the pointer's shape when it is under 129 x 49 and differs
// from the current one.
void MouseSetShape(MousePointerObject* pointer, const SpriteHeader* shape);
void MouseShow(MousePointerObject* pointer);

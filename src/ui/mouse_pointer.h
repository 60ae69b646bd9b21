// The software mouse pointer drawn into the work screen.
#pragma once

struct SpriteHeader;
struct MousePointerObject;
extern MousePointerObject* MousePointer;

// Puts back the pixels saved under the pointer, so that the work screen holds
// no pointer after the frame is presented.
void RestoreUnderMousePointer();

// Takes the sprite as the pointer's shape when it is under 129 x 49 and differs
// from the current one.
void MouseSetShape(MousePointerObject* pointer, const SpriteHeader* shape);
void MouseShow(MousePointerObject* pointer);

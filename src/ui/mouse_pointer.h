// The software mouse pointer.
#pragma once
#include <cstdint>

struct MousePointerObject;

extern MousePointerObject* MousePointer;  // null until created

// A new pointer object (null when memory is short); its status is -1 when it
// is ready for use.
MousePointerObject* MousePointerInit();
int32_t MousePointerStatus(const MousePointerObject* pointer);
// Hides the pointer when it is shown and releases the object.
void MousePointerDelete(MousePointerObject* pointer);
void MouseReset(MousePointerObject* pointer);
void MouseSetPos(MousePointerObject* pointer, int32_t x, int32_t y);

// Pumps messages, follows the mouse position and redraws the pointer.
void MouseUpdate(MousePointerObject* pointer);
void MouseHide(MousePointerObject* pointer);
// The pointer's picture becomes that sprite; 0 clears it.
void SetPointerPicture(int32_t sprite_id);

struct SpriteHeader;

// Puts back the pixels saved under the pointer, so that the work screen holds
// no pointer after the frame is presented.
void RestoreUnderMousePointer();

// Takes the sprite as the pointer's shape when it is under 129 x 49 and differs
// from the current one.
void MouseSetShape(MousePointerObject* pointer, const SpriteHeader* shape);
void MouseShow(MousePointerObject* pointer);

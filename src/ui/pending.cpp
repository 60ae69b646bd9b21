// Placeholder bodies for functions that later work fills in.
#include "ui/mouse_pointer.h"

void RestoreUnderMousePointer() {}

MousePointerObject* MousePointer;
void MouseSetShape(MousePointerObject*, const SpriteHeader*) {}
void MouseShow(MousePointerObject*) {}

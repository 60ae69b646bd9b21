// Placeholder bodies for functions that later work fills in.
#include "ui/mouse_pointer.h"

MousePointerObject* MousePointer;
void MouseSetShape(MousePointerObject*, const SpriteHeader*) {}
void MouseShow(MousePointerObject*) {}

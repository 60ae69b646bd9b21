// The software mouse pointer.
#pragma once
#include <atomic>
#include <cstdint>

struct SpriteHeader;
struct BUTTON;

// A pointer image: hot-spot offsets (added to the position), size, then
// width x height colour indices, 0 transparent. It lies inside a sprite file
// at any offset, so it is packed like the sprite header.
struct __attribute__((packed)) PointerShape {
  int16_t xoff, yoff;
  int16_t width, height;
};

struct MousePointerObject {
  BUTTON* buttons;        // first record of the first active button list
  int32_t status;         // -1 ready, 0 not usable
  uint32_t buttonState;
  uint32_t count;
  int32_t x, y;
  int32_t xMin, xMax, yMin, yMax;  // inclusive limits
  int32_t rawLimits[4];
  int32_t xRatio, yRatio;
  int32_t hideCount;      // 0 visible
  int32_t pendingShow;
  const PointerShape* shape;
  uint32_t savedWidth, savedHeight;
  uint32_t shapeStride;
  uint16_t saveUnder[128 * 48];
  int32_t savedX, savedY;
  const uint8_t* savedSource;  // null: nothing drawn
  int32_t hoveredCode;    // code of the button under the pointer, 0 none
  BUTTON* hovered;
  int32_t offsetX, offsetY;  // position inside the hovered button
  uint32_t edgeFlags;     // set when clamped: 1 left, 2 right, 4 top, 8 bottom
  const PointerShape* shapeOverride;
  const PointerShape* animatedFrame;
};

constexpr uint32_t EdgeLeft = 1, EdgeRight = 2, EdgeTop = 4, EdgeBottom = 8;

extern std::atomic<MousePointerObject*> MousePointer;  // null until created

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

// Draws the pointer into the work screen, saving what lies under it.
void DrawMousePointer();
// Puts back the pixels saved under the pointer, so that the work screen holds
// no pointer after the frame is presented.
void RestoreUnderMousePointer();

// Takes the sprite as the pointer's shape when it is under 129 x 49 and differs
// from the current one.
void MouseSetShape(MousePointerObject* pointer, const SpriteHeader* shape);
void MouseShow(MousePointerObject* pointer);

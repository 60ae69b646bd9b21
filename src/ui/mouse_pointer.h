// The software mouse pointer: position and limits, button queries, show and
// hide counting, the pointer image with the pixels saved under it, and the
// search for the button under the pointer.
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

// The colour indices of a shape, row by row.
inline const uint8_t* ShapePixels(const PointerShape* s) { return reinterpret_cast<const uint8_t*>(s + 1); }

constexpr int32_t PointerMaxWidth = 128, PointerMaxHeight = 48;  // the save-under buffer's size

// The mouse pointer: its buttons, shape, position, edges and save-under.
struct MousePointerObject {
  BUTTON* buttons;        // first record of the first active button list
  int32_t status;         // -1 ready, 0 not usable
  uint32_t buttonState;   // result of the button queries: the asked button's state bit
  uint32_t count;         // result: the asked button's press or release count
  int32_t x, y;
  int32_t xMin, xMax, yMin, yMax;  // inclusive limits
  int32_t rawLimits[4];   // the limits times the ratios (kept, not used)
  int32_t xRatio, yRatio; // divisors from raw to screen pixels
  int32_t hideCount;      // 0 visible
  int32_t pendingShow;    // always 0
  const PointerShape* shape;  // the normal image
  uint32_t savedWidth, savedHeight;  // the rectangle last drawn, after clipping
  uint32_t shapeStride;   // row width of the shape last drawn
  uint16_t* saveUnder;    // PointerMaxWidth x PointerMaxHeight pixels under the last drawing
  int32_t savedX, savedY;
  const uint8_t* savedSource;  // first shape byte of the last drawing; null: nothing drawn
  int32_t hoveredCode;    // code of the button under the pointer, 0 none
  BUTTON* hovered;
  int32_t offsetX, offsetY;  // position inside the hovered button
  uint32_t edgeFlags;     // set when clamped: 1 left, 2 right, 4 top, 8 bottom; cleared by their readers
  const PointerShape* shapeOverride;  // the action pointer, used over the normal shape
  std::atomic<const PointerShape*> animatedFrame;  // used before everything else; the clock tick steps it
};

// Edges of the screen the pointer touches.
constexpr uint32_t EdgeLeft = 1, EdgeRight = 2, EdgeTop = 4, EdgeBottom = 8;

extern std::atomic<MousePointerObject*> MousePointer;  // null until created

// The colour table the pointer is drawn through; null: the pointer palette's slot.
extern const uint16_t* PointerColourTable;
// The 15 x 16 cross-hair used until the sprites are loaded.
extern const PointerShape* const DefaultPointerShape;
// The area the pointer may be drawn in: [x0, x1) x [y0, y1).
struct PointerClipRect {
  int32_t x0, y0, x1, y1;
};
extern PointerClipRect PointerClip;

// Pictures of the pointer sprite file (MICE.SPR, bank 87) by index.
enum PointerPicture : int32_t {
  ptrEdgeTop = 0,  // the arrows of the screen edges and corners
  ptrEdgeBottom = 1,
  ptrEdgeLeft = 2,
  ptrEdgeRight = 3,
  ptrCornerTopLeft = 4,
  ptrCornerTopRight = 5,
  ptrCornerBottomRight = 6,
  ptrCornerBottomLeft = 7,
  ptrRefusedA = 12,  // the refusal animation alternates these two
  ptrRefusedB = 13,
  ptrMapView = 14,   // over the map view
  ptrArrow = 15,     // the normal pointer
  ptrButton = 16,    // over a button
  ptrHouse = 17,     // over a house with nothing to act on
  ptrGroup = 18,     // several characters selected
  ptrDemolish = 19,  // the three answers of the demolish order
  ptrDemolishHouse = 20,
  ptrDemolishItem = 21,
  ptrHouseGroup = 22,
  ptrEnterFirst = 23,    // 23..27: into a complete house
  ptrSiteFirst = 28,     // 28..32: onto a building site
  ptrRunFirst = 33,      // 33..37
  ptrAttackFirst = 38,   // 38..42: attack a house
  ptrPauseFirst = 43,    // 43..56: the pause (busy) pictures
  ptrPauseCount = 14,
  ptrOrderRefused = 57,  // an order the place refuses
  ptrOrderMove = 58,     // an undesirable's move order
  ptrOrderTarget = 59,   // an order the place allows; an undesirable's target
  ptrPlaceFirst = 60,    // the two steps of placing a house
  ptrPlaceSecond = 61,
  ptrObjectFirst = 67,   // 67..72: placing an object
  ptrSpinFirst = 73,     // 73..96: the 16-frame runs
  ptrPictureCount = 97,
};

// Construction: the object with its save-under buffer, status -1 when ready;
// null when memory is short.
MousePointerObject* MousePointerInit();
// -1 ready, 0 not usable.
int32_t MousePointerStatus(const MousePointerObject* pointer);
// Hides the pointer when it is shown and releases the object and its buffer.
void MousePointerDelete(MousePointerObject* pointer);
// Position 0, hidden once, the default shape, whole-screen limits and clip.
void MouseReset(MousePointerObject* pointer);
// Puts the pointer at (x, y) within its limits, then follows the mouse again.
void MouseSetPos(MousePointerObject* pointer, int32_t x, int32_t y);
// Pumps messages, follows the mouse position (setting the edge flags of every
// side it is held at) and redraws the pointer when it is shown. Does nothing
// off the main thread, where the window's input cannot be read.
void MouseUpdate(MousePointerObject* pointer);
// Button b (0 left, 1 right): buttonState its bit, count its presses
// (MouseGetButton) or releases (MouseGetButton2) since the last call, cleared.
MousePointerObject* MouseGetButton(MousePointerObject* pointer, int32_t b);
MousePointerObject* MouseGetButton2(MousePointerObject* pointer, int32_t b);
// Inclusive limits of the position.
void MouseSetLimits(MousePointerObject* pointer, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// One step towards visible; drawn when the count reaches 0.
void MouseShow(MousePointerObject* pointer);
// Takes the pointer off the screen and counts one more hide.
void MouseHide(MousePointerObject* pointer);
// Finds the button under the pointer, then draws the pointer into the primary
// surface when its image or place changed, saving what lies under it.
void MouseDraw(MousePointerObject* pointer);
// Puts back the primary's pixels under the last drawing.
void MouseRestore(MousePointerObject* pointer);
// Takes the shape when it is at most 128 x 48 and differs from the current one.
void MouseSetShape(MousePointerObject* pointer, const PointerShape* shape);
// The same for a pointer sprite of a sprite file.
void MouseSetShape(MousePointerObject* pointer, const SpriteHeader* shape);
// After the sprites are loaded: the pointer takes the normal picture of the
// pointer file and is shown.
void ShowLoadedPointer();
// The pointer's animated picture becomes that sprite; 0 clears it (the clock tick).
void SetPointerPicture(int32_t sprite_id);
// The shape of a pointer sprite id, null for an empty entry.
const PointerShape* PointerShapeOf(int32_t sprite_id);

// Draws the pointer into the work screen where it was last drawn, saving what
// lies under it; the frame presenter then copies it to the display.
void DrawMousePointer();
// Puts back the pixels saved under the pointer, so that the work screen holds
// no pointer after the frame is presented.
void RestoreUnderMousePointer();

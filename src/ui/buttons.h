// Buttons: the records the pointer finds, the chain of active lists, the
// mouse poll that turns presses into input codes, and the box and bevel
// primitives of the screens.
#pragma once
#include <cstdint>

struct PointerShape;

// A button: its pointer, code, place, pictures, flags and state.
struct BUTTON {
  int32_t pointerSprite;      // pointer image over the button; -1 none, 0 ends a list
  union {
    const PointerShape* pointerShape;  // loaded for pointerSprite by InitButtonList
    BUTTON* nextList;                  // in the end record: the next list of the chain
  };
  int32_t x, y, w, h;         // live rectangle
  int32_t value;              // slider position, 0 .. max
  int32_t anchor;             // 0 absolute, 1 panel origin, 2 and panel size, 3 view origin, 4 and view size
  int32_t tx, ty, tw, th;     // rectangle as stored
  int32_t hx, hy, hw, hh;     // highlight frame, relative to the live corner
  int32_t code;
  uint32_t face;              // sprite of the button's picture
  uint32_t caption;           // sprite over the face; a slider's knob
  int32_t max;                // slider maximum
  uint32_t flags;
  uint32_t radioMask;         // turning it on turns off the active buttons sharing a bit
  uint8_t enabled, held, on, visible;
};

constexpr uint32_t BF_STAYSON = 0x1;   // clicking it while on does nothing
constexpr uint32_t BF_TOGGLE = 0x2;    // a click turns it on
constexpr uint32_t BF_NOSTATES = 0x4;  // the face has no state pictures
constexpr uint32_t BF_NOHINT = 0x10;  // shows no hover hint
constexpr uint32_t BF_SLIDER = 0x20;  // a slider
constexpr uint32_t BF_FLASH = 0x80;    // flashes its highlight frame

// Anchors of the live rectangle.
enum ButtonAnchor : int32_t {
  AnchorAbsolute = 0,
  AnchorPanel = 1,
  AnchorPanelSized = 2,
  AnchorView = 3,
  AnchorViewSized = 4,
};

// A button record of a list in the program's data: every live field starts clear.
constexpr BUTTON Button(int32_t pointer, int32_t code, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t anchor = AnchorAbsolute, uint32_t face = 0, uint32_t caption = 0,
                        uint32_t flags = 0, uint32_t radio = 0, uint8_t shown = 1) {
  BUTTON b{};
  b.pointerSprite = pointer;
  b.pointerShape = nullptr;
  b.anchor = anchor;
  b.tx = x, b.ty = y, b.tw = w, b.th = h;
  b.code = code;
  b.face = face, b.caption = caption;
  b.flags = flags, b.radioMask = radio;
  b.enabled = b.visible = shown;
  return b;
}
// The end record of a list.
constexpr BUTTON EndOfButtons() {
  BUTTON b{};
  b.nextList = nullptr;
  return b;
}

extern int32_t fLeftHeld;          // the left button is down (edge scrolling reads it)
extern BUTTON* LeftPressedBtn;     // the button whose left press has not fired yet
extern int32_t QueuedCode;         // an input code the next mouse poll returns first
extern int32_t LastInputTime;      // InternalClock at the last input

// One poll of the mouse: the key when nonzero, else the input code of a button
// event, 0 for none.
int32_t CheckMouse(int32_t key);
// Loads the list's pointer images, clears its states and puts it first in the chain.
void InitButtonList(BUTTON* list);
// Puts the list first in the chain and recomputes every live rectangle.
void AddButtonList(BUTTON* list);
// Recomputes the rectangles of every button in the chain from their anchors.
void PlaceActiveButtons();
// Takes the list out of the chain; an absent list changes nothing.
void RemoveButtonList(BUTTON* list);
// Empties the chain of active lists.
void ClearButtonLists();
// The first button of the active chain, or null.
BUTTON* FirstActiveButton();
// The next button of the active chain after b, or null.
BUTTON* NextButton(BUTTON* b);
// The first active button with the code, or null.
BUTTON* FindMessage(int32_t code);
// The first active button from b onward with the code, or null.
BUTTON* FindMessageFrom(int32_t code, BUTTON* b);
// Fires b: the code plus 0xC000000 (on), plus 0x8000000 (off) or 0 (stays on).
int32_t PressButton(BUTTON* b);
// Turns a button on or off (on turns its radio group off) and draws it.
void SetButtonState(BUTTON* b, int32_t on);
// SetButtonState on the active button of the code (its low 24 bits).
void SetButtonStateById(uint32_t code, int32_t on);
// Sets enabled and visible of the active button of the code.
void ShowButton(int32_t code, int32_t flag);
// Sets enabled only.
void EnableButton(int32_t code, int32_t flag);
// v >= 1 a pixel offset in the slider, v <= 0 the value -v; clamped to 0 .. max.
void SetSliderPos(BUTTON* b, int32_t v);
// Draws a button in its state.
void DrawButton(BUTTON* b);
// The saved panel strip and every visible active button, drawn again.
void RedrawButtons();
// The in-game chain: the screen list, the panel row and the first page.
void SetupGameButtons();

// The in-game lists.
extern BUTTON ScreenButtons[];
extern BUTTON PanelRowButtons[];
extern BUTTON FirstPageButtons[];

// Drawing primitives, into the work screen (colours are indices of the current table).
void FillWords(uint16_t* address, uint16_t value, int32_t n);
// A one-pixel frame.
void DrawBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);
// A two-pixel frame.
void DrawThickBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);
// A button-like box: frame, thick inner frame, fill.
void DrawButtonBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t fill);
// The pixel at a quarter of its brightness.
void DarkenPixel(int32_t x, int32_t y);
// Each channel of the pixel raised by half, clamped.
void LightenPixel(int32_t x, int32_t y);
// Two bevel rings; a fill >= 0 fills inside; -1000 keeps what lies beneath.
void DrawBevelBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t fill);
// Two bevel rings round a darkened inside.
void DrawBevelPanel(int32_t x, int32_t y, int32_t w, int32_t h);

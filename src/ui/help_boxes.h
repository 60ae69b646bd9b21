// Help boxes and tutorial hints: the two boxes, and how a frame shows them.
#pragma once
#include <cstdint>

#include "media/work_screen.h"  // REGN

// Help-box slots: 0 the tutorial hint, 1 hover hints and remarks at the pointer.
struct HelpSlot {
  const char* text;  // the laid-out text; null: the slot is empty
  int32_t x, y, w, h;
  int32_t tail;      // 0 tail up, 1 tail down, other none
  int32_t tailX;
  int32_t holdUntil; // InternalClock; 0 none
  int32_t shownX, shownY, shownW, shownH;  // the box copied to the display last frame, w 0 none
  const char* given;  // the text as given
};
// The two help-box slots.
extern HelpSlot HelpSlots[2];
constexpr int32_t HelpBoxPixels = 40960;  // the most a box may cover

// The boxes drawn into the work screen for one presented frame.
struct DrawnHelpBoxes {
  REGN box[2];    // each box cut to the screen
  bool drawn[2];  // the box is in the work screen, its background saved
};

constexpr int32_t HelpLayoutSize = 256;  // bytes of a slot's laid-out text
constexpr int32_t HelpTextMax = 255;     // the longest text a box takes
constexpr int32_t HelpHoldTicks = 120;   // a shown remark stays this long
// The laid-out text of each slot.
extern char HelpLayout[2][HelpLayoutSize];

// Lays the text out for a box (each line centred) into the slot's layout; its size.
const char* RenderHelpText(int32_t slot, const char* text, int32_t* width, int32_t* height);
// Lays the text out in the slot's box for the point (x, y); a null text changes nothing.
void SetHelpBox(int32_t slot, const char* text, int32_t x, int32_t y, int32_t tail);
// Shows the text in the slot for a while, unless a shown one is still held.
void ShowHelp(int32_t slot, const char* text, int32_t x, int32_t y, int32_t tail);

// What the tutorial hint depends on, gathered from the game each frame.
struct HintSituation {
  int32_t mode = 0;
  int32_t windowMode = 0;        // GameWindowMode
  bool demoRunning = false;      // the demo game runs
  bool ignoreHints = false;      // hints switched off, or a network game
  bool pointerOnMapLeft = false; // over the map view (or 655) in its left half
  int32_t viewY = 0, viewW = 0;
  bool cursorImage = false;      // the map-cursor object shows an image
  int32_t selected = 0;          // NumSelected
  bool currOwnReady = true;      // no current character, or MyTeam's with flags bit 0x80
  bool cursorHouseOwn = false;   // the house under the map cursor is MyTeam's
  int32_t cursorHouseState = 0;
  bool cursorHouseComplete = false;
  bool complaints = false;       // MyTeam has complaints waiting
  bool currBrazier = false;      // the current character is MyTeam's brazier
  bool brazierNear = false;      // the current character is near a brazier (row 1168)
  bool hasCurrOppn = false;
  int32_t language = 0;
  bool canBuyKind = true;        // the estate agent's kind may be bought
  int32_t plotStage = -1;        // the estate agent's plot: -1 none, 0 .. 2
  bool plotFits = true;
  bool plotTried = true;         // the plot has been tried at a place on the map
  int32_t estates = 0;           // MyTeam's EstateCount
  bool haveHouse = false;        // CurrHouse exists
  int32_t houseClass = 0;        // its tenant class
  bool houseLet = false;
  bool houseUpgradable = false;
  int32_t houseState = 0;
  bool gadgetOne = false;        // IsGadgetAvailable(1)
  int32_t currObject = -1;
  bool objectStocked = false;    // TeamGadgetStock(CurrObject, MyTeam) is not 0
  bool objectFixed = false;      // the product is fixed to a house
};
// A chosen tutorial hint: its text (0 none), point and the button to flash (0 none).
struct TutorialHint {
  int32_t text = 0, x = 0, y = 0, flash = 0;
};
// The hint for the situation; marks in Flags[] that its rows set are set here.
TutorialHint ChooseTutorialHint(const HintSituation& s);
// The situation of this frame.
HintSituation CurrentHintSituation();
// The tutorial hint of the current screen in slot 0.
void ShowTutorialHint();
// Saves the work screen under each box with a text and draws the box there.
DrawnHelpBoxes DrawHelpBoxes();
// Copies each drawn box to the display surface, and once more the place of a box closed since.
void CopyHelpBoxes(const DrawnHelpBoxes& boxes);
// Puts the saved work screen back under each drawn box.
void RemoveHelpBoxes(const DrawnHelpBoxes& boxes);
// Entries of Flags[] that mark a tutorial hint as shown.
constexpr int32_t HintMarkFirstHouse = 101, HintMarkOwnSite = 106, HintMarkOwnHouse = 107,
                  HintMarkCursorObject = 112, HintMarkOrders = 113;
// Marks the hint of giving the selected men orders as shown (a move or act order was given).
void ResetTutorialHints();

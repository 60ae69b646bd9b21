// The frame every panel screen shares: the picture, the outer and inner
// loops and why the inner loop ends; and the codes of the panel screens' buttons.
#pragma once
#include <cstdint>

struct HOUSE;
struct OPPN;

extern uint8_t* PanelPicture;        // the open panel screen's picture, null until loaded
extern int32_t fRedrawPanelScreen;   // the open panel screen draws its whole picture again

// Buttons of the panel screens' gadget pages.
enum PanelButton : int32_t {
  pbHiddenPage = 535,     // pressing it puts every page button up
  pbPanelArea = 536,      // the panel's whole area
  pbCityHall = 543,
  pbMissions = 544,
  pbMessages = 647,
  pbUtility = 572,
  pbPolice = 642,
  pbPrison = 644,
  pbPrisonList = 645,     // the prison's list of inmates
  pbGoToPrisoner = 646,
  pbLogArea = 648,        // the messages screen's log
  pbIgnoreHelpMess = 649,
  pbIgnoreHints = 650,
  pbIgnoreHelpBox = 651,
  pbChat = 652,
  pbPayTax = 689,
  pbMissionsArea = 704,
  pbTaskRow = 708,
  pbGoToTask = 532,
  pbTopEdge = 514,        // the screen-edge zones
  pbBottomEdge = 518,
};

// Why the inner loop of a panel screen ended.
enum class PanelExit : int32_t {
  ModeChanged,  // the mode changed
  Redraw,       // the screen's own switch asked for a redraw
  LoopExit,     // the shared exit test: panel changed, house redraw, time-out, house gone, quit or jump
  OwnTest,      // the screen's own redraw test
};

// One panel screen: what it draws and how it answers input.
class PanelScreen {
 public:
  virtual ~PanelScreen() = default;
  // Entry: gadget page, view panel, radar, the screen's own start state.
  virtual void Enter() {}
  // The picture's name in the graphics folder.
  virtual const char* Picture() = 0;
  // Before the picture: what some screens set up first.
  virtual void BeforePicture() {}
  // After the picture: the gadget page with the current state and the texts.
  virtual void Draw() = 0;
  // One input code: keys and the mouse poll.
  virtual int32_t ReadInput();
  // The screen's own switch for what ProcessGameEvent hands back; true asks for a redraw.
  virtual bool Handle(int32_t code) = 0;
  // After the switch, before the game step (the chat line's box).
  virtual void AfterInput() {}
  // The house whose loss or redraw ends the loop, or null.
  virtual HOUSE* House() { return nullptr; }
  // Ticks of idle time before a redraw, 0 none.
  virtual int32_t Timeout() { return 0; }
  // The screen's own reason to redraw.
  virtual bool OwnRedrawTest() { return false; }
  // The screen's own exit steps, after ExitPanel.
  virtual void Leave() {}
};

// Restores the full game view and the selection panel after a panel screen.
void ExitPanel();
// Runs a screen from its entry until the mode changes.
void RunPanelScreen(PanelScreen& screen);
// One inner loop of the screen's outer pass; why it ended.
PanelExit PanelInnerLoop(PanelScreen& screen);
// One outer pass: the screen's set-up, its picture and texts drawn whole, then
// its inner loop.
void PanelScreenPass(PanelScreen& screen);
// Leaves the screen for the map view centred on the house's character who is
// out, who becomes the only one selected when he may be.
void GoToCharacterOut(OPPN* out);
// Loads the picture when there is none and draws it at the panel origin.
void DrawPanelPicture(const char* name);
// Frees the panel picture.
void FreePanelPicture();

// The view panel shows an animation (page 80), from the animation folder
// unless another is given; an empty name plays the default animation.
void ShowViewPanelFilm(const char* name, int32_t flags, const char* folder = nullptr);
// The view panel's plain page.
void ShowViewPanelPage(int32_t page);

// The front-end screens: the screen runner, the menu buttons with their
// actions, the main menu and the option screens.
#pragma once
#include <cstdint>

struct BUTTON;

// A screen function of the runner: phase 0 at the start, 1 once a frame, -1 at the end.
using ScreenFunction = void (*)(int32_t phase);

// Runs one front-end screen until the mode changes: its buttons, its
// background picture (name null: none) and, when given, its screen function.
// Text colour 0 is the default label colour.
void RunScreen(BUTTON* list, const char* folder, const char* name, int32_t textColour, ScreenFunction fn);
// Frees the pictures of screens still running (the program ended inside one).
void FreeScreenPictures();
// A plain code draws that button's label (and, when first is set, its box)
// in the colour; a press code performs the button's action. 0 when no button
// of the code is active or the press is refused, else 1.
int32_t MenuButton(int32_t code, int32_t colour, int32_t first, int32_t textColour);
// Reads every slot's header and takes their descriptions for the slot screens.
void RescanSlots();
// Edits the description of a slot in place on its button: 1 when Enter ended it, 0 Esc.
int32_t EditSlotName(int32_t slot);

// InternalClock when the running screen's loop began.
extern int32_t ScreenStartTime;
// Main-menu idle cycles run so far: intro text, title, demo in turn.
extern int32_t AttractCount;
// The slot descriptions the slot screens show (empty until the slots are scanned).
extern char SlotNames[11][32];

// The front-end button lists.
extern BUTTON MainMenuButtons[];         // chapter two locked
extern BUTTON MainMenuChapterTwoButtons[];
extern BUTTON OptionButtons[];
extern BUTTON InGameOptionButtons[];
extern BUTTON CinematicButtons[];
extern BUTTON EndGameButtons[];
extern BUTTON SlotButtons[];      // the Save screen: the mission start's row only shows
extern BUTTON LoadSlotButtons[];  // the Load screen: every row loads

// Button codes of the front end.
enum MenuCode : int32_t {
  mcLoadGame = 729,
  mcSaveGame = 730,
  mcSlotFirst = 731,  // 731 .. 741: slots 0 .. 10
  mcSlotDim = 742,
  mcOptions = 743,
  mcChapterTwo = 744,
  mcCampaign = 745,
  mcNetworkGame = 746,
  mcTitle = 747,
  mcQuit = 748,
  mcLeaveGame = 749,
  mcRestart = 750,
  mcSpacer = 751,
  mcAttract = 752,
  mcBack = 753,
  mcContinue = 754,
  mcAutoScroll = 755,
  mcUndesFlics = 756,
  mcScrollSpeed = 757,
  mcDisplayAnims = 758,
  mcPauseWait = 759,
  mcMusicVolume = 761,
  mcVolumeFrame = 762,
};

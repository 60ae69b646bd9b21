// The front end's buttons: what each press does to the settings and the
// mode stack, which presses are refused, and the typing cut of the cinematic
// screens' texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "net/network.h"
#include "platform/mode_stack.h"
#include "platform/user_settings.h"
#include "ui/buttons.h"
#include "ui/cinematic_screens.h"
#include "ui/front_end.h"
#include "ui/input_codes.h"
#include "ui/mouse_pointer.h"

namespace {

std::vector<int32_t> Stack() { return std::vector<int32_t>(ModeStack, ModeStack + ModeDepth); }

class MenuButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    MousePointer = MousePointerInit();
    ClearButtonLists();
    ModeDepth = 1;
    ModeStack[0] = gmExit2Dos;
    CurrMode = gmMainMenu;
    StartChapter = 0;
    fNetworkGame = 0;
    fDemo = 1;
  }
  void TearDown() override {
    ClearButtonLists();
    MousePointerDelete(MousePointer);
    MousePointer = nullptr;
    fDemo = 0;
  }
};

TEST_F(MenuButtons, OptionsStepAndWrap) {
  AddButtonList(OptionButtons);
  const struct {
    int32_t input;
    int32_t before, after;
    int32_t* value;
  } cases[] = {
      {LeftPressCode(mcScrollSpeed), 5, 1, &ScrollSpeed},  {LeftPressCode(mcScrollSpeed), 2, 3, &ScrollSpeed},
      {RightPressCode(mcScrollSpeed), 1, 5, &ScrollSpeed}, {RightPressCode(mcScrollSpeed), 4, 3, &ScrollSpeed},
      {LeftPressCode(mcDisplayAnims), 2, 0, &DisplayAnims}, {RightPressCode(mcDisplayAnims), 0, 1, &DisplayAnims},
      {LeftPressCode(mcAutoScroll), 0, 1, &fAutoScroll},   {LeftPressCode(mcUndesFlics), 1, 0, &fUndesFlics},
  };
  for (const auto& c : cases) {
    *c.value = c.before;
    EXPECT_EQ(MenuButton(c.input, 16, 0, 0), 1);
    EXPECT_EQ(*c.value, c.after) << std::hex << c.input << std::dec << " from " << c.before;
  }
  fPauseWait = 0;
  EXPECT_EQ(MenuButton(LeftPressCode(mcPauseWait), 16, 0, 0), 1);
  EXPECT_EQ(fPauseWait, 1);
  // Back pulls the screen.
  CurrMode = gmChangeOpts;
  ModeStack[ModeDepth++] = gmMainMenu;
  EXPECT_EQ(MenuButton(LeftPressCode(mcBack), 16, 0, 0), 1);
  EXPECT_EQ(CurrMode, gmMainMenu);
}

TEST_F(MenuButtons, NewCampaignsGoThroughTheSetUpScreen) {
  AddButtonList(MainMenuChapterTwoButtons);
  const struct {
    int32_t code, chapter, level;
  } cases[] = {{mcCampaign, 0, 0},  {mcCampaign, 3, 21}, {mcCampaign, 7, 49},
               {mcCampaign, 9, 0},  {mcChapterTwo, 0, 11}};
  for (const auto& c : cases) {
    CurrMode = gmMainMenu;
    ModeDepth = 1;
    StartChapter = c.chapter;
    fDemo = 1;
    fNetworkGame = 1;
    EXPECT_EQ(MenuButton(LeftPressCode(c.code), 16, 0, 0), 1);
    EXPECT_EQ(CurrMode, gmNetGame);
    EXPECT_EQ(Stack(), (std::vector<int32_t>{gmExit2Dos, gmMainMenu}));
    EXPECT_EQ(LevelNo, c.level) << c.code << " chapter " << c.chapter;
    EXPECT_EQ(fDemo, 0);
    EXPECT_EQ(fNetworkGame, 0);
  }
}

TEST_F(MenuButtons, TheNetworkGameGoesThroughTheSetUpScreenWhenANetworkIsAvailable) {
  AddButtonList(MainMenuButtons);
  fNetworkAvailable = 1;
  fDemo = 1;
  fNetworkGame = 0;
  EXPECT_EQ(MenuButton(LeftPressCode(mcNetworkGame), 16, 0, 0), 1);
  EXPECT_EQ(CurrMode, gmNetGame);
  EXPECT_EQ(fNetworkGame, 1);
  EXPECT_EQ(fDemo, 0);
  fNetworkAvailable = 0;
}

TEST_F(MenuButtons, RefusedAndAbsentButtonsReportNotHandled) {
  AddButtonList(MainMenuButtons);
  // The chapter-two button is not in the locked list.
  EXPECT_EQ(MenuButton(LeftPressCode(mcChapterTwo), 16, 0, 0), 0);
  EXPECT_EQ(CurrMode, gmMainMenu);
  // The network game is not offered without a network.
  fNetworkAvailable = 0;
  EXPECT_EQ(MenuButton(LeftPressCode(mcNetworkGame), 16, 0, 0), 0);
  EXPECT_EQ(CurrMode, gmMainMenu);
  // An option of another screen.
  EXPECT_EQ(MenuButton(LeftPressCode(mcScrollSpeed), 16, 0, 0), 0);
  // Options and title push their screens over the menu.
  EXPECT_EQ(MenuButton(LeftPressCode(mcOptions), 16, 0, 0), 1);
  EXPECT_EQ(CurrMode, gmChangeOpts);
  CurrMode = gmMainMenu;
  ModeDepth = 1;
  EXPECT_EQ(MenuButton(RightPressCode(mcTitle), 16, 0, 0), 1);
  EXPECT_EQ(CurrMode, gmShowTitle);
}

TEST_F(MenuButtons, InGameSaveAndRestartAreRefusedBeforeTheMissionWasSaved) {
  AddButtonList(InGameOptionButtons);
  // The game's stack under the options.
  ModeDepth = 0;
  for (int32_t m : {gmExit2Dos, gmMainMenu, gmEndGame, gmExitGame, gmScrollMap, gmFromInGameOpts}) ModeStack[ModeDepth++] = m;
  CurrMode = gmInGameOpts;
  fMissionSaved = 0;
  EXPECT_EQ(MenuButton(LeftPressCode(mcRestart), 16, 0, 0), 1);
  EXPECT_EQ(CurrMode, gmInGameOpts);
  EXPECT_EQ(MenuButton(LeftPressCode(mcSaveGame), 16, 0, 0), 1);
  EXPECT_EQ(CurrMode, gmInGameOpts);

}

TEST(TypedText, CutsAfterWholeCharacters) {
  const struct {
    const char* text;
    int32_t n;
    bool doubleByte;
    const char* shown;
  } cases[] = {
      {"Hello world", 0, false, ""},
      {"Hello world", 5, false, "Hello"},
      {"Hello world", 9, false, "Hello wor"},
      {"Hello world", 10, false, "Hello world"},  // n reaches length - 1: shown whole
      {"Hello world", 50, false, "Hello world"},
      // Double-byte: pairs above 0x7F stay whole, colour bytes take their operand.
      {"\xA4\x40\xA4\x41\xA4\x42xy", 1, true, "\xA4\x40"},
      {"\xA4\x40\xA4\x41\xA4\x42xy", 2, true, "\xA4\x40\xA4\x41"},
      {"\x12\x05" "ab\xA4\x40" "cd", 1, true, "\x12\x05"},
      {"\x12\x05" "ab\xA4\x40" "cd", 3, true, "\x12\x05" "ab"},
      {"\x12\x05" "ab\xA4\x40" "cd", 4, true, "\x12\x05" "ab\xA4\x40"},
      {"\x16" "ab\x13" "cdef", 2, true, "\x16" "a"},
  };
  for (const auto& c : cases) {
    char buf[64];
    std::memset(buf, 'Z', sizeof buf);
    std::strcpy(buf, c.text);
    CutTypedText(buf, c.n, c.doubleByte);
    EXPECT_EQ(std::string(buf), std::string(c.shown)) << c.text << " " << c.n;
  }
}


// The volume slider can be taken anywhere on it: the frame drawn round the
// volume area lies over it but never catches the pointer.
TEST_F(MenuButtons, TheVolumeSliderIsUnderThePointerWhereverItIs) {
  for (BUTTON* list : {OptionButtons, InGameOptionButtons}) {
    ClearButtonLists();
    AddButtonList(list);
    const BUTTON* slider = FindMessage(mcMusicVolume);
    ASSERT_NE(slider, nullptr);
    int32_t elsewhere = 0;
    for (int32_t y = slider->y; y < slider->y + slider->h; y++)
      for (int32_t x = slider->x; x < slider->x + slider->w; x++) {
        const BUTTON* first = nullptr;  // the first enabled button holding the point, as the pointer finds it
        for (BUTTON* b = FirstActiveButton(); b && !first; b = NextButton(b))
          if (b->enabled && x >= b->x && y >= b->y && x < b->x + b->w && y < b->y + b->h) first = b;
        elsewhere += first != slider;
      }
    EXPECT_EQ(elsewhere, 0) << "points of the slider that another button takes";
  }
}

}  // namespace

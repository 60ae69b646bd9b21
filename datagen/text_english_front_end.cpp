// The words of the menus, the option screens, the slot screens, the game
// set-up screen and the cinematic screens.
#include "text_english.h"

// Each string here is also a lookup key: the translated files find a row by the exact English,
// trailing space and colon included. Changing a word without changing its row leaves that entry
// empty in those languages, unless a row keyed "#" plus the id covers it. Equal strings such as
// the two "Load a game" entries share one row. An id repeated here or in another part stops the
// generator, as does a text holding a semicolon or a line end.
void FrontEndTexts(std::vector<EnglishText>& t) {
  t.insert(t.end(), {
      {TXT_SLOT_NAME, "Game "},
      {TXT_LOAD_TITLE, "Load a game"},
      {TXT_SAVE_TITLE, "Save the game"},
      {TXT_MENU_LOAD, "Load a game"},
      {TXT_MENU_OPTIONS, "Options"},
      {TXT_MENU_NETWORK, "Network game"},
      {TXT_MENU_NO_NETWORK, "Network game (not available)"},
      {TXT_MENU_TITLE, "Title"},
      {TXT_MENU_QUIT, "Quit"},
      {TXT_MENU_LEAVE_GAME, "Leave the game"},
      {TXT_MENU_RESTART, "Start the mission again"},
      {TXT_MENU_BACK, "Back"},
      {TXT_CONTINUE, "Continue"},
      {TXT_DIFFICULTY_FIRST + 0, "Easy"},
      {TXT_DIFFICULTY_FIRST + 1, "Medium"},
      {TXT_DIFFICULTY_FIRST + 2, "Hard"},
      {TXT_OPT_AUTO_SCROLL, "Scroll at the screen's edge: "},
      {TXT_OPT_UNDES_FLICS, "Show the undesirables' films: "},
      {TXT_YES, "Yes"},
      {TXT_NO, "No"},
      {TXT_OPT_SCROLL_SPEED, "Scrolling speed: "},
      {TXT_OPT_PAUSE_WAIT, "Pause while away: "},
      {TXT_OPT_MUSIC_VOLUME, "Music volume"},
      {TXT_MENU_SAVE, "Save the game"},
      {TXT_SAVING, "Saving..."},
      {TXT_NO_PLAYER_NAME, "Nobody"},
      {TXT_SETUP_START, "Start"},
      {TXT_SETUP_LEAVE, "Back"},
      {TXT_SETUP_JOIN, "Join"},
      {TXT_SETUP_CREATE, "Create"},
      {TXT_SETUP_NAME_PROMPT, "Type your name"},
      {TXT_SETUP_GAME_PROMPT, "Type the game's name"},
      {TXT_SETUP_NO_GAMES, "No game found yet: Create one"},
      {TXT_SLOT_UNNAMED, "No name"},
      {TXT_END_REASON_LEFT, "Your computer left the network game."},
  });
}

// A campaign played by the game program itself with a player of its own: it
// starts a local campaign at a given mission from the main menu, presses
// Start on the set-up screen and Continue on every cinematic screen with the
// mouse, brings about each mission's objectives in the map view, and, in the
// last mission, restarts the mission from its saved start. Every screen it
// sees is written down with the mission and the day.
//
// Environment (besides the game's own):
//   BF_CAMPAIGN_FIRST  the mission the campaign starts at (10 or 11)
//   BF_CAMPAIGN_LAST   the mission whose map view ends the run, after its restart
//   BF_CAMPAIGN_OUT    the results file: "mode M level L day D" lines for each
//                      screen entered, "won L" when a mission's objectives were
//                      brought about, "slot level L day D" for the mission start
//                      saved in the restart slot, "restart day D", then "done"
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game_state.h"
#include "game/mission_setup.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "peer/peer_game.h"
#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "ui/ui_state.h"
#include "ui/buttons.h"
#include "ui/front_end.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "world/saved_slots.h"

namespace {

constexpr int32_t StartButton = 816;  // the set-up screen's Start
constexpr int32_t RestartSlot = 10;   // where each mission's start is saved

FILE* Out;
int32_t First = 10, Last = 12;
int32_t SeenMode = -1, SeenLevel = -1;
int32_t WonLevel = -1;
bool Restarted = false, Finished = false;
int32_t NextClick = 0;

void Line(const std::string& s) {
  std::fprintf(Out, "%s\n", s.c_str());
  std::fprintf(stderr, "[%d] %s\n", int(InternalClock), s.c_str());
  std::fflush(Out);
}

// A left click with the mouse at the button's centre.
void Click(int32_t code) {
  BUTTON* b = FindMessage(code);
  if (!b) return;
  const int x = b->x + b->w / 2, y = b->y + b->h / 2;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x, e.motion.y = y;
  SDL_PushEvent(&e);
  for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
    e = SDL_Event{};
    e.type = type;
    e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
}

// A key pressed and let go.
void Press(SDL_Keycode key, SDL_Scancode code) {
  for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = code;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
}

void Queue(std::initializer_list<uint16_t> words) {
  std::lock_guard guard(NetRingLock());
  for (uint16_t w : words) AddCommandWord(w);
  SendCommands();
}

// A complete house of the kind on one of the player's blocks, buying a block
// when none has room.
void Own(int32_t kind) {
  for (int32_t round = 0; round < 2; round++) {
    for (int32_t b = 0; b < HBlkCount; b++)
      if (HBlkList[b].Owner == MyTeam && CreateMissionHouse(kind, MyTeam, b, 2, 2, 0)) return;
    for (int32_t b = 0; b < HBlkCount; b++)
      if (HBlkList[b].Owner < 0) {
        BuyHBlk(MyTeam, b);
        break;
      }
  }
}

// The mission's objectives: mission 10 asks for slot 3's team to be gone (its
// computer pulls out), mission 11 for the player's shops.
void BringAboutTheWin() {
  if (LevelNo == 10) {
    Queue({cmdConfirmPullout, uint16_t(TeamOrder[3])});
  } else if (LevelNo == 11) {
    for (int32_t k : {HK_DINER1, HK_DINER2, HK_KNOCK1, HK_QUACK1, HK_BOOZE1}) Own(k);
  }
  WonLevel = LevelNo;
  Line("won " + std::to_string(LevelNo));
}

// The in-game Restart button, answered yes: the game is left and the
// mission's saved start is loaded.
void RestartMission() {
  while (CurrMode != gmEndGame && ModeDepth > 0) PullMode();
  PullMode();
  PushMode(gmAutoLoad);
  PushMode(gmEndGame);
  PushMode(gmExitGame);
  Restarted = true;
  Line("restart day " + std::to_string(GameTime));
}

void Player() {
  if (Finished) return;
  if (CurrMode != SeenMode || LevelNo != SeenLevel) {
    SeenMode = CurrMode;
    SeenLevel = LevelNo;
    Line("mode " + std::to_string(CurrMode) + " level " + std::to_string(LevelNo) + " day " +
         std::to_string(GameTime));
    if (CurrMode == gmScrollMap) {
      ScanSlots();
      const SlotHeaderRecord& s = SlotHeader[RestartSlot];
      if (s.used) Line("slot level " + std::to_string(s.levelNo) + " day " + std::to_string(s.gameTime));
    }
  }
  if (InternalClock < NextClick) return;
  switch (CurrMode) {
    case gmNetGame:
      NextClick = InternalClock + 30;
      Click(StartButton);
      return;
    case gmMapIntro:
    case gmBriefing:
    case gmBriefing2:
    case gmLevelComplete:
      NextClick = InternalClock + 30;
      Click(mcContinue);
      return;
    case gmScrollMap:
      if (!fGameActive || GameTime - MissionStartTime < 2) return;
      if (GameWindowMode == 2) {  // a message box is up: close it first
        NextClick = InternalClock + 30;
        Press(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        return;
      }
      if (LevelNo < Last && WonLevel != LevelNo) {
        BringAboutTheWin();
      } else if (LevelNo == Last && !Restarted) {
        RestartMission();
      } else if (LevelNo == Last && Restarted) {
        Line("done");
        Finished = true;
      }
      return;
    default: return;
  }
}

}  // namespace

int main(int, char** argv) {
  First = EnvInt("BF_CAMPAIGN_FIRST", 10);
  Last = EnvInt("BF_CAMPAIGN_LAST", 12);
  const char* out = std::getenv("BF_CAMPAIGN_OUT");
  Out = std::fopen(out ? out : "campaign.txt", "w");
  if (!Out) return 2;
  if (!StartGameProgram(argv)) return 1;
  // The main menu's campaign button, for a campaign that starts at mission First.
  LevelNo = First;
  PlayFromSetUpScreen(false, Player);
}

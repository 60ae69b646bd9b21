// The game set-up screen every new game passes through: team, difficulty
// and (with the cheat) the first mission of a game on this computer, then the
// start. Its drawing: buttons by code and the team pictures.
#include "net/net_game_screen.h"

#include <cstdio>
#include <cstring>

#include "game/mission_tables.h"
#include "media/flic.h"
#include "media/fonts.h"
#include "media/screenshots.h"
#include "media/sound.h"
#include "media/spool.h"
#include "media/work_screen.h"
#include "net/direct_play.h"
#include "net/game_start.h"
#include "net/lockstep.h"
#include "net/net_game_setup.h"
#include "net/net_modes.h"
#include "net/node_table.h"
#include "net/setup_messages.h"
#include "platform/clock.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "platform/mode_stack.h"
#include "platform/packed_file.h"
#include "platform/random.h"
#include "platform/user_settings.h"
#include "platform/window_proc.h"
#include "media/sprite_numbers.h"
#include "ui/buttons.h"
#include "ui/frame_pacing.h"
#include "ui/hover_hints.h"
#include "ui/modal_exit.h"
#include "ui/game_events.h"
#include "ui/help_boxes.h"
#include "ui/input.h"
#include "ui/input_codes.h"
#include "ui/keys.h"
#include "ui/game_messages.h"
#include "ui/language_text.h"
#include "ui/mouse_pointer.h"
#include "ui/text_ids.h"
#include "ui/text_layout.h"
#include "world/world_state.h"

// Runs the set-up loop until a start is asked for or the mode changes. A pass redraws the
// background if the session state has flipped, lets the network code run, draws the active
// buttons, then acts on one key and one mouse event. Button codes tie the parts together: the
// tables place them, DrawSetupButton draws by code and HandleButton acts by code. The choices live
// in CurrGame, and a change on the deciding computer sets fSetupChanged so that NetworkSetupPass
// publishes it. BeginSetup must run before the loop and FinishGameSetup after it; NetGame then
// turns the result into a change of mode.
uint8_t* TeamFlics[TeamPictureCount];
uint8_t* TeamCels[TeamPictureCount];
// Needs one -1 for each slot: an entry left out would be 0, which means that picture 0 is already
// showing, and DrawTeamCel would then not start it.
int32_t TeamCelPicture[TeamPictureCount] = {-1, -1, -1, -1, -1, -1, -1, -1};

namespace {

// The first bit offers the mission choice in a local game; the second lets Ctrl step through
// single missions instead of chapters (NextMission).
constexpr uint32_t CheatFirstMission = 0x10000, CheatAnyMission = 0x80000;
constexpr int32_t ColourNormal = 0x10, ColourHover = 0x30;
constexpr int32_t FillOwn = 0x17, FillOther = 3, FillPlain = 0, FillField = 8;
constexpr int32_t CelColourSlot = 179;

// The groups of four must stay consecutive, and a label group must follow its picture group
// directly: the code turns into an index by subtraction, and HandleButton folds picture and label
// together with a remainder of 4.
enum SetupCode : int32_t {
  scTeamPicture = 800,  // 800 .. 803
  scTeamLabel = 804,    // 804 .. 807
  scDifficulty = 812,   // 812 .. 814
  scMission = 815,
  scStart = 816,
  scLeave = 817,
  scGameEntry = 818,  // 818 .. 821
  scJoinLabel = 822,  // 822 .. 825
  scCreate = 826,
  scChat = 827,
  scPlayerName = 828,
  scGameName = 829,
  scPrompt = 830,
};

constexpr int32_t ColourPrompt = 0xb0, ColourFixed = 0xd0;
constexpr int32_t EntryRuleColour = 1, ChatFrameColour = 0;

// The boxes the screen stands its choices in: a gang's (or a listed game's)
// picture with its label, and the row of difficulties.
struct Place {
  int32_t x, y, w, h;
};
// Indexed from 0, so gang t stands in PlaceOf[t - 1]. The browse list uses the same four boxes for
// its games, which is why both button tables share their columns.
constexpr Place PlaceOf[4] = {{92, 42, 140, 186}, {249, 42, 140, 186}, {406, 42, 140, 186}, {563, 42, 140, 186}};
constexpr Place DifficultyRow{130, 300, 540, 44};

// The strip of a gang's box between its picture and its label, where a
// taken gang names the player who holds it.
constexpr int32_t HolderY = 170, HolderH = 24;

void FramePlace(const Place& p) {
  DarkenRect(p.x, p.y, p.w, p.h);
  DrawBox(p.x, p.y, p.w, p.h, EntryRuleColour);
}

constexpr int32_t Ptr() { return spr::Id(spr::BankMice, ptrButton); }

BUTTON TeamChoiceButtons[] = {
    Button(Ptr(), scTeamPicture + 0, 101, 46, 120, 120),
    Button(Ptr(), scTeamPicture + 1, 258, 46, 120, 120),
    Button(Ptr(), scTeamPicture + 2, 416, 46, 120, 120),
    Button(Ptr(), scTeamPicture + 3, 573, 46, 120, 120),
    Button(Ptr(), scTeamLabel + 0, 96, 198, 132, 26),
    Button(Ptr(), scTeamLabel + 1, 253, 198, 132, 26),
    Button(Ptr(), scTeamLabel + 2, 410, 198, 132, 26),
    Button(Ptr(), scTeamLabel + 3, 567, 198, 132, 26),
    Button(Ptr(), scDifficulty + 0, 145, 309, 132, 26),
    Button(Ptr(), scDifficulty + 1, 333, 309, 132, 26),
    Button(Ptr(), scDifficulty + 2, 522, 309, 132, 26),
    Button(Ptr(), scMission, 310, 556, 180, 26),
    Button(Ptr(), scStart, 96, 505, 132, 26),
    Button(Ptr(), scLeave, 566, 505, 131, 26),
    Button(Ptr(), scChat, 250, 420, 300, 67),
    EndOfButtons(),
};

BUTTON BrowseButtons[] = {
    Button(Ptr(), scGameEntry + 0, 101, 46, 120, 120),
    Button(Ptr(), scGameEntry + 1, 258, 46, 120, 120),
    Button(Ptr(), scGameEntry + 2, 416, 46, 120, 120),
    Button(Ptr(), scGameEntry + 3, 573, 46, 120, 120),
    Button(Ptr(), scJoinLabel + 0, 96, 198, 132, 26),
    Button(Ptr(), scJoinLabel + 1, 253, 198, 132, 26),
    Button(Ptr(), scJoinLabel + 2, 410, 198, 132, 26),
    Button(Ptr(), scJoinLabel + 3, 567, 198, 132, 26),
    Button(Ptr(), scPlayerName, 333, 309, 132, 26),
    Button(Ptr(), scGameName, 145, 309, 132, 26),
    Button(Ptr(), scCreate, 96, 505, 132, 26),
    Button(Ptr(), scLeave, 566, 505, 131, 26),
    Button(Ptr(), scPrompt, 101, 270, 300, 20),
    EndOfButtons(),
};

// The order is the picture number DrawTeamCel is given: gang 3 has number 4 when free and number 5
// when taken.
const char* const TeamFlicNames[] = {"TEAM1.FLC", "TEAM1S.FLC", "TEAM2.FLC", "TEAM2S.FLC", "TEAM3.FLC",
                                     "TEAM3S.FLC", "TEAM4.FLC", "TEAM4S.FLC", nullptr};

bool BackgroundLoaded;
// The value of fInSession when the background was loaded. When the two differ, the loop loads
// background and button table again.
int32_t BackgroundInSession;

enum class TeamState { Free, Own, Other };
TeamState StateOf(int32_t t) {
  const int32_t node = CurrGame.TeamNode[t];
  // A node outside 0 to 3 means nobody holds the gang; TakeTeam writes -1 for a gang given up. A
  // result other than Free therefore makes the node a valid index for NodeName.
  if (node < 0 || node > 3) return TeamState::Free;
  return node == LocalNode ? TeamState::Own : TeamState::Other;
}

}  // namespace

bool StartAllowed() {
  if (!fSessionHost) return false;
  if (fNetworkGame && NumNodes <= 1) return false;
  for (int32_t n = 0; n < NumNodes; n++) {
    bool holds = false;
    // Gang 0 does not count as a choice. With two computers and only TeamNode[2] = 0 set, node 0
    // passes, node 1 finds no gang and the start is refused.
    for (int32_t t = 1; t < TeamCount; t++) holds = holds || CurrGame.TeamNode[t] == n;
    if (!holds) return false;
  }
  return true;
}

namespace {

bool MissionChoiceShown() { return fNetworkGame || (CheatMask & CheatFirstMission); }

// The order matters: the picture is drawn first, the boxes go over it, and only then is the result
// saved, so that later RestoreRect calls bring back the boxes too.
void LoadBackground() {
  ClearButtonLists();
  InitButtonList(fInSession ? TeamChoiceButtons : BrowseButtons);
  if (uint8_t* picture = LoadFlicChecked(GfxDir, "BGTEAMSL.", TempBuffer)) StartFlic(picture, 0, 0, 0, -1, nullptr);
  // The gangs and the difficulties stand in boxes; the browse list boxes
  // only the games it finds (DrawSessionEntry).
  if (fInSession) {
    for (const Place& p : PlaceOf) FramePlace(p);
    FramePlace(DifficultyRow);
  }
  SaveRect(0, 0, ScreenWidth, ScreenHeight);
  // The new background has covered the team pictures, so the slots must forget them; otherwise
  // DrawTeamCel would take them as still showing and leave the places empty.
  ResetTeamCels();
  BackgroundLoaded = true;
  BackgroundInSession = fInSession;
}

constexpr int32_t FieldLabelH = 19;  // the label's strip above a name field

// A taken gang's holder, named in the strip under its picture: the player's
// own name on the own fill in the prompt's colour, another's on the other fill.
void DrawHolder(int32_t t, int32_t x, int32_t w, int32_t cx) {
  // Restored even for a free gang, so that the name of a player who gave it up disappears.
  RestoreRect(x, HolderY, w, HolderH);
  const TeamState s = StateOf(t);
  if (s == TeamState::Free) return;
  char name[NodeNameBytes];
  // Works on a copy with a forced end, since the name may fill its bytes without a closing zero.
  std::memcpy(name, CurrGame.NodeName[CurrGame.TeamNode[t]], sizeof name);
  name[sizeof name - 1] = 0;
  FillPixelRegn(x, HolderY, w, HolderH, s == TeamState::Own ? FillOwn : FillOther);
  TextColour = s == TeamState::Own ? ColourPrompt : ColourNormal;
  SetTextPosn(x, HolderY + 5);
  PrintCentred(name, cx);
}

void DrawSetupButton(BUTTON* b) {
  MousePointerObject* mp = MousePointer;
  TextColour = mp && mp->hoveredCode == b->code ? ColourHover : ColourNormal;
  // The tables hold sizes one less than what is drawn: a height of 26 becomes 27, and the text
  // then starts at y - 7 + 13, six pixels below the top.
  const int32_t x = b->x, y = b->y, w = b->w + 1, h = b->h + 1, cx = x + w / 2;
  CurrFont = pBodyFont;
  SetTextPosn(x, y - 7 + h / 2);
  const int32_t code = b->code;
  if (code >= scTeamPicture && code < scTeamPicture + 4) {
    const int32_t t = code - scTeamPicture + 1;
    // Own and other gangs share the taken picture. Calling this on each pass is cheap, as
    // DrawTeamCel returns at once while the picture number stays the same.
    DrawTeamCel(t - 1, StateOf(t) == TeamState::Free ? 2 * t - 2 : 2 * t - 1, x, y);
  } else if (code >= scTeamLabel && code < scTeamLabel + 4) {
    const int32_t t = code - scTeamLabel + 1;
    const TeamState s = StateOf(t);
    FillPixelRegn(x, y, w, h, s == TeamState::Own ? FillOwn : s == TeamState::Other ? FillOther : FillPlain);
    const char* name = TeamInfo[t].name.get();
    if (!name) name = "";
    if (s == TeamState::Own)
      DrawTextField(name, cx);
    else
      PrintCentred(name, cx);
    if (fNetworkGame) DrawHolder(t, x, w, cx);
  } else if (code >= scDifficulty && code < scDifficulty + 3) {
    const int32_t i = code - scDifficulty;
    // Only the host can change the difficulty, so on a client the words take the fixed colour and
    // do not light up under the pointer.
    if (!fSessionHost) TextColour = ColourFixed;
    FillPixelRegn(x, y, w, h, CurrGame.Difficulty == i ? FillOwn : FillPlain);
    PrintCentred(GetMessageText(TXT_DIFFICULTY_FIRST + i), cx);
  } else if (code == scMission) {
    if (!MissionChoiceShown()) return;
    // The choice stands in a box of its own, drawn only where it is offered.
    RestoreRect(x - 10, y - 6, w + 20, h + 12);
    // Darkening works on what is already there, so without the restore just before it the box
    // would grow darker with each pass.
    DarkenRect(x - 10, y - 6, w + 20, h + 12);
    DrawBox(x - 10, y - 6, w + 20, h + 12, EntryRuleColour);
    if (!fSessionHost) TextColour = ColourFixed;
    // A level outside the table shows as mission 0, which keeps the index in range; CurrGame.Level
    // itself is left alone.
    const int32_t level = CurrGame.Level >= 0 && CurrGame.Level < MissionCount ? CurrGame.Level : 0;
    PrintCentred(GetMessageText(int32_t(MissionDefs[level].NameText)), cx);
  } else if (code == scStart) {
    // A host still alone in a network game sees no Start button. Once a second computer is in, the
    // box appears, but its word is held back until StartAllowed finds a gang for each of them.
    if (!fSessionHost || (fNetworkGame && NumNodes <= 1)) return;
    FillPixelRegn(x, y, w, h, FillPlain);
    if (StartAllowed()) PrintCentred(GetMessageText(TXT_SETUP_START), cx);
  } else if (code == scLeave) {
    FillPixelRegn(x, y, w, h, FillPlain);
    PrintCentred(GetMessageText(TXT_SETUP_LEAVE), cx);
  } else if (code >= scGameEntry && code < scGameEntry + 4) {
    DrawSessionEntry(code - scGameEntry, b);
  } else if (code >= scJoinLabel && code < scJoinLabel + 4) {
    RestoreRect(x, y, w, h);
    if (SessionEntries[code - scJoinLabel].InUse) {
      FillPixelRegn(x, y, w, h, FillOwn);
      // While its host has not taken this computer in, the label says it is being joined.
      PrintCentred(GetMessageText(JoinWaitingEntry() == code - scJoinLabel ? TXT_SETUP_JOINING : TXT_SETUP_JOIN), cx);
    }
  } else if (code == scCreate) {
    FillPixelRegn(x, y, w, h, FillOwn);
    PrintCentred(GetMessageText(TXT_SETUP_CREATE), cx);
  } else if (code == scChat) {
    if (!fNetworkGame) return;
    RestoreRect(x, y, w, h);
    DrawChatBox(x, y, w, h);
  } else if (code == scPlayerName || code == scGameName) {
    // Shown before they are chosen too, so a player sees what can be named.
    RestoreRect(x, y, w, h);
    // The buffer's address, not its contents, tells which field is being typed into, so two equal
    // names are not confused.
    char* text = code == scPlayerName ? PlayerName : GameName;
    FillPixelRegn(x, y, w, h, pTextField == text ? FillOwn : FillPlain);
    DrawTextField(text, cx);
    // Its label just above it, so the two fields tell which is which.
    RestoreRect(x, y - FieldLabelH, w, FieldLabelH);
    TextColour = ColourNormal;
    SetTextPosn(x, y - FieldLabelH + 2);
    PrintCentred(GetMessageText(code == scPlayerName ? TXT_SETUP_YOUR_NAME : TXT_SETUP_GAME_NAME), cx);
  } else if (code == scPrompt) {
    RestoreRect(x, y, w, h);
    TextColour = ColourPrompt;
    bool listed = false;
    for (const SessionEntry& e : SessionEntries) listed = listed || e.InUse;
    // The order is a priority: what is being typed comes before the reason for a failed start,
    // then a join without an answer, then a full game, and last the empty list.
    if (pTextField == PlayerName)
      PrintCentred(GetMessageText(TXT_SETUP_NAME_PROMPT), cx);
    else if (pTextField == GameName)
      PrintCentred(GetMessageText(TXT_SETUP_GAME_PROMPT), cx);
    else if (StartFailText)
      PrintCentred(GetMessageText(StartFailText), cx);
    else if (JoinNoAnswer)
      PrintCentred(GetMessageText(TXT_SETUP_NO_ANSWER), cx);
    else if (JoinRefused)
      PrintCentred(GetMessageText(TXT_SETUP_GAME_FULL), cx);
    else if (!listed)
      PrintCentred(GetMessageText(TXT_SETUP_NO_GAMES), cx);
  }
}

void DrawSetupScreen() {
  for (BUTTON* b = FirstActiveButton(); b; b = NextButton(b)) DrawSetupButton(b);
  // The slots come after the buttons because drawing a gang's button is what starts its picture;
  // here each running one moves on by a frame.
  for (int32_t s = 0; s < TeamPictureCount; s++) {
    uint8_t* cel = TeamCels[s];
    if (!cel || TeamCelPicture[s] < 0) continue;
    // A picture plays through once and then rests on its last frame until its slot is given
    // another.
    if (FlicFrameNo(cel) < FlicFrames(cel)) PlayFlicFrames(cel, 0, 1, 0);
  }
  AddUpdateRect(0, 0, ScreenWidth, ScreenHeight);
}

// A client's start came to nothing: the set-up screen comes again, its line saying why.
bool SetupAgain = false;

// Clearing fStartGame as well makes NetGameScreen return 0, so that a start asked for earlier
// cannot go ahead.
void LeaveScreen() {
  fStartGame = 0;
  ModeChanged = 1;
}

// The size includes the closing zero, so HandleKey accepts at most size - 1 bytes; the width is in
// pixels and limits the text as well.
void ChooseText(char* text, int32_t size, int32_t width) {
  pTextField = text;
  TextFieldSize = size;
  TextFieldWidth = width;
}

// Esc and Leave: a local game or a browsing computer leaves the screen, a
// client asks its host to let it go, a host closes its session.
void LeaveOrClose(bool reduce) {
  if (!fNetworkGame || !fInSession) {
    LeaveScreen();
  } else if (!fSessionHost) {
    // SetupOut is shared by the outgoing set-up messages, so it is cleared first to keep bytes of
    // an earlier one from being sent along. The client's own session flags do not change here.
    std::memset(SetupOut.Data, 0, sizeof SetupOut.Data);
    std::memcpy(SetupOut.Data, PlayerName, NodeNameBytes);
    SendSetupToServer(SetupLeave);
  } else {
    // CloseNetSession ends in the browsing state, so the host stays on this screen and the next
    // pass loads the browse buttons. Leave passes true, which also reduces the game to the local
    // node; Esc passes false.
    CloseNetSession(reduce);
  }
}

void SendChatInput() {
  char line[ChatLineBytes] = {};
  // The size given is one short of the line, so the text and its closing zero end before the last
  // byte, which is kept for the team.
  std::snprintf(line, ChatLineBytes - 1, "%s: %s", PlayerName, ChatInput);
  line[ChatLineBytes - 1] = int8_t(fInSession ? MyTeamChoice : -1);
  std::memset(SetupOut.Data, 0, sizeof SetupOut.Data);
  std::memcpy(SetupOut.Data, line, ChatLineBytes);
  if (!fInSession) {
    // Three routes: a browsing computer broadcasts, a client hands the line to its host without
    // adding it to its own box, and a host adds it itself before sending it to the others.
    BroadcastSetup(SetupChatOpen);
  } else if (!fSessionHost) {
    SendSetupToServer(SetupChatToServer);
  } else {
    AddChatLine(line);
    if (fNetworkGame) SendSetupToAll(SetupChat);
  }
  std::memset(ChatInput, 0, sizeof ChatInput);
}

void CheckCheatWord() {
  for (int32_t i = 0; i <= TXT_CHEAT_WORD_LAST - TXT_CHEAT_WORD_FIRST; i++)
    if (std::strcmp(CheatWordInput, GetMessageText(TXT_CHEAT_WORD_FIRST + i)) == 0) {
      // The word's place in the list is its bit: the third word has i = 2 and requests bit value
      // 4. The typed word is cleared afterwards whether or not it matched.
      CheatRequest |= 1u << i;
      PlayTone3();
      break;
    }
  CheatWordInput[0] = 0;
}

void HandleKey(int32_t key) {
  switch (key) {
    case keyNone: return;
    case keyEsc:
      LeaveOrClose(false);
      return;
    case keyBackspace:
      if (pTextField) DeleteLastChar(pTextField);
      return;
    case keyEnter:
      if (pTextField == ChatInput) {
        // Enter on an empty chat line is the way out of chatting: typing goes back to the cheat
        // word.
        if (ChatInput[0])
          SendChatInput();
        else
          ChooseText(CheatWordInput, sizeof CheatWordInput, ScreenWidth);
      } else if (pTextField == PlayerName || pTextField == GameName) {
        // An empty name keeps its field chosen, so Enter cannot finish a name before something is
        // typed.
        if (pTextField[0]) SetupTextFieldToCheatWords();
      } else if (pTextField == CheatWordInput) {
        CheckCheatWord();
      }
      return;
    case keyAltF5:
      if (!SaveScreenshot()) std::fprintf(stderr, "%s\n", ScreenshotError);
      return;
    default: break;
  }
  if (key < 32 || !pTextField) return;
  // Lets through 32 to 126, and codes above 127 only for double-byte text; 127 itself is dropped
  // in both cases.
  if (!(key < 127 || (fDoubleByteText && key > 127))) return;
  // Keeps a byte for the closing zero: the 32-byte cheat word takes at most 31.
  if (int32_t(std::strlen(pTextField)) >= TextFieldSize - 1) return;
  AppendKeyToString(pTextField, key);
  CurrFont = pBodyFont;
  // The character is added first and taken off again if the text has become too wide. A name field
  // on a 132-pixel button gets a width of 128, so its text must stay below 121 pixels.
  if (TextWidth(pTextField, 0) >= TextFieldWidth - 7) DeleteLastChar(pTextField);
}

void TakeTeam(int32_t t, BUTTON* b) {
  // A client only asks; neither CurrGame nor MyTeamChoice changes here, so two computers cannot
  // both take a gang on their own. The host and a local game take it at once in the branch below.
  if (StateOf(t) == TeamState::Free && fNetworkGame && !fSessionHost) {
    std::memset(SetupOut.Data, 0, sizeof SetupOut.Data);
    SetupOut.Data[0] = uint8_t(t);
    SendSetupToServer(SetupTeamReq);
    PlaySound(SND_DOORSHUT, 0);
  } else if (StateOf(t) == TeamState::Free) {
    PlayTone3();
    CurrGame.IsComputer[t] = 0;
    // The old gang must be freed before MyTeamChoice is overwritten, or this computer would hold
    // two. The range test covers a choice of none.
    if (MyTeamChoice >= 0 && MyTeamChoice < TeamCount) CurrGame.TeamNode[MyTeamChoice] = -1;
    MyTeamChoice = t;
    CurrGame.TeamNode[t] = int8_t(int32_t(LocalNode));
    fSetupChanged = 1;
    PlaySound(SND_DOORSHUT, 0);
  }
  // In a local game a click on the own gang, including one just taken, also opens the player's
  // name for typing.
  if (!fNetworkGame && t == MyTeamChoice) ChooseText(PlayerName, sizeof PlayerName, b->w - 4);
}

// Steps forward to the first mission of the next chapter, wrapping to 0 at the end of the
// campaign. If levels 0 to 2 share a chapter and level 3 begins another, a press at 0 passes 1 and
// 2 and stops at 3.
void NextMission() {
  int32_t level = CurrGame.Level;
  if (level < 0 || level >= CampaignMissions) level = 0;
  const bool single = fCtrlKey && (CheatMask & CheatAnyMission);
  do {
    const int32_t before = level;
    level = level + 1 >= CampaignMissions ? 0 : level + 1;
    // Stopping at level 0 also guarantees that the loop ends, even if the whole campaign had one
    // chapter number.
    if (single || level == 0 || MissionDefs[level].Chapter != MissionDefs[before].Chapter) break;
  } while (true);
  CurrGame.Level = int8_t(level);
}

void HandleButton(int32_t input) {
  if (input <= InNoButton || (input & 0x4000000)) return;
  const int32_t code = input & InCodeMask;
  const bool left = (input & InLeftPress) != 0;
  BUTTON* b = FindMessage(code);
  if (!b) return;
  // Picture and label do the same thing: 801 gives (801 - 800) % 4 + 1 = 2, and label 805 gives 5
  // % 4 + 1 = 2 as well.
  if (code >= scTeamPicture && code < scTeamLabel + 4) {
    if (left) TakeTeam((code - scTeamPicture) % 4 + 1, b);
  } else if (code >= scDifficulty && code < scDifficulty + 3) {
    // Choosing the difficulty already set does nothing, which spares the sound and a needless
    // publish.
    if (fSessionHost && CurrGame.Difficulty != code - scDifficulty) {
      PlayTone3();
      CurrGame.Difficulty = int8_t(code - scDifficulty);
      fSetupChanged = 1;
    }
  } else if (code == scMission) {
    if (left && fSessionHost && MissionChoiceShown()) {
      PlayTone3();
      NextMission();
      fSetupChanged = 1;
    }
  } else if (code == scStart) {
    // Asked again here because the button stays in the list even while DrawSetupButton shows it
    // blank or not at all.
    if (StartAllowed()) {
      PlayTone3();
      fStartGame = 1;
    }
  } else if (code == scLeave) {
    PlayTone3();
    LeaveOrClose(true);
  } else if (code >= scGameEntry && code < scJoinLabel + 4) {
    const int32_t e = (code - scGameEntry) % 4;
    if (!fSessionHost && fBrowsing && SessionEntries[e].InUse) JoinNetGame(e);
  } else if (code == scCreate) {
    if (!fInSession) CreateNetGame();
  } else if (code == scChat) {
    // The size is one less than the buffer, so a chat line holds at most two bytes fewer than
    // ChatInput.
    if (fNetworkGame) ChooseText(ChatInput, sizeof ChatInput - 1, b->w);
  } else if (code == scPlayerName) {
    ChooseText(PlayerName, sizeof PlayerName, b->w - 4);
  } else if (code == scGameName) {
    ChooseText(GameName, sizeof GameName, b->w - 4);
  }
}

// Puts back what an earlier game or session may have left: connection, node table, start flags and
// typed text. It leaves one node, number 0, which is this computer, and the cheat word as the
// field that takes the keys.
void BeginSetup() {
  for (auto& r : SessionEntries) r.InUse = 0;
  std::memset(ChatInput, 0, sizeof ChatInput);
  CloseSpoolFlic();
  ResetSetupBlock();
  NetClose();
  NetTickDepth = 0;
  LocalNode = 0;
  ServerNode = 0;
  ServerTeam = int32_t(MyTeam);
  NumNodes = 1;
  // Placeholders for each node. The screen's loop then writes PlayerName over the local one on
  // every pass.
  for (auto& n : CurrGame.NodeName) {
    std::strncpy(n, GetMessageText(TXT_NO_PLAYER_NAME), NodeNameBytes - 1);
    n[NodeNameBytes - 1] = 0;
  }
  ClearNodeTable();
  fGoReceived = 0;
  fStartGame = 0;
  CheatWordInput[0] = 0;
  ChooseText(CheatWordInput, sizeof CheatWordInput, ScreenWidth);
  // A network game starts out browsing, with no gang and no host role; the lines below are for a
  // local game alone.
  if (fNetworkGame) {
    BeginNetworkSetup();
    return;
  }
  MyTeamChoice = MyTeam;
  if (MyTeam >= 0 && MyTeam < TeamCount) {
    CurrGame.TeamNode[MyTeam] = int8_t(int32_t(LocalNode));
    PlaySound(SND_DOORSHUT, 0);
  }
  // A local game counts as a session that this computer hosts, so the gang buttons, the host-only
  // choices and StartAllowed work without a connection.
  fSessionHost = 1;
  fInSession = 1;
  fBrowsing = 0;
}

}  // namespace

void AllocTeamCels() {
  for (int32_t s = 0; s < TeamPictureCount; s++) {
    TeamCels[s] = static_cast<uint8_t*>(MemAlloc(FlicHeaderSize, "Cel Image Header"));
    TeamCelPicture[s] = -1;
  }
}

void FreeTeamCels() {
  for (int32_t s = 0; s < TeamPictureCount; s++) {
    if (TeamCels[s]) MemFree(TeamCels[s], FlicHeaderSize);
    TeamCels[s] = nullptr;
    TeamCelPicture[s] = -1;
  }
}

void ResetTeamCels() {
  for (int32_t& p : TeamCelPicture) p = -1;
}

void LoadTeamFlics(const char* const* names) {
  bool ended = false;
  for (int32_t i = 0; i < TeamPictureCount; i++) {
    // Once the null name is met, the list is not read again: with three names, pictures 3 to 7
    // become null and nothing past the null is touched.
    ended = ended || !names[i];
    TeamFlics[i] = ended ? nullptr : LoadFlicChecked(GfxDir, names[i]);
  }
}

void FreeTeamFlics() {
  for (uint8_t*& f : TeamFlics) {
    if (f) FreeFile(f);
    f = nullptr;
  }
}

void DrawTeamCel(int32_t s, int32_t p, int32_t x, int32_t y) {
  if (s < 0 || s >= TeamPictureCount || p < 0 || p >= TeamPictureCount) return;
  // With a picture or header missing, the slot's number is left as it was, so the same request is
  // tried again on the next pass.
  if (TeamCelPicture[s] == p || !TeamCels[s] || !TeamFlics[p]) return;
  TeamCelPicture[s] = p;
  // Only the header is copied, giving the slot its own playing state, while the loaded picture is
  // passed to StartFlic beside it. The pictures must therefore stay loaded for as long as their
  // slots play.
  std::memcpy(TeamCels[s], TeamFlics[p], FlicHeaderSize);
  StartFlic(TeamCels[s], x, y, 0, CelColourSlot + s, TeamFlics[p]);
}

void DrawTextField(const char* text, int32_t cx) {
  // Compares addresses, so the highlight appears only when the caller passes the very buffer that
  // takes the keys, not a copy of it.
  const bool chosen = text == pTextField;
  const int32_t lineHeight = CurrFont ? CurrFont->lineHeight : 0;
  // The highlight goes down before the text, which it would otherwise cover. Centred on 162 with a
  // width of 128 it starts at 98; with cx 0 it starts at the text position.
  if (chosen)
    FillPixelRegn(cx ? cx - TextFieldWidth / 2 : TextX, TextY, TextFieldWidth, lineHeight, FillField);
  if (cx)
    PrintCentred(text, cx - 1);
  else
    PrintString(text);
  // The cursor shows for 16 clock ticks and is gone for the next 16. It is printed where the text
  // ended, so it follows the last character.
  if (chosen && (InternalClock & 16)) PrintString("_");
}

void DrawSessionEntry(int32_t e, const BUTTON* b) {
  CurrFont = pBodyFont;
  SetTextPosn(b->x, b->y + 10);
  const int32_t cx = b->x + b->w / 2;
  RestoreRect(b->x, b->y, b->w, b->h);
  if (e < 0 || e > 3) return;
  // A game found stands in its box; an empty place shows the town.
  const Place& place = PlaceOf[e];
  RestoreRect(place.x, place.y, place.w, place.h);
  if (!SessionEntries[e].InUse) return;
  FramePlace(place);
  const SessionEntry& r = SessionEntries[e];
  // The title is shortened in a copy, so the listed game keeps its full one.
  char title[sizeof r.Title];
  std::memcpy(title, r.Title, sizeof title);
  title[sizeof title - 1] = 0;
  while (title[0] && TextWidth(title, 0) > b->w) DeleteLastChar(title);
  TextColour = ColourNormal;
  PrintCentred(title, cx);
  PrintNewLine();
  FillPixelRegn(b->x, TextY + 10, b->w, 2, EntryRuleColour);
  TextY += 26;
  for (int32_t p = 0; p < 4; p++) {
    char name[sizeof r.PlayerNames[p]];
    std::memcpy(name, r.PlayerNames[p], sizeof name);
    name[sizeof name - 1] = 0;
    // Four rows are printed whatever the number of players: a game with two shows two names and
    // two dashed places.
    PrintCentred(p < r.Players ? name : "----------", cx);
    PrintNewLine();
    TextY += 4;
  }
}

void DrawChatLine(const char* line) {
  int32_t team = int8_t(line[ChatLineBytes - 1]);
  // The team byte is signed: a line sent from outside a session carries -1, which ends up here
  // with the colour of team 0, as does a number beyond the table.
  if (team < 0 || team >= TeamCount) team = 0;
  TextColour = TeamInfo[team].textColour;
  PrintString(line);
}

// Drops the line's last character while it is wider than width.
static void FitLine(char* line, int32_t width) {
  while (line[0] && TextWidth(line, 0) > width) DeleteLastChar(line);
}

void DrawChatBox(int32_t x, int32_t y, int32_t w, int32_t h) {
  CurrFont = pBodyFont;
  const int32_t lineHeight = CurrFont ? CurrFont->lineHeight : 0;
  int32_t lineY = y + 1;
  for (char* line : ChatLines) {
    // Forces an end just before the team byte, so that a line received without one cannot print
    // that byte as text.
    line[ChatLineBytes - 2] = 0;
    DarkenRect(x, lineY, w, lineHeight);
    SetTextPosn(x, lineY);
    // This cuts the stored line itself, so after the first drawing it already fits; the team byte
    // at the end of the buffer still gives the colour.
    FitLine(line, w);
    DrawChatLine(line);
    PrintNewLine();
    lineY += lineHeight;
  }
  DarkenRect(x, lineY + 1, w, lineHeight);
  SetTextPosn(x, lineY + 1);
  FitLine(ChatInput, w);
  // The frame comes after the darkened strips, which would otherwise lie over its edges.
  DrawBox(x, y, w, h, ChatFrameColour);
  TextColour = TeamInfo[0].textColour;
  DrawTextField(ChatInput, 0);
}

int32_t NetGameScreen() {
  // The memory counters are put back at the end, so what this screen loads and frees does not show
  // in them, the peak included.
  const int64_t memTotal = MemTotal, memPeak = MemPeak;
  if (!fDemo) {
    LoadSoundFile(SfxDir, "TITLE.WAV", 1, 9999);
    LoadTeamFlics(TeamFlicNames);
    AllocTeamCels();
  }
  fStopClock = 0;
  Random(0xffff);
  BeginSetup();
  fSetupChanged = 1;
  LastPublishTime = InternalClock;
  BackgroundLoaded = false;
  ModeChanged = 0;
  // Must follow BeginSetup, which clears fStartGame. A demo thus skips the loop altogether, which
  // is why the pictures and sound are not loaded for it.
  if (fDemo) fStartGame = 1;

  while (!ModeChanged && !fStartGame) {
    ResetIdleTimer();
    SetTextPosn(32, 16);
    CurrFont = pBodyFont;
    // Done on each pass so that a name being typed, or one changed by TellNameApart, reaches the
    // node table. The last byte is not written and keeps its closing zero.
    std::strncpy(CurrGame.NodeName[LocalNode], PlayerName, NodeNameBytes - 1);
    if (!BackgroundLoaded || BackgroundInSession != fInSession)
      LoadBackground();
    else
      AddUpdateRect(0, 0, ScreenWidth, ScreenHeight);
    // Runs before the drawing so that news shows in the same pass. If it changes fInSession, the
    // old buttons are drawn once more and the next pass loads the others.
    if (fNetworkGame) NetworkSetupPass();
    DrawSetupScreen();
    HandleKey(GetKey());
    HandleButton(ProcessGameEvent(CheckMouse(0)));
    Display();
  }

  // Noted before FinishGameSetup, since a failed handshake is recognised below by fStartGame
  // having been set here and being clear afterwards.
  const bool starting = fStartGame && fNetworkGame && !fDemo;
  FinishGameSetup(fNetworkGame ? RunStartHandshake : nullptr);
  SetupAgain = starting && !fStartGame && StartFailText != 0;
  ClearButtonLists();
  HoverHintItem = -1;
  if (!fDemo) {
    FreeTeamFlics();
    FreeTeamCels();
    FreeSoundFile();
  }
  MemTotal = memTotal;
  MemPeak = memPeak;
  return fStartGame;
}

void NetGame() {
  // When a start has failed, returning with the mode still in place brings this screen up again,
  // and StartFailText is kept for its prompt line. Otherwise the mode is taken off before
  // gmStartGame is pushed, so the game does not come back to the set-up.
  const int32_t start = NetGameScreen();
  // A start that did not come here: the set-up screen again, saying why.
  if (!start && SetupAgain) return;
  StartFailText = 0;
  PullMode();
  if (start) PushMode(gmStartGame);
}

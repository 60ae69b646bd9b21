/*
 * Queues game messages in a ring and shows them one at a time as boxes with a picture, text and
 * buttons. AddMessage stores a message and arms PopUpDelay; PopUpMessage(0) counts the delay down,
 * takes the next unread message, lays it out, draws it and runs its own input loop until an
 * answer, a timeout or a mode change. ShowMessageNow fills the slot MessageImmediate and runs the
 * same box at once, returning the answer. The box borrows shared state such as the button chain,
 * font, text settings, mode flags and spooled animation, and puts these back before it returns.
 */
#include <cstring>
#include <thread>

#include "game/game_state.h"
#include "media/fonts.h"
#include "media/map_render.h"
#include "media/printers.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"
#include "media/spool.h"
#include "media/transitions.h"
#include "media/work_screen.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/mode_stack.h"
#include "platform/install_paths.h"
#include "platform/packed_file.h"
#include "platform/user_settings.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/undes_acts.h"
#include "ui/frame_pacing.h"
#include "ui/screen_furniture.h"
#include "ui/game_events.h"
#include "ui/game_messages.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/input_codes.h"
#include "ui/mouse_pointer.h"
#include "ui/pop_up_buttons.h"
#include "ui/keys.h"
#include "ui/map_view.h"
#include "ui/screen_state.h"
#include "ui/text_layout.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "world/house.h"
#include "world/oppn.h"
#include "world/team_info.h"

// MsgWrite is the slot the next message goes to and MsgRead the next one to show; both wrap at
// MessageLogCount. MsgRead == MsgWrite means nothing waits.
int32_t MsgWrite, MsgOldest, MsgRead;
// Calls of PopUpMessage(0) left before the next box, -1 when none waits. With 3, two calls return
// at once and the third shows the box; with 0 the next call does.
int32_t PopUpDelay = -1;
// Set to 1 once an act has been posted, so that PostEventMessage can tell the first time from a
// repeat.
int32_t ActAnnounced[UndesActCount];

namespace {

GameMsg OwnRing[MessageRingCount];  // until the start-up allocation exists
BUTTON* ImmediateButtons;           // the immediate slot's button list, null the standard one

GameMsg* Ring() { return MessageRing ? MessageRing : OwnRing; }

// Pop-up kinds: what each changes of the plain box.
struct PopUpKind {
  int32_t width = 344, height = 0, minHeight = 0, top = 208;
  int32_t border = 3, margin = 16, textTop = 0, textColour = 48, font = 1;
  bool centreV = false, darken = true, rightClose = true, sticky = false, column = false;
  int32_t frameColour = -1;  // -1: the sender's colour
  int32_t buttonsFromBottom = 6;
  const char* art = nullptr;  // the art file: its tile fills the box, its faces are the buttons'
  char reveal = 'S';          // the screen effect that brings the box on
  bool marker = false;        // the marker beside the picture
};

// The low byte of the kind picks the look; higher bits are flags, such as HelpMessageBit, and are
// masked off here. A kind without a case, such as 0 or 8, keeps the plain box.
PopUpKind KindOf(uint32_t kind) {
  PopUpKind k;
  switch (kind & 0xFF) {
    case 1: k.sticky = true, k.font = 0; break;
    case 2: case 12: k.frameColour = 3; break;
    case 3:
      k.width = 564, k.height = 416, k.centreV = true, k.textTop = 246, k.margin = 96, k.border = 0;
      k.column = true, k.rightClose = false, k.sticky = true, k.font = 0, k.textColour = 0;
      k.art = "POPQZ.SPR", k.reveal = 'G';
      break;
    case 4: k.minHeight = 160; break;
    case 5: case 6:
      k.width = 280, k.top = 32, k.border = 0, k.textColour = 0, k.darken = false;
      k.font = fDoubleByteText ? 1 : 6;
      k.art = "POPPAPER.SPR", k.marker = (kind & 0xFF) == 6;
      break;
    case 7: k.frameColour = 3; break;
    case 9: k.art = "POPPLANS.SPR"; break;
    case 10: k.frameColour = 3, k.centreV = true; break;
    case 11: k.frameColour = 3, k.centreV = true, k.darken = false; break;
    case 13: case 14:
      k.width = 416, k.height = 416, k.centreV = true, k.margin = 44, k.textTop = 24, k.border = 0;
      k.buttonsFromBottom = 44, k.rightClose = false, k.sticky = true;
      k.art = "POPCLOCK.SPR", k.reveal = 'G';
      break;
    default: break;
  }
  return k;
}

constexpr int32_t PopUpTimeout = 1500;  // clock ticks before a box that needs no answer closes
constexpr int32_t ArtFace = spr::Id(spr::BankPopUp, 0), ArtTile = spr::Id(spr::BankPopUp, 4);
constexpr uint32_t StandardFace = uint32_t(spr::Id(spr::BankButtons, 4));
constexpr int32_t ArtColourSlot = 86;  // the art is drawn in the buttons' colours
constexpr int32_t MarkerSprite = spr::Id(spr::BankMisc, 128), MarkerOffset = 18;
constexpr int32_t AnimX = 204, AnimY = 50;
constexpr int32_t AnimFlags = 0x2A0;
constexpr uint32_t HelpMessageBit = 0x200;
constexpr int32_t TeamFrameColour[TeamCount] = {23, 2, 6, 4, 5};

// What a click means in the box.
enum Answer : int32_t { NoAnswer = -1, Closed = 0, Yes = 1 };


constexpr int32_t CaptionOk = 44, CaptionGoThere = 30, CaptionNo = 61;
BUTTON StandardButtons[] = {PopUpButton(PopUpOk, CaptionOk), PopUpButton(PopUpGoThere, CaptionGoThere),
                            PopUpPanelAreaButton(), EndOfButtons()};
// The same caption as the go-there button but another code, which opens the city hall instead of
// moving the map.
BUTTON CityHallButtons[] = {PopUpButton(PopUpOk, CaptionOk), PopUpButton(PopUpCityHall, CaptionGoThere),
                            PopUpPanelAreaButton(), EndOfButtons()};

// Places the list's visible buttons in a row above the box's bottom (a column for kind 3).
void PlacePopUpButtons(BUTTON* list, const PopUpKind& k, const PopUpLayout& l) {
  int32_t n = 0;
  // Counted with the same test as the placing loop below, so hidden buttons and those without a
  // width take no share of the row. A zero pointerSprite ends the list.
  for (BUTTON* b = list; b->pointerSprite; b++) n += b->visible && b->hw > 0;
  int32_t i = 0;
  for (BUTTON* b = list; b->pointerSprite; b++) {
    if (!b->visible || b->hw <= 0) continue;
    i++;
    if (k.column) {
      b->tx = l.x + 514;
      // i is already 1 for the first button, which therefore sits two steps down. With n = 2, a
      // box 416 high and buttons 36 high the step is 380 / 5 = 76, so they land at 152 and 228.
      b->ty = l.y + (i + 1) * ((l.h - b->hy - b->hh) / (n + 3));
    } else {
      // In a box 344 wide, two buttons with hx + hw = 60 get a step of 284 / 3 = 94 and land 94
      // and 188 from the box's left.
      b->tx = l.x + i * ((l.w - b->hx - b->hw) / (n + 1));
      b->ty = l.frameY + l.frameH - (k.buttonsFromBottom + k.border) - b->hy - b->hh;
    }
    b->tw = b->hw;
    b->th = b->hh;
    b->face = k.art ? uint32_t(ArtFace) : StandardFace;
  }
}

// The art file loaded into the background buffer and registered as the pop-up bank.
uint8_t* LoadPopUpArt(const char* name) {
  const int32_t room = ScreenBuffers && BackgroundBuffer ? ScreenBuffersSize - DepthMapSize - 4 : 0;
  // The art overwrites the background buffer, so the view noted as drawn there no longer holds.
  if (room) ForgetDrawnView();
  uint8_t* file = LoadFile(DataDir, name, room ? static_cast<void*>(BackgroundBuffer) : nullptr, 0, room);
  RegisterSpriteFile(file, room ? -spr::Id(spr::BankPopUp, 0) : spr::Id(spr::BankPopUp, 0), 0, ArtColourSlot, -1, -1,
                     RowsAuto, name);
  return file;
}

// The act animation a kind-3 box plays: its picture is the act's row + 1.
const char* PopUpAnimation(const GameMsg& m) {
  // Picture 1 is row 0; picture 0 gives -1 and so no animation.
  const int32_t a = m.picture - 1;
  return a >= 0 && a < UndesActCount ? UndesActs[a].flic : nullptr;
}

// The head of the active button chain lives in the pointer object. Until that exists a static null
// takes its place, so callers can still save and replace the chain.
BUTTON*& ActiveChain() {
  static BUTTON* none;
  return MousePointer ? MousePointer.load()->buttons : none;
}

}  // namespace

BUTTON YesNoButtons[] = {PopUpButton(PopUpOk, CaptionOk), PopUpButton(PopUpClose, CaptionNo), PopUpPanelAreaButton(),
                         EndOfButtons()};

// Returns a usable slot in both cases, because callers write arg through the pointer without a
// test. A message for another team is not logged; the immediate slot is returned and its other
// fields stay as they were.
GameMsg* AddMessage(uint32_t kind, int32_t sender, int32_t recipient, int32_t x, int32_t y, int32_t text,
                    int32_t sound, int32_t picture, int32_t delay) {
  GameMsg* ring = Ring();
  if (recipient != MyTeam && recipient != 0) return &ring[MessageImmediate];
  GameMsg& m = ring[MsgWrite];
  m = GameMsg{kind, sender, recipient, x, y, text, picture, sound, 0, LoopCounter, {0, 0}, 0};
  MsgWrite = (MsgWrite + 1) % MessageLogCount;
  // The write index has caught up with the oldest entry, so that entry is dropped; the log thus
  // holds at most MessageLogCount - 1 messages. If the dropped entry was still unread, the read
  // index has to move with it.
  if (MsgWrite == MsgOldest) {
    if (MsgRead == MsgOldest) MsgRead = (MsgRead + 1) % MessageLogCount;
    MsgOldest = (MsgOldest + 1) % MessageLogCount;
  }
  // The shorter wait wins: 5 pending and a new 3 give 3, while 2 pending stays 2. A pending -1 is
  // replaced by the new delay.
  if (!(PopUpDelay >= 0 && PopUpDelay <= delay)) PopUpDelay = delay;
  return &m;
}

void ResetMessageRing(int32_t newGame) {
  GameMsg* ring = Ring();
  if (newGame) {
    MsgRead = MsgOldest = MsgWrite = 0;
    for (int32_t i = 0; i < MessageLogCount; i++) ring[i].text = ring[i].arg = 0;
  } else {
    // The log is kept, but what was still unread will not pop up.
    MsgRead = MsgWrite;
  }
  PopUpDelay = -1;
}

// Computes the whole geometry without drawing. Lengths are in pixels, pictureW and pictureH are 0
// for a box without a picture, and a negative text number takes ErrorMsg instead of a numbered
// text.
PopUpLayout LayOutPopUp(const GameMsg& m, int32_t pictureW, int32_t pictureH, int32_t lineHeight) {
  const PopUpKind k = KindOf(m.kind);
  PopUpLayout l;
  l.w = k.width;
  const char* text = m.text < 0 ? ErrorMsg : GetMessageText(m.text);
  l.text = FormatText(text, k.width - pictureW - 2 * (k.margin + k.border), m.arg, 0);
  int32_t lines = 0;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(l.text.c_str()); *p; p++) {
    // 0x10 ends a line. The other three codes carry a parameter byte, which is skipped so that a
    // parameter equal to 0x10 is not counted as a line.
    if (*p == 0x10) lines++;
    else if ((*p == 0x11 || *p == 0x12 || *p == 0x15) && p[1]) p++;
  }
  // Two line breaks with a line height of 14 in a plain box give 19 + 0 + 28 + 14 + 19 + 44 = 124:
  // margins and borders, one line more than the breaks, and 44 for the button strip.
  int32_t h = k.margin + k.border + k.textTop + lines * lineHeight + lineHeight + k.margin + k.border + 44;
  l.h = k.height;
  if (!k.height) l.h = h > pictureH + 44 ? h : pictureH + 44;
  // h is raised together with l.h, so a box stretched to its minimum height gets no text shift
  // below.
  if (l.h < k.minHeight) l.h = h = k.minHeight;
  l.x = (ScreenWidth - l.w) / 2;
  l.y = (k.centreV ? (416 - l.h) / 2 : k.top) + 32;
  // When a picture or a fixed height makes the box taller than its text needs, the text moves down
  // by half the difference: h = 124 in a box of 172 gives 24.
  int32_t textShift = h < l.h ? (l.h - h) / 2 : 0;
  l.frameX = l.x - 12, l.frameY = l.y - 10, l.frameW = l.w + 24, l.frameH = l.h + 20;
  if (k.border == 0) l.frameX = l.x, l.frameY = l.y, l.frameW = l.w, l.frameH = l.h;
  // Moves the box up in steps of 16 until its frame ends by 448, without letting the top pass 32.
  // A plain box 240 high starts with its frame at 230 to 490 and takes three steps, to 182 to 442.
  // The text position below is derived from l.y, so it has to come after this.
  while (l.frameY + l.frameH > 448 && l.frameY - 16 >= 32) {
    l.frameY -= 16;
    l.y -= 16;
  }
  l.textX = l.x + pictureW + k.margin + k.border;
  l.textY = l.y + k.textTop + k.margin + k.border + textShift;
  l.textRight = l.x + l.w - k.margin - k.border;
  return l;
}

// With a tile, fills the area inside the border with copies of it; without one, fills with the
// colour and builds the frame from sprite pieces.
void DrawPopUpFrame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t border, int32_t colour, int32_t tile) {
  AddUpdateRect(x, y, w, h);
  if (tile) {
    const SpriteHeader* t = GetSprite(tile);
    // A tile without a positive size would keep the stepping loops below from ending.
    if (!t || t->width <= 0 || t->height <= 0) return;
    SetClipRect(x + border, y + border, w - 2 * border, h - 2 * border, 0);
    // The grid is anchored at the middle of the box and stepped back past the left and top edges;
    // the clip cuts what hangs over. With x = 100, w = 344 and a tile 128 wide, tx goes 272, 144,
    // 16.
    int32_t tx = x + w / 2, ty = y + h / 2;
    while (tx > x + border) tx -= t->width;
    while (ty > y + border) ty -= t->height;
    for (int32_t yy = ty; yy < y + h - border; yy += t->height)
      for (int32_t xx = tx; xx < x + w - border; xx += t->width) PrintFrame(tile, xx - t->xoff, yy - t->yoff);
    SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
    return;
  }
  FillPixelRegn(x, y, w, h, colour);
  auto piece = [](int32_t i, int32_t px, int32_t py) { PrintFrame(spr::Id(spr::BankObj10, spr::PopUpFrameFirst + i), px, py); };
  piece(0, x, y);
  piece(1, x + w - 12, y);
  piece(2, x, y + h - 10);
  piece(3, x + w - 12, y + h - 10);
  int32_t at = x + 12, left = w - 24;
  for (; left > 32; at += 32, left -= 32) piece(4, at, y), piece(5, at, y + h - 10), piece(8, at, y + h - 54);
  // The last piece is set flush against the right corner and may overlap the one before. In a
  // frame 368 wide the loop covers 12 to 332 and this piece 324 to 356.
  at = x + w - 12 - 32;
  piece(4, at, y), piece(5, at, y + h - 10), piece(8, at, y + h - 54);
  at = y + 10, left = h - 20;
  for (; left > 32; at += 32, left -= 32) piece(6, x, at), piece(7, x + w - 12, at);
  at = y + h - 10 - 32;
  piece(6, x, at), piece(7, x + w - 12, at);
}

// Returns the answer, or 0, the same value as Closed, when no box is shown. A nonzero immediate
// bypasses the queue, its delay and the pause test.
int32_t PopUpMessage(int32_t immediate) {
  GameMsg* ring = Ring();
  GameMsg* m;
  if (!immediate) {
    if (PopUpDelay < 0 || fGamePaused || fGameHalted) return 0;
    if (PopUpDelay > 0 && --PopUpDelay > 0) return 0;
    m = &ring[MsgRead];
    MsgRead = (MsgRead + 1) % MessageLogCount;
    // The help message is consumed without a box. If more messages wait, the delay stays as it is
    // and the next call takes the next one.
    if (fIgnoreHelpMess && (m->kind & HelpMessageBit)) {
      if (MsgRead == MsgWrite) PopUpDelay = -1;
      return 0;
    }
  } else {
    m = &ring[MessageImmediate];
  }
  // Kept before the next line can change it: with fPauseWait and a single node the game stands
  // still while the box is up.
  const int32_t keptHalted = fGameHalted;
  if (fPauseWait && NumNodes == 1) fGameHalted = 1;
  EndMouseDrag();
  BUTTON* const keptChain = ActiveChain();
  // Emptied so that the box's list forms a chain of its own and the screen's buttons do not answer
  // beneath it.
  ActiveChain() = nullptr;
  const int32_t keptWindowMode = GameWindowMode;
  GameWindowMode = 2;
  if (m->sound >= 0) {
    PlaySound(m->sound, 0);
    m->sound = -1;  // shown again from the log, the box is silent
  }

  const PopUpKind k = KindOf(m->kind);
  int32_t pw = 0, ph = 0, hotX = 0, hotY = 0;
  const bool animKind = (m->kind & 0xFF) == 3;
  if (m->picture > 0 && !animKind) {
    if (m->picture >= 0x400000) {
      pw = ph = 32;
    } else if (const SpriteHeader* s = GetSprite(m->picture)) {
      // The 8 extra pixels separate the picture from the text; hotX and hotY cancel the sprite's
      // own offsets.
      pw = s->width + 8, ph = s->height + 8, hotX = -s->xoff, hotY = -s->yoff;
    }
  }
  // The font is chosen before the layout, which needs its line height, and stays current until the
  // text is printed.
  SpriteFont* const keptFont = CurrFont;
  if (k.font >= 0 && k.font < 7 && Fonts[k.font].fReady) CurrFont = &Fonts[k.font];
  const PopUpLayout l = LayOutPopUp(*m, pw, ph, CurrFont ? CurrFont->lineHeight : 0);

  uint8_t* const art = k.art ? LoadPopUpArt(k.art) : nullptr;
  if (k.darken) {
    DarkenRect(0, 32, ScreenWidth, 416);
    AddUpdateRect(0, 32, ScreenWidth, 416);
    Display();
  }
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
  // A sender outside the team table falls back to entry 0, since it indexes the colour tables
  // below.
  const int32_t sender = m->sender >= 0 && m->sender < TeamCount ? m->sender : 0;
  DrawPopUpFrame(l.frameX, l.frameY, l.frameW, l.frameH, k.border,
                 k.frameColour >= 0             ? k.frameColour
                 : TeamInfo[sender].popupColour ? TeamInfo[sender].popupColour
                                                : TeamFrameColour[sender],
                 art ? ArtTile : 0);
  const int32_t picX = l.x + k.border + k.margin + hotX, picY = l.y + k.border + k.margin + k.textTop + hotY;
  if (pw) PrintFrame(m->picture, picX, picY);
  const int32_t keptShadow = fTextShadow;
  fTextShadow = k.textColour != 0;
  const int32_t keptColour = TextColour, keptBack = TextBack, keptLineX = TextLineX, keptRight = TextRight;
  TextColour = k.textColour;
  TextBack = TextBackNone;
  SetTextPosn(l.textX, l.textY);
  TextRight = l.textRight;
  PrintString(l.text.c_str());
  if (k.marker && pw) PrintFrame(MarkerSprite, picX - MarkerOffset, picY - MarkerOffset);
  TextColour = keptColour, TextBack = keptBack, TextLineX = keptLineX, TextRight = keptRight;
  fTextShadow = keptShadow;
  CurrFont = keptFont;

  BUTTON* list = immediate && ImmediateButtons ? ImmediateButtons
                 : (m->kind & 0xFF) == 7 || (m->kind & 0xFF) == 8 ? CityHallButtons
                                                                  : StandardButtons;
  // The lists are static and shared between boxes, so visibility is set anew for every box. An x
  // of 0 means the message has no place to go to.
  for (BUTTON* b = list; b->pointerSprite; b++)
    if (b->code == PopUpGoThere) b->visible = b->enabled = m->x != 0;
  PlacePopUpButtons(list, k, l);
  // A box that shows no button to answer with is let go by a left click too.
  bool noButtons = true;
  for (const BUTTON* b = list; b->pointerSprite; b++) noButtons = noButtons && !(b->visible && b->hw > 0);
  InitButtonList(list);
  for (BUTTON* b = list; b->pointerSprite; b++)
    if (b->visible && b->hw > 0) DrawButton(b);
  // Kept because the loop swaps the chains around each game step.
  BUTTON* const popUpChain = ActiveChain();
  ScreenTransition(k.reveal, l.frameX, l.frameY, l.frameW, l.frameH, immediate ? 2 : 0);
  Display();

  const int32_t start = InternalClock;
  // The mode change pending when the box opened; game logic that changes the
  // mode while the box is up sets it too, so the change outlives the box.
  const int32_t outerSaved = SavedModeChanged;
  // The pending change is parked and ModeChanged cleared, or the loop below would end before its
  // first pass.
  SavedModeChanged = ModeChanged;
  ModeChanged = 0;
  // A kind-3 box plays its act's animation in place of the one that was spooling.
  const char* const anim = animKind ? PopUpAnimation(*m) : nullptr;
  const bool spooling = SpoolFile || SpoolMember;
  const char* const keptSpoolDir = SpoolDir;
  char keptSpoolName[sizeof SpoolName];
  // Copied rather than pointed to, because starting another animation can overwrite the SpoolName
  // array.
  std::memcpy(keptSpoolName, SpoolName, sizeof keptSpoolName);
  const uint32_t keptSpoolFlags = SpoolFlags;
  const int32_t keptSpoolX = SpoolX, keptSpoolY = SpoolY;
  bool animating = false;
  if (anim) {
    InitSpoolFlic(FlicsDir, anim, AnimFlags, AnimX, AnimY);
    animating = SpoolFile || SpoolMember;
  }
  int32_t answer = NoAnswer;
  bool goThere = false, cityHall = false;
  while (!ModeChanged && answer == NoAnswer) {
    const int32_t input = CheckMouse(fGameActive ? ReadKeyWithHotkeys(1) : GetKey());
    if (noButtons && (input == LeftPressCode(InNoButton) || input == LeftPressCode(PopUpPanelArea))) {
      answer = Closed;
      break;
    }
    const int32_t code = fGameActive ? ProcessGameEvent(input) : input;
    switch (code) {
      case keyEnter: case 'Y': case 'y': answer = Yes; break;
      case keyEsc: case ' ': case 'N': case 'n': answer = Closed; break;
      case LeftClickCode(PopUpOk): answer = Yes; break;
      case LeftClickCode(PopUpClose): answer = Closed; break;
      case LeftClickCode(PopUpAnswer1): answer = PopUpAnswer1; break;
      case LeftClickCode(PopUpAnswer2): answer = PopUpAnswer2; break;
      case LeftClickCode(PopUpGoThere):
        // The sign of x is a flag: negative means mark the place as well. For x = -5 the map
        // centres on 5 and the mark goes to 5 * 16 + 48 = 128.
        CentreMapOn(m->x < 0 ? -m->x : m->x, m->y, 0);
        if (m->x < 0)  // the place is marked too
          if (OPPN* mark = CreateEffectTop(-m->x * 16 + 48, m->y * 16 + 48, ClickMarkScript)) mark->zadjust -= 32;
        goThere = true;
        answer = Closed;
        break;
      case LeftClickCode(PopUpCityHall): cityHall = true, answer = Closed; break;
      case RightPressCode(PopUpPanelArea):
        if (k.rightClose) answer = Closed;
        break;
      default: break;
    }
    // Leaves before another game step or Display runs under a box that is already answered.
    if (answer != NoAnswer || ModeChanged) break;
    if (animating) {
      if (bSpoolReady) UpdateSpoolFlic(0, 1, 0);
      Display();
      std::this_thread::yield();
      if (fFlicEnded) {
        CloseSpoolFlic();
        animating = false;
      }
      if (fGameActive) SyncStep(0);
      // Until the animation has ended, a pass stops here.
      continue;
    }
    // The game goes on while the box is up; inside a game step this returns at once.
    // The screen's own buttons are in place while the game logic runs.
    if (fGameActive) {
      ActiveChain() = keptChain;
      SyncStep(0);
      ActiveChain() = popUpChain;
    }
    Display();
    if (!k.sticky && InternalClock - start > PopUpTimeout) answer = Closed;
  }
  // A mode change ended the loop without an answer, which counts as closing the box.
  if (answer == NoAnswer) answer = Closed;

  PlaySound(SND_TONE3, 0);
  ActiveChain() = keptChain;
  // The hovered and highlighted buttons may belong to the box's list, which is no longer active.
  if (MousePointer) MousePointer.load()->hovered = nullptr;
  HighlightedButton = nullptr;
  // Cleared so that a caller's list serves one box and does not reach the next.
  ImmediateButtons = nullptr;
  // If more messages wait, the delay is left alone and the next box can follow. An immediate box
  // does not touch the queue's countdown.
  if (!immediate && MsgRead == MsgWrite) PopUpDelay = -1;
  if (art) FreeSpriteFile(art);
  if (anim) {
    if (animating) CloseSpoolFlic();
    // The box's animation took over the spool, so the earlier one is opened again from its kept
    // name, flags and position.
    if (spooling) InitSpoolFlic(keptSpoolDir, keptSpoolName, int32_t(keptSpoolFlags), keptSpoolX, keptSpoolY);
  }
  fRedrawMap = 1;
  // Makes ModalLoopShouldExit return true, so an open panel screen rebuilds itself after the box.
  fPanelChanged = 1;
  if (!fGameActive) {
    // Outside a game nothing redraws the map under the box: the screen's saved picture comes back.
    if (k.darken) RestoreRect(0, 32, ScreenWidth, 416), AddUpdateRect(0, 32, ScreenWidth, 416);
    RestoreRect(l.frameX, l.frameY, l.frameW, l.frameH);
    AddUpdateRect(l.frameX, l.frameY, l.frameW, l.frameH);
  }
  // The flags go back before the mode calls below, so that a change those make is not overwritten.
  ModeChanged = SavedModeChanged;
  SavedModeChanged = outerSaved | ModeChanged;
  GameWindowMode = keptWindowMode;
  fGameHalted = keptHalted;
  if (goThere) {
    JumpToMode(gmScrollMap);
    ExitPanel();
  } else if (cityHall) {
    // The map mode is entered first and the city hall pushed on top of it.
    JumpToMode(gmScrollMap);
    PushMode(gmCityHall);
  }
  return answer;
}

// Runs the box at once and returns its answer. Null buttons select the list by kind.
int32_t ShowMessageNow(uint32_t kind, int32_t sender, int32_t recipient, int32_t x, int32_t y, int32_t text,
                       int32_t sound, int32_t picture, BUTTON* buttons) {
  GameMsg& m = Ring()[MessageImmediate];
  // The text argument survives the rewrite of the slot, so a caller can set it there beforehand.
  const int32_t arg = m.arg;
  m = GameMsg{kind, sender, recipient, x, y, text, picture, sound, arg, LoopCounter, {0, 0}, 0};
  ImmediateButtons = buttons;
  AddUpdateRect(0, 448, ScreenWidth, ScreenHeight - 448);
  Display();
  return PopUpMessage(1);
}

// Reports an act to the acting team and to the team it was done to. Bit 0x800 of actioncode marks
// the action as reported, so further calls for it return at once.
void PostEventMessage(OPPN* c, HOUSE* house, OPPN* target) {
  if (!c || (c->actioncode & 0x800)) return;
  int32_t x = 0, y = 0, victim = -1;
  if (house) {
    // Negative x asks the go-there button to mark the house as well as centre on it; a target
    // character is given with its position unchanged.
    x = -house->cornerx, y = house->cornery, victim = house->team;
  } else if (target) {
    x = target->blkxpos, y = target->blkypos, victim = target->teamno;
  }
  const int32_t a = c->actioncode & 0xFF;
  if (a >= UndesActCount) return;  // an act the table does not hold
  const UndesAct& act = UndesActs[a];
  const int32_t t = act.eventText, delay = act.eventValue;
  c->actioncode |= 0x800;
  // Has to be worked out before ActAnnounced is set: at level 1 the animation plays for the first
  // occurrence of an act, from level 2 on for repeats too.
  const bool anim = DisplayAnims >= 2 || (DisplayAnims == 1 && !ActAnnounced[a]);
  const uint32_t kind = anim ? 3 : 0;
  if (fDemo && ActAnnounced[a]) return;
  ActAnnounced[a] = 1;
  const int32_t actor = c->teamno;
  const auto computer = [](int32_t team) { return team >= 0 && team < TeamCount && TeamInfo[team].Computer; };
  const int32_t picture = anim ? a + 1 : 0;  // the box's animation: the act's, by number
  if (fUndesFlics && (!computer(actor) || fDemo)) {
    // The actor's text follows the victim's in the table: an eventText of 40 gives the victim 40
    // and the actor 41.
    GameMsg* m = AddMessage(kind, actor, actor, x, y, t + 1, SND_FANFAR, picture, delay);
    if (house) m->arg = house->hblk;
  }
  // A team that acted against itself is not told twice when the actor's message is enabled.
  if (t && victim >= 0 && (!computer(victim) || fDemo) && !(victim == actor && fUndesFlics)) {
    GameMsg* m = AddMessage(kind, actor, victim, x, y, t, SND_TENTO5, picture, delay);
    if (house) m->arg = house->hblk;
  }
}

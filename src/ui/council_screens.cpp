// The city hall, missions and messages screens.
#include <cstring>

#include "game/council_tasks.h"
#include "game/game_state.h"
#include "game/mission_tables.h"
#include "game/team_money.h"
#include "media/fonts.h"
#include "media/music.h"
#include "media/printers.h"
#include "media/sound.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/net_team.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/mode_stack.h"
#include "platform/user_settings.h"
#include "sim/char_types.h"
#include "ui/buttons.h"
#include "ui/game_events.h"
#include "ui/game_messages.h"
#include "ui/input.h"
#include "ui/input_codes.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/panel_gadgets.h"
#include "ui/panel_layout.h"
#include "ui/panel_screen_kinds.h"
#include "ui/screen_state.h"
#include "ui/select_box.h"
#include "ui/text_ids.h"
#include "ui/text_layout.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "world/house.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/team_info.h"

namespace {

// Runs the city hall, missions and messages panels, each a screen object handed to RunPanelScreen.
// Draw reads the team records, council tasks or message ring and notes what it drew; Handle and
// OwnRedrawTest later use those notes to place a click or ask for a new drawing. Tax payments and
// chat go out as command words through SendCommands, and the team records are not changed here.
// The chat line lives inside the messages screen and takes the keyboard while it is open.
constexpr int32_t ChatColour = 64;
constexpr int32_t SoundFadeOut = 1000;

const char* Text(int32_t id) { return GetMessageText(id); }
void Print(const char* text) { PrintString(text); }
// Ends the figure at x and puts colour and TextY back, so the row can go on. TextX is not put
// back: callers set it or start a new line before printing more.
void PrintRightIn(int32_t colour, int32_t v, int32_t x) {
  const int32_t was = TextColour, y = TextY;
  TextColour = colour;
  PrintRight(IntToStr(v), x);
  TextColour = was;
  TextY = y;
}
int32_t LineHeight() { return CurrFont ? CurrFont->lineHeight : 16; }
// Null while there are no team records or MyTeam is out of range, so each caller tests it before
// reading.
TeamData* MyData() {
  const int32_t me = MyTeam;
  return TeamRecords && me >= 0 && me < TeamCount ? &TeamRecords[me] : nullptr;
}

constexpr int32_t TaskIcon = spr::Id(spr::BankMisc, spr::MiscCouncilTask1);
constexpr int32_t TaskMarker = spr::Id(spr::BankButtons, spr::ButtonsTaskMarker);
constexpr int32_t TaskTick = spr::Id(spr::BankStatus, spr::StatusTaskTick);

// A bar: frame and inside in colour 0, the done share in the colour, the label centred on it.
void Bar(int32_t x, int32_t y, int32_t w, int64_t done, int64_t total, int32_t colour, const char* label) {
  DrawBox(x, y, w, 12, 0);
  FillPixelRegn(x + 1, y + 1, w - 2, 10, 0);
  // The done share is held between 0 and total, and a total of zero leaves the bar empty. With w
  // 202, done 50 and total 200, the inside is 200 pixels wide and 50 are filled. The int64
  // operands keep the product from overflowing before the division.
  const int64_t fill = total > 0 ? (w - 2) * (done < 0 ? 0 : done > total ? total : done) / total : 0;
  if (fill > 0) FillPixelRegn(x + 1, y + 1, int32_t(fill), 10, colour);
  const int32_t was = TextColour;
  TextColour = PanelBodyColour;
  SetTextPosn(x, y - 2);
  PrintCentred(label, x + w / 2);
  TextColour = was;
}

}  // namespace

// City hall.

void CityHallScreen::Enter() {
  fRedrawPanelScreen = 1;
  CashShownDirty = 1;
  // The music level is lowered while the screen is up; Leave sets it back to MusicVolume.
  MusicLevel = 1;
  PlaySound(SND_COUNCIL, 0);
  ShowViewPanelFilm("CityHall.", 0);
}

// The key goes through the hotkeys first, then the scroll keys, and what they return goes on to
// the mouse check.
int32_t CityHallScreen::ReadInput() { return CheckMouse(HandleScrollKeys(ReadKeyWithHotkeys(0))); }

void CityHallScreen::Draw() {
  PanelTextStyle();
  DarkenRect(PanelX + 63, 37, PanelW - 73, 405);
  // The gadgets are set before the team test, so the panel has its buttons even when there is no
  // record to print.
  SetPanelGadgets(pbCityHall, 0, 0);
  const TeamData* t = MyData();
  if (!t) return;
  const int32_t me = MyTeam;
  SetTextPosn(PanelTextLeft, PanelTextTop);
  PrintCentred(Text(TXT_TAX_TITLE), PanelTextCentre);
  PrintNewLine();
  PrintNewLine();
  const int32_t men = t->PeopleCount[ctWorker] + t->PeopleCount[ctFixer] + t->PeopleCount[ctGangster];
  // One row per tax: label, unscaled rate, count. Area is charged in whole tens, so an EstateArea
  // of 57 counts as 5.
  const struct {
    int32_t text, rate, count;
  } lines[4] = {{TXT_TAX_HOUSES, t->TaxPerHouse, t->HouseCount},
                {TXT_TAX_MEN, t->TaxPerMan, men},
                {TXT_TAX_ABODES, t->TaxPerAbode, t->AbodeCount},
                {TXT_TAX_AREA, t->TaxPerEstateArea, t->EstateArea / 10}};
  for (int32_t i = 0; i < 4; i++) {
    // The scaled rate is both printed and multiplied, so each row's arithmetic agrees with the
    // figures on it. The rows only explain the tax; the sum owed below comes from TaxOwed and not
    // from adding them up.
    const int32_t rate = WealthFactor(lines[i].rate, me);
    TextX = PanelTextLeft;
    Print(Text(lines[i].text));
    TextX = PanelX + 184;
    Print("= $");
    PrintRightIn(PanelFigureColour, rate, PanelX + 246);
    TextX = PanelX + 258;
    Print("x ");
    PrintRightIn(PanelFigureColour, lines[i].count, PanelX + 304);
    TextX = PanelX + 312;
    Print("= $");
    PrintRightIn(PanelFigureColour, int32_t(int64_t(rate) * lines[i].count), PanelX + 388);
    PrintNewLine();
  }
  PrintNewLine();
  const int32_t total = int32_t(int64_t(t->TaxOwed) + t->TaxInterest);
  Print(Text(TXT_TAX_OWED));
  Print("= $");
  // The right edge shared by the three sums, measured with the total because it has the most
  // digits. With 950 owed and 100 interest the room is for 1050, and all the last digits stand in
  // one column.
  const int32_t x = TextX + 4 + TextWidth(IntToStr(total), 0);
  PrintRightIn(PanelFigureColour, t->TaxOwed, x);
  PrintNewLine();
  if (t->TaxInterest) {
    Print(Text(TXT_TAX_INTEREST));
    Print("= $");
    PrintRightIn(PanelFigureColour, t->TaxInterest, x);
    PrintNewLine();
    Print(Text(TXT_TAX_TO_PAY));
    Print("= $");
    PrintRightIn(PanelFigureColour, total, x);
    PrintNewLine();
  }
  // A tax due exactly now still counts as not overdue and prints a remaining time of zero.
  if (t->TaxDueDate < GameTime) {
    PrintInColour(PanelFigureColour, DurationText(GameTime - t->TaxDueDate, 0));
    Print(Text(TXT_TAX_OVERDUE));
  } else {
    Print(Text(TXT_TAX_DUE_IN));
    PrintInColour(PanelFigureColour, DurationText2(t->TaxDueDate - GameTime, 0));
  }
  PrintNewLine();
  PrintNewLine();
  Print(Text(TXT_CITY_BUILT));
  Print(IntToStr(TeamBuiltPercent(me)));
  Print("%");
  PrintNewLine();
  PrintNewLine();
  const int32_t m = BrazierThreshold(BrazierThresholdsHuman, t->PeopleCount[ctBrazier]);
  // A threshold of 100 or more prints nothing. With a threshold of 12, 8 houses print 4 still to
  // go, while 11 houses, one short, already print the "soon" text.
  if (m < 100) {
    if (t->HouseCount + 1 < m)
      Print(FormatText(Text(TXT_BRAZIER_HOUSES), PanelTextWidth, m - t->HouseCount, 0));
    else
      Print(FormatText(Text(TXT_BRAZIER_SOON), PanelTextWidth, 0, 0));
    PrintNewLine();
    PrintNewLine();
  }
  int32_t beacons = 0;
  // Counts the beacons of all the teams, not just the player's. TeamRecords cannot be null here,
  // since MyData has returned a record.
  for (int32_t team = 0; team < TeamCount; team++) beacons += TeamRecords[team].PeopleCount[ctBeacon];
  Print(FormatText(Text(TXT_BEACONS), 0, beacons, 0));
  PrintNewLine();
}

bool CityHallScreen::Handle(int32_t code) {
  if (code != LeftClickCode(pbPayTax)) return false;
  const TeamData* t = MyData();
  const int32_t me = MyTeam;
  if (!t) return false;
  // The sum is made in 64 bits, so a large debt with its interest cannot wrap and look affordable.
  if (int64_t(GetTeamCash(me)) < int64_t(t->TaxOwed) + t->TaxInterest) {
    PointerMessage(TXT_TAX_NO_CASH);
  } else {
    PlaySound(SND_CASH1, 0);
    // Only the team number is sent, not the amount. Cash and debt on this side stay as they are
    // until the command is carried out.
    AddCommandWord(cmdPayTax);
    AddCommandWord(uint16_t(me));
    SendCommands();
  }
  // The button is released on both paths, after a refusal as well as after a payment.
  SetButtonStateById(pbPayTax, 0);
  return false;
}

void CityHallScreen::Leave() {
  // Raises the fade to at least SoundFadeOut; a longer one already running is kept.
  if (FadeCount < SoundFadeOut) FadeCount = SoundFadeOut;
  MusicLevel = MusicVolume;
}

// Missions.

void MissionsScreen::Enter() {
  fRedrawPanelScreen = 1;
  CashShownDirty = 1;
}

void MissionsScreen::Draw() {
  // Noted before the early return, so a panel without a team record also waits for the game time
  // to move before it is drawn again.
  drawnTime = GameTime;
  PanelTextStyle();
  // Set once before the task is known, because the row's place is looked up among the gadgets
  // below, and again at the end with the kind that was chosen.
  SetPanelGadgets(pbMissions, -1, 0);
  SetTextPosn(PanelX + 16, PanelTextTop);
  shownKind = -1;
  const TeamData* t = MyData();
  if (!t) return;
  int32_t best = 999999;
  const int32_t me = MyTeam;
  // Picks the open task offered first: it needs a deadline and an offer time of zero or more. The
  // strict comparison gives a tie to the lower kind, so offers at 300, 120 and 120 choose kind 2.
  // With none open shownKind stays -1.
  for (int32_t k = 1; k <= 4; k++) {
    const CouncilTask v = GetCouncilTask(me, k);
    if (v.Deadline && v.OfferTime >= 0 && v.OfferTime < best) best = v.OfferTime, shownKind = k;
  }
  if (shownKind > 0) {
    const CouncilTask v = GetCouncilTask(me, shownKind);
    const BUTTON* row = FindMessage(pbTaskRow);
    const int32_t x = row ? row->x : PanelX + 80, y = row ? row->y : PanelY + 63;
    const int32_t w = row ? row->w : 300, h = row ? row->h : 40;
    PrintFrame(TaskIcon, x + 32, y + h / 2);
    const int32_t x0 = x + 64, bw = w - 96;
    // Offered at 1000, due at 1600 and now 1150: total is 600 and left 450, so the bar is a
    // quarter full and its label shows 450. Past the deadline left stays at 0 and the bar is full.
    const int32_t total = v.Deadline - v.OfferTime, left = v.Deadline - GameTime > 0 ? v.Deadline - GameTime : 0;
    Bar(x0, y + 4 + h / 2, bw, int64_t(total) - left, total, 6, DurationText(left, 1));
    // Progress depends on the kind: kind 1 has three markers ticked from the left, kinds 2 and 3 a
    // second bar labelled with what remains, and kind 4 only the time bar.
    if (shownKind == 1) {
      for (int32_t j = 0; j < 3; j++) {
        PrintFrame(TaskMarker, x0 + 64 * j, y - 2);
        if (j < v.DoneCount) PrintFrame(TaskTick, x0 + 26 + 64 * j, y - 10);
      }
    } else if (shownKind <= 3) {
      const int32_t required = CouncilTasks[shownKind].RequiredCount;
      Bar(x0, y + 4, bw, v.DoneCount, required, 12, DurationText(required - v.DoneCount, 1));
    }
    TextColour = PanelFigureColour;
    SetTextPosn(PanelX + 72, 248);
    Print(FormatText(Text(CouncilTasks[shownKind].OfferText), 326, shownKind, 0));
    TextColour = PanelBodyColour;
  }
  SetPanelGadgets(pbMissions, shownKind, 0);
}

bool MissionsScreen::Handle(int32_t code) {
  if (code == RightPressCode(pbMissionsArea) || code == RightPressCode(pbTaskRow)) {
    PlayTone3();
    PullMode();
    return false;
  }
  if (code != LeftClickCode(pbGoToTask)) return false;
  PlayTone3();
  const TeamData* t = MyData();
  if (t && shownKind > 0) {
    // The task is read afresh, as it may have ended since it was drawn; hence the deadline is
    // tested again. A marked character goes before a marked house.
    const CouncilTask v = GetCouncilTask(MyTeam, shownKind);
    OPPN* o = TaskMarkerOppn(v);
    HOUSE* h = TaskMarkerHouse(v);
    if (v.Deadline && o) {
      ClearSelection(1);
      SelectOppn(o);
      CurrOppn = o;
      CentreMapOn(o->blkxpos, o->blkypos, -1);
    } else if (v.Deadline && h) {
      // The far corner less half the size gives the middle: farx 40 with sizex 6 centres on 37.
      CentreMapOn(h->farx - h->sizex / 2, h->fary - h->sizey / 2, -1);
    }
  }
  SetButtonStateById(pbGoToTask, 0);
  return false;
}

// The time bar runs with the game clock, so each change of GameTime calls for a new drawing.
bool MissionsScreen::OwnRedrawTest() { return GameTime != drawnTime; }

// The chat line.

bool ChatLine::Key(int32_t key) {
  // A true result means the line has closed and the caller must release the chat button; false
  // keeps it open.
  if (!key) return false;
  if (key == keyEsc) {
    ShowStatusText(TXT_CHAT_DROPPED);
    on = false;
    return true;
  }
  if (key == keyBackspace || key == keyDelete) {
    DeleteLastChar(text);
    return false;
  }
  if (key == keyEnter) {
    // With no text or no recipients, Enter just closes the line: nothing is sent and no status is
    // shown.
    if (text[0] && recipients) {
      uint16_t words[4 + MaxBytes / 2 + 2];
      int32_t n = 0;
      ChatCommandWords(MyTeam, recipients, text, words, &n);
      for (int32_t i = 0; i < n; i++) AddCommandWord(words[i]);
      SendCommands();
      ShowStatusText(TXT_CHAT_SENT);
    }
    on = false;
    return true;
  }
  // F1 to F4 switch teams 1 to 4 in and out; F3 is team 3, bit 2 of the mask. Computer teams,
  // inactive ones and the player's own cannot be added.
  if (key >= keyF1 && key < keyF1 + 4) {
    const int32_t team = key - keyF1 + 1;
    if (TeamInfo[team].Active && !TeamInfo[team].Computer && team != MyTeam) recipients ^= 1u << (team - 1);
    return false;
  }
  // In double-byte text the key range is not tested, since character bytes may lie outside it. The
  // length is counted in bytes, not characters.
  if (((key > 31 && key < 123) || fDoubleByteText) && int32_t(std::strlen(text)) < MaxBytes)
    AppendKeyToString(text, key);
  return false;
}

// Writes four header words, then the text with its zero byte, two bytes to a word, low byte first.
// "abc" has a byte count of 4 and packs as 0x6261, 0x0063; an odd count is filled up with a zero.
// The caller's array must hold all of it.
void ChatCommandWords(int32_t team, uint32_t recipients, const char* text, uint16_t* words, int32_t* count) {
  const int32_t bytes = int32_t(std::strlen(text)) + 1;
  int32_t n = 0;
  words[n++] = cmdSendMessage;
  words[n++] = uint16_t(team);
  words[n++] = uint16_t(recipients);
  words[n++] = uint16_t(bytes);
  for (int32_t i = 0; i < bytes; i += 2) {
    // The unsigned cast keeps a byte above 0x7F from being sign-extended over the other half of
    // the word.
    const uint8_t lo = uint8_t(text[i]);
    const uint8_t hi = i + 1 < bytes ? uint8_t(text[i + 1]) : 0;
    words[n++] = uint16_t(lo | (hi << 8));
  }
  *count = n;
}

// Messages.

void MessagesScreen::Enter() { chat = ChatLine{}; }

int32_t MessagesScreen::ReadInput() {
  // An open chat line takes keys straight from GetKey, so typed letters do not set off hotkeys or
  // scroll the list.
  if (chat.on) {
    if (chat.Key(GetKey())) {
      SetButtonStateById(pbChat, 0);
      // Carries the closing over to Handle and OwnRedrawTest, which report it until Draw has
      // painted over the chat box.
      chatClosed = true;
    }
    return CheckMouse(0);
  }
  HandleScrollKeys(ReadKeyWithHotkeys(0));
  return CheckMouse(0);
}

void MessagesScreen::AfterInput() {
  if (!chat.on) return;
  const int32_t bx = PanelTextLeft + 32, by = 240, bw = PanelTextWidth - 64, bh = 176;
  FillPixelRegn(bx, by, bw, bh, 0);
  DrawThickBox(bx, by, bw, bh, 1);
  // Font and colour are saved here and put back at the end, because the box is painted between the
  // screen's own drawings.
  SpriteFont* const font = CurrFont;
  const int32_t colour = TextColour;
  CurrFont = pBodyFont;
  TextColour = PanelFigureColour;
  TextBack = TextBackNone;
  SetTextPosn(PanelTextLeft + 48, 256);
  Print(Text(TXT_CHAT_PROMPT));
  PrintNewLine();
  PrintNewLine();
  TextColour = ChatColour;
  Print(FormatText(chat.text, PanelTextWidth - 96, 0, 0));
  // Bit 4 of the clock makes the cursor blink: 16 ticks shown, 16 hidden.
  if (InternalClock & 16) Print("_");
  CurrFont = &Fonts[6];
  for (int32_t t = 1; t <= 4; t++) {
    if (!(chat.recipients & (1u << (t - 1)))) continue;
    TextColour = TeamInfo[t].textColour;
    SetTextPosn(bx, by + bh - 20);
    // Four equal columns, with names centred at 1, 3, 5 and 7 eighths of the width. For a
    // PanelTextWidth of 256 an eighth is 20, so team 2 is centred 60 pixels in.
    PrintCentred(NetTeam[t].Name, PanelTextLeft + 48 + ((PanelTextWidth - 96) / 8) * (2 * t - 1));
  }
  CurrFont = font;
  TextColour = colour;
  AddUpdateRect(bx, by, bw, bh);
}

void MessagesScreen::Draw() {
  PanelTextStyle();
  SetTextPosn(PanelTextLeft + 3, PanelTextTop);
  TextRight = PanelTextLeft + PanelTextWidth;
  SetPanelGadgets(pbMessages, 0, 0);
  // Both redraw conditions are cleared before the empty-log return; otherwise an empty log would
  // ask to be drawn again and again.
  drawnRead = MsgRead;
  chatClosed = false;
  shown = 0;
  const int32_t h = LineHeight();
  if (!MessageRing || MsgRead == MsgOldest) {
    DarkenRect(PanelTextLeft - 1, TextY, PanelTextWidth + 5, 2 * h);
    Print(Text(TXT_NO_MESSAGES));
    return;
  }
  int32_t pos = MsgRead;
  int32_t y = TextY;
  for (;;) {
    // MsgRead is the slot after the newest message, so the step back comes before the read. From
    // slot 0 it wraps to the last slot of the log.
    pos = pos == 0 ? MessageLogCount - 1 : pos - 1;
    const GameMsg& m = MessageRing[pos];
    const char* text = m.text < 0 ? ErrorMsg : GetMessageText(m.text);
    const char* laid = FormatText(text, PanelTextWidth - 3, m.arg, 2);
    DarkenRect(PanelTextLeft - 1, y, PanelTextWidth + 5, 2 * h);
    SetTextPosn(PanelTextLeft + 3, y);
    Print(laid);
    PrintNewLine();
    shown++;
    y += h * 5 / 2;
    // Ends at the oldest message or when another two-line entry would pass the panel's bottom. The
    // test comes after the drawing, so at least one message is shown.
    if (pos == MsgOldest || y + 2 * h > PanelY + PanelH) break;
  }
}

bool MessagesScreen::Handle(int32_t code) {
  if (code == LeftOffCode(pbMessages)) {
    PlayTone0();
    PullMode();
    return false;
  }
  if (code == RightPressCode(pbLogArea)) {
    PullMode();
    return false;
  }
  if (code == LeftPressCode(pbLogArea)) {
    const MousePointerObject* mp = MousePointer;
    const int32_t h = pBodyFont ? pBodyFont->lineHeight : 16;
    // Must match Draw's row pitch of two and a half lines. For a 16-pixel font that is 40, so a
    // press at offset 100 gives (100 - 16) / 40 = 2, the third newest message. The minimum of 1
    // prevents a division by zero.
    const int32_t step = h * 5 / 2 > 0 ? h * 5 / 2 : 1;
    int32_t row = ((mp ? mp->offsetY : 0) - 16) / step;
    if (row < 0) row = 0;
    if (row < shown && MessageRing) {
      // The second modulo brings a negative index back into the log: MsgRead 1 and row 2 give -2,
      // which becomes MessageLogCount - 2.
      const int32_t at = ((MsgRead - 1 - row) % MessageLogCount + MessageLogCount) % MessageLogCount;
      // The message is copied to the immediate slot, so silencing it for the pop-up leaves the
      // logged entry unchanged.
      MessageRing[MessageImmediate] = MessageRing[at];
      MessageRing[MessageImmediate].sound = -1;
      PopUpMessage(1);
    }
    return false;
  }
  // Switching a button on sets its ignore flag, so the "on" text is the one saying that the help
  // or hints are off.
  const struct {
    int32_t button;
    int32_t* setting;
    int32_t onText, offText;
  } options[] = {{pbIgnoreHelpMess, &fIgnoreHelpMess, TXT_HELP_MESS_OFF, TXT_HELP_MESS_ON},
                 {pbIgnoreHints, &fIgnoreHints, TXT_HINTS_OFF, TXT_HINTS_ON},
                 {pbIgnoreHelpBox, &fIgnoreHelpBox, TXT_HELP_BOX_OFF, TXT_HELP_BOX_ON}};
  for (const auto& o : options) {
    if (code == LeftClickCode(o.button) || code == LeftOffCode(o.button)) {
      const bool on = code == LeftClickCode(o.button);
      *o.setting = on ? 1 : 0;
      ShowStatusText(on ? o.onText : o.offText);
      return true;
    }
  }
  if (code == LeftClickCode(pbChat)) {
    PlayTone3();
    chat = ChatLine{};
    const int32_t me = MyTeam;
    // A new chat starts addressed to all the active human teams but the player's own; the function
    // keys then change the choice.
    for (int32_t t = 1; t <= 4; t++)
      if (TeamInfo[t].Active && !TeamInfo[t].Computer && t != me) chat.recipients |= 1u << (t - 1);
    chat.on = true;
    return false;
  }
  if (code == LeftOffCode(pbChat)) {
    PlayTone3();
    chat.on = false;
    ShowStatusText(TXT_CHAT_DROPPED);
    return true;
  }
  return chatClosed;
}

bool MessagesScreen::OwnRedrawTest() { return MsgRead != drawnRead || chatClosed; }

void CityHall() {
  CityHallScreen s;
  RunPanelScreen(s);
}
void ViewMissions() {
  MissionsScreen s;
  RunPanelScreen(s);
}
void Messages() {
  MessagesScreen s;
  RunPanelScreen(s);
}

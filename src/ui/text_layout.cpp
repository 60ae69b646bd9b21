/*
 * Turns language texts into text ready to draw, and draws dates and counters as digit sprites.
 * FormatText copies a text into one shared buffer, has Escape fill in its brace escapes from game
 * state through a bounded Writer, and then, when given a width, lets Wrap break the result into
 * lines in place. The text result stays good until the next FormatText call, which overwrites it.
 * Measuring uses the current font, so the font must be chosen before formatting. The date and
 * counter helpers share nothing with that buffer.
 */
#include "ui/text_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "sim/product_types.h"
#include "media/fonts.h"
#include "media/printers.h"
#include "media/sprite_numbers.h"
#include "net/do_commands.h"
#include "ui/game_messages.h"
#include "ui/language_text.h"
#include "ui/name_tables.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_blocks.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/chain_walks.h"
#include "world/team_data.h"
#include "world/team_info.h"

// Pixel height of the last text formatted with a nonzero width; a call with width 0 or a null text
// leaves the old value standing.
int32_t FormattedHeight;

namespace {

char OwnFormatBuffer[MessageFormatSize];  // until the start-up allocation exists

constexpr uint8_t CtlNewLine = 0x10, CtlBack = 0x11, CtlColour = 0x12, CtlTab = 0x13, CtlReset = 0x14,
                  CtlColumn = 0x15, CtlCentre = 0x16, CtlFlash = 0x17, CtlFirstGlyph = 0x1F;
constexpr uint8_t WhiteText = 0x90, RedText = 0x50;

// Codes followed by one argument byte. Scans must step over both, or the argument is misread: the
// colour 0x90, for one, would pass for a lead byte in double-byte text.
bool TakesArgument(uint8_t c) { return c == CtlBack || c == CtlColour || c == CtlColumn; }
// The byte after a lead byte belongs to the same character and must not be tested as a code, a
// space or a brace.
bool IsLead(uint8_t c) { return fDoubleByteText && c >= 128; }

// The formatter's output: never more than the buffer holds, and never half
// of a two-byte character.
struct Writer {
  char* b;
  // The owner of b must have one byte beyond cap, since the closing NUL is written there by
  // FormatText and is not counted.
  int32_t n = 0, cap;
  bool full = false;
  void Put(uint8_t c) {
    if (n < cap) b[n++] = char(c);
    else full = true;
  }
  void Text(const char* s) {
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(s); *p && !full; p++) {
      if (IsLead(*p) && p[1]) {
        // A pair that does not fit whole is dropped and ends the output, so the text never stops
        // on a lone lead byte.
        if (n + 2 > cap) {
          full = true;
          return;
        }
        Put(*p++);
      }
      Put(*p);
    }
  }
  void Number(int32_t v) { Text(IntToStr(v)); }
};

const char* TeamName(int32_t t) {
  if (t < 0 || t >= TeamCount) return "";
  const char* name = TeamInfo[t].name;
  return name ? name : "";
}

// {P1} .. {P9}: the d-th active team other than MyTeam among 1, 2, 3; else team 4.
int32_t OtherTeam(int32_t d) {
  // With MyTeam 2 and teams 1 and 3 active, d = 1 gives 1, d = 2 gives 3 and d = 3 falls through
  // to 4. Team 4 is returned without a look at its Active flag.
  int32_t found = 0;
  for (int32_t t = 1; t <= 3; t++)
    if (t != MyTeam && TeamInfo[t].Active && ++found == d) return t;
  return 4;
}

// Gives null both for an unknown id and for a house whose 0x4000 flag is not set, so callers print
// nothing in either case.
const HOUSE* CompleteHouseWithId(int32_t id) {
  if (!pHouseList) return nullptr;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
    if (h->id == id) return (h->FLAGS & 0x4000) ? h : nullptr;
  return nullptr;
}

const char* BlockName(int32_t b) {
  return HBlkList && b >= 0 && b < HBlkCount ? GetMessageText(HBlkList[b].NameText) : "";
}

void HouseCard(Writer& o, int32_t id) {
  const HOUSE* h = CompleteHouseWithId(id);
  if (!h) return;
  o.Put(CtlCentre);
  o.Text(ForenameText(h->forename));
  o.Put(' ');
  o.Text(SurnameText(h->surname));
  o.Put(CtlNewLine);
  o.Put(CtlCentre);
  // The mask keeps the index within the four door-side texts, 875 to 878.
  o.Text(GetMessageText(TXT_DOOR_SIDE_FIRST + (h->doorside & 3)));
  o.Put(CtlNewLine);
  o.Put(CtlCentre);
  o.Text(BlockName(h->hblk));
  o.Text(GetMessageText(TXT_HOUSE_INFO_ESTATE));
  for (int32_t i = 0; i < 4; i++) o.Put(CtlNewLine);
  o.Text(GetMessageText(TXT_HOUSE_INFO_RENT));
  o.Text(GetMessageText(TXT_HOUSE_INFO_ASK));
  o.Put(',');
  o.Put(CtlNewLine);
  o.Put(CtlNewLine);
}

// Writes nothing unless the house has a positive newtenantmark and that mark has a day limit.
void ComplaintDeadline(Writer& o, int32_t id) {
  const HOUSE* h = CompleteHouseWithId(id);
  if (!h || h->newtenantmark <= 0) return;
  const int32_t limit = ComplaintDayLimit(h->newtenantmark);
  if (!limit) return;
  // With a limit of 30 days and a complaint made on day 100, day 110 gives 30 - (110 - 100) = 20
  // days left; a deadline already past shows as 0.
  int32_t left = limit - (GameTime - h->ComplaintTime);
  if (left < 0) left = 0;
  o.Put(CtlNewLine);
  o.Put(CtlNewLine);
  o.Text(GetMessageText(TXT_COMPLAINT_DAYS_LEFT));
  o.Number(left);
  o.Text(GetMessageText(TXT_COMPLAINT_DAYS));
  o.Put(CtlNewLine);
  o.Put(CtlNewLine);
  o.Text(GetMessageText(TXT_COMPLAINT_SIGNED));
  for (int32_t i = 0; i < 3; i++) o.Put(CtlNewLine);
  o.Text(ForenameText(h->forename));
  o.Put(' ');
  o.Text(SurnameText(h->surname));
  o.Put('.');
}

void Recipe(Writer& o, int32_t kind) {
  if (kind < 0 || kind >= HouseKindCount) return;
  const HouseKind& k = HouseKinds[kind];
  o.Put(CtlNewLine);
  o.Put(CtlNewLine);
  for (int32_t i = 0; i < 3; i++) {
    if (!k.materials[i]) continue;
    o.Text(GetMessageText(TXT_RECIPE_LINE));
    o.Number(k.materials[i]);
    // The material texts stand in the order of the materials array, so entry 1 takes text 55 + 1,
    // the bricks.
    o.Text(GetMessageText(TXT_MATERIAL_FIRST + i));
    o.Put(CtlNewLine);
  }
  o.Text(GetMessageText(TXT_RECIPE_LINE));
  o.Text(GetMessageText(TXT_RECIPE_COST));
  o.Number(k.baseprice);
  o.Put(CtlNewLine);
}

// The reset code at the end keeps the white from running on into the words after the escape.
void White(Writer& o, const char* text) {
  o.Put(CtlColour);
  o.Put(WhiteText);
  o.Text(text);
  o.Put(CtlReset);
}

// {M?}: council task record arg of MyTeam.
void CouncilTaskEscape(Writer& o, uint8_t what, int32_t arg) {
  const int32_t team = MyTeam;
  if (!TeamRecords || team < 0 || team >= TeamCount || arg < 0 || arg >= 5) return;
  int32_t w[10];
  // Works on a copy of the record's first ten numbers; the cases below read 1 as the end day, 2 as
  // a team, 3 as a house block and 8 as a house kind.
  std::memcpy(w, TeamRecords[team].TeamCouncilTasks[arg], sizeof w);
  switch (what) {
    case 'D':
      White(o, DurationText(w[1] - GameTime, 1));
      break;
    case 'Z':
      o.Put(CtlNewLine);
      o.Put(CtlNewLine);
      o.Text(GetMessageText(TXT_TASK_NO_DEADLINE));
      break;
    case 'E':
      if (w[3] >= 0) White(o, BlockName(w[3]));
      break;
    case 'T':
      White(o, TeamName(w[2]));
      break;
    case 'H': {
      // A kind out of range falls back to kind 0, so the table is not read outside its bounds.
      const int32_t kind = w[8] >= 0 && w[8] < HouseKindCount ? w[8] : 0;
      o.Text(GetMessageText(HouseKinds[kind].nametext));
      break;
    }
    default:
      break;
  }
}

// Writes what one escape stands for. A selector not listed here, or an argument out of range, adds
// nothing or an empty name, and FormatText still skips the escape.
void Escape(Writer& o, uint8_t sel, uint8_t second, int32_t arg) {
  switch (sel) {
    case 'A':
      if (arg >= 0 && arg < HouseKindCount) o.Text(GetMessageText(HouseKinds[arg].nametext));
      break;
    case 'B':
      o.Text(BlockName(arg));
      break;
    case 'C':
      if (arg >= 0 && arg < ProductTypeCount && ProductNameText(arg) > 0) o.Text(GetMessageText(ProductNameText(arg)));
      break;
    case 'D':
      White(o, DurationText(arg, 1));
      break;
    case 'E':
      White(o, DurationText2(arg, 1));
      break;
    case 'H':
      HouseCard(o, arg);
      break;
    case 'I':
      // A text of the talk buffer: read only inside the buffer.
      if (TalkBuffer && arg >= 0 && uint32_t(arg) < TalkBufferSize) {
        // The copy runs from arg to the buffer's end and gets its own NUL, so words that fill the
        // buffer to its last byte still end.
        char text[TalkBufferSize + 1];
        std::memcpy(text, TalkBuffer + arg, TalkBufferSize - uint32_t(arg));
        text[TalkBufferSize - uint32_t(arg)] = 0;
        o.Text(text);
      }
      break;
    case 'M':
      CouncilTaskEscape(o, second, arg);
      break;
    case 'N':
      o.Number(arg);
      break;
    case 'P':
      // {P} names the team in arg, {P0} is MyTeam, and {P1} and up go through OtherTeam.
      if (!second) o.Text(TeamName(arg));
      else if (second == '0') o.Text(TeamName(MyTeam));
      else o.Text(TeamName(OtherTeam(second - '0')));
      break;
    case 'R':
      Recipe(o, arg);
      break;
    case 'S':
      // Turns the text red while the objective's flag is zero. No reset is written, so the colour
      // holds for the words that follow the escape.
      if (second >= '0' && second <= '9' && !ObjectiveFlags[second - '0']) {
        o.Put(CtlColour);
        o.Put(RedText);
      }
      break;
    case 'T':
      ComplaintDeadline(o, arg);
      break;
    case 'W':
      if (arg >= 0 && arg < CadetTypeCount) o.Text(GetMessageText(CadetTypes[arg].nameText));
      break;
    default:
      break;
  }
}

// Pixels of the line from start up to (not including) end.
int32_t LineWidth(const char* start, const char* end) {
  // TextWidth takes a whole string, so the piece is copied out and closed; it must not be longer
  // than MessageFormatSize.
  char line[MessageFormatSize + 1];
  const size_t n = size_t(end - start);
  std::memcpy(line, start, n);
  line[n] = 0;
  return TextWidth(line, 0);
}

// The wrap pass over the expanded text in b (at most cap bytes and a NUL).
int32_t Wrap(char* b, int32_t cap, int32_t width, int32_t maxLines) {
  auto ends = [&](int32_t at) {  // "..." in place of the break, and the text ends there
    const char* dots = "...";
    int32_t k = 0;
    // Near the buffer's end fewer dots fit: at cap - 1 there is room for one.
    for (; k < 3 && at + k < cap; k++) b[at + k] = dots[k];
    b[at + k] = 0;
  };
  int32_t lines = 0, lineStart = 0, lastSpace = -1;
  for (int32_t i = 0;;) {
    const uint8_t c = uint8_t(b[i]);
    if (!c) {
      lines++;
      break;
    }
    if (c == CtlNewLine) {
      lines++;
      if (maxLines && lines >= maxLines) {
        ends(i);
        break;
      }
      lineStart = i + 1;
      lastSpace = -1;
      i++;
      continue;
    }
    if (TakesArgument(c)) {
      // An argument missing at the end of the text must not carry the scan past the NUL.
      i += b[i + 1] ? 2 : 1;
      continue;
    }
    if (c == CtlTab || c == CtlReset || c == CtlCentre || c == CtlFlash) {
      i++;
      continue;
    }
    // Noted before the width test, so a space that itself overflows the line can become the break.
    if (c == ' ') lastSpace = i;
    const int32_t len = IsLead(c) && b[i + 1] ? 2 : 1;
    // A character alone on its line stays there, however wide.
    if (i > lineStart && LineWidth(b + lineStart, b + i + len) > width) {
      int32_t at;
      if (lastSpace >= 0) {
        at = lastSpace;
        b[at] = char(CtlNewLine);
      } else {
        // Break before this character; the last byte falls off when the buffer is full.
        int32_t n = int32_t(std::strlen(b));
        // With cap 10 and 10 bytes used, n drops to 9: the tenth byte is lost and the NUL lands at
        // index 10.
        if (n >= cap) n = cap - 1;
        std::memmove(b + i + 1, b + i, size_t(n - i));
        b[n + 1] = 0;
        at = i;
        b[at] = char(CtlNewLine);
      }
      lines++;
      if (maxLines && lines >= maxLines) {
        ends(at);
        break;
      }
      // A second space would indent the new line. It is overwritten in place, which spares
      // shifting the text, and no longer counts as a place to break.
      if (b[at + 1] == ' ') b[at + 1] = char(CtlFirstGlyph);
      lineStart = at + 1;
      lastSpace = -1;
      // The scan goes back to just after the break, as the characters since the last space now
      // belong to the new line.
      i = at + 1;
      continue;
    }
    i += len;
  }
  return lines;
}

char DurationBuffer[64], DurationBuffer2[64];
char HexBuffer[16];

// Counts in years of 360 days: 725 gives 2 years, the joining text and 5 days, while 360 gives the
// year alone. Zero reads as the "none" text when flag is 0, otherwise as 0 days. The texts come in
// the order year, years, day, days.
const char* Duration(char* out, size_t size, int32_t v, int32_t flag, const int32_t texts[4]) {
  if (v < 0) v = 0;
  if (v == 0 && flag == 0) {
    std::snprintf(out, size, "%s", GetMessageText(TXT_DURATION_NONE));
    return out;
  }
  out[0] = 0;
  if (v >= 360) {
    const int32_t n = v / 360;
    std::snprintf(out, size, "%d %s", n, GetMessageText(n == 1 ? texts[0] : texts[1]));
    if (v % 360 == 0) return out;
    const size_t at = std::strlen(out);
    std::snprintf(out + at, size - at, "%s", GetMessageText(TXT_DURATION_AND));
    v -= 360 * n;
  }
  const size_t at = std::strlen(out);
  std::snprintf(out + at, size - at, "%d %s", v, GetMessageText(v == 1 ? texts[2] : texts[3]));
  return out;
}

}  // namespace

// All escapes in one text share the same arg. A null text gives an empty string, a width of 0
// skips the wrapping, and a maxLines of 0 sets no limit.
const char* FormatText(const char* text, int32_t width, int32_t arg, int32_t maxLines) {
  char* const b = MessageFormatBuffer ? MessageFormatBuffer : OwnFormatBuffer;
  // One byte is held back for the NUL.
  Writer o{b, 0, MessageFormatSize - 1};
  if (!text) {
    b[0] = 0;
    return b;
  }
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p && !o.full;) {
    const uint8_t c = *p;
    if (c == '{') {
      const uint8_t sel = p[1];
      if (!sel) break;
      uint8_t second = 0;
      int32_t used = 3;
      // The length of an escape is taken from its selector, not from a closing brace: {N} is 3
      // bytes and {S3} is 4, while {P} is 3 unless a digit follows.
      if (sel == 'M' || sel == 'S' || (sel == 'P' && p[2] >= '0' && p[2] <= '9')) {
        second = p[2];
        used = 4;
      }
      Escape(o, sel, second, arg);
      // The terminator ends an escape that runs past the text.
      for (int32_t k = 0; k < used && *p; k++) p++;
      continue;
    }
    if (TakesArgument(c)) {
      if (!p[1]) break;
      o.Put(c);
      o.Put(p[1]);
      p += 2;
      continue;
    }
    if (IsLead(c) && p[1]) {
      if (o.n + 2 > o.cap) break;
      o.Put(c);
      o.Put(p[1]);
      p += 2;
      continue;
    }
    // Under a line limit the text's own breaks become spaces, so Wrap can fill the few lines.
    // Breaks written by an escape are kept.
    o.Put(maxLines && c == CtlNewLine ? uint8_t(' ') : c);
    p++;
  }
  b[o.n] = 0;
  if (width) {
    const int32_t lines = Wrap(b, MessageFormatSize - 1, width, maxLines);
    FormattedHeight = lines * (CurrFont ? CurrFont->lineHeight : 0);
  }
  return b;
}

int32_t TextHeight(const char* text) {
  int32_t lines = 1;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); p && *p; p++) {
    if (*p == CtlNewLine) {
      // A break at the very end adds no line here, though Wrap does count one.
      if (p[1]) lines++;
    } else if (TakesArgument(*p) || (IsLead(*p))) {
      if (!p[1]) break;
      p++;
    }
  }
  return lines * (CurrFont ? CurrFont->lineHeight : 0);
}

void PrintRight(const char* text, int32_t x) {
  const int32_t at = x - TextWidth(text, 0);
  // Text too wide to fit left of x is not drawn at all, and TextX keeps its value.
  if (at < 0) return;
  TextX = at;
  PrintString(text);
}

void PrintInColour(int32_t colour, const char* text) {
  const int32_t was = TextColour;
  TextColour = colour;
  PrintString(text);
  TextColour = was;
}

void PrintNewLine() { PrintString("\x10"); }

// Rounds down to fewer digits as the number grows: 1234 gives 1200, 12345 gives 12000 and 123456
// gives 120000. Negative numbers pass the first test and come back unrounded.
int32_t RoundForDisplay(int32_t v) {
  if (v < 100) return v;
  if (v < 1000) return v / 10 * 10;
  if (v < 10000) return v / 100 * 100;
  if (v < 100000) return v / 1000 * 1000;
  return v / 5000 * 5000;
}

// Gives the lowest n digits, filled from the right with leading zeros: 0x1A2B with n = 2 gives
// "2B". The next call overwrites the result.
const char* HexString(int32_t v, int32_t n) {
  if (n < 0) n = 0;
  if (n > int32_t(sizeof HexBuffer) - 1) n = int32_t(sizeof HexBuffer) - 1;
  for (int32_t i = n - 1; i >= 0; i--) {
    HexBuffer[i] = "0123456789ABCDEF"[v & 15];
    v >>= 4;
  }
  HexBuffer[n] = 0;
  return HexBuffer;
}

namespace {

// The date's six digits: year, month and day, tens first.
void DateDigits(int32_t days, int32_t digits[6]) {
  if (days < 0) days = 0;
  // Years have twelve months of 30 days, and all three parts count from 1. Day 400 is year 2,
  // month 2, day 11, and day 0 is 01/01/01.
  int32_t year = days / 360 + 1;
  // Two digits hold the year, so year 100 shows as 00.
  if (year > 99) year %= 100;
  const int32_t month = (days % 360) / 30 + 1, day = days % 30 + 1;
  const int32_t d[6] = {year / 10, year % 10, month / 10, month % 10, day / 10, day % 10};
  std::copy(d, d + 6, digits);
}

char DateBuffer[12];

}  // namespace

void DateSprites(int32_t days, int32_t ids[6]) {
  int32_t digits[6];
  DateDigits(days, digits);
  for (int32_t i = 0; i < 6; i++) ids[i] = spr::Id(spr::BankButtons, spr::ButtonsDigits + digits[i]);
}

const char* DateText(int32_t days) {
  int32_t d[6];
  DateDigits(days, d);
  std::snprintf(DateBuffer, sizeof DateBuffer, "%d%d/%d%d/%d%d", d[0], d[1], d[2], d[3], d[4], d[5]);
  return DateBuffer;
}

void DrawDate(int32_t days, int32_t x, int32_t y) {
  // Digits within a pair stand 12 pixels apart and pairs start 27 apart, which leaves a gap
  // between year, month and day.
  static const int32_t at[6] = {0, 12, 27, 39, 54, 66};
  int32_t ids[6];
  DateSprites(days, ids);
  for (int32_t i = 0; i < 6; i++) PrintFrame(ids[i], x + at[i], y);
}

void CounterSprites(int32_t v, int32_t ids[9]) {
  const int32_t base = v < 0 ? spr::ButtonsNegativeDigits : spr::ButtonsDigits;
  const int32_t blank = v < 0 ? spr::ButtonsNegativeBlank : spr::ButtonsBlankDigit;
  // Widened before the sign is turned, as the lowest int32_t has no positive counterpart in 32
  // bits.
  int64_t m = v < 0 ? -int64_t(v) : v;
  if (m > 999999999) m = 999999999;
  int32_t digits[9];
  for (int32_t i = 8; i >= 0; i--, m /= 10) digits[i] = int32_t(m % 10);
  bool lead = true;
  for (int32_t i = 0; i < 9; i++) {
    // Zeros are blanked until the first other digit, so 1205 gives five blanks and then 1, 2, 0,
    // 5. The last place is exempt, so 0 still shows a digit.
    lead = lead && digits[i] == 0 && i < 8;
    ids[i] = spr::Id(spr::BankButtons, lead ? blank : base + digits[i]);
  }
}

void DrawNumber(int32_t v, int32_t x, int32_t y) {
  static const int32_t at[9] = {0, 12, 24, 37, 49, 61, 74, 86, 98};
  int32_t ids[9];
  CounterSprites(v, ids);
  for (int32_t i = 0; i < 9; i++) PrintFrame(ids[i], x + at[i], y);
}

// Has a buffer apart from DurationText2's, so one result of each can be held at once; a second
// call of the same function overwrites its first.
const char* DurationText(int32_t v, int32_t flag) {
  static const int32_t texts[4] = {TXT_DURATION_YEAR, TXT_DURATION_YEARS, TXT_DURATION_DAY, TXT_DURATION_DAYS};
  return Duration(DurationBuffer, sizeof DurationBuffer, v, flag, texts);
}

const char* DurationText2(int32_t v, int32_t flag) {
  static const int32_t texts[4] = {TXT_DURATION2_YEAR, TXT_DURATION2_YEARS, TXT_DURATION2_DAY, TXT_DURATION2_DAYS};
  return Duration(DurationBuffer2, sizeof DurationBuffer2, v, flag, texts);
}

/*
 * Plays the story introduction: IntroText feeds the message text line by line over a running film,
 * and StartLine makes each letter an OPPN record of its own. Text_prg moves such a record by the
 * one-letter commands in its string, here 'A' to fly in and then 'U' to rise out of the box. Input
 * or the end of the text stops the loop, after which the clip rectangle and ViewY are set for the
 * full view and PullMode leaves the mode.
 */
#include "ui/intro_text.h"

#include <cstring>
#include <thread>

#include "media/fonts.h"
#include "media/map_render.h"
#include "media/object_drawing.h"
#include "media/printers.h"
#include "media/spool.h"
#include "media/transitions.h"
#include "media/work_screen.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "platform/clock.h"
#include "sim/mov.h"
#include "sim/programs.h"
#include "sim/scheduler.h"
#include "sim/seq.h"
#include "ui/game_messages.h"
#include "ui/input.h"
#include "ui/frame_pacing.h"
#include "ui/map_view.h"
#include "ui/ui_modes.h"
#include "world/arena.h"
#include "world/oppn.h"
#include "world/pools.h"

namespace {

constexpr char LineEnd = 16;
constexpr int32_t PreFormatSize = 8192;
char PreFormatBuffer[PreFormatSize];

// The letters' command string, in the arena so that a record can name it.
const char* IntroCommands() {
  static const char* text;
  static uint32_t generation = ~0u;
  // A new arena generation makes the old pointer stale, so the string is then allocated afresh.
  if (!text || generation != ArenaGeneration) {
    char* t = static_cast<char*>(ArenaAlloc(4, "intro commands"));
    std::memcpy(t, "AU", 3);
    text = t;
    generation = ArenaGeneration;
  }
  return text;
}

// Starts the letters of one line at the bottom of the box.
void StartLine(const char* line, int32_t n) {
  char text[256];
  if (n > int32_t(sizeof text) - 1) n = int32_t(sizeof text) - 1;
  std::memcpy(text, line, size_t(n));
  text[n] = 0;
  CurrFont = &Fonts[IntroFont];
  const int32_t start = (IntroBoxW - TextWidth(text, 1)) / 2 + IntroBoxX;
  int32_t x = start;
  int32_t index = 0;
  for (int32_t i = 0; i < n;) {
    char letter[3] = {text[i], 0, 0};
    // A byte from 128 up forms one letter with the byte after it; at the very end of the line it
    // stands alone.
    const int32_t bytes = (uint8_t(text[i]) >= 128 && i + 1 < n) ? 2 : 1;
    if (bytes == 2) letter[1] = text[i + 1];
    i += bytes;
    const int32_t width = TextWidth(letter, 0);
    // When no record is free the letter is left out, but x and index still advance, so the others
    // keep their places.
    if (OPPN* p = AllocOppnSpare()) {
      InsertOppn(OppnList, p, x, IntroLetterY);
      InitSeq(p, nullptr);
      InitMov(p, nullptr);
      p->xpos = x;
      p->ypos = IntroLetterY;
      // The id field holds the letter's one or two bytes, and is cleared first so that nothing old
      // remains behind them.
      std::memset(&p->id, 0, sizeof p->id);
      std::memcpy(&p->id, letter, size_t(bytes));
      p->specialaction = 5;
      p->tool = IntroFont;
      p->teamno = IntroColour;
      p->blkxpos = width;
      p->blkypos = Fonts[IntroFont].lineHeight;
      // The line's start and the letter's place in it serve the 'R' command in Text_prg.
      p->saDestX = start;
      p->saDestY = index;
      p->task = -1;
      p->infostr = IntroCommands();
      p->misc = 0;  // the next command's place in the string
      p->main_prg = PrgId::Text_prg;
    }
    x += width;
    index++;
  }
}

}  // namespace

void IntroText() {
  StrCopy(PreFormatBuffer, GetMessageText(TxtStoryIntro));
  // The wait below also ends on an error or when no film is open, so a missing film cannot hold up
  // the text.
  InitSpoolFlic(FlicsDir, "mapint_1.", 0, 0, 0);
  ResetOppnList();
  ViewScrnX = ViewScrnY = 0;
  ViewY = 0;
  while (!bSpoolReady && !ErrorCode && (SpoolFile || SpoolMember)) std::this_thread::yield();
  UpdateSpoolFlic(0, 1, 0);
  ScreenTransition('L', 0, 0, 0, 0, 0);

  const char* at = PreFormatBuffer;
  int32_t frame = 0, next = 0;
  ModeChanged = 0;
  SkipAllowedTime = InternalClock;
  while (!ModeChanged) {
    if (next <= frame) {
      next = frame + IntroLineFrames;
      if (!*at) {
        ModeChanged = 1;
      } else if (*at == LineEnd) {
        at++;
      } else {
        // A dot at the start of a line is dropped, not shown.
        if (*at == '.') at++;
        const char* end = std::strchr(at, LineEnd);
        const int32_t n = end ? int32_t(end - at) : int32_t(std::strlen(at));
        StartLine(at, n);
        at += n;
        if (*at == LineEnd) at++;
      }
    }
    if (InputOrTimeout()) break;
    if (bSpoolReady) UpdateSpoolFlic(0, 1, 0);
    // Set before the records are processed, since 'U' measures against ClipTop.
    SetClipRect(IntroBoxX, IntroBoxY, IntroBoxW, IntroBoxH, 0);
    ProcessNME();
    PrintNME();
    Display();
    frame++;
  }
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
  ViewY = 32;
  PullMode();
}

int32_t Text_prg(OPPN* p) {
  const int32_t x = p->xpos, y = p->ypos;
  // Task -1 means fetch the next command. At the end of the string it stays -1 and the letter
  // rests where it is.
  if (p->task == -1) {
    const char* cmds = p->infostr;
    const char c = cmds ? cmds[p->misc] : 0;
    if (c) {
      p->misc++;
      p->task = c;
      p->taskcount = 0;
      p->DestnX = p->DestnY = 0;
      switch (c) {
        case 'A':
          // DestnX is an offset from the resting place, so the letter starts at 584 or beyond on
          // the right, or at 216 or less on the left.
          p->DestnX = Random(2) ? int32_t(Random(368)) + 584 - x : 216 - int32_t(Random(368)) - x;
          break;
        case 'C':
        case 'S': {
          const int32_t k = int32_t(Random(4));
          // 'S' comes in from the chosen point and 'C' goes out to it. The test keeps the range
          // from turning negative for a letter above 389.
          const int32_t dy = c == 'C' ? -int32_t(Random(uint32_t(y - 389 > 0 ? y - 389 : 0)))
                                      : int32_t(Random(93)) + 389 - y;
          if (k == 0) {
            p->DestnX = 16 - x;
            p->DestnY = dy;
          } else if (k == 1) {
            p->DestnX = 768 - x;
            p->DestnY = dy;
          } else {
            p->DestnX = int32_t(Random(736)) + 24 - x;
            p->DestnY = 389 - y;
          }
          break;
        }
        // Each letter starts 8 pixels further out than the one before and so lands a frame later.
        // With start 300 and index 2 the offset is 484, which 8 pixels a frame bring to 0 at count
        // 61.
        case 'R': p->DestnX = 768 - p->saDestX + 8 * p->saDestY; break;
        default: break;
      }
    }
  } else {
    p->taskcount++;
  }

  int32_t ox = 0, oy = 0;
  const int32_t n = p->taskcount;
  switch (p->task) {
    case 'A':
      // The offset shrinks evenly: 300 is 150 at count 10 and 0 at 20, then the letter rests until
      // 26.
      if (n < 20) ox = p->DestnX * (20 - n) / 20, oy = p->DestnY * (20 - n) / 20;
      if (n >= 26) p->task = -1;
      break;
    case 'B':
      p->ypos -= 3;
      if (p->ypos < 389) p->task = -1;
      break;
    case 'C':
      // Only the offset moves, not xpos and ypos, so the letter is back at its old place once the
      // next command starts, unless that is 'D'.
      ox = p->DestnX * n / 20, oy = p->DestnY * n / 20;
      if (n >= 20) p->task = -1;
      break;
    case 'D':
      KillOppn(p);
      return 0;
    case 'P':
      if (n >= 11) p->task = -1;
      break;
    case 'R':
      ox = p->DestnX - 8 * n > 0 ? p->DestnX - 8 * n : 0;
      if (n >= 81) p->task = -1;
      break;
    case 'S':
      if (n < 30) ox = p->DestnX * (30 - n) / 30, oy = p->DestnY * (30 - n) / 30;
      if (n >= 101) p->task = -1;
      break;
    case 'U':
      p->ypos -= 2;
      // The record goes once the letter's lower edge is above the clip; returning at once keeps
      // the steps below off a killed record.
      if (p->ypos + p->blkypos + p->yadjust + p->zadjust < ClipTop) {
        KillOppn(p);
        return 0;
      }
      break;
    case 'W':
    case 'X':
      if (n > 20) p->task = -1;
      break;
    default: break;
  }
  ProcessSeq(p);
  ProcessMov(p);
  p->scrnx = p->xpos + ox;
  SetScrnY(p, p->ypos + oy);
  return 0;
}

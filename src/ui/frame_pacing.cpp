/*
 * Ends one pass of a screen loop: draws the furniture, settles the pointer's picture, then polls
 * the pointer until TicksPerSync ticks have passed since LastSwap, and presents. The caller's font
 * and text colours are put back at the end, so drawing done here doesn't disturb its text.
 */
#include "ui/frame_pacing.h"


#include "media/fonts.h"
#include "media/sound.h"
#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/file_thread.h"
#include "ui/hover_hints.h"
#include "ui/mouse_pointer.h"
#include "ui/present_frame.h"
#include "ui/screen_furniture.h"
#include "ui/ui_state.h"

uint32_t FrameCounter;
int32_t CursorSprite;
int32_t ShownActionPointer = -1;
int32_t LastSwap;
int32_t GameWindowMode = 1;
int32_t fGamePanel;

namespace {
const PointerShape* ShapeOf(int32_t id) { return reinterpret_cast<const PointerShape*>(GetSprite(id)); }
}  // namespace

void Display() {
  WhereText = "In Display";
  CrashAction = -1;
  UpdateSounds();
  SpriteFont* const font = CurrFont;
  const int32_t colour = TextColour, back = TextBack;
  if (fGamePanel) DrawFurniture();
  FrameCounter++;
  if ((FrameCounter & 7) == 5) FlashButtons(FrameCounter);
  if (ActionPointerSprite != ShownActionPointer) {
    ShownActionPointer = ActionPointerSprite;
    if (MousePointer) MousePointer.load()->shapeOverride = ActionPointerSprite ? ShapeOf(ActionPointerSprite) : nullptr;
  }
  if (fGamePaused && MousePointer) {
    // One picture per 8 ticks in a cycle of 16: steps 0 to 13 show 43 to 56, steps 14 and 15 rest
    // on 43.
    const int32_t i = (InternalClock / 8) % 16;
    MousePointer.load()->animatedFrame = ShapeOf(spr::Id(spr::BankMice, i < 14 ? 43 + i : 43));
  }
  if (FileLoadDepth > 0) FatalError("Interrupts for Mouse during \x1b" "Display()", 0);
  while (InternalClock - LastSwap < TicksPerSync) {
    if (MousePointer) MouseUpdate(MousePointer);
    FrameWaitHook();
  }
  UpdateHoverHint();
  // Taken before presenting, so the time PresentFrame needs counts towards the next interval.
  LastSwap = InternalClock;
  PresentFrame();
  WhereText = nullptr;
  CurrFont = font;
  TextColour = colour;
  TextBack = back;
}

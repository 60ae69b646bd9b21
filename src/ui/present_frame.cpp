#include "ui/present_frame.h"

#include "media/display.h"
#include "media/fonts.h"
#include "ui/help_boxes.h"
#include "ui/mouse_pointer.h"

void PresentFrame() {
  SpriteFont* const font = CurrFont;
  const int32_t lineX = TextLineX, right = TextRight;
  const DrawnHelpBoxes boxes = DrawHelpBoxes();
  CurrFont = font;
  TextLineX = lineX;
  TextRight = right;

  if (lpDDSPrimary) LockPrimaryForCopies();
  if (LockedSurface && fAppActive) {
    DrawMousePointer();
    CopyHelpBoxes(boxes);
    PresentUpdateRects();
  }
  // The boxes live in the work screen only while the frame is presented.
  RemoveHelpBoxes(boxes);
  UnlockPrimarySurface();
}

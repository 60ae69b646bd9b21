// The buttons of the pop-up boxes: an answer with its caption, and the panel
// area whose right press closes the box.
#pragma once
#include <cstdint>

#include "media/sprite_numbers.h"
#include "ui/buttons.h"
#include "ui/game_messages.h"  // PopUpPanelArea
#include "ui/mouse_pointer.h"  // ptrButton

// A visible pop-up button with its caption of the status bank: its highlight
// frame is its size once placed.
constexpr BUTTON PopUpButton(int32_t code, int32_t caption) {
  BUTTON b = Button(spr::Id(spr::BankMice, ptrButton), code, 0, 0, 33, 33, AnchorAbsolute,
                    uint32_t(spr::Id(spr::BankButtons, 4)), uint32_t(spr::Id(spr::BankStatus, caption)), BF_TOGGLE, 1);
  b.hx = 2, b.hy = 2, b.hw = 40, b.hh = 40;
  return b;
}
// The invisible button over the whole panel area.
constexpr BUTTON PopUpPanelAreaButton() {
  return Button(-1, PopUpPanelArea, 1, 1, -2, -1, AnchorPanelSized, 0, 0, 0x13);
}

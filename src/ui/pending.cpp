// Placeholder bodies for functions that later work fills in.
#include "ui/game_messages.h"
#include "ui/input.h"
#include "ui/map_view.h"
#include "ui/screen_state.h"

int32_t Xorigin, Yorigin;
int32_t fRedrawMap;
int32_t fPanelChanged;
int32_t CashShownDirty;
int32_t ShownCash;

void RedrawGameScreenAndButtons() {}
void ClearSelection() {}
void ResetInput() {}
void EndMouseDrag() {}
void SetButtonStateById(uint32_t, int32_t) {}

static GameMsg LastMessage;
GameMsg* AddMessage(uint32_t kind, int32_t sender, int32_t recipient, int32_t x, int32_t y,
                    int32_t text, int32_t sound, int32_t picture, int32_t) {
  LastMessage = GameMsg{kind, sender, recipient, x, y, text, picture, sound, 0, 0, {0, 0}, 0};
  return &LastMessage;
}
void SetMessage(const char*, const void*, const char*) {}
const char* GetMessageText(int32_t) { return ""; }

int32_t ViewX, ViewY, ViewW, ViewH;
uint32_t PointerButtonCode;
void ScrollMap(uint32_t) {}
void SetClipRect(int32_t, int32_t, int32_t, int32_t, int32_t) {}

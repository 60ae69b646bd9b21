// The world radar, where the player buys house blocks, and the all-men screen.
#pragma once
#include <cstdint>

#include "ui/panel_screens.h"

struct OPPN;

extern int32_t WorldRadarSpan;      // map width + height, in cells
extern int32_t WorldRadarScaleX;    // cells per panel pixel across, times 2^20
extern int32_t WorldRadarScaleY;    // cells per panel pixel down, times 2^20
extern int32_t WorldRadarOriginX;   // panel x of the map's top corner
extern int32_t CurrHBlk;            // the house block chosen on the world radar, -1 none

// The projection for the current map and panel size.
void SetWorldRadarProjection();
// Draws the whole city into the panel area and keeps it in the background buffer.
void DrawWorldRadar();
// Draws the owners, houses and the blinking current block over it.
void DrawWorldRadarMarks();
// The work-screen pixel of a map position in map units, or null off the screen.
uint16_t* WorldRadarPixelAddr(int32_t x, int32_t y);
// The screen position of a map cell on the radar.
void MapToWorldRadar(int32_t cx, int32_t cy, int32_t* sx, int32_t* sy);
// The cell under a pointer offset inside the radar; false outside the map.
bool WorldRadarCell(int32_t ox, int32_t oy, int32_t* cx, int32_t* cy);

// Why a team may not buy a block now: 0 buy, 1 too little built, 2 a block
// half empty, 3 a block without a house, 4 taxes long unpaid; with the
// percentage built or the block named.
struct BlockBuyVerdict {
  int32_t verdict = 0;
  int32_t percent = 0;  // built area of the team's blocks, percent
  int32_t block = -1;   // the block of verdicts 2 and 3
};
// The verdict for the team (cheats and free purchases aside).
BlockBuyVerdict BlockBuyCheck(int32_t team);

// The world radar screen.
class WorldRadarScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override { return nullptr; }
  void Draw() override;
  bool Handle(int32_t code) override;
  int32_t Timeout() override { return 60; }
  bool OwnRedrawTest() override;
  void Leave() override;
  int32_t drawnOwner = -2;  // the owner of the current block when drawn
 private:
  void Buy();
  void Pick();
};

// The men of the team in list order: gangsters, fixers, workers.
int32_t ListMen(int32_t team, OPPN** out, int32_t most);

// The list of the player's men.
class AllMenScreen : public PanelScreen {
 public:
  void Enter() override {}
  const char* Picture() override { return "ALLMEN."; }
  void Draw() override;
  int32_t ReadInput() override;
  bool Handle(int32_t code) override;
  void AfterInput() override;
  int32_t Timeout() override { return 60; }
  bool OwnRedrawTest() override;
  void Leave() override;
  // Toggles the shown rows whose boxes overlap the rectangle.
  void ToggleRows(int32_t x, int32_t y, int32_t w, int32_t h);
  int32_t first = 0;  // the first row shown
  int32_t count = 0;  // the men counted at the last draw
};

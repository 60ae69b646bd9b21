// The five teams: 0 the council, 1 Green, 2 Red, 3 Blue, 4 Yellow.
#pragma once
#include <cstdint>

struct TeamInfoRecord {
  int32_t nameText;
  const char* name;  // the row's key in the game constants
  int32_t textColour, markColour, houseColour, popupColour, graphColour;
  int32_t field7, field8;
  int32_t spfxcode;  // the team's sign item
  int32_t SpriteColours[5];  // sprite-palette indexes carrying the team's colours
  int32_t Active;    // TEAMS: the team takes part
  int32_t Computer;  // run by the computer
  int32_t spfxindex; // SpfxTypes row of spfxcode
  int32_t fixed18[8];
};

constexpr int32_t TeamCount = 5;
extern TeamInfoRecord TeamInfo[TeamCount];

// The five teams (0 the council, 1 Green, 2 Red, 3 Blue, 4 Yellow).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "world/arena.h"
#include "world/team_ids.h"

// 26 words per team. The name is a text buffer in the arena (allocated with
// the team records): it holds the row's key in the game constants until the
// language text puts the gang's name there.
struct TeamInfoRecord {
  int32_t nameText;
  Ref<char> name;
  int32_t textColour, markColour, houseColour, popupColour, graphColour;
  int32_t field7, field8;
  int32_t spfxcode;          // the team's sign item
  int32_t SpriteColours[5];  // sprite-palette indexes carrying the team's colours
  int32_t Active;            // TEAMS: the team takes part
  int32_t Computer;          // run by the computer
  int32_t spfxindex;         // SpfxTypes row of spfxcode
  int32_t fixed18[8];
};
static_assert(sizeof(TeamInfoRecord) == 104);
static_assert(offsetof(TeamInfoRecord, spfxcode) == 9 * 4 && offsetof(TeamInfoRecord, Active) == 15 * 4);
static_assert(offsetof(TeamInfoRecord, Computer) == 16 * 4 && offsetof(TeamInfoRecord, spfxindex) == 17 * 4);

// Teams, and the bytes of a team's name buffer.
constexpr int32_t TeamCount = TEAM_COUNT;
constexpr int32_t TeamNameSize = 32;
// Every team's record, indexed by TeamId.
extern TeamInfoRecord TeamInfo[TeamCount];
// The rows' keys in the game constants: Council, Green, Red, Blue, Yellow.
extern const char* const TeamRowNames[TeamCount];

extern std::atomic<int32_t> MyTeam;  // this computer's player: 1 .. 4, 0 for the council

#include "world/team_info.h"

#include "world/spfx_codes.h"

// Rows name only the fields they set; the rest start at 0. A team's graph
// colour is its mark colour: bright on the graph's dark box. A gang's sign on
// its building sites is two overlay rows from its sign code (the council has none).
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

TeamInfoRecord TeamInfo[TeamCount] = {
    {.textColour = 32, .markColour = 1, .houseColour = 33, .graphColour = 1, .SpriteColours = {74, 76, 137, 75, 136}},
    {.textColour = 64, .markColour = 2, .houseColour = 65, .graphColour = 2, .spfxcode = SPFX_TEAM_SIGNS, .SpriteColours = {62, 203, 207, 202, 204}},
    {.textColour = 96, .markColour = 6, .houseColour = 97, .graphColour = 6, .spfxcode = SPFX_TEAM_SIGNS + 2, .SpriteColours = {66, 212, 210, 213, 211}},
    {.textColour = 128, .markColour = 4, .houseColour = 41, .graphColour = 4, .spfxcode = SPFX_TEAM_SIGNS + 4, .SpriteColours = {122, 64, 171, 168, 56}},
    {.textColour = 160, .markColour = 5, .houseColour = 73, .graphColour = 5, .spfxcode = SPFX_TEAM_SIGNS + 6, .SpriteColours = {8, 9, 61, 39, 219}},
};

const char* const TeamRowNames[TeamCount] = {"Council", "Green", "Red", "Blue", "Yellow"};

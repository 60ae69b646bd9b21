// Creating characters and the operations the game logic calls on them.
#pragma once
#include <cstdint>

#include "world/oppn.h"

// A new character of the type for the team at (x, y), counted in the team's
// people counters.
OPPN* CreateChar(int32_t team, int32_t type, int32_t x, int32_t y);
// An arriving character running the action list (type 27, on no chain).
OPPN* CreateCharacter(int32_t team, ActListRef list, int32_t x, int32_t y);
// Gives a character a task with an action list.
void StartTask(OPPN* character, int32_t task, ActListRef list);
// Puts a character into its currSite.
void EnterHouse(OPPN* character, int32_t flag);
// The brazier levels after each sub-tick.
void CalcBrazierLevels();
// Sends four officers from the council's headquarters to raid a house.
void StartPoliceRaid(HOUSE* house);
// List callback of the raid roles: ends their loop unless the target house is still raided.
void EndLoopUnlessTargetFlagged(OPPN* p);

// Action lists the game logic starts characters on, by role.
enum class ActRole : int32_t {
  NewGang,          // a computer team arriving in the game
  Reinforcement,    // an arriving team's people
  BrazierCarrier,   // a council worker carrying a brazier to a team's headquarters
  Brazier,          // the brazier itself
  CouncilGangster,  // the council's gangster sent at a cadet's house
  Flee,             // going home after a blow or a lost fight
};
ActListRef ActionList(ActRole role);

// Experience for defeating `other`, or for the character's own work when null.
void AddExperience(OPPN* p, OPPN* other);
// Both speeds to the type's slowed speed; flags gain 0x10000.
void SetSlowMoveSpeed(OPPN* p);
// Gives a character a tool (-1: the type's default) and recomputes its force.
void SetOppnTool(OPPN* p, int32_t tool);

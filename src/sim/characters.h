// Creating characters and the operations the game logic calls on them.
#pragma once
#include <cstdint>

#include "sim/char_types.h"
#include "sim/house_work.h"
#include "sim/tasks.h"
#include "world/oppn.h"

// A new character of the type for the team at (x, y), counted in the team's
// people counters and standing. A type below 0 makes a Worker; one past the
// table stops the program.
OPPN* CreateChar(int32_t team, int32_t type, int32_t x, int32_t y);
// Gives an object the values of a character type.
void SetCharType(OPPN* p, int32_t type);
// An arriving character running the action list (type ctDummy, on no chain).
OPPN* CreateCharacter(int32_t team, ActListRef list, int32_t x, int32_t y);
// The house's tenant as a character, inside its house; with hide set it may
// come out of one of its team's trapdoors in the block instead.
OPPN* CreateTenantChar(HOUSE* house, int32_t hide);
// A child of the house, inside it; its age follows the house's growth.
OPPN* CreateChild(HOUSE* house, int32_t x, int32_t y);
// The visible object of what a character carries, held above it.
void CreateCarriedItem(OPPN* p, int32_t item, int32_t count);
// Moves a character to another team, with its team and house counts.
void ChangeOppnTeam(OPPN* p, int32_t team);
// Puts a man (types below ctChild1) at the front of its team's man list.
void AddToTeamList(OPPN* p);
// Takes a man off its team's man list.
void RemoveFromTeamList(OPPN* p);
// The character type of a tenant class's tenant person.
int32_t TenantCharType(int32_t tenantclass);

// Speeds (a speed below 1 counts as 1) and the tick interval they give.
void SetMoveSpeed(OPPN* p, int32_t speed, int32_t slow);
// The type's own speeds again.
void ResetMoveSpeed(OPPN* p);
// Both speeds to the type's slowed speed; flags gain 0x10000.
void SetSlowMoveSpeed(OPPN* p);
// Experience for defeating `other`, or for the character's own work when null; at most 100.
void AddExperience(OPPN* p, OPPN* other);
// The most experience a man can have.
constexpr int32_t ExperienceMax = 100;

// What a character is doing, for the interface and the computer teams.
enum OppnState : int32_t {
  osIdle = 0,         // outside, no subaction
  osAtHQ = 1,         // inside its team's headquarters
  osOnPlotBusy = 2,   // outside on a plot with flags2 0x20
  osInHouse = 3,      // inside another house
  osBusy = 4,         // outside and busy, or leaving its headquarters
  osLockedAway = 5,
  osWorkingIn = 6,    // inside another house with flags 0x2000
  osWorkingInFull = 7,  // the same in a house whose FLAGS2 has 0x40000000
  osKnockedOut = 8,
  osDead = 9,
  osNotAMan = 10,
};
// The state of a character, first match in the order of the values' table.
OppnState GetOppnState(const OPPN* p);

// Speech of a selected character (null: the speech without a character).
void PlaySelectSpeech(OPPN* p);
// The three groups of order acknowledgements.
void PlayOrderSpeech(OPPN* p);
void PlayOrderSpeech2(OPPN* p);
void PlayOrderSpeech3(OPPN* p);

// Nonzero when code is 500 and the Control key is held.
int32_t TestKeyState(int32_t code);
// Unless the house is wet (water spout or flooded), its ground is painted again.
void ClearHouseMarkUnlessWet(HOUSE* house);

// Puts a character into its currSite (flag 1: only a visit); 0 when the
// arrival killed it and the caller must leave it alone at once.
int32_t EnterHouse(OPPN* character, int32_t flag);
// The death of the character is counted as a crime against its place.
void ReportCrime(OPPN* character);
// The brazier levels after each sub-tick.
void CalcBrazierLevels();
// Rebuilds the control map round every brazier and redraws the changed ground.
void UpdateBrazierMap();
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
// The list of a role.
ActListRef ActionList(ActRole role);

// The best Worker of the team idling in its headquarters, or null.
OPPN* FindSpareWorker(int32_t team);

// Tasks: what a character is doing, with the action list that does it.
#pragma once
#include <cstdint>

#include "world/oppn.h"

// Task numbers. Intelligence_prg reacts to tasks 2 to 11 every tick.
enum TaskNo : int32_t {
  tkWork = 0,           // only the action list decides
  tkKilled = 1,
  tkAttack = 2,         // attacking destOppn
  tkHitBack = 3,        // hitting back at its attacker
  tkHelpMate = 4,       // going for the attacker of targetOppn
  tkThrowOut = 5,       // a guard throwing an intruder off its team's house
  tkSlowed = 6,         // slowed after a blow; taskcount counts down
  tkPatrol = 7,         // police patrol
  tkPursue = 8,         // police pursuit of destOppn
  tkDefendHouse = 9,    // a computer team's man sent against the attacker of its house
  tkDefendGround = 10,  // a gangster defending its team's ground
  tkGuardDog = 11,      // a house's guard dog going for an intruder
  tkAttackHouse = 12,   // attacking destSite
  tkWasterRound = 13,   // a Waster going from business to business
};

// Helicopter tasks in which it has delivered its load and takes a new order.
constexpr bool HeliTakesOrder(int32_t task) { return (task >= 8 && task <= 11) || (task >= 25 && task <= 28); }

// Gives the character a new task at the start of a list.
void StartTask(OPPN* p, int32_t task, ActListRef list);
// Returns a living character to the loop point of its list.
void RestartTask(OPPN* p);
// Starts a task that ContinueTask can later undo; false when the character
// may not be interrupted.
bool InterruptTask(OPPN* p, int32_t task, ActListRef list);
// Resumes the interrupted task at its loop point; false when none was interrupted.
bool ContinueTask(OPPN* p);
// Sets destOppn, adding the character type's weight to the target's numaggressors.
void SetDestOppn(OPPN* p, OPPN* target);
// Clears destOppn, taking the weight off its numaggressors again.
void ClearDestOppn(OPPN* p);
// Sends the character against another; false when an interrupt was refused.
bool StartAttackOppn(OPPN* p, OPPN* target, int32_t interrupt);
// Sends the character against a house.
void StartAttackHouse(OPPN* p, HOUSE* house);

// Helicopter orders.
enum HeliKind : int32_t { hkFetch = 0, hkBomb = 2 };
// Orders the team's helicopter of the kind to the target; false when it is
// busy or no new one can be made.
bool RequestHelicopter(int32_t team, OPPN* target, int32_t kind);

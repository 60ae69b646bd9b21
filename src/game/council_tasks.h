// The council's timed tasks: the kinds, and each team's record of each kind.
#pragma once
#include <cstdint>

// A kind of council task: how often it is offered, the time it allows, the
// count it asks for, when the deadline warns, and its three texts.
struct CouncilTaskKind {
  int32_t LeastBetweenOffers;
  int32_t TimeAllowed;
  int32_t RequiredCount;
  int32_t WarningTime;
  int32_t OfferText, SuccessText, DeadlineText;
};
constexpr int32_t CouncilTaskKinds = 5;  // kinds of task, and records per team
// The kinds 0..4 (0 is never offered).
extern const CouncilTaskKind CouncilTasks[CouncilTaskKinds];

// One team's record of one kind (40 bytes in TeamData's TeamCouncilTasks).
struct CouncilTask {
  int32_t OfferTime;     // GameTime of the last offer; OfferNever, or OfferAsked by the mission
  int32_t Deadline;      // 0 while not active
  int32_t reserved8, reserved12;
  uint32_t MarkerOppn;   // the marker person's slot tag, 0 none
  uint32_t MarkerHouse;  // the house the marker lives in, as a slot tag, 0 none
  int32_t DoneCount;
  int32_t fMarkerLost;   // the marker was killed or its house destroyed
  int32_t DoneTime;      // GameTime the task was last done
  int32_t reserved36;
};
static_assert(sizeof(CouncilTask) == 40);
constexpr int32_t OfferNever = -9999;   // never offered since the game began
constexpr int32_t OfferAsked = -12345;  // the mission asks for the task to be offered

// A copy of the team's record of the kind, and its write-back.
CouncilTask GetCouncilTask(int32_t team, int32_t kind);
void PutCouncilTask(int32_t team, int32_t kind, const CouncilTask& task);

struct OPPN;
struct HOUSE;
// The person and the house a task's marker tags name, null unless live.
OPPN* TaskMarkerOppn(const CouncilTask& task);
HOUSE* TaskMarkerHouse(const CouncilTask& task);
// The person, a task's marker, has moved into the house: every task of its
// team that names the person names the house instead.
void MarkerMovesIn(const OPPN* person, const HOUSE* house);
// Releases the task's marker person: 1 when one was released.
int32_t ClearObjectiveMarker(CouncilTask& task);
// Set while MyTeam's active task has less than its warning time left.
extern int32_t fTaskWarning;

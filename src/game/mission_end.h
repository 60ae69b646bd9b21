// The end of a mission.
#pragma once
#include <cstdint>

// Housekeeping event 18: has the mission been won or lost?
void CheckMissionEnd();
// Mission 12: the target team and its houses destroyed.
extern int32_t MissionTargetTeam, TargetHousesDestroyed;
// Works out the mission's objective flags for the team; with apply set their
// rewards and failures take effect. Nonzero when the mission is complete.
int32_t CheckObjectives(int32_t team, int32_t apply);

struct HOUSE;
// A house destroyed, or taken over by another team (takenOver): in a local
// game, losing a house the mission protects fails the mission. True when it did.
bool MissionHouseLost(HOUSE* house, bool takenOver);

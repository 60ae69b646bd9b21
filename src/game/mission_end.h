// The end of a mission.
#pragma once
#include <cstdint>

// Housekeeping event 18: has the mission been won or lost?
void CheckMissionEnd();
// The mission's designated team n (1..3): the team of slot n + 1.
int32_t MissionTeam(int32_t n);
// Works out the mission's objective flags for the team; with apply set their
// rewards and failures take effect. Nonzero when the mission is complete.
int32_t CheckObjectives(int32_t team, int32_t apply);

struct HOUSE;
// Taken-over value of MissionHouseLost for a house that was destroyed.
constexpr int32_t HouseDestroyed = -1;
// A house destroyed, or taken over by the team takenBy: in a local game,
// losing a house the mission protects fails the mission. True when it did.
bool MissionHouseLost(HOUSE* house, int32_t takenBy);

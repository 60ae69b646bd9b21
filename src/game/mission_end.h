// The end of a mission.
#pragma once

// Housekeeping event 18: has the mission been won or lost?
void CheckMissionEnd();
// Works out the mission's objective flags for the team; with apply set their
// rewards and failures take effect. Nonzero when the mission is complete.
int32_t CheckObjectives(int32_t team, int32_t apply);

// The end of a mission.
#pragma once

// Housekeeping event 18: has the mission been won or lost?
void CheckMissionEnd();
// Mission 12: the target team, its houses destroyed, and the day it was done.
extern int32_t MissionTargetTeam, TargetHousesDestroyed, TimeOfCompletion;

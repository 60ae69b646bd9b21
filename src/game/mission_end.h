// The end of a mission.
#pragma once

// Housekeeping event 18: has the mission been won or lost?
void CheckMissionEnd();

// Consistency checks of the people counters.
#pragma once

// Compares the team people counters with the objects; does nothing unless the
// check is switched on.
void CheckPeopleCounts();
// Forgets which differences were reported already.
void ClearPeopleCountReports();

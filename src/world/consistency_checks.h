// Consistency checks of the people counters.
#pragma once
#include <cstdint>

struct OPPN;

// Switch of the people-counter check; off unless set for a hunt.
extern int32_t fCheckPeople;
// Compares the team people counters with the objects; does nothing unless the
// check is switched on. Each difference is reported once.
void CheckPeopleCounts();
// Forgets which differences were reported already.
void ClearPeopleCountReports();
// Stops the program with "NULL " + name (and the object's team and type) when value is null.
void CheckNotNull(const OPPN* p, const void* value, const char* name);
// The same check, for callers that hold a second kind of value.
void CheckNotNull2(const OPPN* p, const void* value, const char* name);

// One synchronisation step of game logic and the events it runs itself.
#pragma once
#include <cstdint>

#include "game/house_values.h"  // AdjustedRent, which the character logic reads

// SyncCount + 1, then GameSpeed sub-ticks: the objects' programs, the next of
// the day's 20 events, one condition slot and the brazier levels. Returns at
// once when called while a step is running.
void Housekeeping();

// A day lasts this many sub-ticks (GTU / TicksPerSync).
int32_t SubTicksPerDay();
constexpr int32_t HousekeepingEventCount = 20;
// Runs housekeeping event n; numbers outside 0..19 run nothing.
void RunHousekeepingEvent(int32_t n);

// One condition slot per sub-tick: the police station mark and bankruptcy.
void CheckConditions();
// Normal speed, and the cash shown again: wherever the player must notice something.
void SetNormalSpeed();
// Event 11: the mission's timed arrivals of the day (games on one computer).
void ScheduledArrivals();
// Event 12: timed house states run out, raids on the houses the police watch.
void UpdateTimedHouseStates();


// Days a human team may stay at -2000 or below before its game ends.
constexpr int32_t BankruptDays = 121;
constexpr int32_t BankruptCash = -2000;

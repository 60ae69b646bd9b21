// The section layout of a slot file, for the code that reads slot images.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "world/team_info.h"

// Where each section and table of a slot image starts, and its counts.
struct SlotLayout {
  size_t version = 0, header = 0, vars = 0, flags = 0, maps = 0, teams = 0, houses = 0, oppns = 0, hblks = 0,
         tubes = 0, end = 0;
  int32_t mapW = 0, mapH = 0;
  size_t teamData = 0, teamInfo = 0, netTeams = 0, setup = 0, rings = 0, gameData = 0, orders = 0, kills = 0,
         missCount = 0, teamOrder = 0, actFlags = 0, aiState = 0;
  int32_t orderCount[TeamCount] = {};
  std::vector<std::pair<uint32_t, size_t>> houseRecs, oppnRecs;  // pool index, record position
  int32_t hblkCount = 0, tubeCount = 0;
};

// Reads a slot file whole (at most 16 MB); false with the reason in SlotError.
bool ReadSlotBytes(int32_t slot, std::vector<uint8_t>& bytes);
// Finds every section of a slot image and checks that the whole file is laid
// out right (counts, indices in order, end marker); values stay unchecked.
// With anyBuild set, a slot written by another build is read too.
bool ParseSlotLayout(const uint8_t* d, size_t size, SlotLayout& L, bool anyBuild = false);

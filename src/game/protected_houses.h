// Each team's list of protected houses.
#pragma once

struct HOUSE;

// Puts the house on its team's protected list unless it is on it already.
void ProtectAdd(HOUSE* house);

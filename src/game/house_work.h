// Housekeeping events of the houses' work, decay, tenants' days and production.
#pragma once

// Event 0: every house ages and takes damage; its tenants' day (rent, growth, children, leaving).
void UpdateHouses();
// Event 1: the workers at a house build, repair, fence and upgrade it from the team's stock.
void ProgressHouseWork();
// Event 2: the resource houses and factories produce.
void UpdateProduction();
// Events 5 and 15: a house's ground is repainted cell by cell.
void ProgressBuildingTiles();

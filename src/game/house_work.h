// Housekeeping events of the houses' work, decay, tenants' days and production.
#pragma once

void UpdateHouses();
void ProgressHouseWork();
void UpdateProduction();
void ProgressBuildingTiles();

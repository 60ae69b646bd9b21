// One synchronisation step of game logic.
#pragma once

void Housekeeping();

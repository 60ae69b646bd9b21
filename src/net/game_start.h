// The end of the set-up screen: teams, mission and seed from the set-up
// record, and the start state of the command stream and the clocks.
#pragma once
#include <cstdint>

// Runs when the set-up screen's loop has ended: MyTeam, the command channels'
// start state, and, when fStartGame is set, the teams, difficulty, mission,
// seed, team slots and server; handshake (null in a local game) runs the
// network start and returns 1 when it is done. The clocks and counters are
// reset in every case.
void FinishGameSetup(int32_t (*handshake)());
// TeamOrder: the council, then active human, active computer and inactive teams.
void FillTeamSlots();
// A local game's computer rivals: slots 2 .. 4 of the mission's team mask.
void AddMissionRivals();

// Why a team's game ended: the values of EndGameReason. Reasons 5 to 10
// travel as the second operand of EndGameForPlayer; ReasonWon is set locally.
#pragma once
#include <cstdint>

// The reasons a team's game ends.
enum EndGameReasonCode : uint16_t {
  ReasonNone = 0,
  ReasonBankrupt = 5,
  ReasonHeadquartersDestroyed = 6,
  ReasonTaxUnpaid = 7,
  ReasonCouncilTaskFailed = 8,
  ReasonMissionFailed = 9,
  ReasonComputerLeft = 10,  // the team's computer left the network game
  ReasonWon = 11,
};

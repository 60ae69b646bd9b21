// The computer teams.
#pragma once
#include <cstdint>

// Sets up the computer-team state of a team record.
void InitAITeam(int32_t team);
// Housekeeping event 16: one token of one computer team.
void RunAIToken();

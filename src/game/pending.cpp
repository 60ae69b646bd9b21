// Placeholder bodies for functions that later work fills in.
#include "game/game_modes.h"
#include "game/game_state.h"
#include "platform/mode_stack.h"

// Mode handlers not built yet leave their mode at once.
void StartGame() { PullMode(); }
void ExitGame() { PullMode(); }
void EndGame() { PullMode(); }
void StartMission() { PullMode(); }
void SaveStart() { PullMode(); }
void ReStartMission() { PullMode(); }

void KillTeamHoldings(int32_t) {}

#include "game/computer_teams.h"
#include "game/council_events.h"
#include "game/house_events.h"
#include "game/house_work.h"
#include "game/mission_end.h"

void UpdateHouses() {}
void ProgressHouseWork() {}
void UpdateProduction() {}
void ProgressBuildingTiles() {}
void Chk_TaxPolice() {}
void Chk_BlockEdgeWorks() {}
void Chk_Resources() {}
void Chk_Fatigue() {}
void Chk_BlockVergeWorks() {}
void Chk_CouncilRepairs() {}
void Chk_HseState() {}
void Chk_Residents() {}
void Chk_Zombies() {}
void Chk_UndesOutings() {}
void Chk_TeamsLeft() {}
void Chk_Complaints() {}
void InitAITeam(int32_t) {}
void RunAIToken() {}
void CheckMissionEnd() {}

#include "world/services_pending.h"

void CreditMaterial(int32_t, int32_t) {}
void ApplyRentSetting(HOUSE*) {}
void TakeOffProtectedList(HOUSE*, int32_t) {}
void PutOnProtectedList(HOUSE*, int32_t) {}

#include "game/screen_counts.h"
int32_t MyComplaintCount;

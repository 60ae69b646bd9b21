// Placeholder bodies for functions that later work fills in.
#include "game/game_modes.h"
#include "game/game_state.h"
#include "game/housekeeping.h"
#include "net/lockstep.h"
#include "platform/debug_log.h"
#include "platform/mode_stack.h"
#include "world/house.h"
#include "world/map_file.h"
#include "media/sound.h"
#include "media/sprite_numbers.h"
#include "ui/buttons.h"
#include "ui/mouse_pointer.h"



#include "game/computer_teams.h"
#include "game/council_events.h"
#include "game/house_events.h"
#include "game/house_work.h"
#include "game/mission_end.h"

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
int32_t CheckObjectives(int32_t, int32_t) { return 0; }


void CreditMaterial(int32_t, int32_t) {}
int32_t FindBuildSite(int32_t, int32_t) { return -1; }
int32_t AIClaimHBlk(int32_t) { return -1; }

int32_t fAIOff;
int32_t MissionTargetTeam, TargetHousesDestroyed;

#include "game/kills.h"

void PersonKilled(OPPN*, OPPN*) {}
void CountTeamAttack(int32_t) {}
#include "game/screen_counts.h"
#include "game/team_money.h"
int32_t MyComplaintCount;

int32_t ObjectiveFlags[ObjectiveFlagCount];
int32_t ComplaintDayLimit(int32_t) { return 0; }

int32_t aiTeam;
int32_t PoliceResponse;
uint8_t AITeamState[AITeamStateBytes];

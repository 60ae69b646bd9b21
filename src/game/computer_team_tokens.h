// The tokens the computer teams' scheduler runs, and what they share.
#pragma once
#include <cstdint>

#include "world/house.h"
#include "world/oppn.h"
#include "world/chain_walks.h"  // FirstHouse, NextHouse
#include "world/houses.h"

// Tokens of each computer team.
constexpr int32_t AITokenCount = 18;
// Words of one team's scheduler record: next token, due times, counters, times, enable mask.
constexpr int32_t AIWordsPerTeam = 56;
// Word of the raids left in the current wave.
constexpr int32_t AIRaidWaveWord = 30;
// Word of the earliest first raid.
constexpr int32_t AIFirstRaidWord = 48;
// Word of the mask of tokens allowed to run.
constexpr int32_t AIEnableWord = 55;

// The team's 56 scheduler words.
int32_t* AIWords(int32_t team);
// A man the computer team may give a task: idle, in its headquarters or inside another house.
bool IsFreeMan(const OPPN* p);

// Token handlers; each may change the days until it is due again.
void AIBuildHouse(int32_t& delay);
void AIFinishBuilding(int32_t& delay);
void AILetHouse(int32_t& delay);
void AIRepairHouse(int32_t& delay);
void AIGroupMen(int32_t& delay);
void AISendMenToHQ(int32_t& delay);
void AIConvertWorkers(int32_t& delay);
void AIPromoteMen(int32_t& delay);
void AILaunchUndesAct(int32_t& delay);
void AIGuardEstates(int32_t& delay);
void AIHireWorker(int32_t& delay);
void AIRaidTeam(int32_t& delay);
void AIHelpHouse(int32_t& delay);
void AIBuildDefences(int32_t& delay);
void AIHandlePolice(int32_t& delay);
void AIPlaceLateObject(int32_t& delay);
void AIEscortToHouse(int32_t& delay);
void AIMissionScript(int32_t& delay);

// In the demo game the view follows what a token acts on.
void DemoShowAIAction(HOUSE* house, OPPN* character);
// A random house of the team that is complete, has a bit of any1 and of any2 (-1: any), none of none1, and no bit
// of none2 in FLAGS2; null when none.
HOUSE* PickTeamHouse(int32_t team, uint32_t any1, uint32_t any2, uint32_t none1, uint32_t none2);
// A random unfinished house of the team, null when none.
HOUSE* PickLowTeamHouse(int32_t team);

// Housekeeping events of the houses and their residents.
#pragma once
#include <cstdint>

struct HOUSE;

// Event 9: paid repairs, flames, cockroaches, haunting, parties, pickets, water and floods.
void Chk_HseState();
// Event 10: tenants, cockroaches, children and delivery men come out of their houses.
void Chk_Residents();
// Event 11: zombies rise in the haunted blocks.
void Chk_Zombies();
// Event 13: undesirables go out of their abodes.
void Chk_UndesOutings();
// Event 14: computer teams without men leave the game.
void Chk_TeamsLeft();
// Event 19: the tenants' complaints of one kind a day are raised, settled or acted on.
void Chk_Complaints();
// What an escalated complaint does to the house's neighbours.
void ComplaintAction(HOUSE* house);
// In a game alone: ends the player's game when the rival's loss means defeat
// in this mission; 1 when it did.
uint32_t TeamGoneOutcome(int32_t team);

// A house makes flames at levels 0..3 as its strength falls below 40 %, 30 % ...
constexpr int32_t MaxFlameLevel = 4;
// Flags[] entry marking that the player's first house has burnt.
constexpr int32_t FlagFirstFire = 2;
// Complaint kinds 0..12; a complaint escalates, and an acted-on one is kept
// back, for this many days.
constexpr int32_t ComplaintKindCount = 13;
constexpr int32_t ComplaintEscalationDays = 360;
// The undesirable act the neighbours of an escalated complaint get.
constexpr int32_t ComplaintUndesAct = 16;
// The text of each complaint kind.
extern const int32_t ComplaintTexts[ComplaintKindCount];
// UNDESIRABLES values: the least and most wait before an outing.
constexpr int32_t UndesLeastWait = 0, UndesMostWait = 1;

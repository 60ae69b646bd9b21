// Housekeeping events of the houses and their residents.
#pragma once

// Event 9: paid repairs, fire, cockroaches, parties, pickets, water spouts and flooding.
void Chk_HseState();
// Event 10: tenants, children, cockroaches and delivery men come out of their houses.
void Chk_Residents();
// Event 11: zombies rise in haunted blocks.
void Chk_Zombies();
// Event 13: undesirables come out of their abodes.
void Chk_UndesOutings();
// Event 14: computer teams without men leave; in some missions their loss ends the game.
void Chk_TeamsLeft();
// Event 19: the tenants' complaints are raised, escalated and settled.
void Chk_Complaints();

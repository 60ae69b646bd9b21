// Housekeeping events of the houses and their residents.
#pragma once

void Chk_HseState();
void Chk_Residents();
void Chk_Zombies();
void Chk_UndesOutings();
void Chk_TeamsLeft();
void Chk_Complaints();

// Combat: knock-out and death.
#pragma once
#include <cstdint>

struct OPPN;

// Knocks the character out, or kills it when a blow finds no life left.
void KnockOut(OPPN* p, int32_t blow);
// Kills the character (its destructor runs, its list becomes the die list).
void KillCharacter(OPPN* p);
// Aborts the undesirable act of the character's group: each member starts the act's abort list.
void RestartGroupAction(OPPN* p);

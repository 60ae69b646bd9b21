// Placeholder bodies for functions that later work fills in.
#include "sim/programs.h"

int32_t AnimHouse_prg(OPPN*) { return 0; }
int32_t AnimHseObj_prg(OPPN*) { return 0; }
int32_t Bomb_prg(OPPN*) { return 0; }
int32_t Cage_prg(OPPN*) { return 0; }
int32_t Cursor_prg(OPPN*) { return 0; }
int32_t Fireball_prg(OPPN*) { return 0; }
int32_t Flames_prg(OPPN*) { return 0; }
int32_t Gunk_prg(OPPN*) { return 0; }
int32_t Object_prg(OPPN*) { return 0; }
int32_t Pointer_prg(OPPN*) { return 0; }
int32_t Projectile_prg(OPPN*) { return 0; }
int32_t Shrapnel_prg(OPPN*) { return 0; }
int32_t Spirit_prg(OPPN*) { return 0; }

int32_t Winch_prg(OPPN*) { return 0; }
int32_t Zeppelin_prg(OPPN*) { return 0; }

#include "sim/product_types.h"
int32_t ProductNameText(int32_t) { return 0; }

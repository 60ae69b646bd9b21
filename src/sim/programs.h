// The program table: every object program and destructor, by number.
//
// A record's main_prg and destructor_prg hold a PrgId (table index + 1, 0 for
// none); saved slots store the index, so the order below is part of their format.
#pragma once
#include <cstdint>

#include "world/oppn.h"

// Every object program and destructor, by its number.
enum class PrgId : uint32_t {
  None = 0,
  DESTR_Kill_Council,
  DESTR_Kill_Character,
  DESTR_Kill_Police,
  DESTR_Kill_Tenant,
  DESTR_Kill_Delivery,
  DESTR_Kill_Undes,
  DESTR_Kill_Child,
  DESTR_Kill_House,
  DESTR_Earthquake,
  DESTR_Kill_Zeppelin,
  DESTR_Kill_Cockroach,
  DESTR_Kill_Dog,
  Animate_prg,
  AnimHouse_prg,
  AnimHseObj_prg,
  Bomb_prg,
  Cage_prg,
  Cursor_prg,
  Dummy_prg,
  Fireball_prg,
  Flames_prg,
  Gunk_prg,
  Highlight_prg,
  Intelligence_prg,
  KillBuffer_prg,
  Object_prg,
  Pointer_prg,
  Projectile_prg,
  Shrapnel_prg,
  SimpleIcon_prg,
  Spirit_prg,
  SoundSeq_prg,
  Text_prg,
  Winch_prg,
  Zeppelin_prg,
};
constexpr uint32_t PrgCount = 35;  // entries of the program table

// The two kinds of program an entry holds.
using ObjProgram = int32_t (*)(OPPN*);             // nonzero: the object's slot is free
using DestrProgram = void (*)(OPPN*, int32_t reason);

// One entry holds either an object program or a destructor.
struct PrgEntry {
  ObjProgram prg;
  DestrProgram destr;
  const char* name;
};
// PrgCount entries in PrgId order, then {nullptr, nullptr, nullptr}.
extern PrgEntry PrgTable[PrgCount + 1];

// A program's table index, and the program of an index.
constexpr uint32_t PrgIndex(PrgId id) { return uint32_t(id) - 1; }
constexpr PrgId PrgOfIndex(uint32_t index) { return PrgId(index + 1); }
// Runs the object's main program; nonzero when its slot is free.
inline int32_t RunPrg(OPPN* p) { return PrgTable[PrgIndex(p->main_prg)].prg(p); }

// Destructors (reason: 4, plus 1 and 2 for the parts not yet run).
void DESTR_Kill_Council(OPPN* p, int32_t reason);
void DESTR_Kill_Character(OPPN* p, int32_t reason);
void DESTR_Kill_Police(OPPN* p, int32_t reason);
void DESTR_Kill_Tenant(OPPN* p, int32_t reason);
void DESTR_Kill_Delivery(OPPN* p, int32_t reason);
void DESTR_Kill_Undes(OPPN* p, int32_t reason);
void DESTR_Kill_Child(OPPN* p, int32_t reason);
void DESTR_Kill_House(OPPN* p, int32_t reason);
void DESTR_Earthquake(OPPN* p, int32_t reason);
void DESTR_Kill_Zeppelin(OPPN* p, int32_t reason);
void DESTR_Kill_Cockroach(OPPN* p, int32_t reason);
void DESTR_Kill_Dog(OPPN* p, int32_t reason);

// Object programs (Dummy_prg and KillBuffer_prg are in world/oppn.h).
int32_t Animate_prg(OPPN* p);
int32_t AnimHouse_prg(OPPN* p);
int32_t AnimHseObj_prg(OPPN* p);
int32_t Bomb_prg(OPPN* p);
int32_t Cage_prg(OPPN* p);
int32_t Cursor_prg(OPPN* p);
int32_t Fireball_prg(OPPN* p);
int32_t Flames_prg(OPPN* p);
int32_t Gunk_prg(OPPN* p);
int32_t Highlight_prg(OPPN* p);
int32_t Intelligence_prg(OPPN* p);
int32_t Object_prg(OPPN* p);
int32_t Pointer_prg(OPPN* p);
int32_t Projectile_prg(OPPN* p);
int32_t Shrapnel_prg(OPPN* p);
int32_t SimpleIcon_prg(OPPN* p);
int32_t Spirit_prg(OPPN* p);
int32_t SoundSeq_prg(OPPN* p);
int32_t Text_prg(OPPN* p);
int32_t Winch_prg(OPPN* p);
int32_t Zeppelin_prg(OPPN* p);

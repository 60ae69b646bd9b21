// A fresh object world for tests: arena, pools and the two sentinels.
#pragma once
#include "game/game_reset.h"
#include "game/game_state.h"
#include "sim/act_lists.h"
#include "sim/programs.h"
#include "sim/script_data.h"
#include "ui/ui_state.h"
#include "world/pools.h"

inline void FreshObjectWorld() {
  ArenaInit();
  InitOppnPools();
  InitScriptData();
  InitActLists();
  InitTeamRecords();
  BufferID = 0;
  BufferIDLocal = 32768;
  LoopCounter = 0;
  NumSelected = 0;
  ResetOppnList();
}

// The tail sentinel: the one record whose next is null.
inline OPPN* OppnTail() {
  OPPN* p = OppnList;
  while (p->next) p = p->next;
  return p;
}

// Puts a test's own program or destructor in a table entry for one scope.
class PrgOverride {
 public:
  PrgOverride(PrgId id, ObjProgram prg) : e_(PrgTable[PrgIndex(id)]), old_(e_) { e_.prg = prg; }
  PrgOverride(PrgId id, DestrProgram destr) : e_(PrgTable[PrgIndex(id)]), old_(e_) { e_.destr = destr; }
  ~PrgOverride() { e_ = old_; }
  PrgOverride(const PrgOverride&) = delete;
  PrgOverride& operator=(const PrgOverride&) = delete;

 private:
  PrgEntry& e_;
  PrgEntry old_;
};

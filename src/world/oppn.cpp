/*
 * Sets up object records, links them into the drawing and insertion chains, and takes them down in
 * two steps. KillOppn strips a record but leaves it on both chains; KillBuffer_prg, run later as
 * the record's program, unlinks it and gives it back to its pool.
 */
#include "world/oppn.h"

#include "media/work_screen.h"
#include "platform/errors.h"
#include "sim/carried_items.h"
#include "sim/programs.h"
#include "sim/seq.h"
#include "ui/select_box.h"
#include "world/pools.h"
#include "world/world_state.h"

#define OPPN_FIELD_ENTRY(f, pos) {pos, #f},
const OppnField OppnFieldTable[138] = {OPPN_FIELDS(OPPN_FIELD_ENTRY){-1, nullptr}};
#undef OPPN_FIELD_ENTRY

OppnHistoryEntry OppnHistory[20];
OPPN* OppnList;
OPPN* RunningOppn;
uint32_t OppnOrderChanges;

OPPN* InitOppn(OPPN* p, int32_t x, int32_t y) {
  // The slot index picks the id range. Each counter wraps within its own range, so 32767 is
  // followed by 1 and 0 stays the mark of a killed record.
  if (OppnIndex(p) >= OppnMainSlots) {
    if (++BufferIDLocal > 65535) BufferIDLocal = 32769;
    p->id = BufferIDLocal;
  } else {
    if (++BufferID > 32767) BufferID = 1;
    p->id = BufferID;
  }
  p->flags = 0;
  p->htk = 1;
  p->main_prg = PrgId::Dummy_prg;
  p->xpos = x;
  p->ypos = y;
  // With x = 40 and y = 24 the cell is (2, 1), scrnx is 16 and scrny is 32.
  p->blkxpos = x >> 4;
  p->blkypos = y >> 4;
  p->scrnx = x - y;
  p->scrny = (x + y) >> 1;
  p->action = -1;
  p->subaction = 0;
  p->task = 0;
  p->direction = 0;
  p->sqf_update = 1;
  p->count = 1000;
  p->oppntype = ctDummy;
  p->movespeed = 2;
  p->intellicount = 5;
  p->teamremap = 1;
  return p;
}

void LinkOppn(OPPN* after, OPPN* p) {
  OppnOrderChanges++;
  ChainInsertAfter<&OPPN::next, &OPPN::prev>(after, p);
  ChainInsertAfter<&OPPN::orignext, &OPPN::origprev>(after, p);
}

void InsertOppn(OPPN* after, OPPN* p, int32_t x, int32_t y) {
  LinkOppn(after, p);
  InitOppn(p, x, y);
}

void UnlinkOppn(OPPN* p) {
  if (p != RunningOppn) OppnOrderChanges++;
  ChainUnlink<&OPPN::next, &OPPN::prev>(p);
  ChainUnlink<&OPPN::orignext, &OPPN::origprev>(p);
}

void KillOppn(OPPN* p) {
  if (!p) return;
  for (int i = 19; i > 10; i--) OppnHistory[i] = OppnHistory[i - 1];
  // Must come before oppntype is reset below, or the history would record ctDummy.
  OppnHistory[10] = {p, LoopCounter, p->oppntype};
  DropAllCarried(p);
  p->id = 0;
  InitSeq(p, nullptr);
  p->main_prg = PrgId::KillBuffer_prg;
  if (p->sqf_selected) {
    p->sqf_selected = 0;
    NumSelected--;
  }
  if (p->destructor_prg != PrgId::None) {
    // The low two bits tell which destructor parts are still to do: 7 when neither is done, 6
    // after the first, 4 after both.
    int32_t reason = 4;
    if (!(p->flags2 & OF2_DESTR1)) reason += 1;
    if (!(p->flags2 & OF2_DESTR2)) reason += 2;
    p->flags2 |= OF2_DESTR1 | OF2_DESTR2;
    PrgTable[PrgIndex(p->destructor_prg)].destr(p, reason);
    p->destructor_prg = PrgId::None;
  }
  p->numcarried = 0;
  p->oppntype = ctDummy;
  p->task = 1;
  p->htk = 0;
}

int32_t KillBuffer_prg(OPPN* p) {
  if (REGN* r = p->pRegion) {
    AddUpdateRect(r->x, r->y, r->w, r->h);
    p->pRegion = nullptr;
  }
  UnlinkOppn(p);
  bool local = OppnIndex(p) >= OppnMainSlots;
  FreeOppnBuffer(p);
  // As in InitOppn, the slot index decides the pool, here whose free count grows.
  if (local)
    OppnLocalFreeCount++;
  else
    OppnFreeCount++;
  return 1;
}

int32_t Dummy_prg(OPPN*) { return 0; }

void CheckOppnSize(uint32_t size) {
  if (size != 456) FatalError("The sizes of the OPPN structure differ", 0);
}

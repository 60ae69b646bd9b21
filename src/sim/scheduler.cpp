#include "sim/scheduler.h"

#include "platform/errors.h"
#include "sim/mov.h"
#include "sim/programs.h"
#include "sim/seq.h"
#include "world/pools.h"

OPPN* CrashOppn;
int32_t CrashSubaction = -1;

ObjTemplate ObjTemplates[ObjTemplateCount] = {
    {nullptr, nullptr, PrgId::Shrapnel_prg, 0},   {nullptr, nullptr, PrgId::Animate_prg, 0},
    {nullptr, nullptr, PrgId::Animate_prg, 0},    {nullptr, nullptr, PrgId::Animate_prg, 0},
    {nullptr, nullptr, PrgId::Projectile_prg, 0}, {nullptr, nullptr, PrgId::Animate_prg, 0},
    {nullptr, nullptr, PrgId::SoundSeq_prg, 0},   {nullptr, nullptr, PrgId::Animate_prg, 0},
    {nullptr, nullptr, PrgId::Animate_prg, 0},    {nullptr, nullptr, PrgId::Animate_prg, 0},
    {nullptr, nullptr, PrgId::Animate_prg, 0},    {nullptr, nullptr, PrgId::Gunk_prg, 0},
    {nullptr, nullptr, PrgId::Animate_prg, 0},
};

void ResortOppn(OPPN* p) {
  int32_t s = p->scrny;
  OPPN* q = p->prev;
  if (!q || q->scrny <= s || !q->prev) return;  // the head sentinel never moves
  // Back to the first record not greater, never past the head: b, the record
  // before q, is never null, as q is never the head.
  for (OPPN* b = q->prev; b->scrny > s && b->prev; b = b->prev) q = b;
  ChainUnlink<&OPPN::next, &OPPN::prev>(p);
  LinkOppnAfter(q->prev, p);
}

namespace {

// One pass; true when it met an object of the second pass.
bool RunPass(uint32_t pass) {
  if (!OppnList) return false;
  uint32_t seen = 0;  // the flags of every record met, or-ed
  for (OPPN* p = OppnList->next; p;) {
    OPPN* n = p->next;
    if (!n) break;  // the tail
    // The chain is in drawing order, the records are not in memory order:
    // the record after the next is fetched while this one runs, before the
    // loads of its program need it.
    const uint8_t* ahead = ArenaBase + n->next.off;
#pragma GCC unroll 8
    for (uint32_t at = 0; at < sizeof(OPPN); at += 64) __builtin_prefetch(ahead + at);
    const uint32_t flags = p->flags;
    seen |= flags;
    if ((flags & OF_SECONDPASS) == pass) {
      RunningOppn = p;
      const PrgId prg = p->main_prg;
      if (RunPrg(p)) {
        // Only a freed record leaves the pass without its resort.
        if (prg != PrgId::KillBuffer_prg) OppnOrderChanges++;
        p = n;
        continue;
      }
    }
    // Most objects stay in order: only one that now sorts before the one in
    // front of it moves (ResortOppn's own first test, made here).
    if (const OPPN* q = p->prev; q && q->scrny > p->scrny) ResortOppn(p);
    p = n;
  }
  RunningOppn = nullptr;
  return (seen & OF_SECONDPASS) != 0;
}

}  // namespace

void RunOppnPrgs(uint32_t pass) { RunPass(pass); }

// The first pass leaves the list in scrny order: each object, once run, moves
// back behind the last one not greater. Then the second pass has nothing to
// do unless it has objects to run or something else has since changed the
// order (OppnOrderChanges).
void ProcessNME() {
  WhereText = "In ProcessNME";
  CrashOppn = nullptr;
  CrashSubaction = -1;
  const uint32_t changes = OppnOrderChanges;
  if (RunPass(0) || OppnOrderChanges != changes) RunPass(OF_SECONDPASS);
  WhereText = nullptr;
  CrashOppn = nullptr;
  CrashSubaction = -1;
}

OPPN* CreateOppnFromTemplate(OPPN* parent, const ObjTemplate* t) {
  OPPN* p = AllocOppn();
  InsertOppn(parent, p, parent->xpos, parent->ypos);
  InitSeq(p, t->seq);
  InitMov(p, t->mov);
  p->main_prg = t->prg;
  return p;
}

namespace {

OPPN* StartEffect(OPPN* p, int32_t x, int32_t y, const uint16_t* seqScript) {
  if (!p) return nullptr;
  InsertOppn(OppnList, p, x, y);
  InitSeq(p, seqScript);
  p->main_prg = PrgId::Animate_prg;
  return p;
}

}  // namespace

OPPN* CreateEffectAtCell(int32_t cellX, int32_t cellY, const uint16_t* seqScript) {
  return StartEffect(AllocOppnSpare(), cellX * 16 + 7, cellY * 16 + 7, seqScript);
}

OPPN* CreateEffect(int32_t x, int32_t y, const uint16_t* seqScript) {
  return StartEffect(AllocOppnSpare(), x, y, seqScript);
}

OPPN* CreateEffectTop(int32_t x, int32_t y, const uint16_t* seqScript) {
  OPPN* p = StartEffect(AllocOppnLocal(), x, y, seqScript);
  if (p) p->flags |= OF_LOCAL;
  return p;
}

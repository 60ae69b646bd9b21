// The object programs that only play their scripts.
#include "sim/mov.h"
#include "sim/programs.h"
#include "sim/seq.h"

// Moves and animates; never ends by itself.
int32_t SimpleIcon_prg(OPPN* p) {
  ProcessMov(p);
  ProcessSeq(p);
  return 0;
}

// Moves and animates, and ends with its SEQ script.
int32_t Animate_prg(OPPN* p) {
  ProcessMov(p);
  ProcessSeq(p);
  if (!p->seq_ptr) KillOppn(p);
  return 0;
}

// Plays a sound sequence and ends with it.
int32_t SoundSeq_prg(OPPN* p) {
  ProcessSeq(p);
  if (!p->seq_ptr) KillOppn(p);
  return 0;
}

// A selected character's marker: stands just behind it and ends with the
// selection, the character or its script.
int32_t Highlight_prg(OPPN* p) {
  OPPN* c = p->destOppn;
  if (!c || !c->sqf_selected) {
    KillOppn(p);
    return 0;
  }
  p->xpos = c->xpos - 1;
  p->ypos = c->ypos - 1;
  p->scrnx = p->xpos - p->ypos;
  SetScrnY(p, (p->xpos + p->ypos) >> 1);
  ProcessSeq(p);
  if (!p->seq_ptr) KillOppn(p);
  return 0;
}

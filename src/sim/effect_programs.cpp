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

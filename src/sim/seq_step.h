// The SEQ interpreter's sub-tick, in line for the character program, which
// runs it for most objects on every sub-tick. ProcessSeq is the same step.
#pragma once
#include <cstdint>
#include <cstring>

#include "sim/script_data.h"
#include "sim/script_ops.h"
#include "world/oppn.h"
#include "world/world_state.h"

// Items one call of an interpreter may run. The block's own scripts pass time
// in every loop and stay far below this; a script state restored from
// elsewhere (a loop point that restarts itself, a time account far below
// zero) is stopped there instead of holding the game.
constexpr int32_t ScriptItemsPerCall = 1 << 16;

// The SEQ items of one call from the `items`-th on, of whatever kind.
void RunSeqItems(OPPN* p, int32_t tps, int32_t items);

// Runs the object's SEQ script for one sub-tick (see ProcessSeq). A picture
// it sets, when there is one, has the given mark bits or-ed in.
[[gnu::always_inline]] inline void SeqStep(OPPN* p, uint32_t mark = 0) {
  // Time accounts and screen positions wrap instead of overflowing.
  auto add = [](int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); };
  const int32_t tps = TicksPerSync.load();
  // Most sub-ticks take one frame, after the restart that ends a looped
  // animation when that comes first; those run here, and whatever follows
  // them goes on in RunSeqItems.
  if (const uint16_t* at = p->seq_ptr; at && add(p->seq_repeats, -tps) < 0) {
    int32_t items = 0;
    bool item = IsSeqItem(at);
    if (item && at[0] == seqRestart) {
      at = p->seq_start;
      p->seq_ptr = at;
      items = 1;
      item = at && IsSeqItem(at);
    }
    if (item && int16_t(at[0]) < 0x4000) {  // a frame
      int32_t frame;
      std::memcpy(&frame, at + 1, 4);
      p->seq_repeats = add(p->seq_repeats, int16_t(at[0]));
      p->frameno = frame;
      // An item lies in the arena's script block: the next one is never null.
      p->seq_ptr = ScriptRef::FromOffset(uint32_t(reinterpret_cast<const uint8_t*>(at + 3) - ArenaBase));
      if (add(p->seq_repeats, -tps) < 0) RunSeqItems(p, tps, items + 1);
    } else if (p->seq_ptr && add(p->seq_repeats, -tps) < 0) {
      RunSeqItems(p, tps, items);
    }
  }
  p->seq_repeats = add(p->seq_repeats, -tps);

  // Facing +y and -x draws the frame mirrored; facing -x and -y draws the
  // next frame, the back view, unless the frame has none. Looked up, not
  // tested: the directions of the objects in turn follow no pattern.
  static constexpr uint32_t Mirror[4] = {0, 0x10000000, 0x10000000, 0};
  static constexpr uint32_t BackView[4] = {0, 0, 1, 1};
  uint32_t g = uint32_t(p->frameno);
  const uint32_t d = uint32_t(p->direction);
  if (g && !p->sqf_noflip && d < 4) g = (g | Mirror[d]) + (BackView[d] & ~(g >> 25));
  p->gfx = g ? g | mark : 0;
  p->scrnx = add(p->xpos, -p->ypos);
  SetScrnY(p, add(p->xpos, p->ypos) >> 1);
}

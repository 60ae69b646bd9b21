// Follow groups: a leader's followers are chained through worker, each with
// leader naming the group's leader.
#include "sim/house_work.h"
#include "world/oppn.h"

namespace {
constexpr int32_t MaxChain = 544;  // a chain longer than the pool is broken
}

void LeaveFollowGroup(OPPN* p) {
  OPPN* lead = p->leader;
  if (!lead) return;
  if (lead == p) {
    // The leader: two or more followers pass to the first, one is freed.
    OPPN* first = p->worker;
    if (first && first->worker) {
      int32_t n = 0;
      for (OPPN* f = first; f && n < MaxChain; f = f->worker, n++) f->leader = first;
    } else if (first) {
      first->leader = nullptr;
      first->groups = 0;
    }
  } else {
    OPPN* before = lead;
    int32_t n = 0;
    while (before && before->worker != p && n < MaxChain) before = before->worker, n++;
    if (before && before->worker == p) before->worker = p->worker;
    if (!lead->worker) {
      lead->leader = nullptr;
      lead->groups = 0;
    }
  }
  p->leader = nullptr;
  p->worker = nullptr;
  p->groups = 0;
}

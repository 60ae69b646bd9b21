// The bomb's countdown: it settles, waits and goes off, destroying the house
// it lies on and killing everyone close by.
#include <cstdlib>

#include "game/game_state.h"
#include "media/sound_ids.h"
#include "net/lockstep.h"
#include "sim/act_lists.h"
#include "sim/combat.h"
#include "sim/intelligence.h"
#include "sim/sat_cases.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/seq_callbacks.h"
#include "ui/game_messages.h"
#include "ui/text_ids.h"
#include "world/houses.h"

namespace {

constexpr uint32_t OF2_FALLING = 0x2000;       // flags2: still settling after a fall
constexpr uint32_t HF2_BOMBPROOF = 0x20000000;  // FLAGS2: a house no bomb destroys
constexpr int32_t GoesOffNow = 100000;
constexpr int32_t BombDays = 100;
constexpr int32_t BlastRange = 20;  // map units in x and in y

void GoOff(OPPN* p) {
  p->taskcount = 0;
  if (HOUSE* h = p->currSite; h && !(h->FLAGS & HF_HQ) && !(h->FLAGS2 & HF2_BOMBPROOF) && h->STATE < HS_DESTROYED) {
    int32_t x, y;
    SetHouseCoords(h, &x, &y);
    AddMessage(0, 0, h->team, x, y, TXT_BOMB_IN_HOUSE, SND_QUIET, 0, 0);
    h->FLAGS &= ~HF_SPOUT;
    DestroyHouse(h, 0);
  }
  if (OppnList)
    for (OPPN* o = OppnList->next; o && o->next; o = o->next)
      if (o != p && o->oppntype < ctDummy && o->htk > 0 && std::abs(o->xpos - p->xpos) <= BlastRange &&
          std::abs(o->ypos - p->ypos) <= BlastRange)
        KillCharacter(o);
  InitSeq(p, ExplosionScript);
}

}  // namespace

void SatCountdown(OPPN* p, bool& again) {
  if (p->newSubaction) {
    p->newSubaction = 0;
    InitSeq(p, ActScriptOperand(ReadSatOperand(p)));
    return;
  }
  if (!p->seq_ptr) {
    p->fetchNext = 1;
    again = true;
    return;
  }
  const bool falling = (p->flags2 & OF2_FALLING) != 0;
  SeqSettleAdjust(p, 0);
  if (falling && !(p->flags2 & OF2_FALLING)) p->taskcount = GoesOffNow;
  p->taskcount++;
  const int32_t ticks = TicksPerSync.load() > 0 ? GTU * BombDays / TicksPerSync.load() : GTU * BombDays;
  if (p->taskcount > ticks) GoOff(p);
}

// The programs of markers, shots, carried items, house animations, spirits,
// falling bombs and thrown objects.
#include <algorithm>
#include <cstdlib>

#include "media/sprite_numbers.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/mov.h"
#include "sim/product_ids.h"
#include "sim/programs.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/tasks.h"
#include "ui/select_box.h"
#include "world/chain_walks.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/world_state.h"

namespace {

constexpr uint32_t OF2_CARRIES = 0x100;   // flags2: carries items
constexpr uint32_t OF_LOCKEDAWAY = 0x400; // flags: locked away in a cage or cell
constexpr uint32_t OF_THROWN = 0x4000;    // flags: a thrown object set up for its flight
constexpr uint32_t HF2_SPIRITHOME = 0x4;  // FLAGS2: a plot the spirits count as their own
constexpr uint32_t ActAbortedOrStopped = 0x600;  // actioncode bits of an act that is over
constexpr int32_t SpiritGone = -300;      // a rising spirit ends this high up
constexpr int32_t GunkReach = 256;        // a gunk looks this far for a Ghost
constexpr int32_t GunkHitRange = 16;

void Step(OPPN* p) {
  ProcessMov(p);
  ProcessSeq(p);
}
// Two-to-one isometric projection: 16 more in x adds 16 to scrnx and 8 to the screen y, while 16
// more in y takes 16 off scrnx and also adds 8.
void ScreenPos(OPPN* p, int32_t px, int32_t py) {
  p->scrnx = px - py;
  SetScrnY(p, (px + py) >> 1);
}
// An equal d on both axes cancels out in scrnx and adds d to the screen y, so Cage_prg's offset of
// 1 keeps the column and moves one line.
void KeepPosition(OPPN* p, const OPPN* of, int32_t d) {
  p->xpos = of->xpos + d;
  p->ypos = of->ypos + d;
  ScreenPos(p, p->xpos, p->ypos);
}
// A character that is gone: freed, killed, or no character any more.
bool Gone(const OPPN* c) { return !c || c->id == 0 || c->main_prg == PrgId::KillBuffer_prg; }

// step must be 0..7, since it indexes kSet0. Set 0 runs forwards and back through four pictures;
// the other sets hold two pictures for four steps each, so set 8 at step 5 gives base + 5.
int32_t SpiritFrame(int32_t set, int32_t step) {
  static const int8_t kSet0[8] = {0, 1, 2, 3, 3, 2, 1, 0};
  const int32_t base = spr::Men2SpiritFirst;
  int32_t index;
  switch (set) {
    case 0: index = base + kSet0[step]; break;
    case 8: index = base + 4 + step / 4; break;
    case 16: index = base + 6 + step / 4; break;
    default: index = base + 8 + step / 4; break;
  }
  return spr::Id(spr::BankMen2, index) | int32_t(spr::IgnoreShadow);
}

// The flight of a thrown object along its arc; true once it has landed.
bool Fly(OPPN* p) {
  // saDest is the start and Destn the end; count / subcount is the share of the way covered, and a
  // zero subcount must not divide.
  const int32_t n = p->subcount ? p->subcount : 1;
  p->xpos = p->saDestX + p->count * (p->DestnX - p->saDestX) / n;
  p->ypos = p->saDestY + p->count * (p->DestnY - p->saDestY) / n;
  ScreenPos(p, p->xpos, p->ypos);
  // Negative zadjust is up. The climb is capped at 20 a tick, and intellicount turns it into a
  // fall once below zero. With Gunk_prg's 30 and a picture from the second call on, the object
  // climbs to -190 and lands on the 30th call.
  if (p->gfx) p->zadjust -= std::min(p->intellicount, 20);
  p->intellicount -= 2;
  p->count += 1;
  ProcessSeq(p);
  if (p->zadjust <= 0) return false;
  p->zadjust = 0;
  return true;
}

}  // namespace

int32_t Pointer_prg(OPPN* p) {
  p->zadjust = 0;
  ProcessMov(p);
  OPPN* c = CurrOppn;
  // Only the picture is cleared, so the marker lives on and shows again once a current character
  // without items is there.
  if (!c || (c->flags2 & OF2_CARRIES)) {
    p->gfx = 0;
    return 0;
  }
  const int32_t type = c->oppntype >= 0 && c->oppntype < CharTypeCount ? c->oppntype : ctDummy;
  p->scrnx = c->scrnx + 1;
  SetScrnY(p, c->scrny);
  p->zadjust = c->zadjust - CharTypes[type].height;
  p->teamremap = c->teamno;
  p->gfx = uint32_t(spr::Id(spr::BankMen2, spr::Men2Pointer)) | spr::IgnoreShadow;
  return 0;
}

int32_t Shrapnel_prg(OPPN* p) {
  if (OPPN* t = p->destOppn) KeepPosition(p, t, 0);
  ProcessSeq(p);
  const OPPN* a = p->aggressor;
  // Lasts only while the aggressor stays in subaction 6 with sqf_gp0 set and on the same target; a
  // change of target ends it too.
  if (!p->seq_ptr || !a || a->subaction != 6 || !a->sqf_gp0 || a->destOppn.get() != p->destOppn.get()) KillOppn(p);
  return 0;
}

int32_t Cage_prg(OPPN* p) {
  OPPN* c = p->destOppn;
  if (Gone(c)) {
    KillOppn(p);
    return 0;
  }
  // While a movement script runs it governs the height; after it ends the cage takes its captive's
  // height.
  if (!p->mov_ptr)
    p->zadjust = c->zadjust;
  else
    ProcessMov(p);
  KeepPosition(p, c, 1);
  if (!(c->flags & OF_LOCKEDAWAY)) p->sqf_gp0 ^= 1;
  ProcessSeq(p);
  if (!p->seq_ptr) KillOppn(p);
  return 0;
}

int32_t Object_prg(OPPN* p) {
  ProcessMov(p);
  OPPN* c = p->destOppn;
  if (!c) {
    KillOppn(p);
    return 0;
  }
  p->xpos = c->xpos;
  p->ypos = c->ypos;
  ScreenPos(p, p->xpos, p->ypos);
  ProcessSeq(p);
  // Comes after ProcessSeq, so that nothing done there brings the picture back while the carrier
  // is indoors.
  if (c->sqf_inhouse) p->gfx = 0;
  if (!p->seq_ptr || c->numcarried == 0) KillOppn(p);
  return 0;
}

int32_t Projectile_prg(OPPN* p) {
  ProcessMov(p);
  // sqf_trigger lets the splash start once. Without it the sequence would restart on every tick
  // over a house cell and never run out, and its end is what removes the object.
  if (!p->sqf_trigger && (ColdAt(p->xpos >> 4, p->ypos >> 4) & COLD_HOUSE)) {
    InitSeq(p, SplashScript);
    InitMov(p, nullptr);
    p->sqf_trigger = 1;
  }
  ProcessSeq(p);
  if (!p->seq_ptr) KillOppn(p);
  return 0;
}

int32_t AnimHseObj_prg(OPPN* p) {
  ProcessSeq(p);
  const HOUSE* h = p->owner;
  // task serves as a mask of house FLAGS here: the animation ends when none of its bits is set any
  // more, and 0 sets no such condition.
  if (!h || h->STATE > HS_UPGRADING || !p->seq_ptr || (p->task && !(h->FLAGS & uint32_t(p->task)))) KillOppn(p);
  return 0;
}

int32_t Flames_prg(OPPN* p) {
  const HOUSE* h = p->destSite;
  if (!h) {
    KillOppn(p);
    return 0;
  }
  p->sqf_gp0 = (h->FLAGS & HF_SPOUT) ? 1 : 0;
  // count is the highest FlameLevel this flame survives: one with count 3 burns at levels up to 3
  // and goes at 4.
  if (p->count < h->FlameLevel || h->STATE > HS_UPGRADING) {
    KillOppn(p);
    return 0;
  }
  ProcessSeq(p);
  return 0;
}

int32_t Winch_prg(OPPN* p) {
  const OPPN* heli = p->destOppn;
  if (Gone(heli) || heli->main_prg != PrgId::Zeppelin_prg || heli->taskcount == 0) {
    KillOppn(p);
    return 0;
  }
  p->xpos = heli->xpos - 1 + heli->saDestX;
  p->ypos = heli->ypos - 1 + heli->saDestY;
  ScreenPos(p, p->xpos, p->ypos);
  p->zadjust = heli->zadjust + heli->taskcount + 128 + heli->yadjust;
  // The frame is the number of thresholds passed: a taskcount of 50 exceeds 10, 28 and 46 and
  // gives the fourth winch frame.
  static const int32_t kThresholds[7] = {10, 28, 46, 64, 82, 100, 118};
  int32_t n = 0;
  for (int32_t t : kThresholds) n += heli->taskcount > t;
  p->frameno = spr::FrameId(spr::FrameWinchFirst + n);
  ProcessSeq(p);
  return 0;
}

int32_t Spirit_prg(OPPN* p) {
  const OPPN* c = p->destOppn;
  // The position is no longer updated, so the spirit rises from where it last followed the
  // character, 4 a tick.
  if (Gone(c) || c->task == tkKilled) {
    p->frameno = SpiritFrame(0, 0);
    ProcessSeq(p);
    p->zadjust -= 4;
    if (p->zadjust < SpiritGone) KillOppn(p);
    return 0;
  }
  int32_t set = 24;
  if (const HOUSE* h = c->currSite) {
    if (h->FLAGS2 & HF2_SPIRITHOME)
      set = 0;
    else if (h->GadgetCondition[1] || h->GadgetCondition[3])
      set = 8;
    else
      set = 16;
  }
  p->frameno = SpiritFrame(set, (InternalClock.load() / 4) % 8);
  p->xpos = c->xpos;
  p->ypos = c->ypos;
  p->zadjust = c->zadjust - 16;
  Step(p);
  return 0;
}

int32_t Bomb_prg(OPPN* p) {
  Step(p);
  if (!p->sqf_gp0) {
    // taskcount is the falling speed, growing by 1 a tick up to 8.
    if (p->taskcount < 8) p->taskcount++;
    p->zadjust += p->taskcount;
    if (p->zadjust > 8) {
      p->zadjust = 8;
      InitSeq(p, SplashScript);
      p->sqf_gp0 = 1;
      // The blast is the work of a separate bomb character; this object only plays out its splash.
      // If none could be created, the splash still runs.
      if (OPPN* b = CreateChar(p->teamno, ctBomb, p->xpos + 8, p->ypos + 8)) StartTask(b, tkWork, ActListAt(alBomb));
    }
  }
  if (!p->seq_ptr) KillOppn(p);
  return 0;
}

int32_t Gunk_prg(OPPN* p) {
  // The flight is set up once, marked by OF_THROWN. The aim is the nearest Ghost's position at
  // this moment, by the sum of both axis distances, and is not corrected later.
  if (!p->gfx && !(p->flags & OF_THROWN)) {
    p->flags |= OF_THROWN;
    p->saDestX = p->xpos;
    p->saDestY = p->ypos;
    p->count = 0;
    p->subcount = 30;
    p->intellicount = 30;
    p->zadjust = 0;
    OPPN* best = nullptr;
    int32_t bestD = GunkReach;
    for (OPPN* o = FirstObject(); o; o = NextObject(o)) {
      if (o->oppntype != ctGhost) continue;
      const int32_t d = std::abs(o->xpos - p->xpos) + std::abs(o->ypos - p->ypos);
      if (d < bestD) {
        bestD = d;
        best = o;
      }
    }
    p->destOppn = best;
    if (best) {
      p->DestnX = best->xpos;
      p->DestnY = best->ypos;
    } else {
      p->DestnX = p->xpos + int32_t(Random(128)) - 64;
      p->DestnY = p->ypos + int32_t(Random(128)) - 64;
    }
  }
  if (!Fly(p)) return 0;
  OPPN* g = p->destOppn;
  // The Ghost may have moved or changed during the flight, so type, htk, distance and action are
  // tested afresh on landing.
  if (g && g->oppntype == ctGhost && g->htk && std::abs(g->xpos - p->xpos) <= GunkHitRange &&
      std::abs(g->ypos - p->ypos) <= GunkHitRange && !(g->actioncode & ActAbortedOrStopped))
    RestartGroupAction(g);
  p->main_prg = PrgId::Animate_prg;
  InitSeq(p, SplashScript);
  return 0;
}

// Sets up no flight of its own: saDest, Destn, count, subcount and intellicount must be filled in
// before the first call.
int32_t Fireball_prg(OPPN* p) {
  if (!Fly(p)) return 0;
  p->main_prg = PrgId::Animate_prg;
  InitSeq(p, ExplosionScript);
  return 0;
}

int32_t AnimHouse_prg(OPPN* p) {
  HOUSE* h = p->owner;
  if (!h) {
    KillOppn(p);
    return 0;
  }
  if (h->team != 0) p->teamremap = h->team;
  const int32_t total = UpgradeCost(h, 0);
  auto rising = [&](uint32_t picture) {
    p->gfx = picture;
    ScreenPos(p, p->xpos - 1, p->ypos - 1);
    const int64_t done = int64_t(h->WorkDone) + int64_t(h->WorkToday) * (LoopCounter - OutsideWorkTime);
    // The house rises out of the ground as zadjust falls from 144 to 0. Half the work gives part
    // 72 and zadjust 144 - 79 = 65; the factor 110 / 100 brings it fully up at about 91 percent.
    const int64_t part = total > 0 ? done * 144 / total : 144;
    p->zadjust = int32_t(std::max<int64_t>(0, 144 - part * 110 / 100));
    p->yadjust = 0;
  };
  auto standing = [&] {
    ProcessSeq(p);
    const int32_t k = h->kind >= 0 && h->kind < HouseKindCount ? HouseKinds[h->kind].footh : 1;
    const int32_t bx = (h->cornerx + 1 - k) * 16, by = (h->cornery + 1 - k) * 16;
    if (p->sqf_gp0 == 0) {
      p->zadjust = 4;
      ScreenPos(p, bx - 4, by - 4);
      p->yadjust = k * 16;
    } else if (p->sqf_gp0 == 1) {
      // Set anew each tick before ProcessMov, so script offsets do not pile up.
      p->zadjust = -80;
      ProcessMov(p);
      ScreenPos(p, bx, by);
      p->yadjust = k * 16;
      p->gfx |= 0x24000000u;
    } else {
      p->scrnx = 0;
      SetScrnY(p, 0);
    }
  };
  switch (h->STATE) {
    case HS_PLOT:
    case HS_BUILDING: rising(uint32_t(p->count)); break;
    case HS_JUSTBUILT:
      p->gfx = uint32_t(p->count + 1);
      p->zadjust = (LoopCounter - h->stamp) * 3;
      // The drawing program itself completes the house: at 3 per LoopCounter unit since stamp, 144
      // is passed after 49 units.
      if (p->zadjust > 144) h->STATE = HS_COMPLETE;
      if (p->seq_start) ResetSeqState(p, p->seq_start);
      p->yadjust = 0;
      break;
    case HS_UPGRADING:
      // The old house stays standing through the first tenth of an upgrade; the division
      // truncates, so the new one starts rising at 11 percent.
      if (total > 0 && int64_t(h->WorkDone) * 100 / total > 10)
        rising(uint32_t(p->count + 1));
      else
        standing();
      break;
    case HS_DESTROYED:
    case HS_DESTROYED + 1: KillOppn(p); return 0;
    default: standing(); break;
  }
  if (p->task && !(h->FLAGS & uint32_t(p->task))) KillOppn(p);
  return 0;
}

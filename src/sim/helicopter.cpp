// The helicopter: fetching a character to a prison, dropping a bomb, and
// the flights in between.
#include <cstdlib>

#include "media/sound.h"
#include "media/sound_ids.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/mov.h"
#include "sim/programs.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/tasks.h"
#include "world/hblk_list.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_setup.h"
#include "world/chain_walks.h"
#include "world/world_state.h"

namespace {

constexpr int32_t ActStand = 2;        // the caught character's action while it is lifted
constexpr int32_t SlowDownRange = 101; // within this distance the helicopter brakes
constexpr int32_t TopSpeed = 10, LoadedTopSpeed = 8;
constexpr int32_t WinchUp = 78, WinchDown = 28;  // the rope's lengths when lifting and lowering
constexpr int32_t LeaveCells = 36;     // cells beyond the map edge it flies off to
constexpr int32_t MaxPrisoners = 2;

// In these states Fly steers and raises the state by one at the goal, so the state after each is
// the action on arrival: 0 leads to the fetch in 1, 22 to the bomb in 23.
bool IsFlightState(int32_t s) {
  return s == 0 || s == 5 || s == 9 || s == 11 || s == 22 || s == 26 || s == 28;
}

// The character the helicopter fetches, while it lives.
OPPN* Cargo(OPPN* heli) {
  // Asked anew at each step because the character can die during the flight; callers then carry on
  // without it.
  OPPN* d = heli->destOppn;
  if (!d || d->id == 0 || d->main_prg == PrgId::KillBuffer_prg || d->task == tkKilled) return nullptr;
  return d;
}

void SoundOnScreen(const OPPN* p, int32_t sound) {
  if (IsNearView(p->xpos, p->ypos)) PlaySound(sound, 0);
}

// One tick of flight towards (DestnX + 2, DestnY + 2); the state moves on at the goal.
void Fly(OPPN* h) {
  // The step worked out last tick is applied first, so arrival is judged on the new position.
  h->xpos += h->saDestX;
  h->ypos += h->saDestY;
  const int32_t gx = h->DestnX + 2, gy = h->DestnY + 2;
  const int32_t dx = gx - h->xpos, dy = gy - h->ypos;
  const int32_t ax = std::abs(dx), ay = std::abs(dy);
  // Within 32 of the goal the heading is kept.
  if (ax + ay > 32) h->direction = Direction4(h->xpos, h->ypos, gx, gy);
  const int32_t m = ax > ay ? ax : ay;
  int32_t v;
  // Braking takes 2 off the speed each tick, but not below an eighth of the distance: at speed 10
  // and distance 60 it gives 8, since 60 / 8 is 7. The lower limits of 2 and 1 keep it moving
  // until it arrives.
  if (m < SlowDownRange) {
    v = h->count - 2;
    if (v < m / 8) v = m / 8;
    if (m > 4 && v < 2) v = 2;
    if (m != 0 && v < 1) v = 1;
  } else {
    v = h->count + 1;
    const int32_t top = h->task == 5 ? LoadedTopSpeed : TopSpeed;
    if (v > top) v = top;
  }
  h->count = v;
  if (m == 0) {
    h->saDestX = h->saDestY = 0;
    h->task++;
  } else {
    // The longer axis moves at full speed and the other in proportion: speed 8 with 100 and 50 to
    // go gives 8 and 4. m is not zero here.
    h->saDestX = v * dx / m;
    h->saDestY = v * dy / m;
  }
}

// The house a caught character is taken to.
HOUSE* DropHouse(int32_t team) {
  if (pHouseList)
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
      if (h->team == team && h->STATE >= HS_COMPLETE && h->kind == HK_PRISON && h->prisoners <= MaxPrisoners) return h;
  if (PoliceHQ) return PoliceHQ;
  return team >= 0 && team < TeamCount ? TeamRecords[team].HQ.get() : nullptr;
}

// The goal beyond the map edge nearest to the helicopter.
void SetLeavingGoal(OPPN* h) {
  // In a 100 by 100 map, cell (30, 10) is 30 from the x edge and 10 from the y edge, so it leaves
  // at y -576 with x unchanged. Ties go to the x edge.
  const int32_t W = MapWidth, H = MapHeight, cx = h->xpos / 16, cy = h->ypos / 16;
  const bool minusX = cx < W / 2;
  const int32_t toX = minusX ? cx : W - cx;
  int32_t x = minusX ? -LeaveCells * 16 : (W + LeaveCells) * 16, y = h->ypos;
  if (cy < H / 2 && cy < toX) {
    x = h->xpos;
    y = -LeaveCells * 16;
  } else if (cy > H / 2 && H - cy < toX) {
    x = h->xpos;
    y = (H + LeaveCells) * 16;
  }
  h->DestnX = x;
  h->DestnY = y;
}

void StartFetch(OPPN* h) {
  // From here to state 8 taskcount is the rope's length.
  h->taskcount = 4;
  if (OPPN* w = AllocOppnSpare()) {
    InsertOppn(OppnList, w, h->xpos, h->ypos);
    InitSeq(w, WinchScript);
    w->main_prg = PrgId::Winch_prg;
    w->destOppn = h;
  }
  if (OPPN* d = Cargo(h)) {
    // Picture and frame are put back after SetAction, so the character keeps its look while its
    // action changes.
    const uint32_t gfx = d->gfx;
    const int32_t frame = d->frameno;
    SetAction(d, ActStand);
    d->gfx = gfx;
    d->frameno = frame;
    StartTask(d, tkWork, ActListAt(alCarriedOff));
    OPPN* cage = AllocOppnSpare();
    if (cage) {
      InsertOppn(OppnList, cage, d->xpos + 1, d->ypos + 1);
      InitSeq(cage, CageScript);
      cage->main_prg = PrgId::Cage_prg;
      cage->destOppn = d;
    }
    // The cage is reached later only through the character. It is null when the pool had no spare,
    // so each use checks it.
    d->destOppn = cage;
  }
  SoundOnScreen(h, SND_LOWER);
  h->task = 2;
}

void DropBomb(OPPN* h) {
  if (OPPN* b = AllocOppnSpare()) {
    InsertOppn(OppnList, b, h->xpos - 8, h->ypos - 8);
    InitSeq(b, BombScript);
    b->main_prg = PrgId::Bomb_prg;
    b->teamno = h->teamno;
    b->zadjust = h->zadjust + 32 + h->yadjust;
  }
  CreateEffect(h->xpos - 1, h->ypos - 1, SmokeScript);
  PlaySound(SND_FLING, 0);
  h->task = 24;
  // Starts the 20 tick wait of state 24 before the helicopter leaves.
  h->subcount = 0;
}

}  // namespace

int32_t Zeppelin_prg(OPPN* h) {
  // The state at the start of the tick is kept, because the code below may change task. On the
  // tick state 5 arrives, the character is still moved along.
  const int32_t state = h->task;
  if (IsFlightState(state)) {
    Fly(h);
  } else {
    switch (state) {
      case 1: StartFetch(h); break;
      case 2:
        h->taskcount += 2;
        // The rope grows from 4 by 2 a tick to 80, then state 3 shortens it by 1 a tick to 27.
        if (h->taskcount > WinchUp) {
          SoundOnScreen(h, SND_CAPTUR);
          h->task = 3;
          h->subcount = 0;
        }
        break;
      case 3:
        h->taskcount -= 1;
        if (h->taskcount < WinchDown) {
          h->task = 4;
          if (OPPN* d = Cargo(h))
            if (OPPN* cage = d->destOppn) cage->sqf_gp0 = 1;
        }
        break;
      case 4: {
        if (HOUSE* to = DropHouse(h->teamno)) {
          h->DestnX = to->cornerx * 16 + 24;
          h->DestnY = to->cornery * 16 + 24;
        } else {
          // Fly adds 2 to the goal, so this is the present position and the character is let down
          // on the spot.
          h->DestnX = h->xpos - 2;
          h->DestnY = h->ypos - 2;
        }
        h->task = 5;
        break;
      }
      case 6:
        h->task = 7;
        // The character must be fetched before ClearDestOppn, since Cargo reads that link.
        if (OPPN* d = Cargo(h)) {
          ClearDestOppn(h);
          d->sqf_gp0 = 1;
          if (OPPN* cage = d->destOppn) cage->sqf_gp0 = 0;
          d->destOppn = nullptr;
        } else {
          ClearDestOppn(h);
        }
        break;
      case 7:
        h->taskcount -= 1;
        if (h->taskcount <= 0) {
          h->taskcount = 0;
          h->task = 8;
        }
        break;
      // Both the fetch and the bomb run end here; the next state, 9 or 26, is the flight off the
      // map.
      case 8:
      case 25:
        SetLeavingGoal(h);
        h->task++;
        break;
      case 10:
      case 27:
        h->task++;
        KillOppn(h);
        // Returns at once so that movement and sequence are not run on a helicopter just removed.
        return 0;
      case 23: DropBomb(h); break;
      case 24:
        h->subcount++;
        if (h->subcount >= 20) h->task = 25;
        break;
      default: break;
    }
  }
  if (state >= 3 && state <= 5)
    if (OPPN* d = Cargo(h)) {
      d->xpos = h->xpos - 1;
      d->ypos = h->ypos - 1;
      d->scrnx = h->scrnx;
      SetScrnY(d, h->scrny - 1);
      // The rope's length is part of the height offset, so the character follows the rope as it
      // shortens.
      d->zadjust = h->zadjust + h->taskcount + 46 + h->yadjust;
    }
  ProcessMov(h);
  ProcessSeq(h);
  return 0;
}

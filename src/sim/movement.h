// Character movement: the walk subactions, the step and steering of
// MoveToDestn, the side-step at a crowded destination, and the subactions
// that choose destinations and facings.
#pragma once
#include <cstdint>

#include "world/oppn.h"

struct HOUSE;

// Unit steps of the directions 0..3; 4 and 5 do not move.
constexpr int32_t DirDX[6] = {1, 0, -1, 0, 0, 0};
constexpr int32_t DirDY[6] = {0, 1, 0, -1, 0, 0};
constexpr int32_t DirNone = 5;  // direction not chosen yet

// One step towards the destination: 1 at the destination (final cell,
// within one step: nothing moves) or on reaching the leg end's cell at a
// decision; 2 at a decision beside the last leg's end of a plot walk when
// that cell is not free ground, or when the last leg has turned back too
// often (nothing moves); otherwise 0.
int32_t MoveToDestn(OPPN* p);
// 1 when the walk may end here; 0 when the character moved on one cell because
// another stands on its destination.
int32_t SidestepOppn(OPPN* p);
// A random free destination near (x, y). radius (in and out, may be null):
// 0 takes (x, y) itself and gives 48; otherwise the search spreads by it, and
// it grows for the next call. With a house only points on that house count
// unless acceptAny is set; points off claimed ground count without a house.
void RandomSpotNear(OPPN* p, HOUSE* house, int32_t x, int32_t y, int32_t* radius, int32_t acceptAny);
// The four patrol points of a police record around its pursued character.
void SetTargetCorners(int32_t record);
// The point where a walk reaches a house's plot: from the door cell outwards
// to the block's frame line (stopping at the map edge).
void HouseGate(const HOUSE* house, int32_t* x, int32_t* y);

// One step in the direction faced, at the walking speed.
inline void StepOn(OPPN* p) {
  const int32_t d = p->direction >= 0 && p->direction < 6 ? p->direction : DirNone;
  p->xpos += DirDX[d] * p->movespeed;
  p->ypos += DirDY[d] * p->movespeed;
  p->blkxpos = p->xpos >> 4;
  p->blkypos = p->ypos >> 4;
}
// Close enough to the destination for the walk to end.
inline bool NearWalkEnd(const OPPN* p) {
  const int32_t dx = p->xpos - p->DestnX, dy = p->ypos - p->DestnY;
  // distance < 3 * stopRange / 4 (rounded towards zero), without the division.
  const int64_t distance = int64_t(dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
  return 4 * distance + 4 <= 3 * int64_t(p->stopRange) && !p->sqf_inhouse;
}
// A walk tick at a decision or in the destination's cell (ContinueMove's other ticks).
void ContinueMoveTurn(OPPN* p);
// The same at a decision, off the destination's cell.
void ContinueMoveDecide(OPPN* p);
// The continuing part of satMoveRoad and satMoveSite, every tick of the walk.
// The plain step between decisions, most ticks of a walk, is worked in line.
inline void ContinueMove(OPPN* p) {
  // Off the end's cell: both coordinates in one compare.
  const bool offEnd = ((p->xpos >> 4) ^ (p->DestnX >> 4)) | ((p->ypos >> 4) ^ (p->DestnY >> 4));
  if ((p->count < p->intellicount) & offEnd) {
    p->count++;
    StepOn(p);
    if (NearWalkEnd(p)) p->fetchNext = 1;
  } else if (offEnd) {
    ContinueMoveDecide(p);
  } else {
    ContinueMoveTurn(p);
  }
}

// Subaction cases of movement, destinations and facings.
void SatStartMove(OPPN* p, bool& again);
void SatMoveLeg(OPPN* p, bool& again);  // satMoveRoad and satMoveSite
void SatContMove(OPPN* p, bool& again);
void SatFaceTarget(OPPN* p, bool& again);
void SatNewDestn(OPPN* p, bool& again);
void SatFollowLeader(OPPN* p, bool& again);
void SatFindLHS(OPPN* p, bool& again);
void SatFindRHS(OPPN* p, bool& again);
void SatChoosePosnOnSite(OPPN* p, bool& again);
// An undesirable whose act has no target house (none stood where it was sent,
// or it fell since) breaks the act off and goes home: true then, and the
// target step does nothing more.
bool ActTargetGone(OPPN* p);
void SatFindTargetDoor(OPPN* p, bool& again);
void SatFindTargetGate(OPPN* p, bool& again);
void SatFindTargetSide(OPPN* p, bool& again);
void SatFindTargetDoorOff(OPPN* p, bool& again);
void SatChooseBlkDest(OPPN* p, bool& again);
void SatFaceSite(OPPN* p, bool& again);
void SatFaceBuilding(OPPN* p, bool& again);
void SatChooseRandomPosn(OPPN* p, bool& again);
void SatNextTraverse(OPPN* p, bool& again);
void SatPatrol(OPPN* p, bool& again);
void SatFirstPatrol(OPPN* p, bool& again);
void SatLocateSite(OPPN* p, bool& again);
void SatFaceTask(OPPN* p, bool& again);
void SatAvoid(OPPN* p, bool& again);
void SatFaceDestOppn(OPPN* p, bool& again);
void SatFrontGarden(OPPN* p, bool& again);
void SatThisGarden(OPPN* p, bool& again);
void SatFindNearby(OPPN* p, bool& again);
void SatNextBusiness(OPPN* p, bool& again);
void SatGotoGate(OPPN* p, bool& again);
void SatGotoTargetOppn(OPPN* p, bool& again);
void SatGotoEstate(OPPN* p, bool& again);
void SatSetupDestn(OPPN* p, bool& again);

#include "sim/house_work.h"

#include <cstdio>

#include "game/game_state.h"
#include "game/team_info.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "sim/char_types.h"
#include "sim/tool_types.h"
#include "ui/map_view.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"

namespace {

uint32_t Range(int32_t n) { return n > 0 ? uint32_t(n) : 0u; }

const char* TypeName(const OPPN* p) {
  return p && p->oppntype >= 0 && p->oppntype < ctDummy ? CharTypes[p->oppntype].name : nullptr;
}

void AppendWho(const OPPN* p) {
  if (!p) return;
  MsgAppend(TeamNameForText(p->teamno));
  if (const char* t = TypeName(p)) {
    MsgAppend(" ");
    MsgAppend(t);
  }
}

}  // namespace

const char* TeamNameForText(int32_t team) {
  if (team < 0 || team >= TeamCount) return "?";
  const char* n = TeamInfo[team].name.get();
  return n ? n : TeamRowNames[team];
}

void CheckPtr(OPPN* p, const void* ptr, const char* what) {
  if (ptr) return;
  MsgCopy("NULL ");
  MsgAppend(what);
  MsgAppend(" of ");
  AppendWho(p);
  FatalError(ErrorMsg, 0);
}

void FindFrontGarden(HOUSE* h, int32_t* x, int32_t* y, const char* caller, OPPN* p) {
  if (!h) FatalError("NULL hptr in FindFrontGarden()", 0);
  if (h->STATE > HS_UPGRADING) {
    MsgCopy(caller);
    MsgAppend(" attempted to find FrontGarden of Dying House");
    if (p) {
      MsgAppend(" by ");
      AppendWho(p);
    }
    FatalError(ErrorMsg, 0);
  }
  for (int32_t i = 0; i < PlaceAttempts; i++) {
    int32_t dx, dy;
    if (Random(2) == 0) {
      dx = int32_t(Random(Range((h->sizex - 1) * 16)));
      dy = int32_t(Random(Range((h->fary - h->cornery - 1) * 16)));
    } else {
      dx = int32_t(Random(Range((h->farx - h->cornerx - 1) * 16)));
      dy = int32_t(Random(Range((h->sizey - 1) * 16)));
    }
    *x = h->farx * 16 - dx;
    *y = h->fary * 16 - dy;
    if (ColdAt(*x >> 4, *y >> 4) & (COLD_FRAME | COLD_FREE)) return;
  }
  HouseDoorCell(h, x, y);
}

void FindKerbside(const HOUSE* h, int32_t* x, int32_t* y) {
  static const int32_t dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
  if (!h || h->STATE > HS_UPGRADING) FatalError("Attempt to find Kerbside of Dying House", 0);
  int32_t cx = h->doorx + 2 * dx[h->doorside & 3], cy = h->doory + 2 * dy[h->doorside & 3];
  if (!(ColdAt(cx, cy) & COLD_OPEN)) {
    char text[64];
    std::snprintf(text, sizeof text, "House at 0x%X,0x%X has no kerb", unsigned(cx), unsigned(cy));
    MsgCopy(text);
    FatalError(ErrorMsg, 0);
  }
  *x = cx * 16 + 8;
  *y = cy * 16 + 8;
}

HOUSE* RandomPosnNear(int32_t x, int32_t y, int32_t min, int32_t max, int32_t* ox, int32_t* oy) {
  const int32_t w = max - min;
  int32_t px = x, py = y;
  bool found = false;
  for (int32_t i = 0; i < PlaceAttempts && !found; i++) {
    int32_t a = int32_t(Random(Range(2 * w))) - w;
    int32_t dx = a < 0 ? a - min : a + min;
    a = int32_t(Random(Range(2 * w))) - w;
    int32_t dy = a < 0 ? a - min : a + min;
    px = x + dx;
    py = y + dy;
    found = px >= 0 && py >= 0 && px < MapWidth * 16 && py < MapHeight * 16 && (ColdAt(px >> 4, py >> 4) & COLD_FREE);
  }
  if (!found) {
    px = x;
    py = y;
  }
  *ox = px;
  *oy = py;
  return ColdAt(px >> 4, py >> 4) & COLD_CLAIMED ? HouseAtMapPos(px, py) : nullptr;
}

void SetOppnTool(OPPN* p, int32_t tool) {
  const int32_t type = p->oppntype >= 0 && p->oppntype < CharTypeCount ? p->oppntype : ctDummy;
  if (tool < 0) tool = type == ctWorker ? int32_t(Random(6)) : CharTypes[type].defaultTool;
  if (tool == 6) {
    int32_t level = 0;
    const HOUSE* hq = p->teamno >= 0 && p->teamno < TeamCount && TeamRecords ? TeamRecords[p->teamno].HQ.get() : nullptr;
    if (hq && hq->kind == 45) level = 1;
    if (hq && hq->kind == 46) level = 2;
    if (LevelNo < 11 && !fNetworkGame) level = 2;
    static const int32_t least[3] = {0, 56, 68};
    if (p->experience < least[level]) p->experience = least[level];
    tool = 6 + level;
  }
  if (tool < 0 || tool >= ToolTypeCount) tool = 0;
  p->tool = tool;
  p->force = CharTypes[type].forceBase * ToolTypes[tool].forceFactor;
  p->sqf_update = 1;
}


// The object scheduler, the object templates and the effect objects.
#pragma once
#include <cstdint>

#include "world/oppn.h"

// Runs every object's program once: one sub-tick of the world's objects. The
// name is the game's own, kept: NME are the map objects, as PrintNME draws them.
void ProcessNME();
// One pass over the object list; pass is 0 or OF_SECONDPASS.
void RunOppnPrgs(uint32_t pass);
// Moves the object back until no predecessor has a greater scrny.
void ResortOppn(OPPN* p);

// What the crash-debug panel shows of the running object.
extern OPPN* CrashOppn;
extern int32_t CrashSubaction;

// An object template: the scripts and program a new object starts with.
struct ObjTemplate {
  ScriptRef seq;
  ScriptRef mov;  // null for none
  PrgId prg;
  uint32_t unused;
};
static_assert(sizeof(ObjTemplate) == 16);
constexpr uint32_t ObjTemplateCount = 13;  // templates of the table
// The programs are fixed; the script data fills in the scripts at start-up.
extern ObjTemplate ObjTemplates[ObjTemplateCount];

// A new object right after the parent, at its position, running the template.
OPPN* CreateOppnFromTemplate(OPPN* parent, const ObjTemplate* t);
// One-shot effects that play an SEQ script and die with it; null when the
// pool keeps its reserve (main pool) or is full (Local pool, CreateEffectTop).
OPPN* CreateEffectAtCell(int32_t cellX, int32_t cellY, const uint16_t* seqScript);
OPPN* CreateEffect(int32_t x, int32_t y, const uint16_t* seqScript);
OPPN* CreateEffectTop(int32_t x, int32_t y, const uint16_t* seqScript);

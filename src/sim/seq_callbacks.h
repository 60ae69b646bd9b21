// The functions and globals that scripts name: seqCall and seqCallBranch
// callbacks, and the globals of seqSetGlobal and the global tests.
#pragma once
#include <cstdint>

struct OPPN;

extern int32_t fHoldHouseAnims;  // scripts' global: while set two house animations wait

// A function scripts call by name.
struct SeqCallback {
  const char* name;
  void (*call)(OPPN* p);                   // for seqCall, else null
  int32_t (*branch)(OPPN* p, int32_t arg);  // for seqCallBranch: arg or 0, else null
};
// The callbacks, in the order their tags number them.
constexpr int32_t SeqCallbackCount = 28;
extern const SeqCallback SeqCallbacks[SeqCallbackCount];

// A global scripts read and set by name.
struct ScriptGlobal {
  const char* name;
  int32_t (*get)();
  void (*set)(int32_t v);
};
// The globals, in the order their tags number them.
constexpr int32_t ScriptGlobalCount = 2;
extern const ScriptGlobal ScriptGlobals[ScriptGlobalCount];

// Index of a callback or global by name, or -1.
int32_t FindSeqCallback(const char* name);
int32_t FindScriptGlobal(const char* name);

// Conditions: arg when the condition holds, else 0 (also without the house).
int32_t SeqIfOwnerUpgrading(OPPN* p, int32_t arg);
int32_t SeqIfOwnerFlag800(OPPN* p, int32_t arg);
int32_t SeqIfOwnerSpfxBehind(OPPN* p, int32_t arg);
int32_t SeqIfCurrSiteParty(OPPN* p, int32_t arg);
int32_t SeqIfCurrSiteNotHaunted(OPPN* p, int32_t arg);  // arg also without a current house
int32_t SeqIfCurrSiteFree(OPPN* p, int32_t arg);
int32_t SeqIfOwnerEmpty(OPPN* p, int32_t arg);
int32_t SeqIfOwnerCockroaches(OPPN* p, int32_t arg);
int32_t SeqIfOwnerCouncil(OPPN* p, int32_t arg);
int32_t SeqIfOwnerWaterSpout(OPPN* p, int32_t arg);
int32_t SeqIfOwnerHaunted(OPPN* p, int32_t arg);
int32_t SeqIfOwnerCount(OPPN* p, int32_t arg);
int32_t SeqIfOwnerKidnapped(OPPN* p, int32_t arg);
int32_t SeqIfOwnerGateShut(OPPN* p, int32_t arg);
int32_t SeqIfOwnerUpgrading2(OPPN* p, int32_t arg);
int32_t SeqIfOwnerByteSet(OPPN* p, int32_t arg);
int32_t SeqIfOwnerPicketed(OPPN* p, int32_t arg);
int32_t SeqIfOwnerLetSetting8(OPPN* p, int32_t arg);
int32_t SeqIfOwnerLetSettingNot8(OPPN* p, int32_t arg);
int32_t SeqIfOwnerPrisonersNotHoods(OPPN* p, int32_t arg);
int32_t SeqIfDestOppnInHouse(OPPN* p, int32_t arg);
int32_t SeqIfOwnerPrisonersHoods(OPPN* p, int32_t arg);
int32_t SeqSetValueLevel(OPPN* p, int32_t arg);
int32_t SeqSettleAdjust(OPPN* p, int32_t arg);
int32_t SeqNoteSoundLevel(OPPN* p, int32_t arg);
// Effects.
void SeqRevealSiteBorder(OPPN* p);
void SeqRevealTile(OPPN* p);
void SeqSetFenceRepeats(OPPN* p);

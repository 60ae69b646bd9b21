// The script data block: every SEQ and MOV script of the game, the tables that
// point into it and the entry points that code starts directly.
//
// The block is assembled at start-up from the script source into the arena.
// Saved slots store a script pointer as TagScript + its offset in the block,
// so the block's layout is part of the slot format.
#pragma once
#include <cstdint>

#include "sim/char_types.h"
#include "sim/script_ops.h"
#include "sim/tool_ids.h"

// The kind of an item of the script block.
enum class ScriptKind : uint8_t { None, Seq, Mov };

extern const uint8_t* ScriptBlock;  // null until InitScriptData has run
extern uint32_t ScriptBlockSize;    // bytes; 0 while there is no block
constexpr uint32_t ScriptBlockMax = 0x10000;  // the largest block a tag can address

// Assembles the block into the arena, fills every table below and the script
// fields of ObjTemplates, ToolTypes and HouseKinds, and checks the result
// (fatal when the block breaks one of its rules). Runs after ArenaInit.
void InitScriptData();

// The stamp of the program's own block (ScriptImageStamp of its source).
// Saved slots store script offsets, so the build identifier they carry
// includes it.
uint32_t ScriptLayoutStamp();

// What starts at p: an SEQ item, a MOV item, or nothing (also for any address
// outside the block).
ScriptKind ScriptItemKind(const uint16_t* p);

// One bit per word of the block: an SEQ item, a MOV item starts there.
extern uint32_t SeqItems[ScriptBlockMax / 64];
extern uint32_t MovItems[ScriptBlockMax / 64];
// The word index of p in the block, or -1 when p is not an even address inside it.
inline int64_t ScriptWordOf(const uint16_t* p) {
  // One unsigned compare: below the block wraps round above it, an odd
  // address rotates its low bit to the top, and with no block the size is 0
  // (the block is whole words).
  const uintptr_t d = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(ScriptBlock);
  const uintptr_t w = (d >> 1) | (d << (8 * sizeof d - 1));
  if (w >= ScriptBlockSize / 2) return -1;
  return int64_t(w);
}
// Whether an SEQ item starts at p.
[[gnu::always_inline]] inline bool IsSeqItem(const uint16_t* p) {
  const int64_t w = ScriptWordOf(p);
  return w >= 0 && ((SeqItems[w >> 5] >> (w & 31)) & 1);
}
// Whether a MOV item starts at p.
inline bool IsMovItem(const uint16_t* p) { return ScriptItemKind(p) == ScriptKind::Mov; }

// Address of the block's byte offset, or null when it is outside the block.
const uint16_t* ScriptAtOffset(uint32_t offset);
// A 32-bit script operand or slot value (TagScript + offset) as an address of
// an item of the given kind; null when it is anything else.
const uint16_t* ScriptAtTag(uint32_t tag, ScriptKind kind);
// The value a saved slot stores for a script pointer: 0 for null, else TagScript + offset.
uint32_t ScriptSlotTag(const uint16_t* p);
// The check of a slot's script pointer: 0 gives null; TagScript + offset is
// accepted only at the start of an item of that kind. False refuses the slot.
bool ScriptFromSlotTag(uint32_t tag, ScriptKind kind, const uint16_t** out);

// Records the error of a script address that is not an item start.
void BadScriptAddress(const char* where, uint32_t value);

// Per character type, indexed by the animation action (null: no animation).
constexpr int32_t ActionCount = 24;
extern const uint16_t* ActionSeqs[CharTypeCount][ActionCount];
// Tools 0 to 11: entries 0 and 1 work (action 19), 2 to 5 attack (action 16).
constexpr int32_t ToolActionTools = TOOL_AUTOTOOL + 1;
extern const uint16_t* ToolActionSeqs[ToolActionTools][6];
// Idle scripts 1 to 5 of the undesirables' idle choice, per type.
extern const uint16_t* IdleSeqs[CharTypeCount][5];
// The script a character plays while it is inside a house, per type.
extern const uint16_t* InHouseSeqs[CharTypeCount];
// Scripts that action lists play on their characters, by the lists' use.
enum ListScript : int32_t {
  lsWorkAtHouse,   // facing a house: the first round of work
  lsWorkAtHouse2,  // the rounds that follow
  lsArrest,        // a police officer seizing an offender
  lsDogOut,        // a guard dog coming out barking
  lsDogAttack,     // a guard dog going for an intruder
  lsDogHome,       // a guard dog slinking back into its kennel
  lsBrazier,       // a brazier put down and lit
  lsBeacon,        // a beacon put down and switched on
  lsBribe,         // a bribe put down
  lsBombFuse,      // a bomb's burning fuse
  lsWhirlStart,    // the dervish winding up before it whirls
  lsTubeRide,      // going down into the tube, away a while, back up
  lsZombieCall,    // a ghost calling up the dead of a block
  lsZombieEnd,     // the dead laid to rest again
  lsStrip1,        // a hooker's show: three scenes before the dance
  lsStrip2,
  lsStrip3,
  lsRampage,       // a Bruto smashing about between his moves on a plot
  lsFlood,         // a saboteur at a house's pipes
  lsBombPlant1,    // a saboteur setting a bomb down by a house
  lsBombPlant2,    // and lighting its fuse
  ListScriptCount
};
// The list scripts, by ListScript.
extern const uint16_t* ListScripts[ListScriptCount];
// The four recoil movements of blows; ToolTypes records name one each.
extern const uint16_t* RecoilMovs[4];
// The four debris scripts of house destruction.
extern const uint16_t* DebrisScripts[4];
// The three fireball scripts of house destruction.
extern const uint16_t* FireballScripts[3];

// Entry points that code starts directly.
extern const uint16_t* EmptyScript;       // offset 0: a lone seqEnd
extern const uint16_t* EmptyScript2;      // offset 2: a lone seqEnd, a departing tenant's "no script"
extern const uint16_t* MarkerMoveScript;  // the current-object marker's movement
extern const uint16_t* CursorAnimScript;  // the map cursor's animation
extern const uint16_t* ItemBuildScript;   // an overlay item being put up
extern const uint16_t* DebrisScript;      // debris of an item cleared from a claimed block
extern const uint16_t* HouseBuildScript;  // the effect made with a new house
extern const uint16_t* CornerScript2;     // the second corner object of every house
extern const uint16_t* TenantLeaveScript; // the effect of a tenant who leaves without a person
extern const uint16_t* EvictScript;       // the effect of an evicted tenant
extern const uint16_t* RuinScript;        // a destroyed house's ruin
extern const uint16_t* EarthquakeScript;
extern const uint16_t* ExplosionScript;
extern const uint16_t* SmokeScript;
extern const uint16_t* DustScript;
extern const uint16_t* FireScript;        // a burning house's flames
extern const uint16_t* SplashScript;      // a projectile or gunk landing
extern const uint16_t* SparksScript;
extern const uint16_t* WaterScript;       // a bodged pipe's water spout
extern const uint16_t* ClickMarkScript;   // the marker of a map click
extern const uint16_t* MoneyScript;       // money handed over
extern const uint16_t* HighlightScript;   // the ring under a selected character
extern const uint16_t* KnockedOutScript;  // the stars over a knocked-out character
extern const uint16_t* CarriedItemScript; // an item held by its carrier
extern const uint16_t* HeliScript;        // the person helicopter
extern const uint16_t* BombHeliScript;    // the bomb helicopter
extern const uint16_t* HeliMov;           // both helicopters' hover
extern const uint16_t* WinchScript;
extern const uint16_t* CageScript;
extern const uint16_t* BombScript;        // a falling bomb
extern const uint16_t* SpiritScript;      // a spirit rising from the dead
extern const uint16_t* SpiritMov;         // a spirit's movement
extern const uint16_t* GhostFloatMov;     // the Ghost's floating movement
extern const uint16_t* PossessScript;     // the Ghost over the man it holds
extern const uint16_t* HauntScript;       // a Ghost haunting a house from inside; its end is the signal
extern const uint16_t* PartyScript;       // a Hooker's party inside a house
extern const uint16_t* VisitorScript;     // a visitor's stay inside a house; its end is the signal
extern const uint16_t* AmbientSoundSeq;   // the ambient sound of busy houses
extern const uint16_t* RepairSoundSeq;    // the sounds of a house being repaired
extern const uint16_t* CarriedMov;        // an object held up by its carrier
extern const uint16_t* BombCarriedScript; // a bomb being carried, ticking
extern const uint16_t* FlyUpMov;          // thrown up into the air and falling back
extern const uint16_t* WhirlScript;       // the dervish spinning
extern const uint16_t* WhirlHitScript;    // the dervish striking someone, then spinning on

// The house kinds whose first corner object plays an animation of its own.
constexpr int32_t HouseAnimKindCount = 8;
extern const int32_t HouseAnimKinds[HouseAnimKindCount];

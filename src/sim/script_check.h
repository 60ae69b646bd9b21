// The checks an assembled script block must pass before it is used.
#pragma once
#include <string>
#include <vector>

struct ScriptImage;

// Every problem found, one text each; empty when the block keeps every rule:
// - offsets 0 and 2 hold lone seqEnd items; the scripts decode item by item
//   without gaps, and the decoded items are the ones the assembler recorded;
// - every frame names a sprite of the generated banks, every operand is in
//   range, names an allowed OPPN field, callback, template or global, and every
//   address operand is the start of an item of the right kind;
// - every referrer names an item of its kind;
// - no loop runs without time passing (a frame or wait in SEQ, a step in MOV);
// - hit animations clear sqf_recoil, one-shot scripts end (they loop only
//   through seqRepeat, and no such loop sets its count again), attack scripts
//   strike, awaited scripts set sqf_trigger;
// - seqSetAction is followed by an item of its script's kind;
// - Random2 is drawn only by sound commands and by the waits of Local-pool
//   sound sequences; scripts that test per-computer state (their own or
//   another object's pRegion, the in-game screen's flag) change nothing of
//   the shared world.
std::vector<std::string> CheckScriptImage(const ScriptImage& img);

// The SEQ animation interpreter.
#pragma once
#include <cstdint>

struct OPPN;

// Runs the object's SEQ script for one sub-tick: frames and commands until
// enough time has been added, then the frame to draw and the screen position.
void ProcessSeq(OPPN* p);
// Starts the object's SEQ script; null stops its animation. An address that is
// not the start of an SEQ item of the script data stops it too, with an error.
void InitSeq(OPPN* p, const uint16_t* script);
// As InitSeq, but sqf_trigger stays.
void ChangeSeq(OPPN* p, const uint16_t* script);
// Points the script at `script` and clears its counters; the frame stays.
OPPN* ResetSeqState(OPPN* p, const uint16_t* script);
// Gives a character an action and its animation; returns the action.
int32_t SetAction(OPPN* p, int32_t action);
// The blow of the object on its destOppn (seqStrike).
void SeqStrike(OPPN* attacker);

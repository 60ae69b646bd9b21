// The 22 undesirable acts, indexed by the low byte of actioncode.
#pragma once
#include <cstdint>

#include "sim/undes_ids.h"
#include "world/arena.h"

// An undesirable act: its kind, film, texts, lists and tasks.
struct UndesAct {
  const char* name;  // the row's key in the game constants
  const char* flic;  // null for Ghost4Invis
  int32_t kind;      // UndesKindId
  int32_t abodeText, nameText, eventText;
  int32_t eventValue;
  Ref<uint8_t> abodeList;
  int32_t abodeTask;
  Ref<uint8_t> actList;
  int32_t actTask;
  Ref<uint8_t> abortList;
  Ref<uint8_t> arrestList;
  int32_t picture;
  int32_t flag;
  int32_t values[2];  // UNDESACTIONS
};

// The acts, indexed by UndesActId.
constexpr int32_t UndesActCount = ACT_COUNT;
extern UndesAct UndesActs[UndesActCount];

struct OPPN;
// List callback: a random idle animation and sound.
void ChooseIdleSeq(OPPN* p);
// List callback: the target house's fence becomes a broken one.
void DestroyFence(OPPN* p);
// List callback: the target house changes hands to the character's team.
void TakeOverHouse(OPPN* p);
struct HOUSE;
// An undesirable of the act appears at the house.
OPPN* SpawnUndesAct(int32_t act, HOUSE* house, int32_t flag);
// The next intact fence cell of the house as the character's destination; false when none is left.
bool ChooseFencePosn(OPPN* p, HOUSE* house);
// The same cell broken by the character and given back; false when none is left.
bool ChooseFencePosn(OPPN* p, HOUSE* house, int32_t* outX, int32_t* outY);
// Fills the acts' list fields from the action-list table (after InitActLists).
void SetUndesActLists();

// Sends the abode's undesirable out on an act: the undesirable, or null.
OPPN* StartUndesAct(HOUSE* abode, int32_t act);
// The team a ghost holding the man took him from; his own team when none holds him.
int32_t TeamBeforePossession(const OPPN* v);

// The action-list table: one block of 32-bit words holding every list that
// characters run, and the entry points code starts them at.
//
// A list is a run of subaction words, each followed by its operands. Saved
// slots store a list position as TagActList + its byte position, so the
// positions below are part of the slot format.
#pragma once
#include <cstdint>

#include "sim/subactions.h"

struct OPPN;

// Operand words.
constexpr uint32_t ActNumber = 0x10000;    // a number operand: ActNumber + n
constexpr uint32_t TagActList = 0x30000;   // a list operand and slot tag: + byte position
constexpr uint32_t TagActCall = 0xA0000;   // a call operand: + index into ActCallbacks

// Size of the table.
constexpr uint32_t ActListWords = 1034;
constexpr uint32_t ActListBytes = ActListWords * 4;

// Entry points: byte positions of lists in the table.
enum ActPos : uint32_t {
  alWalk = 0x08,             // walk to the destination and stand
  alWander = 0x18,          // the same words: a wandering character's walk
  alWalkDrop = 0x28,        // walk, drop what is carried, walk on
  alWalkIn = 0x40,          // walk into the destination house
  alGoIn = 0x4C,            // enter the house where it stands
  alGoHome = 0x54,          // go home
  alPrison = 0x6C,          // taken to prison, serve a sentence, go home
  alPrisonWait = 0x84,      // its part from the sentence on: wait for release, go home
  alAttackPerson = 0xA0,
  alDefendGround = 0xB4,    // a gangster defending its ground, then back
  alAttackHouse = 0xD8,
  alAttackHouseAgain = 0xEC,  // its second round: attack again until the house is down
  alFrontGarden = 0x11C,    // walk into the target house's front garden
  alStand = 0x160,          // nothing to do
  alDie = 0x168,
  alPickup = 0x170,         // walk to an item and pick it up
  alKnockedOut = 0x188,     // lie unconscious, get up, resume building
  alBuild = 0x194,          // walk to a building site and build
  alWalkVanish = 0x1A4,     // walk off and vanish
  alRoadWorks = 0x1B0,      // the council's road works
  alRepairHere = 0x1D0,     // repair the house it is in
  alRepairHouse = 0x1DC,    // walk into a house and repair it
  alBlowUp = 0x1F0,         // condemn a house and blow it up
  alWorkAtHouse = 0x220,    // face a house and work at it
  alDemolish = 0x248,       // condemn a house and demolish it (the council's)
  alRemoveObject = 0x280,   // remove a placed object
  alWorkAtObject = 0x2AC,   // the same work without removing it
  alWalkVanish2 = 0x2D4,    // walk off and vanish, a second copy
  alUndesIdle1 = 0x2E0,     // an undesirable's idle wanderings
  alUndesIdle2 = 0x2F4,
  alUndesIdle3 = 0x310,
  alUndesIdle4 = 0x32C,
  alFleeHome = 0x340,       // go home after a blow or a lost fight
  alFleeGarden = 0x35C,     // the same, only into a headquarters' front garden
  alTubeRide = 0x36C,       // an undesirable's ride on the tube: walk there, ride, come home
  alPatrol = 0x384,         // police patrol
  alFollower = 0x3C4,       // follower of an undesirable leader
  alActArson = 0x3E0,       // the undesirable acts' lists
  alActPicket = 0x44C,
  alActExtort = 0x494,
  alActKidnap = 0x4D8,
  alToHQ = 0x504,           // a computer team's man sent to its headquarters
  alActResource = 0x52C,
  alAbodeOut = 0x564,       // walk out of the abode and wait for orders
  alActPossess = 0x570,
  alHouseState1 = 0x588,    // a house state's list: stand
  alActStrip = 0x590,       // also the distraction
  alWaylaid = 0x5D8,        // a waylaid victim standing still until let go
  alActRampage = 0x5F0,
  alActMoney = 0x658,       // also the party
  alActInvis = 0x688,
  alKidnapped = 0x6C4,      // a kidnap victim
  alActFree = 0x6D8,
  alActHaunt = 0x708,
  alActZombie = 0x73C,
  alActFence = 0x764,
  alActDervish = 0x794,
  alActFlood = 0x7C0,
  alActDestroy = 0x7E8,
  alActDeliver = 0x7F8,     // also a random appearance
  alAppearOut = 0x810,      // a random appearance's way out
  alActDestroyStrike = 0x820,  // the destroying Bruto's first strike and his announcement
  alWasteHome = 0x850,      // a tenant clearing waste at its home
  alWasteOther = 0x86C,     // a tenant clearing waste at another house
  alErrand1 = 0x8A0,        // a resident's errand
  alAbortAnnoy = 0x8CC,     // clean-up lists of broken-off acts
  alAbortArson = 0x8D8,
  alAbortPicket = 0x8E4,
  alAbortHaunt = 0x8F0,
  alAbortPossess = 0x8FC,
  alAbortZombie = 0x908,
  alAbortParty = 0x914,
  alAbortRampage = 0x920,
  alWhirlAct = 0x92C,       // the dervish sent to whirl at a spot
  alZombie = 0x980,
  alHouseState2 = 0x9B8,
  alArrestAnnoy = 0x9C0,    // arrested undesirables: clean up, then out into a cage
  alArrestArson = 0x9CC,
  alArrestPicket = 0x9D8,
  alArrestHaunt = 0x9E4,
  alArrestPossess = 0x9F0,
  alArrestZombie = 0x9FC,
  alArrestParty = 0xA08,
  alArrestRampage = 0xA14,
  alWaylay = 0xA20,         // a hooker holding up a police officer
  alActBomb = 0xA40,
  alHouseState3 = 0xAB8,
  alArrest = 0xAD0,         // police arrest and call the helicopter
  alArrestWait = 0xB00,     // waiting for the helicopter
  alBackToPatrol = 0xB10,
  alCarriedOff = 0xB28,     // a caught character carried off and jailed
  alCaught = 0xB60,         // a caught character brought out of a house
  alErrand2 = 0xB74,
  alErrand3 = 0xBA4,
  alErrand4 = 0xBC4,
  alTakeOver = 0xBD8,       // a team attacking a team's fences, then taking the house
  alDogOut = 0xC54,         // a guard dog sent out at an intruder
  alDogChase = 0xC64,
  alDogGiveUp = 0xC88,
  alDogKennel = 0xC9C,      // back to the kennel
  alCadet = 0xCB8,          // a cadet joining a team
  alRaidDoor = 0xCE8,       // the four police raid roles
  alRaidLeft = 0xD6C,
  alRaidRight = 0xDA4,
  alRaidGate = 0xDDC,
  alPrisoner1 = 0xE14,      // a tenant taken to jail by a raid
  alPrisoner2 = 0xE38,
  alBrazier = 0xE60,
  alBrazierCarrier = 0xE70,
  alBeaconDeliver = 0xEA4,  // fetch a beacon and carry it to the estate in taskcount
  alBeaconReturn = 0xEC8,   // fetch a beacon and carry it to the target house's front garden
  alBeacon = 0xEEC,
  alBeaconDelivered = 0xEFC,
  alBribe = 0xF14,
  alWhirl = 0xF24,          // thrown by the whirl: drop, fly up, lie knocked out, go home
  alBomb = 0xF38,
  alWasterLoiter = 0xF48,   // a Waster loitering near a spot
  alWasterBusiness = 0xF64, // a Waster going from business to business
  alWasterVisit = 0xF84,    // the same after a visit
  alEscort = 0xFA8,         // fetch the target and carry it to the next destination
  alBackToPost = 0xFCC,     // a ground defender's way back
  alEscort3 = 0xFD8,
  alNewGang = 0xFFC,        // a computer team arriving in the game
  alReinforcement = 0x101C, // an arriving team's people
};

// Callbacks that lists call through satCall, by index.
enum ActCall : uint32_t { acChooseIdleSeq, acDestroyFence, acTakeOverHouse, acEndLoopUnlessTargetFlagged, ActCallCount };
using ActCallback = void (*)(OPPN*);
// The satCall functions, indexed by ActCall.
extern const ActCallback ActCallbacks[ActCallCount];

// The table in the arena; null until InitActLists has run.
extern const uint32_t* ActListData;

// Builds the table into the arena and checks it (fatal when it breaks one of
// its rules). Runs after InitScriptData.
void InitActLists();

// The stamp of the program's own table (ActTableStamp of its source). Saved
// slots store list positions, so the build identifier they carry includes it.
uint32_t ActListLayoutStamp();

// The list word at a byte position; null unless the position is a multiple of
// 4 inside the table.
const uint32_t* ActListAt(uint32_t pos);
// The byte position of a list word in the table.
uint32_t ActListPos(const uint32_t* p);
// Whether a table word names a subaction rather than an operand.
bool IsSatWord(const uint32_t* p);
// The value a saved slot stores for a list pointer: 0 for null, else TagActList + position.
uint32_t ActListSlotTag(const uint32_t* p);
// The check of a slot's list pointer: 0 gives null; TagActList + position is
// accepted only on a subaction word. False refuses the slot.
bool ActListFromSlotTag(uint32_t tag, const uint32_t** out);
// The list a list operand names; fatal when it is no subaction word of the table.
const uint32_t* ActListOperand(uint32_t word);
// The script a script operand names; fatal when it is no SEQ item.
const uint16_t* ActScriptOperand(uint32_t word);
// The function a call operand names; fatal when there is none.
ActCallback ActCallOperand(uint32_t word);
// The nearest word before `from` equal to `label`; reaching the start of the
// table is a fatal data error.
const uint32_t* FindLabelBack(const uint32_t* from, uint32_t label);

// The 28 character types, indexed by an object's oppntype. The CHARACTERS
// columns (maxHtk .. aggressorWeight) come from the game constants.
#pragma once
#include <cstddef>
#include <cstdint>

// Character types: the value of an object's oppntype and the row of CharTypes.
enum CharTypeId : int32_t {
  ctWorker = 0,
  ctFixer = 1,
  ctGangster = 2,
  ctCousin = 3,
  ctTenantM = 4,
  ctTenantF = 5,
  ctChild1 = 6,
  ctChild2 = 7,
  ctChild3 = 8,
  ctBruto = 9,
  ctPriest = 10,
  ctSabot = 11,
  ctGhost = 12,
  ctHoods = 13,
  ctHooker = 14,
  ctZombie = 15,
  ctPolice = 16,
  ctCockroach = 17,
  ctDog = 18,
  ctDelivery = 19,
  ctTenantM2 = 20,  // its game-constants row is the first "TenantM" row
  ctTenantF2 = 21,  // its row is the first "TenantF" row
  ctBrazier = 22,
  ctBomb = 23,
  ctWaster = 24,
  ctBeacon = 25,
  ctBribe = 26,
  ctDummy = 27,  // free or killed records, plain objects and script runners
};

enum class PrgId : uint32_t;

// One character type's fixed data and game-constant values.
struct CharType {
  int32_t flags;   // copied to the object's flags (0x4000 always added)
  int32_t flags2;
  int32_t icon;    // headquarters-screen picture (Worker, Fixer, Gangster)
  const char* name;      // the row's key in the game constants
  const char* fileName;  // file-name stem ("CTWORKER.")
  int32_t nameText, nameText2;
  int32_t nameSet;
  int32_t height;  // map units; a carried item sits this high above
  int32_t selectSpeech[2];  // first sound id, number of sounds
  int32_t orderSpeech[2];
  int32_t orderSpeech2[2];
  int32_t orderSpeech3[2];
  PrgId destructor;     // copied to destructor_prg
  int32_t defaultTool;  // ToolTypes index
  // CHARACTERS
  int32_t maxHtk;
  int32_t lives;      // 99 = unlimited
  int32_t forceBase;  // times the tool's force factor gives an object's force
  int32_t startFrom11, startBelow11;  // starting characters from mission 11 on / before
  int32_t limit;      // what CharTypeCost returns
  int32_t FitStrength;  // at or above it a man walks at his type's speeds, below it slowly
  int32_t lowHtk;       // the tired strength: below it a builder goes home
  int32_t moveSpeed, slowMoveSpeed, slowSpeed;
  int32_t recoilTime;
  int32_t value32;    // read by StartChar and the tool screen
  int32_t startExperience, workExperience, killExperience;
  int32_t aggressorWeight;
  int32_t speechCounters[4];  // the last sound of each speech group; run-time state, not saved
};
static_assert(offsetof(CharType, aggressorWeight) - offsetof(CharType, maxHtk) == 16 * 4);

// Number of character types.
constexpr int32_t CharTypeCount = 28;
// The character types, by CharTypeId.
extern CharType CharTypes[CharTypeCount];

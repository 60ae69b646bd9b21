// Static type tables of the economy: tenant classes, materials, undesirable
// kinds, cadet types and difficulty levels. Their game-constants columns
// are filled at start-up, in file order.
#pragma once
#include <cstdint>

#include "sim/undes_ids.h"
#include "world/resource_ids.h"
#include "world/tenant_class_ids.h"

// A tenant class: who may live in a house, their rents, growth and stress.
struct TenantClass {
  int32_t picture;
  const char* name;  // the row's key in the game constants
  int32_t NameKind;  // 0 person, 1 firm, 2 institution
  int32_t NameSet;
  int32_t QuestionText;
  int32_t OccupantTypes[3];  // usual, alternative, with FLAGS2 0x400
  int32_t RunningCost;  // days of too much stress a tenant bears, at a difficulty rate of 100
  int32_t fixed9[2];
  // TENANTS
  int32_t Rents[3];
  int32_t MaxIncome, IncomeFactor;
  int32_t GrowthStress, StressLimit, StressDamage;
  int32_t SocialLevel, LeaseTime, ResearchCondition;
  // MORETENANTS
  int32_t SpecialClass, CadetType;
};

// A material: its name, text, icon and game-constants values.
struct ResourceType {
  const char* name;  // the row's key in the game constants
  int32_t nameText, icon, field3;
  int32_t values[2];  // RESOURCES
};

// An undesirable kind: its character type, panel pictures and acts.
struct UndesType {
  const char* name;  // the row's key in the game constants
  int32_t charType;
  const char* background;
  const char* panelPicture;
  int32_t panelAnimFlag;
  int32_t actCount;   // how many of acts[] the kind may be sent on
  int32_t acts[5];    // the kind's act numbers, -1 past actCount
  int32_t outingAct;  // the act an undesirable goes out on by itself
  int32_t values[4];  // UNDESIRABLES: the waits after a live and after a dead return
};

// A cadet type: what the team trains, and how far.
struct CadetType {
  const char* name;  // the row's key in the game constants
  int32_t nameText, tenantFlag, picture, icon;
  int32_t start, step, max;  // CADETS
};

// A difficulty level: starting money, raid timing and the other words of its record.
struct DifficultyDef {
  const char* name;  // the row's key in the game constants
  int32_t words[16];  // words 1 .. 16; word 16 from DIFFICULTY
};

// Rows of each table.
constexpr int32_t TenantClassCount = TC_COUNT;
constexpr int32_t ResourceTypeCount = RES_COUNT;
constexpr int32_t UndesTypeCount = UND_COUNT;
constexpr int32_t CadetTypeCount = 10;
constexpr int32_t DifficultyCount = 4;

// The tables, indexed by the ids of their families.
extern TenantClass TenantClasses[TenantClassCount];
extern ResourceType ResourceTypes[ResourceTypeCount];
extern UndesType UndesTypes[UndesTypeCount];
extern CadetType CadetTypes[CadetTypeCount];
extern DifficultyDef DifficultyDefs[DifficultyCount];

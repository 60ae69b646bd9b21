// The products (gadgets) by name, as they index ProductTypes, the carried
// item codes below 30 and the per-product bytes of houses and teams.
#pragma once
#include <cstdint>

// A product, as the game names it.
enum ProductId : int32_t {
  PROD_NONE = 0,  // an empty row
  PROD_PINETREE1 = 1, PROD_PINETREE2,  // both placed as a pine tree
  PROD_APPLETREE1 = 3, PROD_APPLETREE2, PROD_APPLETREE3, PROD_APPLETREE4, PROD_APPLETREE5,
  PROD_APPLETREE6,  // 3 .. 8 all placed as an apple tree
  PROD_TUBESITE = 9,
  PROD_GAS = 10, PROD_COMPUTER, PROD_CURTAIN, PROD_LIGHT, PROD_GENERATOR,
  PROD_MEDICINE = 15, PROD_CASHER, PROD_BED, PROD_TENANTDIY, PROD_MOUSETRAP,
  PROD_TRAPDOOR = 20, PROD_GHOSTGUNK, PROD_TELEPHONE, PROD_STEELDOOR, PROD_SAFE,
  PROD_BURGLARALARM = 25, PROD_DOGKENNEL, PROD_CAFEMACHINE, PROD_AUDIO, PROD_PINHOLE,
  PROD_PLACED_COUNT = 30,  // products 0 .. 29 can be placed; 30 .. 42 are empty rows
  PROD_COUNT = 43,
};

// What a character carries (its objcarried): a product below 30, then
// materials, the teams' money and waste.
enum CarriedItemCode : int32_t {
  ITEM_MATERIAL = 30,  // + the material (ResourceId): 30 .. 32
  ITEM_MONEY = 34,     // + the team: 34 .. 38
  ITEM_STOLEN_WEAPON = 39,  // + 0 .. 2: the pistol, shotgun and Uzi taken from a victim
  ITEM_WASTE = 42,
  ITEM_COUNT = 43,
};

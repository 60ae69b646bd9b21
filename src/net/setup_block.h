// The set-up record the host publishes; kept in saved games.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct SetupBlock {
  int8_t TeamNode[5];  // node playing each team; -1 (0xff) none
  char Title[15];
  char NodeName[4][9];
  int8_t Difficulty;
  int8_t Level;
  int8_t IsComputer[5];
  uint32_t Seed;
};
#pragma pack(pop)
static_assert(sizeof(SetupBlock) == 67 && offsetof(SetupBlock, Seed) == 63);

extern SetupBlock CurrGame;

// Handles one set-up message payload (93 bytes) from a player id, while no game runs.
void HandleSetupMessage(const uint8_t* payload, uint32_t fromId);

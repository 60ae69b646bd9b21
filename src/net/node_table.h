// The table of the computers in a game: node numbers index it.
#pragma once
#include <cstdint>

constexpr uint32_t FreeNodeId = 0x7fffffffu;

extern uint32_t NodeTable[4];
extern int32_t NodeCount;
extern uint32_t myIDs;  // this computer's player id

int32_t GetLocalNode();
void RemoveNodeAt(int32_t n);
int32_t FindNodeId(uint32_t id);
void AddNodeId(uint32_t id);
void ClearNodeTable();

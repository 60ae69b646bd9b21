// The table of the computers in a game: node numbers index it.
#pragma once
#include <cstdint>

// A free entry of the table; it sorts behind every id.
constexpr uint32_t FreeNodeId = 0x7fffffffu;

// The players' ids in ascending order, and how many there are.
extern uint32_t NodeTable[4];
extern int32_t NodeCount;
extern uint32_t myIDs;  // this computer's player id

// This computer's node: the index of myIDs, 0 while the table is empty.
int32_t GetLocalNode();
// Removes entry n; the entries behind it move down.
void RemoveNodeAt(int32_t n);
// The node of a player id, -1 when absent.
int32_t FindNodeId(uint32_t id);
// Adds a player id in order; a full table is left as it is.
void AddNodeId(uint32_t id);
// Empties the table.
void ClearNodeTable();

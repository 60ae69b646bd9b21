/*
 * Keeps the ids sorted and packed at the front, so two computers holding the same ids give each
 * player the same node number.
 */
#include "net/node_table.h"

#include <algorithm>

uint32_t NodeTable[4] = {FreeNodeId, FreeNodeId, FreeNodeId, FreeNodeId};
int32_t NodeCount = 0;
uint32_t myIDs = 0;

int32_t FindNodeId(uint32_t id) {
  for (int32_t i = 0; i < 4; ++i)
    if (NodeTable[i] == id) return i;
  return -1;
}

int32_t GetLocalNode() {
  if (NodeCount == 0) return 0;
  int32_t n = FindNodeId(myIDs);
  return n < 0 ? 0 : n;
}

void AddNodeId(uint32_t id) {
  if (NodeCount >= 4) return;
  NodeTable[NodeCount++] = id;
  // A free entry is the largest signed value, so all four can be sorted: adding 5 to 3 and 9 makes
  // it node 1 and moves 9 to node 2.
  std::sort(NodeTable, NodeTable + 4,
            [](uint32_t a, uint32_t b) { return int32_t(a) < int32_t(b); });
}

void RemoveNodeAt(int32_t n) {
  if (n < 0 || n >= 4) return;
  for (int32_t i = n; i < 3; ++i) NodeTable[i] = NodeTable[i + 1];
  NodeTable[3] = FreeNodeId;
  if (NodeCount > 0) NodeCount -= 1;
}

void ClearNodeTable() {
  for (auto& id : NodeTable) id = FreeNodeId;
  NodeCount = 0;
}

// Tasks and action lists.
#pragma once
#include <cstdint>

struct OPPN;

// Position in the action-list data of the list a character flees by.
constexpr uint32_t FleeListPos = 0x340;

// The action list at a byte position of the action-list data.
const uint32_t* ActionListAt(uint32_t pos);
// Gives the character a new task at the start of a list.
void StartTask(OPPN* p, int32_t task, const uint32_t* list);

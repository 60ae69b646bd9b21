// The 27 tools, indexed by an object's tool. The TOOLS columns come from
// the game constants.
#pragma once
#include <cstddef>
#include <cstdint>

#include "sim/tool_ids.h"
#include "world/arena.h"

struct ObjTemplate;

// A tool: its shot, recoil, pictures, texts and TOOLS values.
struct ToolType {
  const char* name;  // the row's key in the game constants
  const ObjTemplate* shotTemplate;  // spawned with each attack on a character, or null
  Ref<uint8_t> recoilScript;        // MOV script a victim of its blows plays
  int32_t buttonPicture;  // the tool shop's picture, drawn from its button's corner - 8
  int32_t statusPicture;  // the small picture in a man's status strip
  const char* panelAnim;  // view-panel animation name
  int32_t nameText, descText;
  // TOOLS
  int32_t price, WorkRate, Fatigue;
  int32_t forceFactor;
  int32_t reach, reachSpread;  // base and Random range of the attacker's stopRange
  int32_t blowInterval;        // ticks between two attack animations
  int32_t fixed14[2];
};
static_assert(offsetof(ToolType, blowInterval) - offsetof(ToolType, price) == 6 * 4);

// The tools, indexed by ToolId.
constexpr int32_t ToolTypeCount = TOOL_COUNT;
extern ToolType ToolTypes[ToolTypeCount];

// The tools by name, as they index ToolTypes and an object's tool.
#pragma once
#include <cstdint>

// A tool, as the game names it.
enum ToolId : int32_t {
  TOOL_HANDS = 0,
  TOOL_DRILL, TOOL_JACK, TOOL_HAMMER, TOOL_SPRAY, TOOL_RIVET,  // workers' tools
  TOOL_GKNIFE = 6, TOOL_GPISTOL, TOOL_GSHOTGUN, TOOL_GUZI,      // gangsters' weapons
  TOOL_FIXERTOOL = 10, TOOL_AUTOTOOL,
  // the built-in tools of the other character types
  TOOL_TENANT = 12, TOOL_COUSIN, TOOL_CHILDREN, TOOL_BRUTO, TOOL_PRIEST, TOOL_SABOT,
  TOOL_GHOST = 18, TOOL_HOOD, TOOL_HOOKER, TOOL_ZOMBIE, TOOL_POLICE, TOOL_COCKROACH,
  TOOL_DOG = 24, TOOL_DELIVERY, TOOL_WASTER,
  TOOL_COUNT = 27,
};

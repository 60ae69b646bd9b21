// Placeholder bodies for functions that later work fills in.
#include "game/housekeeping.h"

void Housekeeping() {}
#include "game/level_defs.h"

// Until the chapter table exists: the first chapter's files.
const char* const* CurrentLevelSpriteFiles() {
  static const char* const names[4] = {"OBJ01A.SPR", "OBJ01A.SHD", "OBJ03A.SPR", "OBJ03A.SHD"};
  return names;
}

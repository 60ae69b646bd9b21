// Placeholder bodies for functions that later work fills in.
#include "net/setup_block.h"
#include "net/world_commands.h"



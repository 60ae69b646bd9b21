// The sprite files loaded at start-up.
#pragma once

#include "media/sprite_banks.h"

/*
 * Defines the one hook table that callers and the user interface share.
 */
#include "world/map_view_hooks.h"

MapViewHooks MapView;

// Placeholder bodies for functions that later work fills in.
#include "sim/product_types.h"

int32_t ProductNameText(int32_t) { return 0; }

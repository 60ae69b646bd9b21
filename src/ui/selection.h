// The selection of characters (each computer's own).
#pragma once
#include <cstdint>

extern int32_t NumSelected;

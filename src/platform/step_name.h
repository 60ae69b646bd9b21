// The long-running step under way, for a crash-debug panel.
#pragma once
#include "platform/errors.h"

// Placeholder bodies for functions that later work fills in.
#include "platform/file_thread.h"

bool FileThreadIdle() { return true; }

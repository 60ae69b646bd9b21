// The software mouse pointer.
#pragma once
#include <cstdint>

// Puts back the pixels saved under the pointer, so that the work screen holds
// no pointer after the frame is presented.
void RestoreUnderMousePointer();

// The software mouse pointer drawn into the work screen.
#pragma once

// Puts back the pixels saved under the pointer, so that the work screen holds
// no pointer after the frame is presented.
void RestoreUnderMousePointer();

// The frame presenter: help boxes, the pointer and the changed rectangles to the display.
#pragma once

// Ends a frame: help boxes, pointer and update rectangles to the display.
void PresentFrame();

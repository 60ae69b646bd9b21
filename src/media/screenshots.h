// Screenshots to the saved-game folder.
#pragma once

// Writes the screen to the next "PIC%05i.BMP".
void SaveScreenshot();
// The same for the map view.
void SaveViewScreenshot();

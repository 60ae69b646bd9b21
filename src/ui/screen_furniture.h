// The fixed furniture of the in-game screen drawn at each frame end: the top
// bar, the status line, the speed picture, the complaint, alert and event
// buttons, the council-task icons, the city-hall reminder and the buttons
// that flash on request.
#pragma once
#include <cstdint>

extern const char* LastStatusText;  // the status text drawn last
extern int32_t fTaskIcons;          // the council-task icons are drawn again

// Flash colours, one per frame: sequence A from 0, sequence B from 56; 0 ends each.
constexpr int32_t FlashSequenceB = 56;
// The two flash sequences of the alert and event buttons.
extern const uint8_t (&FlashColours)[136];

// Brings the furniture up to date for this frame.
void DrawFurniture();
// One step of the buttons that flash on request: framed, or redrawn and the request cleared.
void FlashButtons(uint32_t frame);

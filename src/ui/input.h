// Keyboard input: the key readers, the global hot keys, the map view's keys
// and the numbered groups of characters.
#pragma once
#include <cstdint>

#include "ui/buttons.h"  // CheckMouse, SetButtonStateById
#include "ui/keys.h"

extern uint32_t CheatRequest;     // the cheat bits the player asked for; sent by the 'c' key
extern int32_t SkipAllowedTime;   // InternalClock before which InputOrTimeout ignores input
extern int32_t fPauseRequest;     // a pause asked for by a screen; ResetInput clears it

// The pending key, cleared; 0 when none.
int32_t GetKey();
// Empties the pending key and both buttons' press and release counts.
void FlushInput();
// Empties the pending key and both buttons' press counts.
void FlushKeys();
// Empties both buttons' press and release counts; the pending key stays.
void FlushMouseButtons();
// Clears the pause, the pointer's animated frame and every pending button press and release.
void ResetInput();
// Takes a key and both press counts; true when there was input and
// InternalClock has reached SkipAllowedTime.
bool InputOrTimeout();
// Reads one key and handles the global hot keys; returns the keys it did not
// use. modal: Enter and Esc are returned (the pop-up loop).
int32_t ReadKeyWithHotkeys(int32_t modal);
// The arrow keys scroll the map view and Alt adds followers; returns the other keys.
int32_t HandleScrollKeys(int32_t key);
// The map view's shortcut keys; returns the other keys.
int32_t MapKeyShortcuts(int32_t key);
// Selects group n & 63 (bit 0x80: adds to the selection), or sends it to the current house.
void SelectGroup(int32_t n);
// Puts the selected own characters into group n.
void AssignGroup(int32_t n);

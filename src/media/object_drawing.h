// Drawing the map view's background and the world's objects.
#pragma once

void RestoreBackground();
void PrintNME();

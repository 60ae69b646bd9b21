// The sprite files loaded at start-up.
#pragma once

void LoadSprites();

// Mode handlers of the network layer.
#pragma once

// gmNetGame: the set-up screen, then the game when it was agreed.
void NetGame();

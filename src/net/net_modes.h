// Mode handlers of the network layer.
#pragma once

void NetGame();

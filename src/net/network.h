// What the platform layer uses of the network layer.
#pragma once
#include <atomic>
#include <cstdint>

// This is a network game: the program keeps running in the background.
extern std::atomic<int32_t> fNetworkGame;

// Once per clock tick on the timer thread while the clock runs; never blocks.
void NetworkTick();
// At start-up: finds whether a network is available; registers ShutdownNetwork.
void TestNetwork();
// Exit routine: stops the receive thread and closes the session.
void ShutdownNetwork();
// Closes the command and network logs (first step of a fatal exit).
void CloseLogFiles();

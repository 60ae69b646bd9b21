// What the platform layer uses of the network layer.
#pragma once
#include <atomic>
#include <cstdint>

// This is a network game: the program keeps running in the background.
extern std::atomic<int32_t> fNetworkGame;

// 1 when the start-up test found a usable network; the front end offers
// the network game only then.
extern std::atomic<int32_t> fNetworkAvailable;
// At start-up: finds whether a network is available; registers ShutdownNetwork.
void TestNetwork();
// Prepares the connection: 1 on success, 0 on failure.
int32_t OpenIPXConnection();
// Exit routine: stops the receive thread and closes the session.
void ShutdownNetwork();

// Connection of the test program to the middleware services, and the state
// that the suites share with the service side.
#pragma once

#include <atomic>

// Set by a tuning case after it has started a scan, cleared by the player
// listener when the scan has finished.
extern std::atomic<bool> bIsWaitEvent;

// Connects the services; 0 when all are connected, -1 at the first failure.
int initIPC();
// Disconnects the services.
void finalizeIPC();

#include "ServiceConnection.h"

std::atomic<bool> bIsWaitEvent(false);

int initIPC() {
    return 0;
}

void finalizeIPC() {}

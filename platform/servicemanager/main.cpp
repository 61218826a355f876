// servicemanager: serves the registry at the well-known socket of the socket
// directory.
#include <cstdio>

#include <binder/IPCThreadState.h>
#include <binder/ProcessState.h>

#include "ServiceManager.h"

using namespace android;

int main() {
    sp<ProcessState> ps = ProcessState::self();
    sp<servicemanager::ServiceManager> sm = new servicemanager::ServiceManager(ps->socketDirectory());
    if (!ps->becomeContextManager(sm)) {
        fprintf(stderr, "servicemanager: cannot serve in %s\n", ps->socketDirectory().c_str());
        return 1;
    }
    sm->startSweeping();
    ps->startThreadPool();
    IPCThreadState::self()->joinThreadPool();
    return 0;
}

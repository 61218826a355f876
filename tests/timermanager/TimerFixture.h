// A timer service double published to the facade's look-up: each connect
// hands out a fresh OpsDouble behind a tap and a remote stand-in.
#pragma once

#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <timermanager/ITimerManagerService.h>
#include <timermanager/TimerManager.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "PatternTestSupport.h"
#include "TapBinder.h"
#include "TimerTestSupport.h"

namespace timertest {

class ServiceDouble : public android::BnTimerManagerService {
public:
    sp<android::ITimerManager> connect(const sp<android::ITimerManagerClient>& client) override {
        std::lock_guard<std::mutex> g(lock);
        // Noted before the refusal, so after a refused connect clients is longer than the other
        // lists.
        clients.push_back(client);
        if (!handOut) return nullptr;
        sp<OpsDouble> ops = new OpsDouble();
        sp<lumo::test::TapBinder> tap =
            new lumo::test::TapBinder(ops, android::ITimerManager::descriptor);
        sp<lumo::test::RemoteStandIn> remote = new lumo::test::RemoteStandIn(tap);
        // Set before the hand-out, so the client's first attempt to link already fails.
        if (opsLinkFails) remote->setLinkResult(android::DEAD_OBJECT);
        opsList.push_back(ops);
        taps.push_back(tap);
        remotes.push_back(remote);
        return android::interface_cast<android::ITimerManager>(remote);
    }
    std::mutex lock;
    bool handOut = true;
    bool opsLinkFails = false;
    std::vector<sp<android::ITimerManagerClient>> clients;
    std::vector<sp<OpsDouble>> opsList;
    std::vector<sp<lumo::test::TapBinder>> taps;
    std::vector<sp<lumo::test::RemoteStandIn>> remotes;
};

class TimerFixture
    : public lumo::test::FacadeFixture<android::TimerManager, ServiceDouble> {
protected:
    TimerFixture() : FacadeFixture("tarvo.TimerManager") {}

    // at() throws for a connection that was never made.
    sp<OpsDouble> ops(size_t i = 0) { return service->opsList.at(i); }
    sp<lumo::test::TapBinder> tap(size_t i = 0) { return service->taps.at(i); }
};

}  // namespace timertest

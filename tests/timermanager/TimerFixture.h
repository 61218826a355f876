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
        clients.push_back(client);
        if (!handOut) return nullptr;
        sp<OpsDouble> ops = new OpsDouble();
        sp<lumo::test::TapBinder> tap =
            new lumo::test::TapBinder(ops, android::ITimerManager::descriptor);
        sp<lumo::test::RemoteStandIn> remote = new lumo::test::RemoteStandIn(tap);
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

class TimerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        service = new ServiceDouble();
        published = new lumo::test::RemoteStandIn(service);
        lumo::setServiceFinder([this](const android::String16& name) -> sp<android::IBinder> {
            ++lookups;
            if (name != android::String16("tarvo.TimerManager") || !publish) return nullptr;
            return published;
        });
    }
    void TearDown() override {
        published->kill();  // empties the facade class's cached handle
        lumo::setServiceFinder(nullptr);
    }

    // A connected facade with its operations double and tap.
    sp<android::TimerManager> connected() {
        sp<android::TimerManager> tm = android::TimerManager::connect();
        EXPECT_NE(tm, nullptr);
        return tm;
    }
    sp<OpsDouble> ops(size_t i = 0) { return service->opsList.at(i); }
    sp<lumo::test::TapBinder> tap(size_t i = 0) { return service->taps.at(i); }

    sp<ServiceDouble> service;
    sp<lumo::test::RemoteStandIn> published;
    std::atomic<int> lookups{0};
    bool publish = true;
};

}  // namespace timertest

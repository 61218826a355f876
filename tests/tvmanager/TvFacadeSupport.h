// In-process TV service for the facade tests: a connection double published
// through the look-up hook, handing out TvDouble operations objects behind
// remote stand-ins.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <common/LumoFacade.h>
#include <tvmanager/ITvManagerService.h>
#include <tvmanager/TvManager.h>

#include "PatternTestSupport.h"
#include "TvDouble.h"

namespace tvtest {

class TvServiceDouble : public BnTvManagerService {
public:
    std::function<sp<TvDouble>()> makeOps = [] { return sp<TvDouble>(new TvDouble()); };
    std::vector<sp<ITvManagerClient>> clients;
    std::vector<sp<TvDouble>> ops;
    std::vector<sp<lumo::test::RemoteStandIn>> remotes;

    sp<ITvManager> connect(const sp<ITvManagerClient>& client) override {
        clients.push_back(client);
        sp<TvDouble> o = makeOps();
        sp<lumo::test::RemoteStandIn> r = new lumo::test::RemoteStandIn(o);
        ops.push_back(o);
        remotes.push_back(r);
        return interface_cast<ITvManager>(r);
    }
};

// Publishes a TvServiceDouble under "tarvo.TvManager" for the look-up.
struct PublishedTv {
    sp<TvServiceDouble> service = new TvServiceDouble();
    sp<lumo::test::RemoteStandIn> published = new lumo::test::RemoteStandIn(service);
    std::atomic<int> lookups{0};
    std::atomic<bool> publish{true};

    PublishedTv() {
        lumo::setServiceFinder([this](const String16& name) -> sp<IBinder> {
            ++lookups;
            if (!publish || name != String16("tarvo.TvManager")) return nullptr;
            return published;
        });
    }
    ~PublishedTv() {
        published->kill();  // empties the facade class's cached handle
        lumo::setServiceFinder(nullptr);
    }
};

class TvListenerDouble : public TvManagerListener {
public:
    std::vector<std::string> seen;
    std::mutex lock;
    void hit(const char* name, int32_t a, int32_t b, int32_t c) {
        std::lock_guard<std::mutex> l(lock);
        seen.push_back(std::string(name) + "(" + num(a) + "," + num(b) + "," + num(c) + ")");
    }
    void notify(int32_t a, int32_t b, int32_t c) override { hit("notify", a, b, c); }
    void PostEvent_DtvReadyPopupDialog(int32_t a, int32_t b, int32_t c) override {
        hit("DtvReadyPopupDialog", a, b, c);
    }
    void PostEvent_ScartMuteOsdMode(int32_t a, int32_t b, int32_t c) override {
        hit("ScartMuteOsdMode", a, b, c);
    }
    void PostEvent_SignalUnlock(int32_t a, int32_t b, int32_t c) override {
        hit("SignalUnlock", a, b, c);
    }
    void PostEvent_SignalLock(int32_t a, int32_t b, int32_t c) override {
        hit("SignalLock", a, b, c);
    }
    void PostEvent_UnityEvent(int32_t a, int32_t b, int32_t c) override {
        hit("UnityEvent", a, b, c);
    }
    void PostEvent_ScreenSaverMode(int32_t a, int32_t b, int32_t c) override {
        hit("ScreenSaverMode", a, b, c);
    }
    void PostEvent_PopupDialog(int32_t a, int32_t b, int32_t c) override {
        hit("PopupDialog", a, b, c);
    }
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        hit("WqServiceDeadth", a, b, c);
    }
    void PostEvent_4k2kHDMIDisablePip(int32_t a, int32_t b, int32_t c) override {
        hit("4k2kHDMIDisablePip", a, b, c);
    }
    void PostEvent_4k2kHDMIDisablePop(int32_t a, int32_t b, int32_t c) override {
        hit("4k2kHDMIDisablePop", a, b, c);
    }
    void PostEvent_4k2kHDMIDisableDualView(int32_t a, int32_t b, int32_t c) override {
        hit("4k2kHDMIDisableDualView", a, b, c);
    }
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t a, int32_t b, int32_t c) override {
        hit("4k2kHDMIDisableTravelingMode", a, b, c);
    }
};

}  // namespace tvtest

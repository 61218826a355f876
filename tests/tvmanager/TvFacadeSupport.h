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
#include "TvEventRecorder.h"

namespace tvtest {

class TvServiceDouble : public BnTvManagerService {
public:
    std::function<sp<TvDouble>()> makeOps = [] { return sp<TvDouble>(new TvDouble()); };
    // When set, connect hands out this binder instead of a new TvDouble.
    sp<IBinder> opsBinder;
    std::vector<sp<ITvManagerClient>> clients;
    std::vector<sp<TvDouble>> ops;
    std::vector<sp<lumo::test::RemoteStandIn>> remotes;

    sp<ITvManager> connect(const sp<ITvManagerClient>& client) override {
        clients.push_back(client);
        sp<IBinder> target = opsBinder;
        if (target == nullptr) {
            sp<TvDouble> o = makeOps();
            ops.push_back(o);
            target = o;
        }
        sp<lumo::test::RemoteStandIn> r = new lumo::test::RemoteStandIn(target);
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

using TvListenerDouble = TvListenerRecorder;

}  // namespace tvtest

// A remote stand-in that records each request before passing it on to the
// real stub behind it: a proxy over a WireTap runs the whole wire path in
// one process, and the request can still be checked word by word.
#pragma once

#include <mutex>

#include "PatternTestSupport.h"
#include "RecordingBinder.h"

namespace lumo::test {

class WireTap : public RemoteStandIn, public RecordsCalls {
public:
    using RemoteStandIn::RemoteStandIn;

    android::status_t transact(uint32_t code, const android::Parcel& data,
                               android::Parcel* reply, uint32_t flags = 0) override {
        record(code, data, flags);
        {
            std::lock_guard<std::mutex> l(mFailureLock);
            if (mFailure != android::NO_ERROR) return mFailure;
        }
        return RemoteStandIn::transact(code, data, reply, flags);
    }

    // Answers every later transaction with `status` instead of passing it
    // on (NO_ERROR passes them on again); the binder stays alive.
    void failWith(android::status_t status) {
        std::lock_guard<std::mutex> l(mFailureLock);
        mFailure = status;
    }

private:
    std::mutex mFailureLock;
    android::status_t mFailure = android::NO_ERROR;
};

}  // namespace lumo::test

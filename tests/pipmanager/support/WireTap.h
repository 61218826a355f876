// A remote stand-in that records each request before passing it on to the
// real stub behind it: a proxy over a WireTap runs the whole wire path in
// one process, and request and reply can still be checked word by word.
#pragma once

#include <mutex>
#include <vector>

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
            std::lock_guard<std::mutex> l(mLock);
            if (mFailure != android::NO_ERROR) return mFailure;
        }
        const android::status_t st = RemoteStandIn::transact(code, data, reply, flags);
        std::lock_guard<std::mutex> l(mLock);
        mLastReply.clear();
        if (reply != nullptr) mLastReply = parcelBytes(*reply);
        return st;
    }

    // Bytes of the reply that the stub wrote to the last transaction.
    std::vector<uint8_t> lastReplyBytes() {
        std::lock_guard<std::mutex> l(mLock);
        return mLastReply;
    }

    // Answers every later transaction with `status` instead of passing it
    // on (NO_ERROR passes them on again); the binder stays alive.
    void failWith(android::status_t status) {
        std::lock_guard<std::mutex> l(mLock);
        mFailure = status;
    }

private:
    std::mutex mLock;
    android::status_t mFailure = android::NO_ERROR;
    std::vector<uint8_t> mLastReply;
};

}  // namespace lumo::test

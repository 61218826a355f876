// A remote stand-in that records each request before passing it on to the
// real stub behind it: a proxy over a WireTap runs the whole wire path in
// one process, and the request can still be checked word by word.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "PatternTestSupport.h"
#include "RecordingBinder.h"

namespace lumo::test {

class WireTap : public RemoteStandIn {
public:
    using RemoteStandIn::RemoteStandIn;

    android::status_t transact(uint32_t code, const android::Parcel& data,
                               android::Parcel* reply, uint32_t flags = 0) override {
        auto copy = std::make_shared<android::Parcel>();
        copy->appendFrom(&data, 0, data.dataSize());
        copy->setDataPosition(0);
        {
            std::lock_guard<std::mutex> l(mCallsLock);
            mCalls.push_back(Call{code, flags, std::move(copy)});
            if (mFailure != android::NO_ERROR) return mFailure;
        }
        return RemoteStandIn::transact(code, data, reply, flags);
    }

    size_t callCount() const {
        std::lock_guard<std::mutex> l(mCallsLock);
        return mCalls.size();
    }
    Call lastCall() const {
        std::lock_guard<std::mutex> l(mCallsLock);
        if (mCalls.empty()) {
            ADD_FAILURE() << "no transaction went through the tap";
            return Call();
        }
        return mCalls.back();
    }
    // Answers every later transaction with `status` instead of passing it
    // on (NO_ERROR passes them on again); the binder stays alive.
    void failWith(android::status_t status) {
        std::lock_guard<std::mutex> l(mCallsLock);
        mFailure = status;
    }
    void clear() {
        std::lock_guard<std::mutex> l(mCallsLock);
        mCalls.clear();
    }

private:
    mutable std::mutex mCallsLock;
    std::vector<Call> mCalls;
    android::status_t mFailure = android::NO_ERROR;
};

}  // namespace lumo::test

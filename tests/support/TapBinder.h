// In-process tap between a proxy and a real stub: records every request like
// RecordingBinder and hands the transaction on to `target`, whose reply and
// status the proxy then sees. Proxy and stub run for real on both ends.
#pragma once

#include <mutex>
#include <vector>

#include <binder/Binder.h>
#include <binder/IInterface.h>

#include "RecordingBinder.h"

namespace lumo::test {

class TapBinder : public android::BBinder, public RecordsCalls {
public:
    TapBinder(const android::sp<android::IBinder>& target, const android::String16& descriptor);

    // Bytes of the reply that the target wrote to the last transaction.
    std::vector<uint8_t> lastReplyBytes() const;
    void clear();  // the calls and the last reply

    const android::String16& getInterfaceDescriptor() const override;

protected:
    android::status_t onTransact(uint32_t code, const android::Parcel& data,
                                 android::Parcel* reply, uint32_t flags) override;

private:
    android::sp<android::IBinder> mTarget;
    android::String16 mDescriptor;
    mutable std::mutex mLock;
    std::vector<uint8_t> mLastReply;
};

// A proxy of interface I wired through a tap to the stub `target`.
template <typename I>
struct ProxyThrough {
    explicit ProxyThrough(const android::sp<android::IBinder>& target)
        : tap(new TapBinder(target, I::descriptor)), proxy(android::interface_cast<I>(tap)) {}
    android::sp<TapBinder> tap;
    android::sp<I> proxy;
};

}  // namespace lumo::test

// Helpers shared by the wire fuzzers.
#pragma once

#include <cstddef>
#include <cstdint>

#include <binder/Binder.h>
#include <binder/Parcel.h>

namespace lumo::fuzz {

// Reads every byte of a buffer so that the sanitizers see each access.
inline volatile uint8_t gSink;
inline void touch(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    uint8_t acc = 0;
    for (size_t i = 0; i < n; ++i) acc ^= b[i];
    gSink = acc;
}

// The remote end of a proxy: every reply is the fuzzer's payload.
class Replier : public android::BBinder {
public:
    const uint8_t* data = nullptr;
    size_t size = 0;

protected:
    android::status_t onTransact(uint32_t, const android::Parcel&, android::Parcel* reply,
                                 uint32_t) override {
        if (reply != nullptr && size > 0) reply->write(data, size);
        return android::NO_ERROR;
    }
};

}  // namespace lumo::fuzz

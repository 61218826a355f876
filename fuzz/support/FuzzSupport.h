// Helpers shared by the wire fuzzers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <android/log.h>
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

// Log lines are formatted (so the sanitizers see the arguments) and dropped:
// printed, they would drown the fuzzer's own output and slow it down.
inline void quietLogs() {
    __android_log_set_logger([](const struct __android_logger_data*, const char* message) {
        touch(message, strlen(message));
    });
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

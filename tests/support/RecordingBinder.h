// In-process stand-in for a remote service: a local binder object that
// records every transaction and answers with a scripted reply, so a proxy
// can be driven and its request checked without a second process.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <binder/Binder.h>
#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <gtest/gtest.h>

namespace lumo::test {

// What the binder answers to one transaction.
struct Reply {
    android::status_t status = android::NO_ERROR;
    std::function<void(android::Parcel&)> write;  // fills the reply; may be empty

    static Reply int32s(std::vector<int32_t> words, android::status_t status = android::NO_ERROR);
    static Reply with(std::function<void(android::Parcel&)> write,
                      android::status_t status = android::NO_ERROR);
    static Reply failing(android::status_t status);
};

// One recorded transaction. `data` is a copy of the request, objects included,
// positioned at 0.
struct Call {
    uint32_t code = 0;
    uint32_t flags = 0;
    std::shared_ptr<const android::Parcel> data;

    std::vector<uint8_t> bytes() const;
    // The int32 words after the interface token (any trailing partial word
    // dropped); empty when the request holds no token.
    std::vector<int32_t> wordsAfterToken() const;
};

// The recorded requests of a test binder: each request is copied (objects
// included) as it arrives. Thread-safe.
class RecordsCalls {
public:
    std::vector<Call> calls() const;
    size_t callCount() const;
    Call lastCall() const;  // fails the test and returns an empty Call when none
    void clear();

protected:
    void record(uint32_t code, const android::Parcel& data, uint32_t flags);

private:
    mutable std::mutex mCallsLock;
    std::vector<Call> mCalls;
};

class RecordingBinder : public android::BBinder, public RecordsCalls {
public:
    // `descriptor` is what getInterfaceDescriptor answers.
    explicit RecordingBinder(const android::String16& descriptor = android::String16());

    // Answer for codes without a reply of their own (default: NO_ERROR, empty).
    void setReply(Reply reply);
    void setReply(uint32_t code, Reply reply);

    const android::String16& getInterfaceDescriptor() const override;

protected:
    android::status_t onTransact(uint32_t code, const android::Parcel& data,
                                 android::Parcel* reply, uint32_t flags) override;

private:
    android::String16 mDescriptor;
    mutable std::mutex mLock;
    Reply mDefault;
    std::map<uint32_t, Reply> mReplies;
};

// A proxy of interface I over a fresh RecordingBinder.
template <typename I>
struct ProxyOver {
    android::sp<RecordingBinder> binder = new RecordingBinder(I::descriptor);
    android::sp<I> proxy = android::interface_cast<I>(binder);
};

// Bytes of a request: the interface token, then what `body` writes.
std::vector<uint8_t> requestBytes(const android::String16& descriptor,
                                  const std::function<void(android::Parcel&)>& body = {});
// Bytes of a request: the interface token, then one int32 per word.
std::vector<uint8_t> requestWords(const android::String16& descriptor,
                                  const std::vector<int32_t>& words);

std::vector<uint8_t> parcelBytes(const android::Parcel& p);

// Checks code, flags and request bytes of `call`; the message shows both
// requests as int32 words.
::testing::AssertionResult isCall(const Call& call, uint32_t code,
                                  const std::vector<uint8_t>& expected, uint32_t flags = 0);
// Shorthand: the request is the token of `descriptor` and then `words`.
::testing::AssertionResult isCall(const Call& call, uint32_t code,
                                  const android::String16& descriptor,
                                  const std::vector<int32_t>& words, uint32_t flags = 0);

}  // namespace lumo::test

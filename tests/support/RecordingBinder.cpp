/*
 * Answers binder transactions from a script and keeps a copy of each request for the test to
 * inspect. onTransact records the request, then picks the reply set for its code or else the
 * default. Tests fetch the copies with calls or lastCall and pass them to isCall, which compares
 * them with expected bytes. One mutex guards the recorded calls and another the replies; they are
 * never held together here.
 */
#include "RecordingBinder.h"

#include <cstring>
#include <sstream>

using android::Parcel;
using android::status_t;
using android::String16;

namespace lumo::test {

Reply Reply::int32s(std::vector<int32_t> words, status_t status) {
    // The closure owns the words and only reads them, so one Reply can answer repeatedly.
    return with(
        [words = std::move(words)](Parcel& p) {
            for (int32_t w : words) p.writeInt32(w);
        },
        status);
}

Reply Reply::with(std::function<void(Parcel&)> write, status_t status) {
    Reply r;
    r.status = status;
    r.write = std::move(write);
    return r;
}

// The empty function makes onTransact leave the reply parcel untouched.
Reply Reply::failing(status_t status) { return with({}, status); }

std::vector<uint8_t> Call::bytes() const {
    return data ? parcelBytes(*data) : std::vector<uint8_t>();
}

std::vector<int32_t> Call::wordsAfterToken() const {
    std::vector<int32_t> words;
    if (!data) return words;
    // Copies of a Call share one Parcel and its read position, so reading starts with a rewind and
    // ends with another.
    data->setDataPosition(0);
    int32_t strictMode = 0;
    String16 token;
    if (data->readInt32(&strictMode) != android::NO_ERROR ||
        data->readString16(&token) != android::NO_ERROR) {
        return words;
    }
    // Reading stops at the first word that cannot be had in full: ten bytes after the token give
    // two words.
    int32_t w = 0;
    while (data->readInt32(&w) == android::NO_ERROR) words.push_back(w);
    data->setDataPosition(0);
    return words;
}

std::vector<Call> RecordsCalls::calls() const {
    std::lock_guard<std::mutex> g(mCallsLock);
    // A snapshot: later transactions or clear() do not change the returned vector.
    return mCalls;
}

size_t RecordsCalls::callCount() const {
    std::lock_guard<std::mutex> g(mCallsLock);
    return mCalls.size();
}

Call RecordsCalls::lastCall() const {
    std::lock_guard<std::mutex> g(mCallsLock);
    if (mCalls.empty()) {
        // This failure does not end the test, so the caller goes on with a Call of code 0 and no
        // data.
        ADD_FAILURE() << "no transaction was recorded";
        return Call();
    }
    return mCalls.back();
}

void RecordsCalls::clear() {
    std::lock_guard<std::mutex> g(mCallsLock);
    mCalls.clear();
}

void RecordsCalls::record(uint32_t code, const Parcel& data, uint32_t flags) {
    // The request belongs to the sender and may be gone after the transaction, hence the copy. It
    // is made before the lock is taken, which keeps the locked part short.
    auto copy = std::make_shared<Parcel>();
    copy->appendFrom(&data, 0, data.dataSize());
    copy->setDataPosition(0);
    std::lock_guard<std::mutex> g(mCallsLock);
    mCalls.push_back(Call{code, flags, std::move(copy)});
}

RecordingBinder::RecordingBinder(const String16& descriptor) : mDescriptor(descriptor) {}

void RecordingBinder::setReply(Reply reply) {
    std::lock_guard<std::mutex> g(mLock);
    mDefault = std::move(reply);
}

void RecordingBinder::setReply(uint32_t code, Reply reply) {
    std::lock_guard<std::mutex> g(mLock);
    mReplies[code] = std::move(reply);
}

const String16& RecordingBinder::getInterfaceDescriptor() const { return mDescriptor; }

status_t RecordingBinder::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                     uint32_t flags) {
    // Recorded before the answer is chosen, so requests that get a failing reply are kept too.
    record(code, data, flags);
    Reply answer;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto it = mReplies.find(code);
        // Copied under the lock and run after its release, so a `write` function may itself call
        // setReply without deadlock.
        answer = it != mReplies.end() ? it->second : mDefault;
    }
    if (reply != nullptr && answer.write) answer.write(*reply);
    return answer.status;
}

std::vector<uint8_t> parcelBytes(const Parcel& p) {
    return std::vector<uint8_t>(p.data(), p.data() + p.dataSize());
}

std::vector<uint8_t> requestBytes(const String16& descriptor,
                                  const std::function<void(Parcel&)>& body) {
    Parcel p;
    p.writeInterfaceToken(descriptor);
    // Calling an empty std::function would throw; without a body the request is just the token.
    if (body) body(p);
    return parcelBytes(p);
}

std::vector<uint8_t> requestWords(const String16& descriptor, const std::vector<int32_t>& words) {
    return requestBytes(descriptor, [&words](Parcel& p) {
        for (int32_t w : words) p.writeInt32(w);
    });
}

namespace {
std::string asWords(const std::vector<uint8_t>& bytes) {
    std::ostringstream out;
    out << "[";
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t w = 0;
        // A short last group fills only the first bytes of the zeroed word: of six bytes, the
        // second word takes two.
        memcpy(&w, bytes.data() + i, bytes.size() - i < 4 ? bytes.size() - i : 4);
        out << (i ? " " : "") << std::hex << "0x" << w;
    }
    out << "]";
    return out.str();
}
}  // namespace

::testing::AssertionResult isCall(const Call& call, uint32_t code,
                                  const std::vector<uint8_t>& expected, uint32_t flags) {
    // Code, flags and bytes are checked in this order, and only the first mismatch is reported.
    if (call.code != code)
        return ::testing::AssertionFailure() << "code " << call.code << ", expected " << code;
    if (call.flags != flags)
        return ::testing::AssertionFailure() << "flags " << call.flags << ", expected " << flags;
    const std::vector<uint8_t> actual = call.bytes();
    if (actual != expected) {
        return ::testing::AssertionFailure()
               << "request " << asWords(actual) << "\n expected " << asWords(expected);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult isCall(const Call& call, uint32_t code, const String16& descriptor,
                                  const std::vector<int32_t>& words, uint32_t flags) {
    return isCall(call, code, requestWords(descriptor, words), flags);
}

}  // namespace lumo::test

/*
 * Turns hand-written items into Parcel bytes and compares them with what a transaction produced.
 * Words only stores its items in order; encoding happens in writeTo, which bytes, requestOf and
 * sendRaw all use, so expected and sent data are laid out by the same Parcel calls.
 */
#include "RawWords.h"

#include <cstring>
#include <sstream>

#include "RecordingBinder.h"

using android::Parcel;
using android::status_t;

namespace lumo::test {

Words& Words::add(std::initializer_list<int64_t> words) {
    // Going through uint32_t keeps the low 32 bits: 0xFFFFFFFF and -1 both become the word -1.
    for (int64_t w : words) mItems.emplace_back(static_cast<int32_t>(static_cast<uint32_t>(w)));
    return *this;
}

Words& Words::str8(const char* text) {
    mItems.emplace_back(std::string(text));
    return *this;
}

Words& Words::raw(const void* bytes, size_t size) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    // The bytes are copied, so the caller's buffer may go away before writeTo runs.
    mItems.emplace_back(std::vector<uint8_t>(b, b + size));
    return *this;
}

Words& Words::then(const Words& more) {
    mItems.insert(mItems.end(), more.mItems.begin(), more.mItems.end());
    return *this;
}

void Words::writeTo(Parcel& p) const {
    for (const Item& item : mItems) {
        if (const auto* w = std::get_if<int32_t>(&item)) {
            p.writeInt32(*w);
        } else if (const auto* s = std::get_if<std::string>(&item)) {
            p.writeString8(android::String8(s->c_str()));
        } else {
            const auto& b = std::get<std::vector<uint8_t>>(item);
            // Any padding Parcel adds to a block thus appears in the expected bytes as well.
            p.write(b.data(), b.size());
        }
    }
}

std::vector<uint8_t> Words::bytes() const {
    Parcel p;
    writeTo(p);
    return parcelBytes(p);
}

std::vector<uint8_t> requestOf(const char* descriptor, const Words& body) {
    Parcel p;
    p.writeInterfaceToken(android::String16(descriptor));
    body.writeTo(p);
    return parcelBytes(p);
}

status_t sendRaw(const android::sp<android::IBinder>& target, uint32_t code, const char* descriptor,
                 const Words& body, Parcel* reply) {
    Parcel data;
    data.writeInterfaceToken(android::String16(descriptor));
    body.writeTo(data);
    status_t st = target->transact(code, data, reply);
    // Rewound whatever the status, so `reply` must not be null.
    reply->setDataPosition(0);
    return st;
}

namespace {
std::string asWords(const std::vector<uint8_t>& bytes) {
    std::ostringstream os;
    // Only whole words are printed, as signed decimals; the rest is counted. Ten bytes show as two
    // words and "+2 bytes".
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        int32_t w = 0;
        memcpy(&w, &bytes[i], 4);
        os << (i ? " " : "") << w;
    }
    if (bytes.size() % 4 != 0) os << " +" << bytes.size() % 4 << " bytes";
    return os.str();
}
}  // namespace

::testing::AssertionResult holdsExactly(const Parcel& reply, const Words& expected) {
    const std::vector<uint8_t> got = parcelBytes(reply);
    const std::vector<uint8_t> want = expected.bytes();
    // The whole reply is compared from its first byte, however far it has already been read.
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\n  got words:      " << asWords(got)
                                         << "\n  expected words: " << asWords(want);
}

}  // namespace lumo::test

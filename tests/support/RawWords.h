// Raw wire contents written out by hand, in protocol order: int32 words and
// String8s. For rows that check a record's codec against the words on the
// wire rather than against itself.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include <binder/IBinder.h>
#include <binder/Parcel.h>
#include <gtest/gtest.h>

namespace lumo::test {

class Words {
public:
    Words() = default;
    Words(std::initializer_list<int64_t> words) { add(words); }

    // Each value as one int32; values up to 0xFFFFFFFF stand for their bits.
    Words& add(std::initializer_list<int64_t> words);
    Words& str8(const char* text);
    Words& raw(const void* bytes, size_t size);  // Parcel::write of `size` bytes
    Words& then(const Words& more);

    void writeTo(android::Parcel& p) const;
    std::vector<uint8_t> bytes() const;

private:
    using Item = std::variant<int32_t, std::string, std::vector<uint8_t>>;
    std::vector<Item> mItems;
};

// Bytes of a request: the token of `descriptor`, then `body`.
std::vector<uint8_t> requestOf(const char* descriptor, const Words& body);

// Sends `body` after the token of `descriptor` to `target` (a stub, in
// process) and returns the transaction's status; the reply is at position 0.
android::status_t sendRaw(const android::sp<android::IBinder>& target, uint32_t code,
                          const char* descriptor, const Words& body, android::Parcel* reply);

// The reply holds exactly `expected`; the message shows both as int32 words.
::testing::AssertionResult holdsExactly(const android::Parcel& reply, const Words& expected);

}  // namespace lumo::test

// Transport status of a hardware-interface call and the Return<> wrapper that
// carries it beside the call's result.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace android {
namespace hardware {

class Status {
public:
    enum Exception : int32_t {
        EX_NONE = 0,
        EX_TRANSACTION_FAILED = -129,
    };

    Status() = default;
    static Status ok() { return Status(); }
    static Status fromExceptionCode(int32_t exceptionCode) { return Status(exceptionCode); }

    bool isOk() const { return mException == EX_NONE; }
    int32_t exceptionCode() const { return mException; }
    std::string description() const;

private:
    explicit Status(int32_t exceptionCode) : mException(exceptionCode) {}
    int32_t mException = EX_NONE;
};

namespace details {
class return_status {
public:
    return_status() = default;
    explicit return_status(const Status& status) : mStatus(status) {}
    bool isOk() const { return mStatus.isOk(); }
    bool isDeadObject() const { return mStatus.exceptionCode() == Status::EX_TRANSACTION_FAILED; }
    std::string description() const { return mStatus.description(); }

private:
    Status mStatus;
};
}  // namespace details

template <typename T>
class Return : public details::return_status {
public:
    Return(T value) : mValue(std::move(value)) {}  // NOLINT: implicit like a plain result
    Return(const Status& status) : details::return_status(status), mValue() {}

    // The result; a default value when the transport failed.
    operator T() const { return mValue; }
    T withDefault(T def) const { return isOk() ? mValue : def; }

private:
    T mValue;
};

template <>
class Return<void> : public details::return_status {
public:
    Return() = default;
    Return(const Status& status) : details::return_status(status) {}
};

inline Return<void> Void() { return Return<void>(); }

}  // namespace hardware
}  // namespace android

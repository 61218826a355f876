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
// The status half of a Return<>. Move-only: a failed status must be looked at
// (isOk(), withDefault() or the value) before it is destroyed or replaced,
// else the process aborts, naming the failure.
class return_status {
public:
    return_status() = default;
    explicit return_status(const Status& status) : mStatus(status) {}
    return_status(const return_status&) = delete;
    return_status& operator=(const return_status&) = delete;
    return_status(return_status&& other) noexcept { *this = std::move(other); }
    return_status& operator=(return_status&& other) noexcept;
    ~return_status();

    bool isOk() const {
        mCheckedStatus = true;
        return mStatus.isOk();
    }
    bool isDeadObject() const { return mStatus.exceptionCode() == Status::EX_TRANSACTION_FAILED; }
    std::string description() const { return mStatus.description(); }

protected:
    // Aborts unless the call succeeded; marks the status checked.
    void assertOk() const;

private:
    Status mStatus;
    mutable bool mCheckedStatus = false;
};
}  // namespace details

template <typename T>
class Return : public details::return_status {
public:
    Return(T value) : mValue(std::move(value)) {}  // NOLINT: implicit like a plain result
    Return(const Status& status) : details::return_status(status), mValue() {}
    Return(Return&&) = default;
    Return& operator=(Return&&) = default;

    // The result; aborts when the call failed.
    operator T() const {
        assertOk();
        return mValue;
    }
    T withDefault(T def) const { return isOk() ? mValue : def; }

private:
    T mValue;
};

template <>
class Return<void> : public details::return_status {
public:
    Return() = default;
    Return(const Status& status) : details::return_status(status) {}
    Return(Return&&) = default;
    Return& operator=(Return&&) = default;
};

inline Return<void> Void() { return Return<void>(); }

}  // namespace hardware
}  // namespace android

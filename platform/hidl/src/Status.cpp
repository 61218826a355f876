/*
 * Enforces that the outcome of an interface call is looked at: a failed status that is destroyed
 * or overwritten unchecked aborts the process, and so does reading a value from a failed call.
 */
#include <hidl/Status.h>

#include <log/log.h>

namespace android {
namespace hardware {

std::string Status::description() const {
    switch (mException) {
        case EX_NONE:
            return "No error";
        case EX_TRANSACTION_FAILED:
            return "Status(EX_TRANSACTION_FAILED)";
        default:
            return "Status(" + std::to_string(mException) + ")";
    }
}

namespace details {

return_status& return_status::operator=(return_status&& other) noexcept {
    if (!mCheckedStatus && !mStatus.isOk()) {
        LOG_ALWAYS_FATAL("Failed HIDL return status not checked: %s", description().c_str());
    }
    // Swapping the flag along with the status hands the other object a status that was ok or
    // already checked, so its destructor does not abort.
    std::swap(mStatus, other.mStatus);
    std::swap(mCheckedStatus, other.mCheckedStatus);
    return *this;
}

return_status::~return_status() {
    if (!mCheckedStatus && !mStatus.isOk()) {
        LOG_ALWAYS_FATAL("Failed HIDL return status not checked: %s", description().c_str());
    }
}

void return_status::assertOk() const {
    if (!isOk()) {
        LOG_ALWAYS_FATAL("Attempted to retrieve value from failed HIDL call: %s",
                         description().c_str());
    }
}

}  // namespace details
}  // namespace hardware
}  // namespace android

#include <hidl/Status.h>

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

}  // namespace hardware
}  // namespace android

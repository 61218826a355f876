// Return<> of the hardware-interface runtime: move-only, and a failed status
// that nobody looked at ends the process, as on the device.
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include <hidl/Status.h>

namespace {

using android::hardware::Return;
using android::hardware::Status;

static_assert(!std::is_copy_constructible_v<Return<void>>);
static_assert(!std::is_copy_assignable_v<Return<void>>);
static_assert(!std::is_copy_constructible_v<Return<int32_t>>);
static_assert(!std::is_copy_assignable_v<Return<int32_t>>);
static_assert(std::is_nothrow_move_constructible_v<Return<int32_t>>);

Status failed() { return Status::fromExceptionCode(Status::EX_TRANSACTION_FAILED); }

constexpr const char* kUnchecked = "Failed HIDL return status not checked: Status\\(EX_TRANSACTION_FAILED\\)";

TEST(ReturnDeathTest, UncheckedFailureAborts) {
    EXPECT_DEATH({ Return<void> r = failed(); }, kUnchecked);
    EXPECT_DEATH({ Return<int32_t> r = failed(); }, kUnchecked);
    // The failure moves with the value and is still unchecked there.
    EXPECT_DEATH(
        {
            Return<void> r = failed();
            Return<void> moved = std::move(r);
        },
        kUnchecked);
    // Replacing an unchecked failure would lose it.
    EXPECT_DEATH(
        {
            Return<void> r = failed();
            r = Return<void>();
        },
        kUnchecked);
    EXPECT_DEATH(
        {
            Return<int32_t> r = failed();
            int32_t v = r;
            (void)v;
        },
        "Attempted to retrieve value from failed HIDL call: Status\\(EX_TRANSACTION_FAILED\\)");
}

TEST(ReturnTest, CheckedOrSuccessfulStatusesEndQuietly) {
    {
        Return<void> r = failed();
        EXPECT_FALSE(r.isOk());
        EXPECT_TRUE(r.isDeadObject());
    }
    {
        Return<int32_t> r = failed();
        EXPECT_EQ(-17, r.withDefault(-17));
    }
    {
        Return<void> r = failed();
        Return<void> moved = std::move(r);  // r is left empty and succeeded
        EXPECT_FALSE(moved.isOk());
        EXPECT_TRUE(r.isOk());
    }
    {
        Return<int32_t> r = 23;  // never looked at: a success may be dropped
        Return<int32_t> other = 41;
        r = std::move(other);
        EXPECT_EQ(41, int32_t(r));
        EXPECT_EQ(41, r.withDefault(-17));
        EXPECT_FALSE(r.isDeadObject());
    }
    Return<void> ok;
    EXPECT_TRUE(ok.isOk());
}

}  // namespace

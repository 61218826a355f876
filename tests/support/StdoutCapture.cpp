/*
 * Pairs GoogleTest's own stdout redirection with a fake reporter that collects failures from every
 * thread; take() ends both, then replays the collected failures, and the destructor goes through
 * it too.
 */
#include "StdoutCapture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace lumo::test {

struct StdoutCapture::Held {
    ::testing::TestPartResultArray failures;
    ::testing::ScopedFakeTestPartResultReporter reporter{
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures};
};

StdoutCapture::StdoutCapture() {
    ::testing::internal::CaptureStdout();
    mHeld = std::make_unique<Held>();
}

StdoutCapture::~StdoutCapture() { take(); }

std::string StdoutCapture::take() {
    if (!mHeld) return std::string();
    std::unique_ptr<Held> held = std::move(mHeld);
    ::testing::TestPartResultArray failures;
    // Copied out first, because the collected array is a member of Held and dies with it.
    for (int i = 0; i < held->failures.size(); ++i) {
        failures.Append(held->failures.GetTestPartResult(i));
    }
    held.reset();  // the real reporter is back
    std::string out = ::testing::internal::GetCapturedStdout();
    // Replayed after the redirection has ended, so the messages reach the real output and not the
    // returned text.
    for (int i = 0; i < failures.size(); ++i) {
        const ::testing::TestPartResult& r = failures.GetTestPartResult(i);
        ::testing::internal::AssertHelper(r.type(), r.file_name(),
                                          r.line_number(), r.message()) = ::testing::Message();
    }
    return out;
}

}  // namespace lumo::test

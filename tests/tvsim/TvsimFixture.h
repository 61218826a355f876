// Runs tvsim under a private service manager for cross-process tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <binder/IBinder.h>
#include <gtest/gtest.h>

#include "ProcessHarness.h"

namespace tvsimtest {

uint32_t nowMs();

class TvsimTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    // Starts tvsim with `args` (and --trace); waits until the TV service is
    // published, or only until tvsim is ready when it is left out.
    void start(const std::vector<std::string>& args = {});
    // tvsim's trace lines so far ("TvManager CONNECT", ...).
    std::vector<std::string> traces() const;
    size_t traceCount(const std::string& line) const;
    // Kills tvsim with SIGKILL and waits until its death reached this process.
    void killTvsim();

    lumo::test::BinderEnv& env = lumo::test::BinderEnv::shared();
    std::unique_ptr<lumo::test::ChildProcess> sim;
    std::string traceFile;
    android::sp<android::IBinder> published;
};

}  // namespace tvsimtest

// Runs tvsim under a private service manager for cross-process tests.
#pragma once

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <binder/IBinder.h>
#include <gtest/gtest.h>

#include "ProcessHarness.h"

namespace tvsimtest {

uint32_t nowMs();

// The calls that tvsim, started with --log-calls, wrote to `file`: per
// service, in the order they arrived ("setAspectRatio 8", "programUp 1").
class CallLogFile {
public:
    explicit CallLogFile(std::string file = "") : mFile(std::move(file)) {}
    // The calls to `service` (e.g. "PictureManager") since the last mark().
    std::vector<std::string> calls(const std::string& service) const;
    // The calls to any of `services` since the last mark(), in order, as
    // "Service call" (e.g. "AudioManager getAtvSoundMode").
    std::vector<std::string> calls(const std::vector<std::string>& services) const;
    // Later calls() leave out what was logged so far.
    void mark();

private:
    std::vector<std::pair<std::string, std::string>> read() const;  // (service, call)
    std::string mFile;
    size_t mMark = 0;
};

// Matching on call lines ("op arg ..."), as calls() gives them.
// The entries of `calls` whose operation is one of `ops`.
std::vector<std::string> only(const std::vector<std::string>& calls,
                              const std::vector<std::string>& ops);
// How often `call` appears in `calls`.
size_t callCount(const std::vector<std::string>& calls, const std::string& call);
// `expected` appear in `calls` in this order (others may come between).
::testing::AssertionResult callsInOrder(const std::vector<std::string>& calls,
                                        const std::vector<std::string>& expected);

class TvsimTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    // Starts tvsim with `args` (and --trace --log-calls); waits until the TV service is
    // published, or only until tvsim is ready when it is left out.
    void start(const std::vector<std::string>& args = {});
    // tvsim's trace lines so far ("TvManager CONNECT", ...), its calls left out.
    std::vector<std::string> traces() const;
    size_t traceCount(const std::string& line) const;
    // Kills tvsim with SIGKILL and waits until its death reached this process.
    void killTvsim();

    lumo::test::BinderEnv& env = lumo::test::BinderEnv::shared();
    std::unique_ptr<lumo::test::ChildProcess> sim;
    std::string traceFile;
    CallLogFile callLog;  // what tvsim's services received
    android::sp<android::IBinder> published;
};

}  // namespace tvsimtest

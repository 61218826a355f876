// The real lumoautotest program in a process of its own, its output in files.
// Started with an INI file that is a named pipe, it stops after connecting
// (and after creating the suites) until release() hands it its configuration,
// which gives a test a window with the program connected.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ProcessHarness.h"

namespace connectiontest {

class ProgramRun {
public:
    // lumoautotest with `args` and the extra environment `env` ("NAME=value");
    // output files and pipe under `dir`.
    ProgramRun(const std::string& dir, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {});
    // lumoautotest <pipe> 1, held before its configuration is read.
    static std::unique_ptr<ProgramRun> held(const std::string& dir);

    // Writes the configuration (every suite off) into the pipe.
    bool release();
    int wait(int timeoutMs = 20000) { return mChild->wait(timeoutMs); }
    pid_t pid() const { return mChild->pid(); }
    std::string out() const;
    std::string err() const;
    // Names of the program's threads ("lumoautotest", "binder:1", ...).
    std::vector<std::string> threads() const;
    bool hasPoolThread() const;

private:
    ProgramRun() = default;
    void start(const std::string& dir, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {});

    std::string mOut, mErr, mPipe;
    std::unique_ptr<lumo::test::ChildProcess> mChild;
};

}  // namespace connectiontest

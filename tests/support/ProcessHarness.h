// Cross-process test support: a private service manager in a fresh socket
// directory, and helper processes (roles of the test binary itself, or any
// program) that publish services, to be killed and waited for.
//
//   LUMO_CHILD_ROLE(echo_service) {            // runs in a child process
//       defaultServiceManager()->addService(String16("test.echo"), new Echo);
//       IPCThreadState::self()->joinThreadPool();
//       return 0;
//   }
//   TEST(Echo, RoundTrip) {
//       auto& env = lumo::test::BinderEnv::shared();   // before any binder use
//       auto child = lumo::test::ChildProcess::startRole("echo_service");
//       ASSERT_TRUE(env.waitForService("test.echo"));
//       ...
//   }
//
// Link `lumo_test_main` (instead of GTest::gtest_main) so that the binary
// can run its roles.
//
// Every child a test starts goes through ChildProcess or ProgramExec, which
// put the build's emulator (CMAKE_CROSSCOMPILING_EMULATOR) in front of a
// program of the build's own architecture, so that a cross build's tests and
// their children run under it alike.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <binder/IBinder.h>

namespace lumo::test {

using ChildRole = int (*)(int argc, char** argv);

struct ChildRoleRegistrar {
    ChildRoleRegistrar(const char* name, ChildRole role);
};

#define LUMO_CHILD_ROLE(name)                                                    \
    static int lumoRole_##name(int argc, char** argv);                           \
    static ::lumo::test::ChildRoleRegistrar lumoRoleReg_##name(#name, &lumoRole_##name); \
    static int lumoRole_##name([[maybe_unused]] int argc, [[maybe_unused]] char** argv)

// main() of test binaries: runs the role named by "--lumo-child <role> args..."
// (with argv[0] the role name), else the tests.
int testMain(int argc, char** argv);
// For other main()s (benchmarks): true when argv asks for a role, which then
// ran and left its exit status in *status.
bool runChildRole(int argc, char** argv, int* status);

// A program's command line and environment, made ready before a fork so
// that the child only execs: `path` with `args` (argv[0] is `path`), with
// the build's emulator in front when there is one and `path` is a program
// of the test binary's own architecture (host tools such as /bin/sh run as
// they are). `env` ("NAME=value") is set over `envp` (null: none).
class ProgramExec {
public:
    ProgramExec(const std::string& path, const std::vector<std::string>& args, char** envp,
                const std::vector<std::string>& env = {});
    ProgramExec(const ProgramExec&) = delete;
    ProgramExec& operator=(const ProgramExec&) = delete;
    // Replaces the process; returns only on failure.
    void exec();

private:
    std::vector<std::string> mWords;
    std::vector<std::string> mEnv;
    std::vector<char*> mArgv;
    std::vector<char*> mEnvp;
};
// True when the build runs its programs under an emulator. Only a test that
// a limit of the emulator defeats checks it, to skip there with the reason.
bool underEmulator();

// What a child gets besides its arguments: variables (NAME=value) set over
// the inherited environment, and files for its standard output and error
// (empty: inherited).
struct ChildIo {
    std::vector<std::string> env;
    std::string out;
    std::string err;
};

// A child is killed when the thread that started it ends (so that nothing
// outlives a crashed test): start children from the test's main thread.
class ChildProcess {
public:
    // This test binary again, running `role` with `args`.
    static std::unique_ptr<ChildProcess> startRole(const std::string& role,
                                                   const std::vector<std::string>& args = {});
    // Any program; argv[0] is `path`.
    static std::unique_ptr<ChildProcess> exec(const std::string& path,
                                              const std::vector<std::string>& args = {},
                                              const ChildIo& io = {});
    ~ChildProcess();  // kills (SIGKILL) and reaps a child still running

    pid_t pid() const { return mPid; }
    void kill(int sig = SIGKILL_VALUE);
    // Exit status, 128 + signal when killed, -1 when still running after
    // `timeoutMs`.
    int wait(int timeoutMs = 10000);
    bool running();

    static constexpr int SIGKILL_VALUE = 9;

private:
    explicit ChildProcess(pid_t pid) : mPid(pid) {}
    pid_t mPid;
    int mStatus = -1;
    bool mReaped = false;
};

// The socket directory and service manager of this test process. Create it
// before the process first uses the binder layer: it sets LUMO_BINDER_DIR
// (inherited by the children) and starts `servicemanager` there.
class BinderEnv {
public:
    static BinderEnv& shared();

    const std::string& dir() const { return mDir; }
    pid_t serviceManagerPid() const;
    // A fresh, empty registry (the old service manager is killed).
    void restartServiceManager();
    void stopServiceManager();

    // getService/checkService requests the service manager saw for `name`.
    int lookupCount(const char* name);
    // Polls checkService until `name` is published (or gone, for the second).
    bool waitForService(const char* name, int timeoutMs = 5000);
    bool waitForServiceGone(const char* name, int timeoutMs = 5000);

private:
    BinderEnv();
    ~BinderEnv();
    void startServiceManager();
    static void cleanup();

    std::string mDir;
    std::unique_ptr<ChildProcess> mServiceManager;
};

// Polls `pred` every few milliseconds until it holds or `timeoutMs` passed.
bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);

// The body of a role that publishes services: adds each {name, service} to
// the service manager, then serves on the thread pool until killed; 2 when
// one cannot be added.
int publishAndServe(
    const std::vector<std::pair<const char*, android::sp<android::IBinder>>>& services);

}  // namespace lumo::test

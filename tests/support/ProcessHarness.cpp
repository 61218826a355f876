#include "ProcessHarness.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>

extern char** environ;

namespace lumo::test {

namespace {

std::map<std::string, ChildRole>& roles() {
    static auto* r = new std::map<std::string, ChildRole>;
    return *r;
}

std::string selfExe() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    buf[n] = '\0';
    return buf;
}

// fork + exec; the child dies with its parent.
pid_t spawn(const std::string& path, const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        execve(path.c_str(), args.data(), environ);
        _exit(127);
    }
    return pid;
}

bool canConnect(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

}  // namespace

bool waitUntil(const std::function<bool()>& pred, int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ChildRoleRegistrar::ChildRoleRegistrar(const char* name, ChildRole role) { roles()[name] = role; }

bool runChildRole(int argc, char** argv, int* status) {
    if (argc < 3 || strcmp(argv[1], "--lumo-child") != 0) return false;
    auto it = roles().find(argv[2]);
    if (it == roles().end()) {
        fprintf(stderr, "unknown child role %s\n", argv[2]);
        *status = 127;
    } else {
        *status = it->second(argc - 2, argv + 2);
    }
    return true;
}

int testMain(int argc, char** argv) {
    int status = 0;
    if (runChildRole(argc, argv, &status)) return status;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// ---------------------------------------------------------------------------

std::unique_ptr<ChildProcess> ChildProcess::startRole(const std::string& role,
                                                      const std::vector<std::string>& args) {
    std::string exe = selfExe();
    std::vector<std::string> argv{exe, "--lumo-child", role};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = spawn(exe, argv);
    if (pid < 0) return nullptr;
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid));
}

std::unique_ptr<ChildProcess> ChildProcess::exec(const std::string& path,
                                                 const std::vector<std::string>& args) {
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = spawn(path, argv);
    if (pid < 0) return nullptr;
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid));
}

ChildProcess::~ChildProcess() {
    if (!mReaped) {
        ::kill(mPid, SIGKILL);
        wait(10000);
    }
}

void ChildProcess::kill(int sig) {
    if (!mReaped) ::kill(mPid, sig);
}

int ChildProcess::wait(int timeoutMs) {
    if (mReaped) return mStatus;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t r = waitpid(mPid, &status, WNOHANG);
        if (r == mPid) {
            mReaped = true;
            mStatus = WIFEXITED(status) ? WEXITSTATUS(status)
                                        : (WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1);
            return mStatus;
        }
        if (r < 0) {
            mReaped = true;
            return mStatus;
        }
        if (std::chrono::steady_clock::now() >= until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool ChildProcess::running() { return wait(0) == -1 && !mReaped; }

// ---------------------------------------------------------------------------

BinderEnv& BinderEnv::shared() {
    static BinderEnv* env = [] {
        auto* e = new BinderEnv();
        atexit(&BinderEnv::cleanup);
        return e;
    }();
    return *env;
}

BinderEnv::BinderEnv() {
    if (android::ProcessState::selfOrNull() != nullptr)
        fprintf(stderr, "BinderEnv created after the binder layer was first used\n");
    char tmpl[] = "/tmp/lumo-bt-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        perror("mkdtemp");
        abort();
    }
    mDir = tmpl;
    setenv("LUMO_BINDER_DIR", mDir.c_str(), 1);
    startServiceManager();
}

BinderEnv::~BinderEnv() = default;

void BinderEnv::cleanup() {
    BinderEnv& env = shared();
    env.mServiceManager.reset();
    if (DIR* d = opendir(env.mDir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            unlink((env.mDir + "/" + e->d_name).c_str());
        }
        closedir(d);
    }
    rmdir(env.mDir.c_str());
}

void BinderEnv::startServiceManager() {
    std::string sock = mDir + "/servicemanager.sock";
    unlink(sock.c_str());
    mServiceManager = ChildProcess::exec(LUMO_SERVICEMANAGER_PATH);
    if (!mServiceManager || !waitUntil([&] { return canConnect(sock); }, 10000)) {
        fprintf(stderr, "servicemanager did not come up in %s\n", mDir.c_str());
        abort();
    }
}

pid_t BinderEnv::serviceManagerPid() const {
    return mServiceManager ? mServiceManager->pid() : -1;
}

void BinderEnv::stopServiceManager() {
    if (!mServiceManager) return;
    mServiceManager->kill(SIGKILL);
    mServiceManager->wait();
    mServiceManager.reset();
}

void BinderEnv::restartServiceManager() {
    stopServiceManager();
    startServiceManager();
}

int BinderEnv::lookupCount(const char* name) {
    using namespace android;
    sp<IBinder> sm = ProcessState::self()->getContextObject(nullptr);
    Parcel data, reply;
    data.writeInterfaceToken(IServiceManager::descriptor);
    data.writeString16(String16(name));
    if (sm->transact(IServiceManager::LOOKUP_COUNT_TRANSACTION, data, &reply) != OK) return -1;
    return reply.readInt32();
}

bool BinderEnv::waitForService(const char* name, int timeoutMs) {
    using namespace android;
    return waitUntil(
        [&] { return defaultServiceManager()->checkService(String16(name)) != nullptr; },
        timeoutMs);
}

bool BinderEnv::waitForServiceGone(const char* name, int timeoutMs) {
    using namespace android;
    return waitUntil(
        [&] { return defaultServiceManager()->checkService(String16(name)) == nullptr; },
        timeoutMs);
}

int publishAndServe(
    const std::vector<std::pair<const char*, android::sp<android::IBinder>>>& services) {
    for (const auto& [name, service] : services) {
        if (android::defaultServiceManager()->addService(android::String16(name), service) !=
            android::OK) {
            return 2;
        }
    }
    android::ProcessState::self()->startThreadPool();
    android::IPCThreadState::self()->joinThreadPool();
    return 0;
}

}  // namespace lumo::test

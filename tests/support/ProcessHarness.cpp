/*
 * Starts helper processes by fork and exec, reaps them, and keeps a private service manager
 * running in a temporary directory. Role functions enter a map during static initialisation;
 * startRole runs the same executable again, and testMain finds the role in that map before gtest
 * sees the arguments. Every launch goes through spawn, which prepares argument and environment
 * arrays before it forks. BinderEnv::shared sets LUMO_BINDER_DIR and must therefore run before the
 * first binder call; its cleanup runs at exit.
 */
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

#include <elf.h>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "EmulatorPrefix.h"

extern char** environ;

namespace lumo::test {

namespace {

// Built on first use, because registrars in other source files may run before this file's own
// statics. Never deleted, so it stays valid during exit.
std::map<std::string, ChildRole>& roles() {
    static auto* r = new std::map<std::string, ChildRole>;
    return *r;
}

std::string selfExe() {
    // readlink writes no terminator, so one byte is held back for it.
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    buf[n] = '\0';
    return buf;
}

// The ELF class and machine of the program at `path`; false when it is no ELF.
bool elfKind(const std::string& path, unsigned char kind[3]) {
    // 20 bytes reach just past e_machine: 16 of e_ident, 2 of e_type, 2 of e_machine at offsets 18
    // and 19. The machine bytes stay in file order, which is enough for a comparison.
    unsigned char h[EI_NIDENT + 4];
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ssize_t n = read(fd, h, sizeof h);
    close(fd);
    if (n != ssize_t(sizeof h) || memcmp(h, ELFMAG, SELFMAG) != 0) return false;
    // e_machine follows e_ident and e_type in both classes.
    kind[0] = h[EI_CLASS];
    kind[1] = h[EI_NIDENT + 2];
    kind[2] = h[EI_NIDENT + 3];
    return true;
}

bool emulated(const std::string& path) {
    if (kEmulatorPrefix[0] == nullptr) return false;
    // Worked out once per process. If the own executable cannot be read this stays empty, and no
    // program counts as emulated.
    static const auto own = [] {
        std::vector<unsigned char> k(3);
        if (!elfKind(selfExe(), k.data())) k.clear();
        return k;
    }();
    unsigned char kind[3];
    // In an AArch64 build (machine 183) an x86-64 /bin/sh (machine 62) differs and runs directly;
    // so does a script, which is no ELF.
    return !own.empty() && elfKind(path, kind) && memcmp(kind, own.data(), 3) == 0;
}

// The emulator's words in front of `path` when it runs there, else nothing.
// A preload meant for the program is handed to the emulated process with the
// emulator's -E, so that the emulator's own loader does not try it.
std::vector<std::string> emulatorWords(const std::string& path, std::vector<std::string>* env) {
    std::vector<std::string> words;
    if (!emulated(path)) return words;
    for (const char* const* w = kEmulatorPrefix; *w != nullptr; ++w) words.emplace_back(*w);
    // erase returns the next element, so only the other branch advances. LD_PRELOAD=/x.so leaves
    // the environment and becomes the words -E LD_PRELOAD=/x.so, ahead of the program's path.
    for (auto it = env->begin(); it != env->end();) {
        if (it->rfind("LD_PRELOAD=", 0) == 0) {
            words.push_back("-E");
            words.push_back(*it);
            it = env->erase(it);
        } else {
            ++it;
        }
    }
    return words;
}

std::vector<std::string> environment(char** envp, const std::vector<std::string>& over) {
    std::vector<std::string> env = over;
    for (char** e = envp; e != nullptr && *e != nullptr; ++e) {
        const std::string v = *e;
        // The name keeps its '=', so an override PATH=/x replaces PATH=/bin but leaves PATHS=/y
        // alone.
        const std::string name = v.substr(0, v.find('=') + 1);
        bool overridden = false;
        for (const std::string& o : over) overridden |= o.compare(0, name.size(), name) == 0;
        if (!overridden) env.push_back(v);
    }
    return env;
}

// The result points into the strings themselves, so `words` must not grow, shrink or move while it
// is in use. execve needs the closing null.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> p;
    for (std::string& w : words) p.push_back(&w[0]);
    p.push_back(nullptr);
    return p;
}

// fork + exec; the child dies with its parent.
pid_t spawn(const std::string& path, const std::vector<std::string>& args, const ChildIo& io) {
    // Built before the fork: the child of a threaded process must not allocate, since another
    // thread may have held the heap lock when it was copied.
    ProgramExec program(path, args, environ, io.env);
    int outFd = -1;
    int errFd = -1;
    // Close-on-exec drops these descriptors in the new program, while the dup2 copies on 1 and 2
    // stay open.
    if (!io.out.empty()) outFd = open(io.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (!io.err.empty()) errFd = open(io.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // The death signal only covers a parent that dies after this call. The getppid check
        // catches one that died between fork and here.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        if (outFd >= 0) dup2(outFd, 1);
        if (errFd >= 0) dup2(errFd, 2);
        program.exec();
        // _exit skips the atexit handlers copied from the parent; BinderEnv::cleanup among them
        // would delete the directory the parent still uses.
        _exit(127);
    }
    if (outFd >= 0) close(outFd);
    if (errFd >= 0) close(errFd);
    return pid;
}

bool canConnect(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Equal length is refused too, because the terminator needs a byte of sun_path.
    if (path.size() >= sizeof addr.sun_path) return false;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

}  // namespace

ProgramExec::ProgramExec(const std::string& path, const std::vector<std::string>& args,
                         char** envp, const std::vector<std::string>& env)
    : mEnv(environment(envp, env)) {
    // This may take LD_PRELOAD out of mEnv, so the pointer arrays are made last, when both string
    // vectors have their final contents.
    mWords = emulatorWords(path, &mEnv);
    mWords.push_back(path);
    mWords.insert(mWords.end(), args.begin(), args.end());
    mArgv = pointers(mWords);
    mEnvp = pointers(mEnv);
}

// execve does not search PATH, so the first word, emulator or program, must be a usable path by
// itself.
void ProgramExec::exec() { execve(mArgv[0], mArgv.data(), mEnvp.data()); }

bool underEmulator() { return kEmulatorPrefix[0] != nullptr; }

// `pred` runs before the deadline is checked, so it is tried at least once even with a timeout of
// 0. A slow `pred` can overrun the timeout.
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
    // For "prog --lumo-child echo a" the role receives argc 2 with "echo" and "a".
    if (argc < 3 || strcmp(argv[1], "--lumo-child") != 0) return false;
    auto it = roles().find(argv[2]);
    // An unknown role still counts as handled; otherwise the child would go on to run the whole
    // test suite.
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
    // Must precede InitGoogleTest, which would take gtest flags out of a role's arguments.
    if (runChildRole(argc, argv, &status)) return status;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// ---------------------------------------------------------------------------

std::unique_ptr<ChildProcess> ChildProcess::startRole(const std::string& role,
                                                      const std::vector<std::string>& args) {
    std::vector<std::string> argv{"--lumo-child", role};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = spawn(selfExe(), argv, {});
    if (pid < 0) return nullptr;
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid));
}

std::unique_ptr<ChildProcess> ChildProcess::exec(const std::string& path,
                                                 const std::vector<std::string>& args,
                                                 const ChildIo& io) {
    pid_t pid = spawn(path, args, io);
    // Null means that fork failed. A program that cannot be executed still yields a child, whose
    // wait() then gives 127.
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
    // Once reaped, the pid may belong to an unrelated process, so no signal is sent.
    if (!mReaped) ::kill(mPid, sig);
}

int ChildProcess::wait(int timeoutMs) {
    // waitpid delivers a status only once, so later calls answer from the stored one.
    if (mReaped) return mStatus;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t r = waitpid(mPid, &status, WNOHANG);
        if (r == mPid) {
            mReaped = true;
            // An exit with 2 gives 2; death by SIGKILL gives 128 + 9 = 137.
            mStatus = WIFEXITED(status) ? WEXITSTATUS(status)
                                        : (WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1);
            return mStatus;
        }
        // An error such as ECHILD means there is nothing left to wait for. The child is marked
        // reaped and mStatus keeps its initial -1.
        if (r < 0) {
            mReaped = true;
            return mStatus;
        }
        if (std::chrono::steady_clock::now() >= until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// wait(0) polls once and reaps a child that has ended. Its -1 can also mean a failed waitpid,
// which mReaped tells apart.
bool ChildProcess::running() { return wait(0) == -1 && !mReaped; }

// ---------------------------------------------------------------------------

BinderEnv& BinderEnv::shared() {
    // The object is never deleted; cleanup does the work of a destructor, and is registered only
    // if the environment was created.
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
    // Must come before the service manager starts, since spawn copies the environment at that
    // moment.
    setenv("LUMO_BINDER_DIR", mDir.c_str(), 1);
    startServiceManager();
}

BinderEnv::~BinderEnv() = default;

void BinderEnv::cleanup() {
    BinderEnv& env = shared();
    // The manager is killed and reaped first, so that it no longer uses the directory while its
    // files are removed.
    env.mServiceManager.reset();
    if (DIR* d = opendir(env.mDir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            unlink((env.mDir + "/" + e->d_name).c_str());
        }
        closedir(d);
    }
    // rmdir removes only an empty directory, so this relies on the loop having unlinked the files.
    rmdir(env.mDir.c_str());
}

void BinderEnv::startServiceManager() {
    std::string sock = mDir + "/servicemanager.sock";
    // A killed manager leaves its socket file behind, and binding to an existing path fails.
    unlink(sock.c_str());
    mServiceManager = ChildProcess::exec(LUMO_SERVICEMANAGER_PATH);
    // A successful exec call only shows that the fork worked. Connecting, rather than looking for
    // the file, also proves that the socket is listening.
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
    // Reaped before returning, so a restart never overlaps with the old process.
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
    // Token first, then the name: the same layout as any other request to this interface. A failed
    // transaction gives -1.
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
    // A killed process's services do not vanish at the instant of the kill, hence the polling.
    return waitUntil(
        [&] { return defaultServiceManager()->checkService(String16(name)) == nullptr; },
        timeoutMs);
}

int publishAndServe(
    const std::vector<std::pair<const char*, android::sp<android::IBinder>>>& services) {
    for (const auto& [name, service] : services) {
        // Everything is published before serving starts. The first failure ends the role, and
        // services already added are not withdrawn here.
        if (android::defaultServiceManager()->addService(android::String16(name), service) !=
            android::OK) {
            return 2;
        }
    }
    android::ProcessState::self()->startThreadPool();
    // Blocks: the calling thread serves too, beside the pool started above.
    android::IPCThreadState::self()->joinThreadPool();
    return 0;
}

}  // namespace lumo::test

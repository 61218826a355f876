/*
 * Launches the program with its output sent to two files, and later reads those files and the
 * process's /proc entries. A held run first makes a named pipe and passes it as the configuration
 * argument; release() then writes the configuration and removes the pipe. Both ways of starting
 * meet in start(), which picks the file names and creates the child, so it has to run before
 * anything that uses the child.
 */
#include "ProgramRun.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace connectiontest {

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Together with the pid this keeps names apart between runs. A held run takes two numbers: if the
// pipe gets 0, its output files get 1.
int runNumber() {
    static int n = 0;
    return n++;
}

}  // namespace

ProgramRun::ProgramRun(const std::string& dir, const std::vector<std::string>& args,
                       const std::vector<std::string>& env) {
    start(dir, args, env);
}

void ProgramRun::start(const std::string& dir, const std::vector<std::string>& args,
                       const std::vector<std::string>& env) {
    std::string base = dir + "/program-" + std::to_string(getpid()) + "-" + std::to_string(runNumber());
    mOut = base + ".out";
    mErr = base + ".err";
    // Under the sanitizers the suites, never deleted, are not leaks (the
    // caller's variables come first and win).
    lumo::test::ChildIo io{env, mOut, mErr};
    io.env.push_back(std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") +
                     LSAN_SUPPRESSIONS);
    mChild = lumo::test::ChildProcess::exec(LUMOAUTOTEST_BIN, args, io);
}

std::unique_ptr<ProgramRun> ProgramRun::held(const std::string& dir) {
    std::unique_ptr<ProgramRun> run(new ProgramRun());
    run->mPipe = dir + "/config-" + std::to_string(getpid()) + "-" + std::to_string(runNumber());
    // A leftover with the same name would make mkfifo fail with EEXIST.
    unlink(run->mPipe.c_str());
    if (mkfifo(run->mPipe.c_str(), 0600) != 0) return nullptr;
    run->start(dir, {run->mPipe, "1"});
    return run;
}

bool ProgramRun::release() {
    int fd = -1;
    // Opening the write end fails with ENXIO until the program opens the read end.
    lumo::test::waitUntil([&] {
        // Without O_NONBLOCK the open would block until a reader came, past the 20 second limit.
        // An error other than ENXIO ends the wait at once.
        fd = open(mPipe.c_str(), O_WRONLY | O_NONBLOCK);
        return fd >= 0 || errno != ENXIO;
    }, 20000);
    if (fd < 0) return false;
    static const char kConfig[] = "[TSEnable]\n";
    // The size less one leaves out the terminating NUL: 11 bytes are sent.
    bool ok = write(fd, kConfig, sizeof kConfig - 1) == static_cast<ssize_t>(sizeof kConfig - 1);
    close(fd);
    unlink(mPipe.c_str());
    return ok;
}

std::string ProgramRun::out() const { return slurp(mOut); }
std::string ProgramRun::err() const { return slurp(mErr); }

// A snapshot: a thread that ends during the walk may show up as an empty name, and a process
// already gone gives an empty list.
std::vector<std::string> ProgramRun::threads() const {
    std::vector<std::string> names;
    std::string task = "/proc/" + std::to_string(pid()) + "/task";
    DIR* d = opendir(task.c_str());
    if (d == nullptr) return names;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::string name = slurp(task + "/" + e->d_name + "/comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        names.push_back(name);
    }
    closedir(d);
    return names;
}

bool ProgramRun::hasPoolThread() const {
    for (const std::string& t : threads()) {
        if (t.rfind("binder:", 0) == 0) return true;
    }
    return false;
}

}  // namespace connectiontest

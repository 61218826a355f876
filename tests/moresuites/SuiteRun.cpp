/*
 * Starts the suite program in a child process, with its standard output and error going to two
 * temporary files, and returns its exit status and all it printed. The files are read only after
 * the child has ended, so however much it prints, it never blocks on a full pipe.
 */
#include "SuiteRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "ProcessHarness.h"

namespace moresuites {

namespace {

std::string readAll(int fd) {
    std::string s;
    // The child writes through a duplicate of this descriptor and so shares its offset, which is
    // left at the end of the output. Without the rewind the first read would return nothing.
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, size_t(n));
    return s;
}

}  // namespace

SuiteRun SuiteProgramTest::runSuite(const std::string& suite, const std::vector<std::string>& env) {
    char outName[] = "/tmp/moresuites_out_XXXXXX";
    char errName[] = "/tmp/moresuites_err_XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    unlink(outName);
    unlink(errName);
    // Built before the fork: the child only execs.
    std::vector<std::string> vars = {std::string("LD_PRELOAD=") + FASTSLEEP_PATH,
                                     "ASAN_OPTIONS=verify_asan_link_order=0",
                                     "LSAN_OPTIONS=print_suppressions=0:suppressions=" LSAN_SUPPRESSIONS};
    vars.insert(vars.end(), env.begin(), env.end());  // first wins
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        if (v.rfind("LD_PRELOAD=", 0) != 0 && v.rfind("ASAN_OPTIONS=", 0) != 0 &&
            v.rfind("LSAN_OPTIONS=", 0) != 0) {
            vars.push_back(v);
        }
    }
    lumo::test::ProgramExec program(LUMOAUTOTEST_BIN, {suite}, nullptr, vars);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        program.exec();
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    SuiteRun r;
    // A child ended by a signal gives -1; 127 is also what a failed exec gives.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = readAll(outFd);
    r.err = readAll(errFd);
    close(outFd);
    close(errFd);
    return r;
}

std::string notice(const std::string& text) { return "\33[1;33m[KEMT]" + text + "\33[m \n"; }

}  // namespace moresuites

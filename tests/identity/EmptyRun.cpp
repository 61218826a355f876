/*
 * Runs lumoautotest once on an INI file that enables no suite, and returns its exit status with
 * both output streams. runEmpty prepares the INI file, puts the launcher's words before the
 * program's, and reads the output files only after the child has ended. asUid builds a launcher
 * that starts this same test binary again in the as_uid role, which changes identity and then
 * replaces itself with the program.
 */
#include "EmptyRun.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <fstream>
#include <sstream>

#include "ProcessHarness.h"

extern char** environ;

// argv[1]: a uid; runs argv[2] with the rest of the arguments as that uid
// (and as its own group, with no others).
LUMO_CHILD_ROLE(as_uid) {
    if (argc < 3) return 126;
    auto id = static_cast<uid_t>(strtoul(argv[1], nullptr, 10));
    // The uid changes last: once root is given up, the process may no longer change its groups.
    if (setgroups(0, nullptr) != 0 || setresgid(id, id, id) != 0 || setresuid(id, id, id) != 0) {
        perror("as_uid");
        return 126;
    }
    lumo::test::ProgramExec(argv[2], std::vector<std::string>(argv + 3, argv + argc), environ).exec();
    perror("execv");
    return 127;
}

namespace identitytest {

std::vector<std::string> asUid(const std::string& uid) {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = '\0';
    return {exe, "--lumo-child", "as_uid", uid};
}

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

constexpr char kConfig[] = "[TSEnable]\n";  // no suite

EmptyRun runEmpty(const std::string& base, const std::vector<std::string>& launcher,
                  const std::function<void()>& whileConnected) {
    const std::string ini = base + ".ini";
    // A file left from an earlier run would make mkfifo fail.
    unlink(ini.c_str());
    if (whileConnected) {
        mkfifo(ini.c_str(), 0600);
    } else {
        std::ofstream out(ini);
        out << kConfig;
    }
    // The umask can narrow the mode given at creation, and a program running as another uid must
    // still be able to open the file.
    chmod(ini.c_str(), 0666);
    std::vector<std::string> words = launcher;
    words.insert(words.end(), {LUMOAUTOTEST_BIN, ini, "1"});
    const lumo::test::ChildIo io{
        {std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + LSAN_SUPPRESSIONS},
        base + ".out", base + ".err"};
    auto child = lumo::test::ChildProcess::exec(
        words[0], std::vector<std::string>(words.begin() + 1, words.end()), io);
    if (whileConnected) {
        whileConnected();
        int fd = -1;
        // ENXIO until the program opens the reading end.
        lumo::test::waitUntil([&] {
            fd = open(ini.c_str(), O_WRONLY | O_NONBLOCK);
            return fd >= 0 || errno != ENXIO;
        }, 20000);
        if (fd >= 0) {
            if (write(fd, kConfig, sizeof kConfig - 1) < 0) perror("write");
            // Closing the only writing end gives the program end of file, which completes its read
            // of the INI text.
            close(fd);
        }
    }
    EmptyRun run;
    run.status = child->wait(30000);
    run.out = slurp(base + ".out");
    run.err = slurp(base + ".err");
    return run;
}

size_t countEndingIn(const std::vector<std::string>& lines, const std::string& suffix) {
    size_t n = 0;
    for (const std::string& l : lines) n += endsWith(l, suffix);
    return n;
}

}  // namespace identitytest

#include "EmptyRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fstream>
#include <sstream>

#include "ProcessHarness.h"

namespace identitytest {

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

constexpr char kConfig[] = "[TSEnable]\n";  // no suite

EmptyRun runEmpty(const std::string& base, const std::string& launcher,
                  const std::function<void()>& whileConnected) {
    const std::string ini = base + ".ini";
    unlink(ini.c_str());
    if (whileConnected) {
        mkfifo(ini.c_str(), 0600);
    } else {
        std::ofstream out(ini);
        out << kConfig;
    }
    chmod(ini.c_str(), 0666);
    std::string cmd = std::string("LSAN_OPTIONS='print_suppressions=0:suppressions=") +
                      LSAN_SUPPRESSIONS + "' exec " + launcher + " '" + LUMOAUTOTEST_BIN + "' '" +
                      base + ".ini' 1 > '" + base + ".out' 2> '" + base + ".err'";
    auto child = lumo::test::ChildProcess::exec("/bin/sh", {"-c", cmd});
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

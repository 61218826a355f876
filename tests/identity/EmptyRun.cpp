#include "EmptyRun.h"

#include <sys/stat.h>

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

EmptyRun runEmpty(const std::string& base, const std::string& launcher) {
    {
        std::ofstream ini(base + ".ini");
        ini << "[TSEnable]\n";
    }
    chmod((base + ".ini").c_str(), 0644);
    std::string cmd = std::string("LSAN_OPTIONS='print_suppressions=0:suppressions=") +
                      LSAN_SUPPRESSIONS + "' exec " + launcher + " '" + LUMOAUTOTEST_BIN + "' '" +
                      base + ".ini' 1 > '" + base + ".out' 2> '" + base + ".err'";
    auto child = lumo::test::ChildProcess::exec("/bin/sh", {"-c", cmd});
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

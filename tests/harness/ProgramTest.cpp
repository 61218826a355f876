// The real lumoautotest program: command line, output lines, exit statuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "HarnessTestSupport.h"

#ifndef LUMOAUTOTEST_BIN
#error "LUMOAUTOTEST_BIN must name the program under test"
#endif

namespace {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

Result runProgram(const std::vector<std::string>& args) {
    char outName[] = "/tmp/harness_prog_out_XXXXXX";
    char errName[] = "/tmp/harness_prog_err_XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    unlink(outName);
    unlink(errName);
    Result r;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        std::vector<char*> argv;
        std::string bin = LUMOAUTOTEST_BIN;
        argv.push_back(&bin[0]);
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = readFd(outFd);
    r.err = readFd(errFd);
    close(outFd);
    close(errFd);
    return r;
}

std::string escape(const std::string& s) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(s, special, R"(\$&)");
}
std::string notice(const std::string& text) {
    return escape("\33[1;33m[KEMT]" + text + "\33[m \n");
}
std::string notices(const std::string& config, const std::string& m, const std::string& name) {
    return notice("ConfigName:" + config + "\n") + notice("mode:" + m + " \n") + notice("TestsuitName:" + name + "\n");
}
// Line number and source path are left open.
std::string errorLine(const std::string& func, const std::string& text) {
    return escape("\33[0;32;31m[KEMT][Error][" + func + ":") + "[0-9]+ \\([^)\n]*\\)\\]" + escape(text + "\33[m \n");
}

std::string testName(const std::string& what) {
    std::string n;
    for (char ch : what) n += isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
}

const std::string kEmptyRun = "[TestCaseCount]:0 \n[KEMT][Testend]\n";

struct Case {
    const char* what;
    std::vector<std::string> args;  // "@ini" stands for an INI file, "@missing" for an absent one
    int status;
    std::string out;
    std::string errPattern;  // whole standard error
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class ProgramTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramTest, CommandLine) {
    const Case& c = GetParam();
    TempDir dir;
    const std::string ini = dir.write("config.ini", "[TSEnable]\nTestSuite_TV_LUMO = 1\n");
    const std::string missing = dir.file("missing.ini");
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "@ini" ? ini : a == "@missing" ? missing : a);
    std::string pattern = c.errPattern;
    pattern = std::regex_replace(pattern, std::regex("@ini"), escape(ini));
    pattern = std::regex_replace(pattern, std::regex("@missing"), escape(missing));

    const Result r = runProgram(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_TRUE(std::regex_match(r.err, std::regex(pattern))) << "stderr: " << r.err << "\npattern: " << pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramTest,
    ::testing::Values(
        Case{"no argument runs all", {}, 0, kEmptyRun, notices("(null)", "0", "(null)")},
        Case{"three arguments run all", {"a", "b", "c"}, 0, kEmptyRun, notices("(null)", "0", "(null)")},
        Case{"unknown name", {"TestSuite_Nope"}, 1, "",
             notices("(null)", "0", "TestSuite_Nope") + errorLine("testRun", "Can't find TestSuite_Nope, Please check\n")},
        Case{"mode 2", {"@ini", "2"}, 0, kEmptyRun, notices("@ini", "2", "(null)")},
        Case{"mode 0", {"@ini", "0"}, 0, kEmptyRun, notices("@ini", "0", "(null)")},
        Case{"mode -1", {"@ini", "-1"}, 0, kEmptyRun, notices("@ini", "-1", "(null)")},
        Case{"non-number mode is 0", {"@ini", "abc"}, 0, kEmptyRun, notices("@ini", "0", "(null)")},
        Case{"leading blanks, sign, trailing text", {"@ini", "  +1x"}, 0, kEmptyRun, notices("@ini", "1", "(null)")},
        Case{"huge negative mode clamps", {"@ini", "-99999999999"}, 0, kEmptyRun,
             notices("@ini", "-2147483648", "(null)")},
        Case{"mode 3 is invalid", {"@ini", "3"}, 0, "", errorLine("main", "invalid mode")},
        Case{"huge mode is invalid", {"@ini", "99999999999"}, 0, "", errorLine("main", "invalid mode")},
        // Checked before the file is looked at.
        Case{"invalid mode with missing file", {"@missing", "3"}, 0, "", errorLine("main", "invalid mode")},
        // iniparser reports the failed open on its own line first.
        Case{"unloadable file", {"@missing", "1"}, 1, "",
             notices("@missing", "1", "(null)") + "[^\x1b]*" +
                 errorLine("LoadConfig", "Can't find config file, Please check\n")}),
    [](const ::testing::TestParamInfo<Case>& info) { return testName(info.param.what); });

}  // namespace

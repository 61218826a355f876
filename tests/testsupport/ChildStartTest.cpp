// Children started through the harness: arguments, variables set over the
// inherited ones, standard output and error to files, a preload for the
// program. Under a cross build's emulator a program of the build runs through
// it and a host tool (/bin/sh) does not: both rows then fail if either goes
// the wrong way, and a preload that reaches the emulator's own loader shows
// as its complaint on standard error.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProcessHarness.h"

extern char** environ;

namespace {

// Prints its arguments and three variables, one per line.
LUMO_CHILD_ROLE(print_args_and_vars) {
    for (int i = 1; i < argc; ++i) printf("arg %s\n", argv[i]);
    for (const char* name : {"LUMO_CHILD_SET", "LUMO_CHILD_KEPT", "LD_PRELOAD"}) {
        const char* v = getenv(name);
        printf("%s=%s\n", name, v != nullptr ? v : "(unset)");
    }
    fprintf(stderr, "to stderr\n");
    return 7;
}

std::string selfExe() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    buf[n > 0 ? n : 0] = '\0';
    return buf;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ChildStart : public testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lumo-childstart-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        setenv("LUMO_CHILD_SET", "inherited", 1);
        setenv("LUMO_CHILD_KEPT", "kept", 1);
    }
    void TearDown() override {
        unlink((dir + "/out").c_str());
        unlink((dir + "/err").c_str());
        rmdir(dir.c_str());
        unsetenv("LUMO_CHILD_SET");
        unsetenv("LUMO_CHILD_KEPT");
    }
    std::string dir;
};

TEST_F(ChildStart, AHostToolGetsItsArgumentsVariablesAndFiles) {
    auto child = lumo::test::ChildProcess::exec(
        "/bin/sh",
        {"-c", "printf '%s|%s|%s' \"$1\" \"$LUMO_CHILD_SET\" \"$LUMO_CHILD_KEPT\"; printf e >&2; exit 5",
         "sh", "one arg"},
        {{"LUMO_CHILD_SET=over"}, dir + "/out", dir + "/err"});
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->wait(), 5);
    EXPECT_EQ(slurp(dir + "/out"), "one arg|over|kept");
    EXPECT_EQ(slurp(dir + "/err"), "e");
}

TEST_F(ChildStart, AProgramOfTheBuildGetsItsArgumentsVariablesFilesAndPreload) {
    auto child = lumo::test::ChildProcess::exec(
        selfExe(), {"--lumo-child", "print_args_and_vars", "first", "second word"},
        // A sanitized program checks that its runtime is loaded first.
        {{"LUMO_CHILD_SET=over", std::string("LD_PRELOAD=") + FASTSLEEP_PATH,
          "ASAN_OPTIONS=verify_asan_link_order=0"},
         dir + "/out", dir + "/err"});
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->wait(), 7);
    EXPECT_EQ(slurp(dir + "/out"), std::string("arg first\narg second word\nLUMO_CHILD_SET=over\n"
                                               "LUMO_CHILD_KEPT=kept\nLD_PRELOAD=") +
                                       FASTSLEEP_PATH + "\n");
    EXPECT_EQ(slurp(dir + "/err"), "to stderr\n");
}

TEST_F(ChildStart, AForkedChildExecsAProgramOfTheBuild) {
    lumo::test::ProgramExec program(selfExe(), {"--lumo-child", "print_args_and_vars", "x"},
                                    environ, {"LUMO_CHILD_SET=forked"});
    const std::string out = dir + "/out";
    FILE* f = fopen(out.c_str(), "w");
    ASSERT_NE(f, nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fileno(f), 1);
        program.exec();
        _exit(127);
    }
    fclose(f);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    const std::string preload = getenv("LD_PRELOAD") != nullptr ? getenv("LD_PRELOAD") : "(unset)";
    EXPECT_EQ(slurp(out), "arg x\nLUMO_CHILD_SET=forked\nLUMO_CHILD_KEPT=kept\nLD_PRELOAD=" +
                              preload + "\n");
}

}  // namespace

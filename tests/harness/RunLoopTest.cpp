// The run loop with suites pushed into the registry, run in-process.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "CmdLine_LUMO.h"
#include "CmdManager_LUMO.h"
#include "HarnessTestSupport.h"
#include "TestSuite_Base_LUMO.h"

namespace {

// A suite with a scripted outcome. It counts its runs, so a test can tell a suite that was skipped
// from one that ran.
class FakeSuite : public TestSuite_Base_LUMO {
public:
    FakeSuite(const char* name, int32_t result, int32_t count = 0, int32_t raise = 0, const char* owner = nullptr)
        : result_(result), raise_(raise) {
        testSuiteName = name;
        Count = count;
        // Without an owner the default of the base class stays, which the expected lines below
        // spell as NoSettingUser.
        if (owner != nullptr) OwnerName = owner;
    }
    int32_t run() override {
        ++runs;
        // Changes the count during the run, so a total taken before run() would differ from one
        // taken after it.
        Count += raise_;
        return result_;
    }
    int runs = 0;

private:
    int32_t result_;
    int32_t raise_;
};

const std::string kEnd = "[KEMT][Testend]\n";

std::string start(const char* name, int id, const char* owner = "NoSettingUser") {
    return "[KEMT][" + std::string(name) + "][Test Case " + std::to_string(id) + "][" + owner + "][Start]\n";
}
std::string pass(const char* name, int id) {
    return "[KEMT][" + std::string(name) + "][Test Case " + std::to_string(id) + "][Pass][Result]\n";
}
// Unlike the pass line, the fail line ends with the owner.
std::string fail(const char* name, int id, const char* owner = "NoSettingUser") {
    return "[KEMT][" + std::string(name) + "][Test Case " + std::to_string(id) + "][Fail][Result][Owner:" + owner +
           "]\n";
}
std::string count(int n) {
    return "[TestCaseCount]:" + std::to_string(n) + " \n";
}
// A line break belonging to the text comes before the colour reset; the blank and the final line
// break come after it.
std::string notice(const std::string& text) {
    return "\33[1;33m[KEMT]" + text + "\33[m \n";
}
// The three notices expected at the start of a run, in this order. A null config or suite name is
// expected as "(null)".
std::string notices(const char* config, int m, const char* name) {
    return notice(std::string("ConfigName:") + config + "\n") + notice("mode:" + std::to_string(m) + " \n") +
           notice(std::string("TestsuitName:") + name + "\n");
}

// The run loop takes its input from globals: the registry vTestSuite, mode, ConfigName and
// TestsuitName. The fixture resets them around each test so that no setting reaches the next one.
class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ = CmdManagerTestPeer::create();
        // Drops suites that are already registered, so that only those added by the test can run.
        vTestSuite.clear();
        mode = 0;
        ConfigName = nullptr;
        TestsuitName = nullptr;
    }
    void TearDown() override {
        // The registry holds plain pointers into suites_, which is destroyed after this method, so
        // they must go first.
        vTestSuite.clear();
        CmdManagerTestPeer::destroy(manager_);
        ConfigName = nullptr;
        TestsuitName = nullptr;
    }
    // suites_ owns the suite and the registry only points to it. The object stays at its address
    // when the vector grows, so the returned pointer is valid until the fixture ends.
    FakeSuite* add(std::unique_ptr<FakeSuite> s) {
        suites_.push_back(std::move(s));
        vTestSuite.push_back(suites_.back().get());
        return suites_.back().get();
    }
    FakeSuite* add(const char* name, int32_t result, int32_t cnt = 0, int32_t raise = 0, const char* owner = nullptr) {
        return add(std::make_unique<FakeSuite>(name, result, cnt, raise, owner));
    }
    // Stopping before the return loads the text and marks the capture finished, so destroying any
    // copy of it leaves the descriptors alone.
    OutputCapture run() {
        OutputCapture cap;
        manager_->testRun();
        cap.stop();
        return cap;
    }

    CmdManager_LUMO* manager_ = nullptr;
    std::vector<std::unique_ptr<FakeSuite>> suites_;
    TempDir dir_;
};

// A result of 0 fails and any other value used here passes. The total covers failed suites too and
// is read after each run: 2 + 0 + (1 + 3) + 0 = 6.
TEST_F(RunLoopTest, AllSuitesRunInOrderWithCountsAfterRun) {
    add("TestSuite_A", 1, 2);
    add("TestSuite_B", 0);                    // fails, owner never set
    add("TestSuite_C", 2, 1, 3);              // 2 passes; raises Count by 3 during run
    add("TestSuite_D", 0, 0, 0, "Someone");  // failed line carries the owner
    const OutputCapture cap = run();
    EXPECT_EQ(cap.out(), start("TestSuite_A", 1) + pass("TestSuite_A", 1) + start("TestSuite_B", 2) +
                             fail("TestSuite_B", 2) + start("TestSuite_C", 3) + pass("TestSuite_C", 3) +
                             start("TestSuite_D", 4, "Someone") + fail("TestSuite_D", 4, "Someone") + count(6) +
                             kEnd);
    EXPECT_EQ(cap.err(), notices("(null)", 0, "(null)"));
}

TEST_F(RunLoopTest, EmptyRegistryRunsNothing) {
    const OutputCapture cap = run();
    EXPECT_EQ(cap.out(), count(0) + kEnd);
}

// The second suite of the same name would fail and count 9, so running it would change both the
// output and the total. The match gets case id 1 although it stands second in the registry.
TEST_F(RunLoopTest, NameRunsOnlyTheFirstExactMatchWithCaseIdOne) {
    FakeSuite* a = add("TestSuite_A", 1, 1);
    FakeSuite* first = add("TestSuite_Last", 1, 4);
    FakeSuite* dup = add("TestSuite_Last", 0, 9);
    char name[] = "TestSuite_Last";
    // The global points at this local array, which has to live until the run is over; TearDown
    // clears the pointer.
    TestsuitName = name;
    const OutputCapture cap = run();
    EXPECT_EQ(cap.out(), start("TestSuite_Last", 1) + pass("TestSuite_Last", 1) + count(4) + kEnd);
    EXPECT_EQ(cap.err(), notices("(null)", 0, "TestSuite_Last"));
    EXPECT_EQ(a->runs, 0);
    EXPECT_EQ(first->runs, 1);
    EXPECT_EQ(dup->runs, 0);
}

// The match is in the last place, so the search has to reach the end of the registry.
TEST_F(RunLoopTest, NameIsTheLastRegisteredSuite) {
    add("TestSuite_A", 1);
    add("TestSuite_TV_Audio", 0);
    char name[] = "TestSuite_TV_Audio";
    TestsuitName = name;
    EXPECT_EQ(run().out(), start("TestSuite_TV_Audio", 1) + fail("TestSuite_TV_Audio", 1) + count(0) + kEnd);
}

const char* const kErrorPrefix = "\\[KEMT\\]\\[Error\\]\\[";

// The comparison is exact: neither a different case nor a mere prefix selects a suite.
TEST_F(RunLoopTest, UnknownNameExitsOne) {
    struct Case {
        const char* what;
        std::vector<const char*> registered;
        const char* name;
    };
    const Case cases[] = {
        {"no match", {"TestSuite_A", "TestSuite_B"}, "TestSuite_C"},
        {"case differs", {"TestSuite_A"}, "testsuite_a"},
        {"prefix only", {"TestSuite_A"}, "TestSuite_"},
        {"empty registry", {}, "TestSuite_A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes out the suites of the preceding case; suites_ still owns them until the test ends.
        vTestSuite.clear();
        for (const char* n : c.registered) add(n, 1);
        std::string name = c.name;
        TestsuitName = &name[0];
        // The death test runs the statement in a child process, so the exit does not end this
        // program. The pattern is matched against the child's standard error, with line number and
        // source path left open.
        EXPECT_EXIT(manager_->testRun(), ::testing::ExitedWithCode(1),
                    std::string(kErrorPrefix) + "testRun:[0-9]+ \\([^)]*\\)\\]Can't find " + c.name +
                        ", Please check\n");
    }
}

// One configuration file and mode argument, with the suites expected to run. The Exmode values are
// in the order of kSuites and cover suites that do not run as well.
struct ConfigCase {
    const char* what;
    const char* ini;
    const char* modeArg;
    std::vector<const char*> expectedRun;  // in order, case ids from 1
    std::vector<int> expectedExmode;       // per registered suite
};

// Googletest finds this overload by the argument's type and prints the case name instead of raw
// bytes.
void PrintTo(const ConfigCase& c, std::ostream* os) {
    *os << c.what;
}

class ConfigRunTest : public RunLoopTest, public ::testing::WithParamInterface<ConfigCase> {};

const char* const kSuites[] = {"TestSuite_1", "TestSuite_2", "TestSuite_3", "TestSuite_4", "TestSuite_5"};

// In the table a positive mode runs the suites with values from 1 up to the mode, so mode 2 takes
// 1 and 2 but not 3. Modes 0 and -1 run those with a negative value. A value of 0, also given by a
// missing key or a non-number, does not run.
TEST_P(ConfigRunTest, SelectsByValueAndMode) {
    const ConfigCase& c = GetParam();
    // Each suite counts 1, so the expected total equals the number of suites that run.
    for (const char* n : kSuites) add(n, 1, 1);
    std::string path = dir_.write("config.ini", c.ini);
    ConfigName = &path[0];
    // The mode goes through the parser as text, which lets the table include "abc", read as 0.
    mode = AT_ParseMode(c.modeArg);
    const OutputCapture cap = run();

    std::string expectedOut;
    int id = 1;
    for (const char* n : c.expectedRun) {
        expectedOut += start(n, id) + pass(n, id);
        // Ids number only the suites that run: TestSuite_2 and TestSuite_4 get 1 and 2 in the mode
        // 2 case.
        ++id;
    }
    expectedOut += count(static_cast<int>(c.expectedRun.size())) + kEnd;
    EXPECT_EQ(cap.out(), expectedOut);

    std::string expectedErr = notices(path.c_str(), mode, "(null)");
    // One notice is expected per registered suite in registry order, whatever the order of the
    // keys in the file.
    for (size_t i = 0; i < std::size(kSuites); ++i) {
        expectedErr +=
            notice(std::string("TSEnable:") + kSuites[i] + " " + std::to_string(c.expectedExmode[i]) + " \n");
    }
    EXPECT_EQ(cap.err(), expectedErr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfigRunTest,
    ::testing::Values(
        ConfigCase{"only the fifth, value 1, mode 1", "[TSEnable]\nTestSuite_5 = 1\n", "1", {"TestSuite_5"}, {0, 0, 0, 0, 1}},
        ConfigCase{"value 2 above mode 1", "[TSEnable]\nTestSuite_1 = 2\nTestSuite_2 = 1\n", "1", {"TestSuite_2"},
                   {2, 1, 0, 0, 0}},
        ConfigCase{"value -1 with mode 0", "[TSEnable]\nTestSuite_3 = -1\n", "0", {"TestSuite_3"}, {0, 0, -1, 0, 0}},
        ConfigCase{"value -1 with mode -1", "[TSEnable]\nTestSuite_3 = -1\nTestSuite_4 = 1\n", "-1", {"TestSuite_3"},
                   {0, 0, -1, 1, 0}},
        ConfigCase{"mode 2 runs 1 and 2 in order", "[TSEnable]\nTestSuite_4 = 2\nTestSuite_2 = 1\nTestSuite_1 = 3\n",
                   "2", {"TestSuite_2", "TestSuite_4"}, {3, 1, 0, 2, 0}},
        ConfigCase{"all zero", "[TSEnable]\nTestSuite_1 = 0\nTestSuite_2 = 0\nTestSuite_3 = 0\n", "2", {}, {0, 0, 0, 0, 0}},
        ConfigCase{"all missing", "[Other]\nTestSuite_1 = 1\n", "2", {}, {0, 0, 0, 0, 0}},
        ConfigCase{"empty file", "", "2", {}, {0, 0, 0, 0, 0}},
        ConfigCase{"non-number mode is 0", "[TSEnable]\nTestSuite_1 = 1\nTestSuite_2 = -5\n", "abc", {"TestSuite_2"},
                   {1, -5, 0, 0, 0}},
        ConfigCase{"non-number value is 0", "[TSEnable]\nTestSuite_1 = abc\nTestSuite_2 = 1\n", "1", {"TestSuite_2"},
                   {0, 1, 0, 0, 0}},
        ConfigCase{"largest value is above mode 2", "[TSEnable]\nTestSuite_1 = 2147483647\nTestSuite_3 = 2\n", "2",
                   {"TestSuite_3"}, {2147483647, 0, 2, 0, 0}}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) {
        std::string n;
        // Test names may hold only letters, digits and underscores, so "all zero" becomes
        // all_zero. The cast is needed because isalnum is undefined for negative char values.
        for (const char* p = info.param.what; *p != '\0'; ++p) n += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

TEST_F(RunLoopTest, UnloadableConfigExitsOne) {
    add("TestSuite_A", 1);
    // file() only builds the path; nothing creates the file, so loading it fails.
    std::string path = dir_.file("missing.ini");
    ConfigName = &path[0];
    EXPECT_EXIT(manager_->testRun(), ::testing::ExitedWithCode(1),
                std::string(kErrorPrefix) + "LoadConfig:[0-9]+ \\([^)]*\\)\\]Can't find config file, Please check\n");
}

// FakeSuite overwrites the name and the count, so the defaults are read from a suite that adds
// nothing but run().
TEST(SuiteBaseTest, DefaultsOfAnUnchangedSuite) {
    struct Plain : TestSuite_Base_LUMO {
        int32_t run() override { return 1; }
    } plain;
    EXPECT_STREQ(plain.getTestSuiteName(), "TestSuite_Base_LUMO");
    EXPECT_STREQ(plain.OwnerName, "NoSettingUser");
    EXPECT_EQ(plain.getCount(), 0);
    EXPECT_EQ(plain.TimeOut, 0);
    EXPECT_EQ(plain.Exmode, 0);
}

}  // namespace

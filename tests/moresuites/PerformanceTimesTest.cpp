// The performance suite's times on a scripted clock: its own start times come
// from a script, and the TV's unmute stamp of each timed switch is set to the
// start time plus a scripted delay before the suite reads it. What each round
// prints, the averages (integer division of the five rounds) and the verdict
// at each limit, exactly at it and one below it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tvmanager/TvManager.h>

#include "AT_Types_LUMO.h"
#include "HarnessTestSupport.h"
#include "InProcessTvsim.h"
#include "TestSuite_Performance_LUMO.h"

namespace moresuites {

const std::vector<std::string> kTvsimArgs = {"--scan-step-ms", "0"};

namespace {

using Times = std::vector<uint32_t>;

constexpr int32_t kUnmuteCheckPoint = 19;

// The suite with a scripted clock: each getSysTime() answers the next start
// time. While `delays` is set, every pause of the suite after a start time
// sets the TV's unmute stamp to that start time plus its delay.
class ScriptedSuite : public TestSuite_Performance_LUMO {
public:
    unsigned int getSysTime() override {
        EXPECT_LT(calls, clock.size()) << "more clock reads than scripted";
        const uint32_t t = calls < clock.size() ? clock[calls] : 1;
        ++calls;
        return t;
    }
    void stampAfterEachStart(const Times& d) {
        delays = d;
        setSleepHook([this](unsigned int) {
            if (calls == 0 || calls > delays.size()) return;
            android::TvManager::setProfileValue(kUnmuteCheckPoint, 0, clock[calls - 1] + delays[calls - 1]);
        });
    }
    ~ScriptedSuite() override { setSleepHook(nullptr); }

    Times clock;
    Times delays;
    size_t calls = 0;
};

uint64_t sum(const Times& t, size_t first, size_t step) {
    uint64_t s = 0;
    for (size_t i = first; i < t.size(); i += step) s += t[i];
    return s;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
std::string n(uint64_t v) { return std::to_string(v); }

ProgramInfoExt program(int32_t number, int32_t index, KAPI_AVD_VideoStandardType standard, uint8_t no) {
    ProgramInfoExt p;
    p.number = number;
    p.majorNum = uint16_t(number);
    p.minorNum = uint16_t(index + 7);
    p.queryIndex = index;
    p.serviceType = 0;
    p.eVideoStandardType = standard;
    p.u8ProgramNo = no;
    return p;
}

// Start times of ten timed switches; the first one just before the 32-bit
// clock wraps, so that its stamp lies past the wrap.
const Times kStarts = {0xFFFFF000u, 1000000, 1000777, 1001554, 1002331,
                       1003108,     1003885, 1004662, 1005439, 1006216};
// Delays: even entries one direction (sum 11529, average 2305 rounded down
// from 2305.8), odd entries the other (sum 16531, average 3306).
const Times kDelays = {2101, 3102, 2203, 3204, 2305, 3306, 2407, 3408, 2513, 3511};

TEST(PerformanceTimes, ChannelChangeRoundsAveragesAndLimitsOnEachSide) {
    ASSERT_EQ(sum(kDelays, 0, 2) / 5, 2305u);
    ASSERT_EQ(sum(kDelays, 1, 2) / 5, 3306u);
    const std::string atv = "[PERFORMANCE][CHANNELCHANGE][EN_AT_INPUT_SOURCE_ATV]";
    const ProgramInfoExt ntsc = program(4, 2, E_KAPI_VIDEOSTANDARD_NTSC_M, 0);
    const ProgramInfoExt pal = program(3, 1, E_KAPI_VIDEOSTANDARD_PAL_M, 1);
    // (limit into the start program, limit into the end program): the change
    // back to the start is judged by PAL to NTSC, the change to the end by NTSC to PAL.
    const struct {
        uint32_t intoStart, intoEnd;
        bool startPasses, endPasses;
    } rows[] = {
        {2305, 3306, true, true},
        {2304, 3306, false, true},
        {2305, 3305, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.intoStart << " " << row.intoEnd);
        ScriptedSuite suite;
        suite.clock = kStarts;
        suite.m_uint32CriteriaATVPAL2NTSC = row.intoStart;
        suite.m_uint32CriteriaATVNTSC2PAL = row.intoEnd;
        suite.stampAfterEachStart(kDelays);
        OutputCapture out;
        const bool passed = suite.switchChannel(EN_AT_INPUT_SOURCE_ATV, ntsc, pal);
        out.stop();
        const std::string& err = out.err();
        EXPECT_EQ(suite.calls, 10u);
        EXPECT_EQ(passed, row.startPasses && row.endPasses);
        // Each round's time, in order: start program (4.9), then end program (3.8).
        std::string rounds;
        for (size_t i = 0; i < 10; ++i) {
            rounds += noticeLine(atv + (i % 2 == 0 ? "[4.9]" : "[3.8]") + "[TIME][" + n(kDelays[i]) + "]\n");
        }
        EXPECT_TRUE(has(err, rounds)) << err;
        EXPECT_TRUE(has(err, noticeLine(atv + "[End to Start][" + (row.startPasses ? "Success" : "Failed") + "]\n")))
            << err;
        EXPECT_TRUE(has(err, noticeLine(atv + "[Start to End][" + (row.endPasses ? "Success" : "Failed") + "]\n")))
            << err;
        const std::string back = atv + "[E_KAPI_VIDEOSTANDARD_PAL_M TO E_KAPI_VIDEOSTANDARD_NTSC_M][PROGRAM 0]";
        const std::string forth = atv + "[E_KAPI_VIDEOSTANDARD_NTSC_M TO E_KAPI_VIDEOSTANDARD_PAL_M][PROGRAM 1]";
        EXPECT_TRUE(has(err, noticeLine(back + "[AVGTime][2305]\n") +
                                 noticeLine(back + "[Criteria][" + n(row.intoStart) + "]\n")))
            << err;
        EXPECT_TRUE(has(err, noticeLine(forth + "[AVGTime][3306]\n") +
                                 noticeLine(forth + "[Criteria][" + n(row.intoEnd) + "]\n")))
            << err;
    }
}

TEST(PerformanceTimes, SourceChangeRoundsAveragesAndLimitsOnEachSide) {
    const std::string fwd = "[PERFORMANCE][SOURCECHANGE][EN_AT_INPUT_SOURCE_HDMI TO EN_AT_INPUT_SOURCE_YPBPR]";
    const std::string back = "[PERFORMANCE][SOURCECHANGE][EN_AT_INPUT_SOURCE_YPBPR TO EN_AT_INPUT_SOURCE_HDMI]";
    // The change to the end source (YPbPr) is timed first in each round.
    const struct {
        uint32_t toEnd, backToStart;
        bool endPasses, startPasses;
    } rows[] = {
        {2305, 3306, true, true},
        {2304, 3306, false, true},
        {2305, 3305, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.toEnd << " " << row.backToStart);
        ScriptedSuite suite;
        suite.clock = kStarts;
        suite.m_uint32CriteriaHDMI2YPBPR = row.toEnd;
        suite.m_uint32CriteriaYPBPR2HDMI = row.backToStart;
        suite.stampAfterEachStart(kDelays);
        OutputCapture out;
        const bool passed = suite.changeSource(EN_AT_INPUT_SOURCE_HDMI, EN_AT_INPUT_SOURCE_YPBPR);
        out.stop();
        const std::string& err = out.err();
        EXPECT_EQ(suite.calls, 10u);
        EXPECT_EQ(passed, row.endPasses && row.startPasses);
        std::string rounds;
        for (size_t i = 0; i < 10; ++i) rounds += noticeLine((i % 2 == 0 ? fwd : back) + "[TIME][" + n(kDelays[i]) + "]\n");
        EXPECT_TRUE(has(err, rounds)) << err;
        const std::string fwdVerdict = row.endPasses ? noticeLine(fwd + "[PASS]\n") : noticeLine(fwd + "[OVERCRITERIA][FAILED]\n");
        EXPECT_TRUE(has(err, fwdVerdict + noticeLine(fwd + "[AVGTIME][2305]\n") +
                                 noticeLine(fwd + "[CRITERIA][" + n(row.toEnd) + "]\n")))
            << err;
        if (row.startPasses) {
            EXPECT_TRUE(has(err, noticeLine(back + "[PASS]\n") + noticeLine(back + "[AVGTIME][3306]\n")));
        } else {
            EXPECT_TRUE(has(err, "[KEMT]" + back + "[OVERCRITERIA][FAILED]\n"));
            EXPECT_FALSE(has(err, back + "[PASS]"));
        }
        EXPECT_TRUE(has(err, noticeLine(back + "[AVGTIME][3306]\n") +
                                 noticeLine(back + "[CRITERIA][" + n(row.backToStart) + "]\n")))
            << err;
    }
}

// Auto tuning: each round is the clock after the scan less the clock before
// it less 1000 ms, in 32 bits; the average of the five, rounded down, against
// the limit.
TEST(PerformanceTimes, AutoTuningRoundsAverageAndLimitOnEachSide) {
    const Times spans = {1201, 1302, 1403, 1504, 1609};  // sum 7019: 1403.8
    const std::string title = "[PERFORMANCE][AUTOTUNING][EN_AT_INPUT_SOURCE_ATV]";
    for (const uint32_t limit : {1403u, 1402u}) {
        SCOPED_TRACE(limit);
        ScriptedSuite suite;
        for (size_t r = 0; r < 5; ++r) {
            const uint32_t t0 = r == 0 ? 0xFFFFFE00u : uint32_t(500000 + 91 * r);  // round 1 wraps
            suite.clock.push_back(t0);
            suite.clock.push_back(t0 + 1000 + spans[r]);
        }
        suite.m_uint32CriteriaATVScanTime = limit;
        OutputCapture out;
        const bool passed = suite.autoTuningTest(EN_AT_INPUT_SOURCE_ATV);
        out.stop();
        const std::string& err = out.err();
        EXPECT_EQ(suite.calls, 10u);
        EXPECT_EQ(passed, limit >= 1403u);
        for (size_t r = 0; r < 5; ++r) {
            EXPECT_TRUE(has(err, noticeLine(title + "[" + n(r + 1) + "][" + n(spans[r]) + "]\n"))) << err;
        }
        EXPECT_TRUE(has(err, noticeLine(title + "[AVGTIME][1403]\n") + noticeLine(title + "[CRITERIA][" + n(limit) + "]\n")))
            << err;
        EXPECT_EQ(has(err, "[PERFORMANCE][AUTOTUNING][OVERCRITERIA][FAILED]\n"), limit < 1403u) << err;
    }
}

// Round times near 2^32 (a stamp the TV never set) summed without wrapping:
// five rounds of 0x33333334 ms average 0x33333334, not the 4 / 5 = 0 that a
// 32-bit total would give, and fail any real limit.
TEST(PerformanceTimes, HugeRoundTimesAreAveragedWithoutWrapping) {
    const uint32_t huge = 0x33333334u;
    ScriptedSuite suite;
    suite.clock = Times(10, 0);
    for (size_t r = 0; r < 5; ++r) {
        suite.clock[2 * r] = uint32_t(7000 + r);
        suite.clock[2 * r + 1] = uint32_t(7000 + r + 1000 + huge);
    }
    OutputCapture out;
    EXPECT_FALSE(suite.autoTuningTest(EN_AT_INPUT_SOURCE_ATV));
    out.stop();
    EXPECT_TRUE(has(out.err(), "[PERFORMANCE][AUTOTUNING][EN_AT_INPUT_SOURCE_ATV][AVGTIME][" + n(huge) + "]"))
        << out.err();
}

}  // namespace
}  // namespace moresuites

// Log buffer bounds and checksum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HarnessTestSupport.h"

namespace {

// Every test gets its own manager, but the cases inside one test share it and therefore its log
// buffer.
class LogBufferTest : public ::testing::Test {
protected:
    void SetUp() override { m_ = CmdManagerTestPeer::create(); }
    void TearDown() override { CmdManagerTestPeer::destroy(m_); }
    void write(const std::string& s) { CmdManagerTestPeer::writeLog(m_, s.c_str()); }
    // Returns what FlushLog prints. The capture has to be stopped before out() is read, because
    // the text is loaded only then.
    std::string flush() {
        OutputCapture cap;
        CmdManagerTestPeer::flushLog(m_);
        cap.stop();
        return cap.out();
    }
    CmdManager_LUMO* m_ = nullptr;
};

TEST_F(LogBufferTest, AppendsOnlyWhatFitsWithRoomForTheTerminator) {
    struct Case {
        const char* what;
        std::vector<size_t> appends;
        size_t expectedIndex;
    };
    const Case cases[] = {
        {"exactly full", {10239}, 10239},
        {"one more byte after full is dropped", {10239, 1}, 10239},
        {"whole buffer in one append is dropped", {10240}, 0},
        {"fill in pieces", {5000, 5000, 239}, 10239},
        {"piece that overflows is dropped whole, smaller one still fits", {10000, 300, 239}, 10239},
        // A length taken modulo 65536 would append 1 byte here.
        {"length beyond 16 bits is dropped whole", {65537}, 0},
        {"empty text", {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties what the preceding case left in the buffer.
        flush();
        std::string expected;
        char letter = 'a';
        for (size_t n : c.appends) {
            // Each piece has its own letter, so the output shows which pieces were kept.
            const std::string piece(n, letter++);
            write(piece);
            // Models the rule that a piece is kept whole or not at all: after 10000 bytes, 300
            // more would make 10300 and are dropped, while 239 give exactly 10239.
            if (expected.size() + n <= 10239) expected += piece;
        }
        ASSERT_EQ(CmdManagerTestPeer::logIndex(m_), c.expectedIndex);
        const std::string out = flush();
        // The checksum follows the text, so only the front of the output is compared.
        ASSERT_GE(out.size(), 1 + expected.size());
        EXPECT_EQ(out.substr(0, 1 + expected.size()), "\n" + expected);
    }
}

// The checksum is the byte sum modulo 256 without CR and LF: 0x61 + 0x62 gives 0xc3, and three
// bytes of 0xff give 0x2fd, printed as 0xfd.
TEST_F(LogBufferTest, FlushPrintsTextAndChecksumWithoutLineEnds) {
    struct Case {
        const char* what;
        std::vector<std::string> appends;
        std::string expected;
    };
    const Case cases[] = {
        {"empty", {}, "\n0x0\n"},
        {"CR and LF left out", {"ab\r\n"}, "\nab\r\n0xc3\n"},
        {"two appends", {"h", "i"}, "\nhi0xd1\n"},
        {"sum wraps at 256", {"\xff\xff\xff"}, "\n\xff\xff\xff" "0xfd\n"},
        {"sum to exactly 256 prints 0x0", {std::string(2, '\x80')}, "\n\x80\x80" "0x0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& s : c.appends) write(s);
        EXPECT_EQ(flush(), c.expected);
        EXPECT_EQ(CmdManagerTestPeer::logIndex(m_), 0u);
        EXPECT_EQ(flush(), "\n0x0\n");  // emptied
    }
}

}  // namespace

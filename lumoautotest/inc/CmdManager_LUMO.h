// Command manager: registers the suites, selects and runs them, prints the
// result lines. Also carries a log buffer and a named-pipe command receiver.
#pragma once

#include <cstdint>
#include <vector>

class TestSuite_Base_LUMO;

// Registered suites, in registration order.
extern std::vector<TestSuite_Base_LUMO*>& vTestSuite;
// The suite being registered.
extern TestSuite_Base_LUMO* pBase;

class CmdManager_LUMO {
public:
    static CmdManager_LUMO* getInstance();

    // Registers the suites, then runs them through testRun.
    virtual void Start();
    // Creates the command pipe and echoes every command written into it;
    // returns only when the pipe cannot be opened.
    virtual void CmdReceiver();
    // Runs the suite named on the command line, or those the configuration
    // enables, or all; prints the start/result lines, case count and end line.
    virtual void testRun();

    // Loads ConfigName and sets every registered suite's Exmode.
    void LoadConfig();

protected:
    // Appends sLog; a text that does not fit is dropped whole. bInit is unused.
    void WriteLog(const char* sLog, bool bInit);
    // Prints the buffer and its 8-bit checksum on standard output, then empties it.
    void FlushLog();

private:
    friend class CmdManagerTestPeer;

    static constexpr uint32_t kLogBufSize = 10240;

    CmdManager_LUMO();
    virtual ~CmdManager_LUMO();

    // Removes and recreates the command pipe.
    void createPipeFile();

    void runSuite(TestSuite_Base_LUMO* suite, int32_t& caseId);

    static CmdManager_LUMO* m_instance;
    static const char* m_pcPipePath;

    // Declared only; nothing defines or uses them.
    static uint8_t m_u8ReceivedBytes;
    static uint8_t m_u8CmdLine[128];

    uint32_t m_u32LogBufIdx;
    char m_u8LogBuf[kLogBufSize];
    int32_t TestCaseCount;
};

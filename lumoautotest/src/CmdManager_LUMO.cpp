/*
 * Runs the autotest suites and prints their results. Start() creates the suites, stores them in
 * the shared vTestSuite list and calls testRun(), which picks the ones to run from the
 * command-line globals; LoadConfig() must fill Exmode before the config run compares it. A log
 * buffer collects text through WriteLog() until FlushLog() prints and empties it. CmdReceiver() is
 * a separate loop that prints what arrives on a named pipe.
 */
#include "CmdManager_LUMO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <iniparser.h>

#include "AT_Print_LUMO.h"
#include "CmdLine_LUMO.h"
#include "TestSuite_Base_LUMO.h"
#include "TestSuite_ChannelChange_PIP_POP_LUMO.h"
#include "TestSuite_Performance_LUMO.h"
#include "TestSuite_TV_LUMO.h"
#include "TestSuite_WQ_Option_LUMO.h"
#include "TestSuite_TV_Audio.h"
#include "TestSuite_WQ_Picture_LUMO.h"

// Never destroyed: the suites it holds live until the process ends.
std::vector<TestSuite_Base_LUMO*>& vTestSuite = *new std::vector<TestSuite_Base_LUMO*>();
TestSuite_Base_LUMO* pBase = nullptr;

CmdManager_LUMO* CmdManager_LUMO::m_instance = nullptr;
const char* CmdManager_LUMO::m_pcPipePath = "/Customer/testpipe";

namespace {

constexpr size_t kCmdLineSize = 128;

// Passing a null pointer to %s is undefined, and both names stay null when the program gets no
// arguments.
const char* orNull(const char* s) {
    return s != nullptr ? s : "(null)";
}

}  // namespace

CmdManager_LUMO* CmdManager_LUMO::getInstance() {
    if (m_instance == nullptr) {
        m_instance = new CmdManager_LUMO();
    }
    return m_instance;
}

CmdManager_LUMO::CmdManager_LUMO() : m_u32LogBufIdx(0), m_u8LogBuf(), TestCaseCount(0) {}

CmdManager_LUMO::~CmdManager_LUMO() {}

void CmdManager_LUMO::Start() {
    // One line per suite, in run order.
    pBase = new TestSuite_TV_LUMO();
    vTestSuite.push_back(pBase);
    pBase = new TestSuite_Performance_LUMO();
    vTestSuite.push_back(pBase);
    pBase = new TestSuite_ChannelChange_PIP_POP_LUMO();
    vTestSuite.push_back(pBase);
    pBase = new TestSuite_WQ_Option_LUMO();
    vTestSuite.push_back(pBase);
    pBase = new TestSuite_WQ_Picture_LUMO();
    vTestSuite.push_back(pBase);
    pBase = new TestSuite_TV_Audio();
    vTestSuite.push_back(pBase);
    testRun();
}

// A nonzero run() counts as a pass. getCount() is read after the run and added whether the suite
// passed or failed, and caseId moves on by reference so the next suite gets the next number.
void CmdManager_LUMO::runSuite(TestSuite_Base_LUMO* suite, int32_t& caseId) {
    printf("[KEMT][%s][Test Case %d][%s][Start]\n", suite->testSuiteName, caseId, suite->OwnerName);
    const bool passed = suite->run() != 0;
    TestCaseCount += suite->getCount();
    if (passed) {
        printf("[KEMT][%s][Test Case %d][Pass][Result]\n", suite->testSuiteName, caseId);
    } else {
        printf("[KEMT][%s][Test Case %d][Fail][Result][Owner:%s]\n", suite->testSuiteName, caseId,
               suite->OwnerName);
    }
    ++caseId;
}

void CmdManager_LUMO::testRun() {
    int32_t caseId = 1;

    AT_NOTICE("ConfigName:%s\n", orNull(ConfigName));
    AT_NOTICE("mode:%d \n", mode);
    AT_NOTICE("TestsuitName:%s\n", orNull(TestsuitName));

    // A suite name wins over a config file; with neither, the whole list runs. The name must match
    // exactly, including case.
    if (TestsuitName != nullptr) {
        TestSuite_Base_LUMO* found = nullptr;
        for (TestSuite_Base_LUMO* suite : vTestSuite) {
            if (strcmp(TestsuitName, suite->testSuiteName) == 0) {
                found = suite;
                break;
            }
        }
        if (found == nullptr) {
            AT_ERROR("Can't find %s, Please check\n", TestsuitName);
            exit(1);
        }
        runSuite(found, caseId);
    } else if (ConfigName != nullptr) {
        LoadConfig();
        for (TestSuite_Base_LUMO* suite : vTestSuite) {
            // Exmode 0 switches a suite off. With mode 1, a suite set to 1 runs and one set to 2
            // is skipped; with mode 2 both run.
            if (suite->Exmode != 0 && suite->Exmode <= mode) {
                runSuite(suite, caseId);
            }
        }
    } else {
        for (TestSuite_Base_LUMO* suite : vTestSuite) {
            runSuite(suite, caseId);
        }
    }

    printf("[TestCaseCount]:%d \n", TestCaseCount);
    printf("[KEMT][Testend]\n");
}

void CmdManager_LUMO::LoadConfig() {
    dictionary* ini = iniparser_load(ConfigName);
    if (ini == nullptr) {
        AT_ERROR("Can't find config file, Please check\n");
        exit(1);
    }
    for (TestSuite_Base_LUMO* suite : vTestSuite) {
        char key[128];
        // Builds an iniparser section:key name from TSEnable and the suite name; a suite absent
        // from the file gets the default 0 and so does not run.
        snprintf(key, sizeof(key), "%s:%s", "TSEnable", suite->testSuiteName);
        suite->Exmode = iniparser_getint(ini, key, 0);
        AT_NOTICE("%s %d \n", key, suite->Exmode);
    }
    iniparser_freedict(ini);
}

void CmdManager_LUMO::WriteLog(const char* sLog, bool /*bInit*/) {
    const size_t len = strlen(sLog);
    // At least one zero byte always follows the text.
    if (len > kLogBufSize - 1 - m_u32LogBufIdx) {
        return;
    }
    // The text goes in whole or not at all; the index cannot pass kLogBufSize - 1, so the
    // subtraction above does not wrap.
    memcpy(m_u8LogBuf + m_u32LogBufIdx, sLog, len);
    m_u32LogBufIdx += static_cast<uint32_t>(len);
}

void CmdManager_LUMO::FlushLog() {
    printf("\n");
    // Sum of the bytes modulo 256, line breaks left out: "AB" and a newline give 65 + 66 = 131,
    // printed as 0x83.
    uint8_t checksum = 0;
    for (uint32_t i = 0; i < m_u32LogBufIdx; ++i) {
        const uint8_t c = static_cast<uint8_t>(m_u8LogBuf[i]);
        if (c != '\n' && c != '\r') {
            checksum = static_cast<uint8_t>(checksum + c);
        }
    }
    printf("%s", m_u8LogBuf);
    m_u32LogBufIdx = 0;
    memset(m_u8LogBuf, 0, sizeof(m_u8LogBuf));
    printf("0x%x\n", checksum);
}

void CmdManager_LUMO::createPipeFile() {
    // mkfifo() fails on an existing path, so a pipe left from an earlier run is removed first.
    unlink(m_pcPipePath);
    if (mkfifo(m_pcPipePath, 0777) != 0) {
        printf("failed to make autotest fifo \n");
    } else {
        printf("make autotest fifo OK \n");
    }
}

void CmdManager_LUMO::CmdReceiver() {
    createPipeFile();
    // The umask cuts the mode given to mkfifo(); chmod() is not subject to it.
    if (chmod(m_pcPipePath, 0777) != 0) {
        printf("failed to chmode! \n");
    }
    FlushLog();
    printf("Uart Auto Test Start\n");
    printf("######auto test loop start##########\n");

    // Blocks until some process opens the pipe for writing.
    const int fd = open(m_pcPipePath, O_RDONLY);
    if (fd < 0) {
        printf("pipe file open failed! \n");
        printf("AUTO TEST READ FAIL.........Break\n");
        return;
    }

    char readBuf[kCmdLineSize];
    char cmdLine[kCmdLineSize];
    memset(cmdLine, 0, sizeof(cmdLine));
    for (;;) {
        const ssize_t n = read(fd, readBuf, sizeof(readBuf));
        if (n >= 1) {
            memcpy(cmdLine, readBuf, static_cast<size_t>(n));
            // A full read leaves no room for a terminator: print the bytes read.
            printf("get command %.*s\n", static_cast<int>(n), cmdLine);
            memset(cmdLine, 0, sizeof(cmdLine));
        } else {
            // read() returns 0 at once while no writer has the pipe open; the pause keeps the loop
            // from spinning.
            sleep(1);
        }
    }
}

// Helpers of the harness tests: access to the command manager's internals,
// stdout/stderr capture, temporary directories.
#pragma once

#include <string>

#include "CmdManager_LUMO.h"

class CmdManagerTestPeer {
public:
    static CmdManager_LUMO* create() { return new CmdManager_LUMO(); }
    static void destroy(CmdManager_LUMO* m) { delete m; }
    static void writeLog(CmdManager_LUMO* m, const char* s) { m->WriteLog(s, false); }
    static void flushLog(CmdManager_LUMO* m) { m->FlushLog(); }
    static uint32_t logIndex(const CmdManager_LUMO* m) { return m->m_u32LogBufIdx; }
    static const char* pipePath() { return CmdManager_LUMO::m_pcPipePath; }
    static void setPipePath(const char* path) { CmdManager_LUMO::m_pcPipePath = path; }
};

// Redirects file descriptors 1 and 2 into temporary files until stop().
class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();
    void stop();
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    int savedOut_ = -1;
    int savedErr_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string out_;
    std::string err_;
};

// A fresh directory under the test temporary directory, removed with its
// files on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

std::string readFd(int fd);

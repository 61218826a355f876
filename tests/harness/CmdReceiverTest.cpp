// The named-pipe command receiver, on a temporary path.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "HarnessTestSupport.h"

namespace {

// Points the receiver at another path for one scope. path_ keeps the text alive while its pointer
// is in use, and the destructor body puts the saved pointer back before path_ is destroyed.
class PipePathGuard {
public:
    explicit PipePathGuard(const std::string& path) : saved_(CmdManagerTestPeer::pipePath()), path_(path) {
        CmdManagerTestPeer::setPipePath(path_.c_str());
    }
    ~PipePathGuard() { CmdManagerTestPeer::setPipePath(saved_); }

private:
    const char* saved_;
    std::string path_;
};

TEST(CmdReceiverTest, DefaultPipePath) {
    EXPECT_STREQ(CmdManagerTestPeer::pipePath(), "/Customer/testpipe");
}

TEST(CmdReceiverTest, UnopenablePipeReportsAndReturns) {
    TempDir dir;
    // The parent directory is never created, so making, chmodding and opening the pipe all fail.
    PipePathGuard guard(dir.file("no_such_dir/testpipe"));
    CmdManager_LUMO* m = CmdManagerTestPeer::create();
    CmdManagerTestPeer::writeLog(m, "hi");
    OutputCapture cap;
    // Can run inside the test process because the failed open makes it return; with a working pipe
    // it would keep looping, which is why the later tests use a child process.
    m->CmdReceiver();
    cap.stop();
    // The order matters: failing to make or chmod the pipe is reported but does not stop the
    // start-up, and the text logged beforehand comes out after those two lines. Only the failed
    // open ends the run.
    EXPECT_EQ(cap.out(),
              "failed to make autotest fifo \n"
              "failed to chmode! \n"
              "\nhi0xd1\n"
              "Uart Auto Test Start\n"
              "######auto test loop start##########\n"
              "pipe file open failed! \n"
              "AUTO TEST READ FAIL.........Break\n");
    CmdManagerTestPeer::destroy(m);
}

// Runs the receiver in a child process whose standard output is a pipe.
class ReceiverProcess {
public:
    explicit ReceiverProcess(const std::string& path) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            dup2(fds[1], 1);
            // Standard output to a pipe is fully buffered by default, so a short echo would stay
            // in the child and readUntil would time out. Line buffering sends it at each newline.
            setvbuf(stdout, nullptr, _IOLBF, 0);
            // Changes only the child's copy of the setting, so the parent needs no PipePathGuard.
            CmdManagerTestPeer::setPipePath(path.c_str());
            CmdManagerTestPeer::create()->CmdReceiver();
            // Reached only if the receiver returns. _exit keeps the child from going on into the
            // parent's test code or running its exit handlers.
            _exit(3);
        }
        // The parent must drop its write end, or read would never report end of file after the
        // child has died.
        close(fds[1]);
        out_ = fds[0];
    }
    ~ReceiverProcess() {
        // A failed fork leaves -1 here, and kill with -1 would signal every process this one may
        // signal.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }
    // Reads until `text` has arrived (or 10 s passed); returns what came.
    std::string readUntil(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (seen_.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{out_, POLLIN, 0};
            // Wakes at least every 100 ms so that the deadline is checked even when the child
            // stays silent.
            if (poll(&p, 1, 100) > 0) {
                char buf[512];
                const ssize_t n = read(out_, buf, sizeof(buf));
                if (n <= 0) break;
                seen_.append(buf, static_cast<size_t>(n));
            }
        }
        return seen_;
    }
    void forget() { seen_.clear(); }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string seen_;
};

TEST(CmdReceiverTest, EchoesEachCommandExactly) {
    TempDir dir;
    // The receiver has to replace this ordinary file with a pipe, which the S_ISFIFO check below
    // confirms.
    const std::string path = dir.write("testpipe", "a regular file in the way");
    ReceiverProcess receiver(path);
    const std::string startLines =
        "make autotest fifo OK \n\n0x0\nUart Auto Test Start\n######auto test loop start##########\n";
    ASSERT_EQ(receiver.readUntil(startLines), startLines);

    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0777u);

    // Opening for writing blocks until the receiver has the pipe open for reading, so no command
    // is written too early.
    const int w = open(path.c_str(), O_WRONLY);
    ASSERT_GE(w, 0);
    const std::string full(128, 'x');
    // Each command waits for the previous echo so that reads do not merge;
    // the shorter one after a longer shows the line was cleared.
    for (const std::string& cmd : {std::string("hello"), std::string("hi"), full, std::string("ok")}) {
        SCOPED_TRACE(cmd.size());
        // Cleared before the write, since clearing afterwards could throw away an echo that has
        // already arrived.
        receiver.forget();
        ASSERT_EQ(write(w, cmd.data(), cmd.size()), static_cast<ssize_t>(cmd.size()));
        const std::string expected = "get command " + cmd + "\n";
        EXPECT_EQ(receiver.readUntil(expected), expected);
    }
    close(w);
}

TEST(CmdReceiverTest, LongCommandIsEchoedIn128BytePieces) {
    TempDir dir;
    const std::string path = dir.file("testpipe");
    ReceiverProcess receiver(path);
    // Waits until the pipe has been made, as the open below does not create it, and then drops the
    // start-up text so that only echoes are compared.
    receiver.readUntil("loop start##########\n");
    receiver.forget();
    const int w = open(path.c_str(), O_WRONLY);
    ASSERT_GE(w, 0);
    const std::string cmd = std::string(128, 'a') + std::string(72, 'b');
    // The 200 bytes go in with one write, small enough to arrive as a whole, so the first read is
    // filled with 128 bytes and the next gets the remaining 72.
    ASSERT_EQ(write(w, cmd.data(), cmd.size()), static_cast<ssize_t>(cmd.size()));
    const std::string expected = "get command " + std::string(128, 'a') + "\nget command " + std::string(72, 'b') + "\n";
    EXPECT_EQ(receiver.readUntil(expected), expected);
    close(w);
}

}  // namespace

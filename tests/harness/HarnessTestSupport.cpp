/*
 * Points descriptors 1 and 2 at temporary files to collect what a test prints, and makes scratch
 * directories for test input. A capture redirects on construction; stop(), called directly or by
 * the destructor, restores the descriptors and only then fills the strings behind out() and err().
 */
#include "HarnessTestSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

int tempFile() {
    char name[] = "/tmp/harness_capture_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp");
    // The open descriptor keeps the file usable, so no name stays behind in /tmp.
    unlink(name);
    return fd;
}

}  // namespace

std::string readFd(int fd) {
    std::string s;
    // Writing through the duplicated descriptor moved the shared offset to the end.
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof(buf))) > 0) s.append(buf, static_cast<size_t>(n));
    return s;
}

OutputCapture::OutputCapture() {
    fflush(stdout);
    fflush(stderr);
    outFd_ = tempFile();
    errFd_ = tempFile();
    savedOut_ = dup(1);
    savedErr_ = dup(2);
    dup2(outFd_, 1);
    dup2(errFd_, 2);
}

OutputCapture::~OutputCapture() {
    stop();
}

void OutputCapture::stop() {
    // -1 marks a finished capture, which makes a second call harmless.
    if (savedOut_ < 0) return;
    fflush(stdout);
    fflush(stderr);
    dup2(savedOut_, 1);
    dup2(savedErr_, 2);
    close(savedOut_);
    close(savedErr_);
    savedOut_ = savedErr_ = -1;
    out_ = readFd(outFd_);
    err_ = readFd(errFd_);
    close(outFd_);
    close(errFd_);
}

TempDir::TempDir() {
    std::string tmpl = "/tmp/harness_test_XXXXXX";
    if (mkdtemp(&tmpl[0]) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = tmpl;
}

TempDir::~TempDir() {
    if (DIR* d = opendir(path_.c_str())) {
        // rmdir takes only an empty directory.
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") unlink(file(name).c_str());
        }
        closedir(d);
    }
    rmdir(path_.c_str());
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
    const std::string p = file(name);
    std::ofstream(p, std::ios::binary) << content;
    return p;
}

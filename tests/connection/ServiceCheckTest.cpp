// The check with which a case meets an empty service handle.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ServiceConnection.h"

namespace {

// Standard error of `fn`.
template <typename F>
std::string stderrOf(F fn) {
    // mkstemp replaces the X's in place, so the name must be a writable array. After the unlink
    // the file lives on until its last descriptor closes.
    char name[] = "/tmp/service_check_XXXXXX";
    int fd = mkstemp(name);
    unlink(name);
    // Text buffered earlier must go to the real standard error, not into the file.
    fflush(stderr);
    int saved = dup(2);
    dup2(fd, 2);
    fn();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    char buf[512];
    // Descriptor 2 shared this file offset, so it now stands at the end of the text.
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(fd);
    return text;
}

// The expected error line contains this function's name, so renaming it breaks the test below.
bool pictureCase(const android::sp<android::PictureManager>& handle) {
    if (!AT_HAS_SERVICE(handle, "PictureManager")) return false;
    return true;
}

TEST(ServiceCheck, AnEmptyHandleFailsTheCaseWithAnErrorLineNamingTheService) {
    bool result = true;
    std::string err = stderrOf([&] { result = pictureCase(nullptr); });
    EXPECT_FALSE(result);
    EXPECT_EQ(err.rfind("\33[0;32;31m[KEMT][Error][pictureCase:", 0), 0u) << err;
    const std::string tail = "PictureManager service is not connected\n\33[m \n";
    // A shorter text would make the subtraction below wrap around.
    ASSERT_GE(err.size(), tail.size());
    EXPECT_EQ(err.substr(err.size() - tail.size()), tail);
}

}  // namespace

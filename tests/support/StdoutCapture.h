// Captures standard output for a stretch of a test. GoogleTest prints a
// failure to standard output as it happens, so failures raised while the
// capture runs are held back and reported again once the capture is
// released: a failing row still shows its message and its trace.
#pragma once

#include <memory>
#include <string>

namespace lumo::test {

class StdoutCapture {
public:
    StdoutCapture();   // starts capturing
    ~StdoutCapture();  // releases, if take() did not
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Ends the capture and returns what was written; later calls return "".
    std::string take();

private:
    struct Held;
    std::unique_ptr<Held> mHeld;
};

// What `fn` writes to standard output, failures inside it reported as above.
template <typename F>
std::string capturedStdout(F&& fn) {
    StdoutCapture capture;
    fn();
    return capture.take();
}

}  // namespace lumo::test

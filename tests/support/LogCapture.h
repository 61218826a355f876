// Captures the lines written through lumo::logPrint while it is alive.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <lumo/Log.h>

namespace lumo::test {

class LogCapture {
public:
    struct Line {
        int prio;
        std::string tag;
        std::string text;
    };

    LogCapture();   // installs its sink
    ~LogCapture();  // puts the previous sink back
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    // Lines of priority `prio` (e.g. ANDROID_LOG_WARN); any tag when `tag` is empty.
    size_t count(int prio, const std::string& tag = std::string()) const;
    // Lines of priority `prio` and tag `tag` with exactly this text.
    size_t count(int prio, const std::string& tag, const std::string& text) const;
    // Whether a line with exactly this text (and tag, when given) was written.
    bool has(const std::string& text, const std::string& tag = std::string()) const;
    void clear();

private:
    mutable std::mutex mLock;
    std::vector<Line> mLines;
    LogSink mPrevious;
};

using LogLine = LogCapture::Line;

}  // namespace lumo::test

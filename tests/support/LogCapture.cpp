/*
 * Replaces the log sink with one that stores each line, and answers queries about the stored
 * lines. One mutex guards the list, so lines may arrive from other threads during a query. Nested
 * captures must end in reverse order, since each puts back the sink it displaced.
 */
#include "LogCapture.h"

namespace lumo::test {

LogCapture::LogCapture() {
    // The sink holds `this`, so the object must stay in place. Lines are not passed on to the
    // previous sink.
    mPrevious = setLogSink([this](int prio, const std::string& tag, const std::string& text) {
        std::lock_guard<std::mutex> g(mLock);
        mLines.push_back(Line{prio, tag, text});
    });
}

LogCapture::~LogCapture() { setLogSink(std::move(mPrevious)); }

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard<std::mutex> g(mLock);
    // Returns a copy, which the caller can walk without the lock.
    return mLines;
}

size_t LogCapture::count(int prio, const std::string& tag) const {
    std::lock_guard<std::mutex> g(mLock);
    size_t n = 0;
    for (const Line& l : mLines)
        if (l.prio == prio && (tag.empty() || l.tag == tag)) ++n;
    return n;
}

size_t LogCapture::count(int prio, const std::string& tag, const std::string& text) const {
    std::lock_guard<std::mutex> g(mLock);
    size_t n = 0;
    for (const Line& l : mLines)
        if (l.prio == prio && l.tag == tag && l.text == text) ++n;
    return n;
}

bool LogCapture::has(const std::string& text, const std::string& tag) const {
    std::lock_guard<std::mutex> g(mLock);
    for (const Line& l : mLines)
        if (l.text == text && (tag.empty() || l.tag == tag)) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> g(mLock);
    mLines.clear();
}

}  // namespace lumo::test

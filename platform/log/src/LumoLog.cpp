/*
 * Formats each line once, gives it to the installed sink, then writes it to liblog. One mutex
 * guards both replacing and calling the sink; it is not recursive, so a sink that logged would
 * block on itself.
 */
#include <lumo/Log.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include <log/log.h>

namespace lumo {
namespace {
std::mutex& sinkLock() {
    static std::mutex m;
    return m;
}
LogSink& sinkSlot() {
    static LogSink s;
    return s;
}
}  // namespace

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> g(sinkLock());
    LogSink old = std::move(sinkSlot());
    sinkSlot() = std::move(sink);
    return old;
}

int logPrint(int prio, const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    // The measuring pass uses up ap, so formatting needs its own copy.
    va_list ap2;
    va_copy(ap2, ap);
    int n = vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string text;
    // For "%d" with 42, n is 2 and the buffer holds 3 bytes. A formatting error or empty result
    // leaves the text empty.
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        vsnprintf(buf.data(), buf.size(), fmt, ap2);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(ap2);
    {
        // Called under the lock, so a sink is never called once setLogSink has replaced it.
        std::lock_guard<std::mutex> g(sinkLock());
        if (sinkSlot()) sinkSlot()(prio, tag ? tag : "", text);
    }
    return __android_log_write(prio, tag, text.c_str());
}

}  // namespace lumo

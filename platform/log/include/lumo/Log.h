// The one entry through which our code writes to the system log. It formats
// the line, hands it to a sink when one is installed (tests capture log lines
// that way) and always passes it on to liblog.
#pragma once

#include <functional>
#include <string>

namespace lumo {

using LogSink = std::function<void(int prio, const std::string& tag, const std::string& text)>;

// Installs `sink` (empty to remove); returns the previous one. Thread-safe:
// once it returns, the previous sink is no longer running nor called again.
// Sinks run one at a time and must not log.
LogSink setLogSink(LogSink sink);

int logPrint(int prio, const char* tag, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace lumo

// The operations and arguments tvsim's services received, per service, in
// order of arrival: "setAspectRatio 8", "programUp 1", ... Tests read it in
// their own process (CallLog::instance().calls(...)) or, across processes,
// from tvsim's --log-calls lines ("tvsim: call PictureManager setAspectRatio 8").
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include <utils/String8.h>

namespace tvsim {

class CallLog {
public:
    static CallLog& instance();

    // Keeps the latest kKeptPerService calls of each service.
    static constexpr size_t kKeptPerService = 4096;

    void record(const std::string& service, const std::string& call);
    std::vector<std::string> calls(const std::string& service) const;
    void clear();
    // Gets every call as it is recorded: (service, call).
    void setSink(std::function<void(const std::string&, const std::string&)> sink);

private:
    mutable std::mutex mLock;
    std::map<std::string, std::deque<std::string>> mCalls;
    std::function<void(const std::string&, const std::string&)> mSink;
};

namespace calllog {

// Numbers in decimal (bools 0 and 1), texts as they are, other values "_".
template <typename T>
void appendArg(std::string& line, const T& v) {
    line += ' ';
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        line += v ? "1" : "0";
    } else if constexpr (std::is_enum_v<U>) {
        line += std::to_string(static_cast<long long>(v));
    } else if constexpr (std::is_integral_v<U>) {
        line += std::to_string(static_cast<long long>(v));
    } else if constexpr (std::is_floating_point_v<U>) {
        line += std::to_string(v);
    } else if constexpr (std::is_same_v<U, android::String8>) {
        line += v.c_str();
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        line += v != nullptr ? v : "";
    } else if constexpr (std::is_same_v<U, std::string>) {
        line += v;
    } else {
        line += '_';
    }
}

}  // namespace calllog

// Records "op arg1 arg2 ..." for `service`.
template <typename... Args>
void logCall(const char* service, const char* op, const Args&... args) {
    std::string line = op;
    (calllog::appendArg(line, args), ...);
    CallLog::instance().record(service, line);
}

}  // namespace tvsim

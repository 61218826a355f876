/*
 * Holds one process-wide call log with a bounded queue per service behind a single mutex, and
 * hands each new entry to an optional sink.
 */
#include "CallLog.h"

namespace tvsim {

CallLog& CallLog::instance() {
    static CallLog log;
    return log;
}

void CallLog::record(const std::string& service, const std::string& call) {
    std::lock_guard<std::mutex> l(mLock);
    std::deque<std::string>& calls = mCalls[service];
    calls.push_back(call);
    if (calls.size() > kKeptPerService) calls.pop_front();
    if (mSink) mSink(service, call);  // under the lock: lines in the order recorded
}

std::vector<std::string> CallLog::calls(const std::string& service) const {
    std::lock_guard<std::mutex> l(mLock);
    auto it = mCalls.find(service);
    if (it == mCalls.end()) return {};
    return {it->second.begin(), it->second.end()};
}

void CallLog::clear() {
    std::lock_guard<std::mutex> l(mLock);
    mCalls.clear();
}

// The sink runs with mLock held, so it must not call back into the log: the mutex is not
// recursive.
void CallLog::setSink(std::function<void(const std::string&, const std::string&)> sink) {
    std::lock_guard<std::mutex> l(mLock);
    mSink = std::move(sink);
}

}  // namespace tvsim

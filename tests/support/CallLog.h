// What a service double saw: each call as "name(arg,...)", bools as
// true/false, strings quoted, every other value as an integer.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <utils/String8.h>

namespace lumo::test {

class CallLog {
public:
    std::vector<std::string> seen;
    std::string last() const { return seen.empty() ? std::string() : seen.back(); }

    template <typename... A>
    void rec(const char* name, const A&... a) {
        std::ostringstream os;
        os << name << '(';
        bool first = true;
        [[maybe_unused]] auto one = [&](const auto& v) {
            if (!first) os << ',';
            first = false;
            show(os, v);
        };
        (one(a), ...);
        os << ')';
        seen.push_back(os.str());
    }

private:
    static void show(std::ostream& os, bool v) { os << (v ? "true" : "false"); }
    static void show(std::ostream& os, const android::String8& v) {
        os << '"' << v.c_str() << '"';
    }
    template <typename T>
    static void show(std::ostream& os, const T& v) {
        os << static_cast<long long>(v);
    }
};

}  // namespace lumo::test

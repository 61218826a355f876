// lumoautotest run with no suite enabled: it connects the eleven services,
// runs nothing and stops; its output in files beside the socket directory's.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace identitytest {

const std::string kRunEnd = "[TestCaseCount]:0 \n[KEMT][Testend]\n";

struct EmptyRun {
    int status = -1;
    std::string out, err;
};

// A launcher (for runEmpty) that runs the program as `uid`.
std::vector<std::string> asUid(const std::string& uid);

// `launcher` goes before the program on its command line (e.g. asUid());
// the run's files are named after `base`. With
// `whileConnected`, the INI file is a named pipe: the program, connected,
// waits for it while `whileConnected` runs.
EmptyRun runEmpty(const std::string& base, const std::vector<std::string>& launcher = {},
                  const std::function<void()>& whileConnected = nullptr);

inline bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// tvsim's trace lines ending in `suffix` (" CONNECT").
size_t countEndingIn(const std::vector<std::string>& lines, const std::string& suffix);

}  // namespace identitytest

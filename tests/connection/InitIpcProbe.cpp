// Runs initIPC alone and reports what it left: its result, which of the
// eleven handles it filled (in connection order) and whether the binder
// thread pool runs. For the connection tests, against tvsim.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ServiceConnection.h"

namespace {

bool poolRuns() {
    DIR* d = opendir("/proc/self/task");
    if (d == nullptr) return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        found = found || name.rfind("binder:", 0) == 0;
    }
    closedir(d);
    return found;
}

}  // namespace

int main() {
    const int result = initIPC();
    fflush(stdout);
    const bool held[] = {
        pPipManager != nullptr,     pScanManagerImpl != nullptr,        pTvManager != nullptr,
        pPlayerImpl != nullptr,     pChannelManager != nullptr,         pTimerManager != nullptr,
        pPictureManager != nullptr, pDatabaseManager != nullptr,        pParentalcontrolManager != nullptr,
        pAudioManager != nullptr,   pSubtitleManager != nullptr,
    };
    usleep(200 * 1000);  // a pool that was started has named its thread by now
    std::string marks;
    for (bool h : held) marks += h ? '1' : '0';
    fprintf(stderr, "initIPC %d held %s pool %d\n", result, marks.c_str(), poolRuns() ? 1 : 0);
    finalizeIPC();
    return 0;
}

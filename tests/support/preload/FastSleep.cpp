// Preloaded into the test program: sleep(n) lasts n times
// LUMO_FAST_SLEEP_MS milliseconds (10 when unset), so suites paced in whole
// seconds run in a test's time. Nothing else is changed.
#include <time.h>
#include <unistd.h>

#include <cstdlib>

extern "C" unsigned int sleep(unsigned int seconds) {
    long ms = 10;
    if (const char* env = getenv("LUMO_FAST_SLEEP_MS")) ms = strtol(env, nullptr, 10);
    if (ms < 0) ms = 0;
    const long long total = static_cast<long long>(seconds) * ms;
    timespec ts{static_cast<time_t>(total / 1000), static_cast<long>(total % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
    return 0;
}

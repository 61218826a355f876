// tvsim: publishes simulated TV middleware services with the service manager
// and serves them until it is killed or told to exit.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>

#include "CallLog.h"
#include "EventSender.h"
#include "Model.h"
#include "Publisher.h"
#include "Services.h"

using namespace android;

namespace {

// The stream is a parameter because the same text goes to standard output for --help and to
// standard error after a bad argument.
void usage(FILE* out) {
    fprintf(out,
            "usage: tvsim [options]\n"
            "  --without NAME    leave service NAME unpublished (short or published name;\n"
            "                    repeatable)\n"
            "  --exit-after MS   exit MS milliseconds after publishing\n"
            "  --exit-on-eof     exit when standard input reaches its end\n"
            "  --switch-ms MS    time a source switch takes (default 150)\n"
            "  --trace           print each CONNECT and DISCONNECT on standard output\n"
            "  --log-calls       print each call a service receives (\"call SERVICE OP ARGS\")\n"
            "  --fail-set-country  the player's setCountry answers false\n"
            "  --withhold-scan-end the event ending a scan never reaches a player client\n"
            "  --greet-scan-clients MS  send each scan client one event MS ms after it\n"
            "                    connects; traces whether it was delivered\n"
            "  --country-code C  getCountryCode answers C whatever the country\n"
            "  --scan-step-ms MS start delay and step of a scan run (default 100 and 70)\n"
            "  --scan-end-first  a scan's end event comes before its start call returns\n"
            "  --dtv-route SLOT  getCurrentDtvRoute answers SLOT (default 0)\n"
            "  --suite-signals   the scans also find the digital service 5.1 and analogue\n"
            "                    programs on the ATV suite's test frequencies\n"
            "  --list            print the services and exit\n");
}

// Accepts a whole decimal number from 0 to 86400000 and leaves *out alone on failure, so a default
// there survives. "150" gives 150; "", "15x" and "-1" are refused.
bool parseInt(const char* s, int* out) {
    char* end = nullptr;
    long v = strtol(s, &end, 10);
    // end == s means no digit was read, and a character left at end means trailing text. A number
    // too large for long comes back from strtol as LONG_MAX, which the upper bound turns down as
    // well.
    if (end == s || *end != '\0' || v < 0 || v > 86400000) return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::set<std::string> without;
    tvsim::Options options;
    // -1 stands for no time limit. parseInt refuses negative numbers, so the option cannot produce
    // it, and 0 remains a real request.
    int exitAfterMs = -1;
    int dtvRoute = 0;
    bool exitOnEof = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends as an
        // unknown option with status 2.
        bool hasValue = i + 1 < argc;
        if (arg == "--without" && hasValue) {
            without.insert(argv[++i]);
        } else if (arg == "--exit-after" && hasValue) {
            if (!parseInt(argv[++i], &exitAfterMs)) return usage(stderr), 2;
        } else if (arg == "--switch-ms" && hasValue) {
            if (!parseInt(argv[++i], &options.switchMs)) return usage(stderr), 2;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--log-calls") {
            tvsim::CallLog::instance().setSink([](const std::string& service, const std::string& call) {
                printf("tvsim: call %s %s\n", service.c_str(), call.c_str());
                // Standard output is block buffered when it is a pipe, so without the flush a
                // reader would see calls late and _exit would drop them.
                fflush(stdout);
            });
        } else if (arg == "--fail-set-country") {
            options.failSetCountry = true;
        } else if (arg == "--withhold-scan-end") {
            options.withholdScanEnd = true;
        } else if (arg == "--country-code" && hasValue) {
            options.countryCodeSet = true;
            options.countryCode = argv[++i];
        } else if (arg == "--scan-step-ms" && hasValue) {
            if (!parseInt(argv[++i], &options.scanStepMs)) return usage(stderr), 2;
        } else if (arg == "--dtv-route" && hasValue) {
            if (!parseInt(argv[++i], &dtvRoute)) return usage(stderr), 2;
        } else if (arg == "--suite-signals") {
            options.suiteSignals = true;
        } else if (arg == "--scan-end-first") {
            options.scanEndFirst = true;
        } else if (arg == "--greet-scan-clients" && hasValue) {
            if (!parseInt(argv[++i], &options.greetScanClientsMs)) return usage(stderr), 2;
        } else if (arg == "--exit-on-eof") {
            exitOnEof = true;
        } else if (arg == "--list") {
            for (const tvsim::ServiceEntry& e : tvsim::serviceList()) {
                printf("%s %s\n", e.shortName, e.name);
            }
            // The list is printed during parsing, before a service manager is needed; options
            // after --list are not looked at.
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else {
            fprintf(stderr, "tvsim: unknown option %s\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }

    ProcessState::self();
    static tvsim::Model model;
    // Set before anything is published, so no client can read the default route first.
    model.tv.dtvRoute = dtvRoute;
    static tvsim::EventSender events;
    tvsim::ServiceContext context{model, events, options};

    sp<IServiceManager> sm = defaultServiceManager();
    if (sm == nullptr) {
        fprintf(stderr, "tvsim: no service manager\n");
        return 1;
    }
    static sp<tvsim::Publisher> publisher = new tvsim::Publisher();
    for (const tvsim::ServiceEntry& e : tvsim::serviceList()) {
        // Either name of a service matches; a name that matches none changes nothing.
        if (without.count(e.shortName) != 0 || without.count(e.name) != 0) continue;
        status_t st = publisher->publish(e.name, e.make(context));
        // One failure ends the whole program instead of leaving it to serve a partial set.
        if (st != NO_ERROR) {
            fprintf(stderr, "tvsim: cannot publish %s (%d)\n", e.name, st);
            return 1;
        }
    }

    // From here pool threads answer binder calls while this thread carries on.
    ProcessState::self()->startThreadPool();
    publisher->keepPublished();
    if (exitAfterMs >= 0) {
        std::thread([exitAfterMs] {
            usleep(static_cast<useconds_t>(exitAfterMs) * 1000);
            // _exit skips static destructors, so the model, the event sender and the publisher are
            // not torn down while binder threads may still be using them.
            _exit(0);
        }).detach();
    }
    if (exitOnEof) {
        std::thread([] {
            char buf[64];
            // Input is read and thrown away. End of file gives 0 and a read error a negative
            // number; both end the loop and then the process.
            while (read(STDIN_FILENO, buf, sizeof(buf)) > 0) {
            }
            _exit(0);
        }).detach();
    }
    // Printed after each wanted service is published, so a parent process can wait for this line
    // before it connects.
    printf("tvsim: ready\n");
    fflush(stdout);
    // The main thread serves calls too, which also keeps the process alive.
    IPCThreadState::self()->joinThreadPool();
    return 0;
}

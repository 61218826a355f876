// What a service of tvsim is given, and the list of services.
#pragma once

#include <string>
#include <vector>

#include <binder/IBinder.h>

#include "EventSender.h"
#include "Model.h"

namespace tvsim {

struct Options {
    int switchMs = 150;  // how long a source switch takes before the unmute
    bool trace = false;  // print connection traces on standard output
    bool failSetCountry = false;   // the player's setCountry answers false
    bool withholdScanEnd = false;  // the event that ends a scan never reaches a player client
    int greetScanClientsMs = -1;   // >= 0: each scan client gets one event this long after connecting
    bool countryCodeSet = false;   // getCountryCode answers countryCode whatever the country
    std::string countryCode;
    int scanStepMs = -1;           // >= 0: start delay and step of a scan run
    bool scanEndFirst = false;     // a scan's end event comes before its start call returns
    bool suiteSignals = false;     // the scans also find the suites' captioned service and test frequencies
};

struct ServiceContext {
    Model& model;
    EventSender& events;
    const Options& options;
};

// Makes the connection interface (the BnXService) that tvsim publishes.
using ServiceFactory = android::sp<android::IBinder> (*)(ServiceContext& context);

struct ServiceEntry {
    const char* shortName;  // for --without, e.g. "TvManager"
    const char* name;       // published name, e.g. "tarvo.TvManager"
    ServiceFactory make;
};

const std::vector<ServiceEntry>& serviceList();

// With --trace: prints "tvsim: " and the line on standard output, flushed.
void trace(const ServiceContext& context, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace tvsim

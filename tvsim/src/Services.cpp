/*
 * Builds the table of services and prints trace lines. ServiceList.h is included twice with
 * different macro definitions: first to declare the factories, then to fill the table with their
 * names and addresses.
 */
#include "Services.h"

#include <cstdarg>
#include <cstdio>

namespace tvsim {

#define TVSIM_SERVICE(shortName, name, factory) \
    android::sp<android::IBinder> factory(ServiceContext& context);
#include "services/ServiceList.h"
#undef TVSIM_SERVICE

const std::vector<ServiceEntry>& serviceList() {
    static const std::vector<ServiceEntry> list = {
#define TVSIM_SERVICE(shortName, name, factory) {#shortName, name, &factory},
#include "services/ServiceList.h"
#undef TVSIM_SERVICE
    };
    return list;
}

void trace(const ServiceContext& context, const char* fmt, ...) {
    if (!context.options.trace) return;
    char line[256];
    va_list ap;
    va_start(ap, fmt);
    // Longer text is cut to 255 characters plus the terminator.
    vsnprintf(line, sizeof(line), fmt, ap);
    va_end(ap);
    printf("tvsim: %s\n", line);
    fflush(stdout);
}

}  // namespace tvsim

// A hand-written interface, compiled (syntax only) by the manual-interface
// tests: refused unless its name is listed or the check is turned off.
#include <binder/IInterface.h>

#ifdef PROBE_LISTED
#define PROBE_NAME "android.utils.IMemoryHeap"
#else
#define PROBE_NAME "tarvo.IProbe"
#endif

namespace android {

class IProbe : public IInterface {
public:
    DECLARE_META_INTERFACE(Probe)
};

class BpProbe : public BpInterface<IProbe> {
public:
    explicit BpProbe(const sp<IBinder>& remote) : BpInterface<IProbe>(remote) {}
};

IMPLEMENT_META_INTERFACE(Probe, PROBE_NAME)

}  // namespace android

/*
 * Client side of the service manager: each call writes the interface token and its arguments into
 * a parcel, transacts on the remote binder and reads the answer back. Lookups turn a failed
 * transaction into null, while addService returns its status. defaultServiceManager() makes the
 * one shared proxy from the process's context object.
 */
#include <binder/IServiceManager.h>

#include <cstdlib>
#include <mutex>

#include <binder/Parcel.h>
#include <binder/ProcessState.h>

namespace android {

namespace {

// More names than any service manager holds: a list past it is not one.
constexpr size_t kMaxListedNames = 1 << 16;

int32_t getServiceWaitMs() {
    // Read once, at the first call, so later changes to the environment have no effect. The value
    // is clamped to 0..60000: "-5" gives 0, "90000" gives 60000, and text that is no number gives
    // 0.
    static const int32_t ms = [] {
        const char* env = getenv("LUMO_BINDER_GETSERVICE_WAIT_MS");
        if (env == nullptr) return 0;
        long v = strtol(env, nullptr, 10);
        return v < 0 ? 0 : (v > 60000 ? 60000 : static_cast<int32_t>(v));
    }();
    return ms;
}

}  // namespace

class BpServiceManager : public BpInterface<IServiceManager> {
public:
    explicit BpServiceManager(const sp<IBinder>& impl) : BpInterface<IServiceManager>(impl) {}

    sp<IBinder> getService(const String16& name) const override {
        Parcel data, reply;
        data.writeInterfaceToken(IServiceManager::getInterfaceDescriptor());
        data.writeString16(name);
        // Besides the transaction code, this trailing wait is what sets the request apart from
        // checkService's.
        data.writeInt32(getServiceWaitMs());
        if (remote()->transact(GET_SERVICE_TRANSACTION, data, &reply) != OK) return nullptr;
        return reply.readStrongBinder();
    }

    sp<IBinder> checkService(const String16& name) const override {
        Parcel data, reply;
        data.writeInterfaceToken(IServiceManager::getInterfaceDescriptor());
        data.writeString16(name);
        if (remote()->transact(CHECK_SERVICE_TRANSACTION, data, &reply) != OK) return nullptr;
        return reply.readStrongBinder();
    }

    status_t addService(const String16& name, const sp<IBinder>& service,
                        bool allowIsolated) override {
        Parcel data, reply;
        data.writeInterfaceToken(IServiceManager::getInterfaceDescriptor());
        data.writeString16(name);
        data.writeStrongBinder(service);
        data.writeInt32(allowIsolated ? 1 : 0);
        status_t st = remote()->transact(ADD_SERVICE_TRANSACTION, data, &reply);
        // A transport failure wins; the reply holds the manager's own status only when the
        // transaction went through.
        return st != OK ? st : reply.readInt32();
    }

    // Page by page: each request asks for the names after the last one seen.
    Vector<String16> listServices() override {
        Vector<String16> out;
        String16 after;
        for (;;) {
            Parcel data, reply;
            data.writeInterfaceToken(IServiceManager::getInterfaceDescriptor());
            data.writeString16(after);
            // A failure on a later page still returns the names gathered so far.
            if (remote()->transact(LIST_SERVICES_TRANSACTION, data, &reply) != OK) return out;
            int32_t n = reply.readInt32();
            if (n <= 0) return out;
            for (int32_t i = 0; i < n && reply.dataAvail() > 0; ++i) {
                String16 name = reply.readString16();
                // In order and bounded, or the list ends here.
                if (!(after < name) || out.size() >= kMaxListedNames) return out;
                out.push(name);
                after = name;
            }
            // The number after the names tells whether more follow; if not 0, the next request
            // starts after the last name added.
            if (reply.readInt32() == 0) return out;
        }
    }
};

IMPLEMENT_META_INTERFACE(ServiceManager, "android.os.IServiceManager")

sp<IServiceManager> defaultServiceManager() {
    // Kept for good: usable during static destruction.
    static std::mutex* lock = new std::mutex;
    static sp<IServiceManager>* sm = new sp<IServiceManager>;
    std::lock_guard<std::mutex> g(*lock);
    // The lock is held across the lookup, so threads racing here share one proxy. A null result is
    // not final: the next call tries again.
    if (*sm == nullptr)
        *sm = interface_cast<IServiceManager>(ProcessState::self()->getContextObject(nullptr));
    return *sm;
}

}  // namespace android

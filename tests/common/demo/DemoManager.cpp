/*
 * Turns calls on three binder interfaces into parcels and back, and offers them to applications
 * through a facade. A proxy method names a code and its arguments; the onTransact case for that
 * code reads them with a typed lambda and writes the lambda's result as the reply, so both ends
 * must change together. The facade is itself the callback stub: events from the service enter
 * through onTransact and go on to the listener. Its operations use the interface held in
 * mDemoManager, which is given up when the service dies. Service handle, death notifier and lock
 * are static and so shared by all facades.
 */
#include "DemoManager.h"

#include <common/LumoWire.h>

namespace android {

// The one place where the codes are named.
namespace {
// FIRST_CALL_TRANSACTION is 1, so these are 1, 2 and 3. The positions are the protocol: an entry
// inserted in the middle would renumber the later ones for only one side if the other is not
// rebuilt.
enum {
    DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
    SET_VOLUME,
    GET_LABEL,
};
// Starts at 1 again; codes of different interfaces may coincide because the token in each request
// names the interface.
enum {
    NOTIFY_CALLBACK = IBinder::FIRST_CALL_TRANSACTION,
    EVENT_TEMPLATE,
};
enum {
    CONNECT = IBinder::FIRST_CALL_TRANSACTION,
};
}  // namespace

// ---- IDemoManager ----
IMPLEMENT_META_INTERFACE(DemoManager, "tarvo.IDemoManager");

BpDemoManager::BpDemoManager(const sp<IBinder>& impl) : BpInterface<IDemoManager>(impl) {}

void BpDemoManager::disconnect() {
    lumo::call(remote(), descriptor, DISCONNECT);
}

bool BpDemoManager::setVolume(uint8_t volume) {
    return lumo::call<bool>(remote(), descriptor, SET_VOLUME, volume);
}

int32_t BpDemoManager::getLabel(int32_t index, String8& label) {
    // Two values come back, so the steps are written out: arguments, send, then reads in the order
    // in which the stub's tuple was written.
    lumo::Transaction t(remote(), descriptor, GET_LABEL);
    t.write(index);
    // The status is not passed on; after a failed send the reads give an empty label and 0.
    t.send();
    t.readInto(label);
    return t.read<int32_t>();
}

// The parameter types of each lambda fix how the request is read and its return value fixes the
// reply. serve() checks the token first and answers -1 without running the lambda if it differs.
status_t BnDemoManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                   uint32_t flags) {
    switch (code) {
        case DISCONNECT:
            return lumo::serve(descriptor, data, reply, [this] { disconnect(); });
        case SET_VOLUME:
            return lumo::serve(descriptor, data, reply,
                               [this](uint8_t volume) { return setVolume(volume); });
        case GET_LABEL:
            return lumo::serve(descriptor, data, reply, [this](int32_t index) {
                // The label is no part of the request, so the implementation starts from an empty
                // one.
                String8 label;
                int32_t result = getLabel(index, label);
                return std::make_tuple(label, result);
            });
        default:
            // No token check on this path: an unknown code is answered by the binder base whatever
            // token it carries.
            return BBinder::onTransact(code, data, reply, flags);
    }
}

// ---- IDemoManagerClient ----
IMPLEMENT_META_INTERFACE(DemoManagerClient, "tarvo.IDemoManagerClient");

BpDemoManagerClient::BpDemoManagerClient(const sp<IBinder>& impl)
    : BpInterface<IDemoManagerClient>(impl) {}

void BpDemoManagerClient::notify(int32_t nEvt, int32_t ext1, int32_t ext2) {
    // Goes out as an ordinary call, not through callOneway, so the service waits until the
    // client's handler has returned.
    lumo::call(remote(), descriptor, NOTIFY_CALLBACK, nEvt, ext1, ext2);
}

void BpDemoManagerClient::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_TEMPLATE, nEvt, ext1, ext2);
}

status_t BnDemoManagerClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                         uint32_t flags) {
    switch (code) {
        case NOTIFY_CALLBACK:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t e, int32_t a, int32_t b) { notify(e, a, b); });
        case EVENT_TEMPLATE:
            return lumo::serve(descriptor, data, reply, [this](int32_t e, int32_t a, int32_t b) {
                PostEvent_Template(e, a, b);
            });
        default:
            // Only this stub logs unknown codes; the two others pass them to the base silently.
            lumo::warnUnknownCode("IDemoManagerClient", code);
            return BBinder::onTransact(code, data, reply, flags);
    }
}

// ---- IDemoManagerService ----
IMPLEMENT_META_INTERFACE(DemoManagerService, "tarvo.IDemoManagerService");

BpDemoManagerService::BpDemoManagerService(const sp<IBinder>& impl)
    : BpInterface<IDemoManagerService>(impl) {}

sp<IDemoManager> BpDemoManagerService::connect(const sp<IDemoManagerClient>& sampleClient) {
    // Sends the client's binder, through which the service can later call back. The binder in the
    // reply becomes the operations interface, or null if the service gave none.
    return lumo::call<sp<IDemoManager>>(remote(), descriptor, CONNECT,
                                        AsBinderWrapper(sampleClient));
}

status_t BnDemoManagerService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                          uint32_t flags) {
    switch (code) {
        case CONNECT:
            return lumo::serve(descriptor, data, reply,
                               [this](const sp<IDemoManagerClient>& client) {
                                   // The reply carries binders, so the interface returned by the
                                   // implementation is converted first; null stays null.
                                   return AsBinderWrapper(connect(client));
                               });
        default:
            return BBinder::onTransact(code, data, reply, flags);
    }
}

// ---- DemoManager ----
Mutex DemoManager::mLock;
sp<IDemoManagerService> DemoManager::mDemoManagerService;
sp<DemoManager::DeathNotifier> DemoManager::mDeathNotifier;

const lumo::ServiceTexts& DemoManager::Pattern::texts() {
    // Built on the first call and then shared. The texts are matched by position: service name,
    // log tag, warning while waiting, error when the service is missing.
    static const lumo::ServiceTexts t = {
        "tarvo.DemoManager",
        "DemoManager",
        "DemoManagerService not published, waiting...\n",
        "Can't get tarvo.DemoManager service!\n",
    };
    return t;
}

sp<DemoManager> DemoManager::connect() { return Client::connect(); }

void DemoManager::disconnect() { Client::disconnect(*this); }

status_t DemoManager::setListener(const sp<DemoManagerListener>& listener) {
    return Client::setListener(*this, listener);
}

bool DemoManager::setVolume(uint8_t volume) {
    // The local strong reference keeps the interface alive for the whole call, even if the facade
    // drops its own meanwhile.
    sp<IDemoManager> dm = mDemoManager.get();
    if (dm == nullptr) return false;
    return dm->setVolume(volume);
}

int32_t DemoManager::getLabel(int32_t index, String8& label) {
    sp<IDemoManager> dm = mDemoManager.get();
    // Leaves `label` as it was, whereas a failed transaction empties it and returns 0.
    if (dm == nullptr) return -1;
    return dm->getLabel(index, label);
}

void DemoManager::notify(int32_t nEvt, int32_t ext1, int32_t ext2) {
    // The member pointer selects the listener's method, so the three events share one delivery
    // path.
    Client::post(*this, &DemoManagerListener::notify, nEvt, ext1, ext2);
}

void DemoManager::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &DemoManagerListener::PostEvent_Template, nEvt, ext1, ext2);
}

void DemoManager::PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &DemoManagerListener::PostEvent_WqServiceDeadth, nEvt, ext1, ext2);
}

void DemoManager::binderDied(const wp<IBinder>& /*who*/) {
    // Comes before the event, so that a listener calling an operation from its death handler gets
    // the fixed default instead of a call to the dead service.
    Client::dropInterface(*this);
    PostEvent_WqServiceDeadth(0, 0, 0);
}

DemoManager::~DemoManager() { lumo::flushCommands(); }

}  // namespace android

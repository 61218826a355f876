// A small client library written with the shared pattern: the worked example
// of common/README.md and the subject of the pattern's own tests. A real
// library splits this over IDemoManager.h, IDemoManagerClient.h,
// IDemoManagerService.h and DemoManager.h.
#pragma once

#include <binder/IInterface.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <common/LumoFacade.h>
#include <utils/Mutex.h>
#include <utils/String8.h>

namespace android {

// ---- operations interface ----
class IDemoManager : public IInterface, public LumoInterfaceWrapper {
public:
    // The macro pastes its argument after "I" and "Bp", so the proxy has to be called
    // BpDemoManager. IMPLEMENT_META_INTERFACE in the source file supplies the descriptor and
    // asInterface.
    DECLARE_META_INTERFACE(DemoManager);
    virtual void disconnect() = 0;
    // The volume travels as a zero-extended int32 and is cut back to 8 bits by the stub.
    virtual bool setVolume(uint8_t volume) = 0;
    // `label` is purely an out-value: its old text is not sent, and the proxy replaces it even
    // when the transaction fails.
    virtual int32_t getLabel(int32_t index, String8& label) = 0;
};

// The caller's side: each method is one transaction on remote(). Failures are not reported as such
// but show as false, 0 or an empty label.
class BpDemoManager : public BpInterface<IDemoManager> {
public:
    explicit BpDemoManager(const sp<IBinder>& impl);
    void disconnect() override;
    bool setVolume(uint8_t volume) override;
    int32_t getLabel(int32_t index, String8& label) override;
};

// The service's side. It leaves the operations abstract for the implementing class, whose methods
// may be called on several binder threads at once.
class BnDemoManager : public BnInterface<IDemoManager> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

// ---- callback interface (service to client) ----
class IDemoManagerClient : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(DemoManagerClient);
    // Here the roles are reversed: the service calls through the proxy and the client implements
    // the stub.
    virtual void notify(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

class BpDemoManagerClient : public BpInterface<IDemoManagerClient> {
public:
    explicit BpDemoManagerClient(const sp<IBinder>& impl);
    void notify(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
};

// The facade derives from this, so the facade object is also the binder that receives the
// service's events.
class BnDemoManagerClient : public BnInterface<IDemoManagerClient> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

// ---- connection interface ----
class IDemoManagerService : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(DemoManagerService);
    // The answer may be null, which the proxy hands on as null.
    virtual sp<IDemoManager> connect(const sp<IDemoManagerClient>& sampleClient) = 0;
};

class BpDemoManagerService : public BpInterface<IDemoManagerService> {
public:
    explicit BpDemoManagerService(const sp<IBinder>& impl);
    sp<IDemoManager> connect(const sp<IDemoManagerClient>& sampleClient) override;
};

class BnDemoManagerService : public BnInterface<IDemoManagerService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

// ---- listener and facade ----
class DemoManagerListener : virtual public RefBase {
public:
    // This event and the next arrive from the service as transactions, so a listener must expect
    // them on a binder thread.
    virtual void notify(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    // Has no transaction code: the facade raises it itself from binderDied, with three zeros.
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

// Reference counted through both bases, so it has to be held by sp. The constructor is private,
// which leaves connect() as the way for applications to obtain one.
class DemoManager : public BnDemoManagerClient, public IBinder::DeathRecipient {
    // What the shared pattern needs of this facade.
    struct Pattern;

public:
    using DeathNotifier = lumo::ServiceDeathNotifier<Pattern>;

    // Returns null if the service cannot be found, so callers must check the result.
    static sp<DemoManager> connect();
    void disconnect();
    status_t setListener(const sp<DemoManagerListener>& listener);

    // Operations: a fixed default, without a transaction, when no interface.
    bool setVolume(uint8_t volume);
    // Returns -1 and leaves `label` alone when there is no interface.
    int32_t getLabel(int32_t index, String8& label);

    // ITvManagerClient-style events.
    void notify(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    // Declared virtual rather than override, because the callback interface does not contain this
    // event.
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);
    void binderDied(const wp<IBinder>& who) override;

    ~DemoManager() override;

private:
    DemoManager() = default;

    // The statics belong to the class: all facades share one service handle and one death
    // notifier, while the interface and listener below belong to each facade.
    static Mutex mLock;
    static sp<IDemoManagerService> mDemoManagerService;
    static sp<DeathNotifier> mDeathNotifier;
    // Read through get(), which gives the operations a strong reference of their own to work with.
    lumo::GuardedInterface<IDemoManager> mDemoManager;
    sp<DemoManagerListener> mListener;

    // Tells the generic client code which types and members to use. As a nested struct it may
    // reach the private members and constructor, so they need not be opened to the template.
    struct Pattern {
        using Facade = DemoManager;
        using Service = IDemoManagerService;
        using Interface = IDemoManager;
        using Listener = DemoManagerListener;
        static const lumo::ServiceTexts& texts();
        // The accessors return references, not copies, so that the shared code can lock this very
        // mutex and replace the stored handles.
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mDemoManagerService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        static lumo::GuardedInterface<Interface>& iface(Facade& x) { return x.mDemoManager; }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        // Wraps the new object in sp at once, so it has an owner before anything else refers to
        // it.
        static sp<Facade> create() { return new DemoManager(); }
    };
    using Client = lumo::ClientPattern<Pattern>;
};

}  // namespace android

// Client facade of the player service and the listener of its events.
#pragma once

#include <cstdint>
#include <vector>

#include <binder/IBinder.h>
#include <binder/Parcel.h>
#include <common/LumoFacade.h>
#include <playerimpl/IPlayerImpl.h>
#include <playerimpl/IPlayerImplClient.h>
#include <playerimpl/IPlayerImplService.h>
#include <playerimpl/PlayerImplType.h>
#include <utils/Mutex.h>
#include <utils/RefBase.h>
#include <utils/String8.h>

namespace android {

// Listener of player events; PostEvent_WqServiceDeadth comes from the facade
// itself when the service dies.
class PlayerImplListener : virtual public RefBase {
public:
    // Takes the payload as a Parcel, unlike the three-integer notify of the callback interface.
    // Reading a Parcel through a const reference still moves its read position.
    virtual void notify(int32_t nEvt, const Parcel& obj) = 0;
    virtual void notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) = 0;
#define PLAYER_EVENT_LISTENER_PARAMS_PAIR (int32_t ext1, int32_t ext2)
#define PLAYER_EVENT_LISTENER_PARAMS_UVALUE (int32_t ext1, int32_t ext2)
#define PLAYER_EVENT_LISTENER_PARAMS_TRACE (int32_t ext1, int32_t ext2)
#define PLAYER_EVENT_LISTENER_PARAMS_PARCEL (const Parcel& obj)
#define PLAYER_EVENT_LISTENER_PARAMS_RECORD (const Parcel& obj)
// KIND is pasted onto the macro prefix to choose the parameter list: PAIR becomes (int32_t ext1,
// int32_t ext2). PARCEL and RECORD lose ext1 and ext2 here, although the facade's own overrides
// receive them along with obj.
#define PLAYER_EVENT(KIND, CODE, NAME) virtual void NAME PLAYER_EVENT_LISTENER_PARAMS_##KIND = 0;
// The death event has its own macro because it isn't part of the callback interface; the facade
// declares its counterpart by hand.
#define PLAYER_EVENT_DEATH() virtual void PostEvent_WqServiceDeadth(int32_t ext1, int32_t ext2) = 0;
#include <playerimpl/PlayerImplEvents.def>
};

class PlayerImpl : public BnPlayerImplClient, public IBinder::DeathRecipient {
    struct Pattern;

public:
    using DeathNotifier = lumo::ServiceDeathNotifier<Pattern>;

    ~PlayerImpl() override;

    // Callback interface: each event goes to the listener, if any.
    void notify(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) override;
#define PLAYER_EVENT(KIND, CODE, NAME) void NAME PLAYER_EVENT_PARAMS_##KIND override;
#include <playerimpl/PlayerImplEvents.def>

    // An overload, not an override: the callback interface has no notify with this signature. The
    // argument types decide which of the two is called.
    virtual void notify(int32_t nEvt, const Parcel& obj);
    virtual void PostEvent_WqServiceDeadth(int32_t ext1, int32_t ext2);

    // Player operations: the default at once, without a transaction, while
    // the facade holds no interface.
#define PLAYER_OP(WIRE, RET, NAME, PARAMS, ARGS, CODE, DEFAULT) virtual RET NAME PARAMS;
#include <playerimpl/PlayerImplOperations.def>

    static sp<PlayerImpl> connect();
    void disconnect();
    status_t setListener(const sp<PlayerImplListener>& listener);

private:
    PlayerImpl() = default;

    // Private here, yet still callable by binder, which goes through the DeathRecipient base.
    void binderDied(const wp<IBinder>& who) override;

    // Shared by the facades of the process, like the service handle and the notifier; mPlayerImpl
    // and mListener are per object.
    static Mutex mLock;
    static sp<IPlayerImplService> mPlayerImplService;
    lumo::GuardedInterface<IPlayerImpl> mPlayerImpl;
    sp<PlayerImplListener> mListener;
    static sp<DeathNotifier> mDeathNotifier;

    // Supplies lumo::ClientPattern with this class's types and storage. The references let the
    // template assign to the members directly, so a member that is renamed or made static has to
    // be followed up here.
    struct Pattern {
        using Facade = PlayerImpl;
        using Service = IPlayerImplService;
        using Interface = IPlayerImpl;
        using Listener = PlayerImplListener;
        static const lumo::ServiceTexts& texts();
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mPlayerImplService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        static lumo::GuardedInterface<Interface>& iface(Facade& x) { return x.mPlayerImpl; }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        static sp<Facade> create() { return new PlayerImpl(); }
    };
    using Client = lumo::ClientPattern<Pattern>;
};

}  // namespace android

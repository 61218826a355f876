// Callback interface of the player service: events from service to client.
#pragma once

#include <cstdint>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <playerimpl/PlayerImplType.h>

// Parameter lists of the event kinds of PlayerImplEvents.def.
#define PLAYER_EVENT_PARAMS_PAIR (int32_t ext1, int32_t ext2)
#define PLAYER_EVENT_PARAMS_UVALUE (int32_t ext1, int32_t ext2)
#define PLAYER_EVENT_PARAMS_TRACE (int32_t ext1, int32_t ext2)
#define PLAYER_EVENT_PARAMS_PARCEL (int32_t ext1, int32_t ext2, const ::android::Parcel& obj)
#define PLAYER_EVENT_PARAMS_RECORD (int32_t ext1, int32_t ext2, const ::android::Parcel& obj)

namespace android {

class IPlayerImplClient : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(PlayerImplClient);

    // Travels nowhere: no transaction code.
    virtual void notify(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) = 0;
#define PLAYER_EVENT(KIND, CODE, NAME) virtual void NAME PLAYER_EVENT_PARAMS_##KIND = 0;
#include <playerimpl/PlayerImplEvents.def>
};

// Service side. Codes 3 and 5 send `obj` itself as the whole request, so it
// must begin with the interface token. The value events (18, 20, 21, 25, 26)
// send ext1 as the uint32 value. Codes 4 and 46 send the record that `obj`
// holds at its read position, or take the record itself through the
// overloads below.
class BpPlayerImplClient : public BpInterface<IPlayerImplClient> {
public:
    explicit BpPlayerImplClient(const sp<IBinder>& impl);

    void notify(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) override;
#define PLAYER_EVENT(KIND, CODE, NAME) void NAME PLAYER_EVENT_PARAMS_##KIND override;
#include <playerimpl/PlayerImplEvents.def>

    void PostEvent_ManualTuning(const stAtvEventScan& scan, int32_t ext2);
    void PostEvent_HbbtvEvent(const stHbbtvEventInfo& info, int32_t ext2);
};

class BnPlayerImplClient : public BnInterface<IPlayerImplClient> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android

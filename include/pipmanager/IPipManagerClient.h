// Callback interface of the PIP service: events from the service to a client.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <pipmanager/PipManagerType.h>

namespace android {

// Brings events from the PIP service back to a client, against the direction of IPipManager. The
// client passes its callback object to IPipManagerService::connect; the service then calls it
// through BpPipManagerClient, and BnPipManagerClient::onTransact in the client process turns each
// transaction into a call of the matching method. PipManager is the class here that implements
// those methods. Traveling data and events carry a record, the other events three integers.
class IPipManagerClient : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(PipManagerClient);

    virtual void notify(int32_t msgType, int32_t ext1, int32_t ext2) = 0;
    // The record holds frame addresses and a buffer index, not the picture itself, so the
    // transaction stays small whatever the frame size.
    virtual void dataCallback(PipTravelingDataInfo* pstTravelDataConfig, int32_t enEngineType) = 0;
    virtual void eventCallback(PipTravelingEventInfo* pstTravelEventConfig,
                               int32_t enEngineType) = 0;
    // The PostEvent methods share one signature, so the compiler can't notice two of them being
    // swapped; only the method name and its transaction code tell them apart.
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EnablePop(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EnablePip(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kUnsupportPip(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kUnsupportPop(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kUnsupportTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_RefreshPreviewModeWindow(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

// The service's side: sends the events.
class BpPipManagerClient : public BpInterface<IPipManagerClient> {
public:
    explicit BpPipManagerClient(const sp<IBinder>& impl);

    void notify(int32_t msgType, int32_t ext1, int32_t ext2) override;
    // One-way unless enEngineType is 0. A null record sends zeros.
    void dataCallback(PipTravelingDataInfo* pstTravelDataConfig, int32_t enEngineType) override;
    void eventCallback(PipTravelingEventInfo* pstTravelEventConfig, int32_t enEngineType) override;
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_EnablePop(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_EnablePip(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kUnsupportPip(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kUnsupportPop(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_4k2kUnsupportTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_RefreshPreviewModeWindow(int32_t nEvt, int32_t ext1, int32_t ext2) override;
};

class BnPipManagerClient : public BnInterface<IPipManagerClient> {
public:
    // Runs on a binder thread of the client process, so code reached from here must not assume the
    // thread that called connect().
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android

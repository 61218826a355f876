// Operations interface of the player service, with its proxy and stub.
#pragma once

#include <cstdint>
#include <vector>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <playerimpl/PlayerImplType.h>
#include <utils/String8.h>

namespace android {

class IPlayerImpl : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(PlayerImpl);

    virtual void disconnect() = 0;
#define PLAYER_OP(WIRE, RET, NAME, PARAMS, ARGS, CODE, DEFAULT) virtual RET NAME PARAMS = 0;
#include <playerimpl/PlayerImplOperations.def>
};

class BpPlayerImpl : public BpInterface<IPlayerImpl> {
public:
    explicit BpPlayerImpl(const sp<IBinder>& impl);

    void disconnect() override;
#define PLAYER_OP(WIRE, RET, NAME, PARAMS, ARGS, CODE, DEFAULT) RET NAME PARAMS override;
#include <playerimpl/PlayerImplOperations.def>
};

// Service side: the service implements the operations in a subclass.
class BnPlayerImpl : public BnInterface<IPlayerImpl> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;

    // Most words of a channel logo that one request may ask for.
    static constexpr uint32_t kMaxChannelLogoWords = 256 * 256;

private:
    // Stub cases that are not built from the signature alone.
#define PLAYER_OP(WIRE, RET, NAME, PARAMS, ARGS, CODE, DEFAULT) PLAYER_STUB_DECL_##WIRE(NAME)
#define PLAYER_STUB_DECL_GEN(NAME)
#define PLAYER_STUB_DECL_OWN(NAME) status_t serve_##NAME(const Parcel& data, Parcel* reply);
#include <playerimpl/PlayerImplOperations.def>
#undef PLAYER_STUB_DECL_GEN
#undef PLAYER_STUB_DECL_OWN
};

}  // namespace android

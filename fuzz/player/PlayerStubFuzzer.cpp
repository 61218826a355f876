// Feeds arbitrary requests to the player's operations stub (over the
// simulated service) and to the facade's callback stub. Input: one byte
// selecting the stub, four bytes of code, then the request after the token.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <binder/Parcel.h>
#include <common/LumoFacade.h>
#include <playerimpl/PlayerImpl.h>

#include "PlayerService.h"

#include "FuzzSupport.h"

using namespace android;

namespace {

struct Targets {
    sp<tvsim::PlayerService> service = new tvsim::PlayerService();
    sp<IBinder> ops;
    sp<PlayerImpl> facade;

    Targets() {
        ops = IInterface::asBinder(service->connect(nullptr));
        sp<IBinder> published = service;
        lumo::setServiceFinder([published](const String16&) { return published; });
        facade = PlayerImpl::connect();
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lumo::fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Targets targets;
    if (size < 5) return 0;
    const bool callback = data[0] & 1;
    uint32_t code;
    std::memcpy(&code, data + 1, 4);
    code %= callback ? 64 : 172;

    Parcel request, reply;
    request.writeInterfaceToken(callback ? IPlayerImplClient::descriptor : IPlayerImpl::descriptor);
    request.write(data + 5, size - 5);
    request.setDataPosition(0);
    sp<IBinder> target = callback ? IInterface::asBinder(targets.facade) : targets.ops;
    if (target != nullptr) target->transact(code, request, &reply, 0);
    return 0;
}

// The callback interface of the facades whose services send ksrv messages:
// notify (code 1) and PostEvent_Template (code 2), three int32 each. One
// proxy and one set of stub cases serve every such interface I (with
// I::notify and I::PostEvent_Template); `traced` adds the "Send ..." and
// "Receive ..." lines on standard output, the receive line before the token
// check.
//
//   using BpXManagerClient = lumo::KsrvClientProxy<IXManagerClient, true>;
//   IMPLEMENT_META_INTERFACE(XManagerClient, "tarvo.IXManagerClient");
//   status_t BnXManagerClient::onTransact(uint32_t code, const Parcel& data,
//                                         Parcel* reply, uint32_t flags) {
//       if (lumo::isKsrvClientCode(code))
//           return lumo::serveKsrvClient<true>(*this, code, data, reply);
//       lumo::warnUnknownCode("IXManagerClient", code);
//       return BBinder::onTransact(code, data, reply, flags);
//   }
#pragma once

#include <cstdint>
#include <cstdio>

#include <common/LumoWire.h>

namespace lumo {

// The interface's code table.
enum KsrvClientCode : uint32_t {
    kKsrvNotifyCallback = IBinder::FIRST_CALL_TRANSACTION,
    kKsrvEventNotifyTemplate,
};

inline bool isKsrvClientCode(uint32_t code) {
    return code == kKsrvNotifyCallback || code == kKsrvEventNotifyTemplate;
}

template <typename I, bool traced>
class KsrvClientProxy : public android::BpInterface<I> {
public:
    explicit KsrvClientProxy(const sp<IBinder>& impl) : android::BpInterface<I>(impl) {}

    void notify(int32_t msgType, int32_t ext1, int32_t ext2) override {
        if (traced) printf("Send NOTIFY_CALLBACK\n");
        call(this->remote(), I::descriptor, kKsrvNotifyCallback, msgType, ext1, ext2);
    }
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        if (traced) printf("Send EVENT_NOTIFY_TEMPLATE\n");
        call(this->remote(), I::descriptor, kKsrvEventNotifyTemplate, nEvt, ext1, ext2);
    }
};

// The stub's case for a code isKsrvClientCode accepts.
template <bool traced, typename I>
status_t serveKsrvClient(I& self, uint32_t code, const Parcel& data, Parcel* reply) {
    if (code == kKsrvNotifyCallback) {
        if (traced) printf("Receive NOTIFY_CALLBACK\n");
        return serve(I::descriptor, data, reply,
                     [&self](int32_t t, int32_t a, int32_t b) { self.notify(t, a, b); });
    }
    if (traced) printf("Receive EVENT_NOTIFY_TEMPLATE\n");
    return serve(I::descriptor, data, reply,
                 [&self](int32_t e, int32_t a, int32_t b) { self.PostEvent_Template(e, a, b); });
}

}  // namespace lumo

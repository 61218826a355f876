/*
 * Carries notifications over binder to an implementation of IPipManagerClient. Most calls are
 * events of three int32, told apart by transaction code; the data and event callbacks instead
 * carry a raw struct followed by the engine type. The proxy sends both kinds, and the stub maps an
 * event code to a member function pointer and ends in one shared dispatch, while the two record
 * callbacks are unpacked and answered inside the switch.
 */
#include <pipmanager/IPipManagerClient.h>

#include <cstring>

#include <common/LumoWire.h>

namespace android {

namespace {

// Shared by proxy and stub, so the numbers must stay fixed across processes.
// FIRST_CALL_TRANSACTION is 1.
enum {
    NOTIFY_CALLBACK = IBinder::FIRST_CALL_TRANSACTION,
    DATA_CALLBACK = 2,
    EVENT_CALLBACK = 3,
    EVENT_NOTIFY_TEMPLATE = 4,
    EVENT_ENABLE_POP = 5,
    EVENT_4K2K_UNSUPPORT_PIP = 6,
    EVENT_4K2K_UNSUPPORT_POP = 7,
    EVENT_4K2K_UNSUPPORT_TRAVELINGMODE = 8,
    EVENT_ENABLE_PIP = 9,
    EVENT_REFRESH_PREVIEW_MODE_WINDOW = 10,
};

// A raw record followed by the engine type.
template <typename T>
void sendRecord(IBinder* remote, uint32_t code, const T* info, int32_t engine, uint32_t flags) {
    // The caller's bytes as they are, padding included; zeros for no record.
    uint8_t rec[sizeof(T)] = {};
    // A null record still travels at full size, so the receiver gets a valid pointer to zeros and
    // cannot tell this from a real record of zeros.
    if (info != nullptr) std::memcpy(rec, info, sizeof(T));
    lumo::Transaction t(remote, IPipManagerClient::descriptor, code, flags);
    t.data().write(rec, sizeof(rec));
    // The engine type comes after the record here, the reverse of the record calls in IPipManager,
    // and the stub reads in that order. No size word is sent, so both sides need the same
    // sizeof(T).
    t.write(engine);
    t.send();
}

template <typename T>
T readRecord(const Parcel& data) {
    // Members that the codec does not set stay zero; the outcome of the read is not passed on to
    // the caller.
    T rec = {};
    lumo::RawCodec<T>::read(data, rec);
    return rec;
}

}  // namespace

BpPipManagerClient::BpPipManagerClient(const sp<IBinder>& impl)
    : BpInterface<IPipManagerClient>(impl) {}

void BpPipManagerClient::notify(int32_t msgType, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, NOTIFY_CALLBACK, msgType, ext1, ext2);
}

// Engine type 0 waits until the receiver has handled the data. Any other value, such as 1, is sent
// one way and returns without waiting, so a return then does not mean that the data was consumed.
void BpPipManagerClient::dataCallback(PipTravelingDataInfo* info, int32_t enEngineType) {
    sendRecord(remote(), DATA_CALLBACK, info, enEngineType,
               enEngineType != 0 ? IBinder::FLAG_ONEWAY : 0);
}

// Sent with no flags for each engine type, so it blocks until the receiver's handler is done.
void BpPipManagerClient::eventCallback(PipTravelingEventInfo* info, int32_t enEngineType) {
    sendRecord(remote(), EVENT_CALLBACK, info, enEngineType, 0);
}

// The transaction code alone selects the receiving method; nEvt is passed through as an ordinary
// argument.
void BpPipManagerClient::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_NOTIFY_TEMPLATE, nEvt, ext1, ext2);
}

void BpPipManagerClient::PostEvent_EnablePop(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_ENABLE_POP, nEvt, ext1, ext2);
}

void BpPipManagerClient::PostEvent_EnablePip(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_ENABLE_PIP, nEvt, ext1, ext2);
}

void BpPipManagerClient::PostEvent_4k2kUnsupportPip(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_4K2K_UNSUPPORT_PIP, nEvt, ext1, ext2);
}

void BpPipManagerClient::PostEvent_4k2kUnsupportPop(int32_t nEvt, int32_t ext1, int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_4K2K_UNSUPPORT_POP, nEvt, ext1, ext2);
}

void BpPipManagerClient::PostEvent_4k2kUnsupportTravelingMode(int32_t nEvt, int32_t ext1,
                                                              int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_4K2K_UNSUPPORT_TRAVELINGMODE, nEvt, ext1, ext2);
}

void BpPipManagerClient::PostEvent_RefreshPreviewModeWindow(int32_t nEvt, int32_t ext1,
                                                            int32_t ext2) {
    lumo::call(remote(), descriptor, EVENT_REFRESH_PREVIEW_MODE_WINDOW, nEvt, ext1, ext2);
}

IMPLEMENT_META_INTERFACE(PipManagerClient, "tarvo.IPipManagerClient");

status_t BnPipManagerClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                        uint32_t flags) {
    using Event = void (IPipManagerClient::*)(int32_t, int32_t, int32_t);
    // Stays null only on the paths that return from inside the switch. A new case must either set
    // it or return, otherwise the dispatch at the end would call through null.
    Event event = nullptr;
    switch (code) {
        case NOTIFY_CALLBACK: event = &IPipManagerClient::notify; break;
        case EVENT_NOTIFY_TEMPLATE: event = &IPipManagerClient::PostEvent_Template; break;
        case EVENT_ENABLE_POP: event = &IPipManagerClient::PostEvent_EnablePop; break;
        case EVENT_4K2K_UNSUPPORT_PIP:
            event = &IPipManagerClient::PostEvent_4k2kUnsupportPip;
            break;
        case EVENT_4K2K_UNSUPPORT_POP:
            event = &IPipManagerClient::PostEvent_4k2kUnsupportPop;
            break;
        case EVENT_4K2K_UNSUPPORT_TRAVELINGMODE:
            event = &IPipManagerClient::PostEvent_4k2kUnsupportTravelingMode;
            break;
        case EVENT_ENABLE_PIP: event = &IPipManagerClient::PostEvent_EnablePip; break;
        case EVENT_REFRESH_PREVIEW_MODE_WINDOW:
            event = &IPipManagerClient::PostEvent_RefreshPreviewModeWindow;
            break;
        case DATA_CALLBACK:
            return lumo::serve(descriptor, data, reply, [&] {
                // Record and engine type are read in separate statements to fix their order, since
                // C++ does not specify the order in which function arguments are evaluated. The
                // record lasts only for the duration of the callback.
                PipTravelingDataInfo rec = readRecord<PipTravelingDataInfo>(data);
                dataCallback(&rec, lumo::read<int32_t>(data));
            });
        case EVENT_CALLBACK:
            return lumo::serve(descriptor, data, reply, [&] {
                PipTravelingEventInfo rec = readRecord<PipTravelingEventInfo>(data);
                eventCallback(&rec, lumo::read<int32_t>(data));
            });
        default:
            // An unlisted code is logged and still handed to the base class, which answers
            // binder's own codes.
            lumo::warnUnknownCode("IPipManagerClient", code);
            return BBinder::onTransact(code, data, reply, flags);
    }
    // The event methods share one signature, so a single handler decodes the three int32 for them.
    // Calling a virtual method through the member pointer still reaches the override in the
    // implementation.
    return lumo::serve(descriptor, data, reply,
                       [&](int32_t a, int32_t b, int32_t c) { (this->*event)(a, b, c); });
}

}  // namespace android

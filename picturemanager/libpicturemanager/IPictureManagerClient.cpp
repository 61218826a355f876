/*
 * Carries picture events over Binder from a sender to a client object. Each sending method logs a
 * line and hands its transaction code and integers to lumo::call. On the receiving side onTransact
 * logs the code, picks the matching virtual method and lets lumo::serve unpack the integers for
 * it. The two halves agree through the codes, the argument lists and the interface descriptor, so
 * a change to one needs the same change in the other.
 */
#include <picturemanager/IPictureManagerClient.h>

#include <cstdio>

#include <common/LumoWire.h>

namespace android {

namespace {

// Sender and receiver both use these numbers, so renumbering one breaks peers built with the old
// value. FIRST_CALL_TRANSACTION is 1, so the explicit values carry on from 2 without a clash.
enum {
    NOTIFY_CALLBACK = IBinder::FIRST_CALL_TRANSACTION,
    EVENT_NOTIFY_TEMPLATE = 2,
    EVENT_SET_ASPECTRATIO = 3,
    EVENT_4K2K_PHOTO_DISABLE_PIP = 4,
    EVENT_4K2K_PHOTO_DISABLE_POP = 5,
    EVENT_4K2K_PHOTO_DISABLE_DUALVIEW = 6,
    EVENT_4K2K_PHOTO_DISABLE_TRAVELINGMODE = 7,
};

}  // namespace

BpPictureManagerClient::BpPictureManagerClient(const sp<IBinder>& impl)
    : BpInterface<IPictureManagerClient>(impl) {}

// Returns void, so a failed transaction does not show in the result. The printed line comes before
// the call and proves only that a send was about to start.
void BpPictureManagerClient::notify(int32_t msgType, int32_t ext1, int32_t ext2) {
    printf("Send NOTIFY_CALLBACK\n");
    lumo::call(remote(), descriptor, NOTIFY_CALLBACK, msgType, ext1, ext2);
}

void BpPictureManagerClient::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    printf("Send EVENT_NOTIFY_TEMPLATE\n");
    lumo::call(remote(), descriptor, EVENT_NOTIFY_TEMPLATE, nEvt, ext1, ext2);
}

void BpPictureManagerClient::PostEvent_SetAspectratio(int32_t ext1, int32_t ext2) {
    printf("Send EVENT_SET_ASPECTRATIO (%08x)\n", EVENT_SET_ASPECTRATIO);
    lumo::call(remote(), descriptor, EVENT_SET_ASPECTRATIO, ext1, ext2);
}

void BpPictureManagerClient::PostEvent_4K2KPhotoDisablePip(int32_t ext1, int32_t ext2) {
    printf("Send EVENT_4K2K_PHOTO_DISABLE_PIP\n");
    lumo::call(remote(), descriptor, EVENT_4K2K_PHOTO_DISABLE_PIP, ext1, ext2);
}

void BpPictureManagerClient::PostEvent_4K2KPhotoDisablePop(int32_t ext1, int32_t ext2) {
    printf("Send EVENT_4K2K_PHOTO_DISABLE_POP\n");
    lumo::call(remote(), descriptor, EVENT_4K2K_PHOTO_DISABLE_POP, ext1, ext2);
}

void BpPictureManagerClient::PostEvent_4K2KPhotoDisableDualview(int32_t ext1, int32_t ext2) {
    printf("Send EVENT_4K2K_PHOTO_DISABLE_DUALVIEW\n");
    lumo::call(remote(), descriptor, EVENT_4K2K_PHOTO_DISABLE_DUALVIEW, ext1, ext2);
}

void BpPictureManagerClient::PostEvent_4K2KPhotoDisableTravelingmode(int32_t ext1, int32_t ext2) {
    printf("Send EVENT_4K2K_PHOTO_DISABLE_TRAVELINGMODE\n");
    lumo::call(remote(), descriptor, EVENT_4K2K_PHOTO_DISABLE_TRAVELINGMODE, ext1, ext2);
}

// The generated asInterface returns the local object when the binder lives in this process and
// otherwise wraps it in the Bp class, through the constructor above.
IMPLEMENT_META_INTERFACE(PictureManagerClient, "tarvo.IPictureManagerClient");

status_t BnPictureManagerClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                            uint32_t flags) {
    using TwoValues = void (IPictureManagerClient::*)(int32_t, int32_t);
    // Stays null only on paths that return inside the switch. Each case that breaks sets it first,
    // so the shared call at the end has a target.
    TwoValues event = nullptr;
    // The receive line comes before the token check.
    switch (code) {
        case NOTIFY_CALLBACK:
            printf("Receive NOTIFY_CALLBACK\n");
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t m, int32_t a, int32_t b) { notify(m, a, b); });
        case EVENT_NOTIFY_TEMPLATE:
            printf("Receive EVENT_NOTIFY_TEMPLATE\n");
            return lumo::serve(descriptor, data, reply, [this](int32_t n, int32_t a, int32_t b) {
                PostEvent_Template(n, a, b);
            });
        case EVENT_SET_ASPECTRATIO:
            printf("Receive EVENT_SET_ASPECTRATIO\n");
            event = &IPictureManagerClient::PostEvent_SetAspectratio;
            break;
        case EVENT_4K2K_PHOTO_DISABLE_PIP:
            printf("Receive EVENT_4K2K_PHOTO_DISABLE_PIP\n");
            event = &IPictureManagerClient::PostEvent_4K2KPhotoDisablePip;
            break;
        case EVENT_4K2K_PHOTO_DISABLE_POP:
            printf("Receive EVENT_4K2K_PHOTO_DISABLE_POP\n");
            event = &IPictureManagerClient::PostEvent_4K2KPhotoDisablePop;
            break;
        case EVENT_4K2K_PHOTO_DISABLE_DUALVIEW:
            printf("Receive EVENT_4K2K_PHOTO_DISABLE_DUALVIEW\n");
            event = &IPictureManagerClient::PostEvent_4K2KPhotoDisableDualview;
            break;
        case EVENT_4K2K_PHOTO_DISABLE_TRAVELINGMODE:
            printf("Receive EVENT_4K2K_PHOTO_DISABLE_TRAVELINGMODE\n");
            event = &IPictureManagerClient::PostEvent_4K2KPhotoDisableTravelingmode;
            break;
        // Codes outside the table still reach the base class, which answers Binder's own requests
        // such as the interface query.
        default:
            lumo::warnUnknownCode("IPictureManagerClient", code);
            return BBinder::onTransact(code, data, reply, flags);
    }
    // Five events with two integers share this call. Code 4, for example, sets event to
    // PostEvent_4K2KPhotoDisablePip, and virtual dispatch then runs the override of the concrete
    // class. The lambda captures event by reference, so it must not outlive this frame.
    return lumo::serve(descriptor, data, reply,
                       [&](int32_t ext1, int32_t ext2) { (this->*event)(ext1, ext2); });
}

}  // namespace android

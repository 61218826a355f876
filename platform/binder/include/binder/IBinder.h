// Base of every binder object, local (BBinder) or remote (BpBinder).
#pragma once

#include <cstdint>

#include <utils/Errors.h>
#include <utils/RefBase.h>
#include <utils/String16.h>

namespace android {

class BBinder;
class BpBinder;
class IInterface;
class Parcel;

// Puts c1 in the top byte: '_', 'P', 'N', 'G' gives 0x5F504E47. The casts keep the shift of c1 by
// 24 in unsigned arithmetic.
#define B_PACK_CHARS(c1, c2, c3, c4) \
    ((((uint32_t)(c1)) << 24) | (((uint32_t)(c2)) << 16) | (((uint32_t)(c3)) << 8) | ((uint32_t)(c4)))

class IBinder : public virtual RefBase {
public:
    enum {
        FIRST_CALL_TRANSACTION = 0x00000001,
        // Interface calls number upwards from 1 to this limit. The packed codes below start with
        // 0x5F in the top byte, so they cannot collide with them.
        LAST_CALL_TRANSACTION = 0x00ffffff,
        PING_TRANSACTION = B_PACK_CHARS('_', 'P', 'N', 'G'),
        INTERFACE_TRANSACTION = B_PACK_CHARS('_', 'N', 'T', 'F'),
        // A bit for the flags argument, not a code, so sharing the value 1 with
        // FIRST_CALL_TRANSACTION does no harm.
        FLAG_ONEWAY = 0x00000001,
    };

    IBinder();

    // The interface of this object for `descriptor` when it is local.
    virtual sp<IInterface> queryLocalInterface(const String16& descriptor);
    virtual const String16& getInterfaceDescriptor() const = 0;
    virtual bool isBinderAlive() const = 0;
    virtual status_t pingBinder() = 0;
    virtual status_t transact(uint32_t code, const Parcel& data, Parcel* reply,
                              uint32_t flags = 0) = 0;

    class DeathRecipient : public virtual RefBase {
    public:
        virtual void binderDied(const wp<IBinder>& who) = 0;
    };

    // BpBinder holds the recipient weakly, so the caller must keep its own strong reference or the
    // notice is lost.
    virtual status_t linkToDeath(const sp<DeathRecipient>& recipient,
                                 void* cookie = nullptr, uint32_t flags = 0) = 0;
    virtual status_t unlinkToDeath(const wp<DeathRecipient>& recipient,
                                   void* cookie = nullptr, uint32_t flags = 0,
                                   wp<DeathRecipient>* outRecipient = nullptr) = 0;

    // BBinder overrides this one and BpBinder overrides remoteBinder.
    virtual BBinder* localBinder();
    virtual BpBinder* remoteBinder();

protected:
    virtual ~IBinder();
};

}  // namespace android

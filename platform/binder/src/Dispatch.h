// What the frames a peer sends us do, on a pool connection or on a thread's
// own connection while it waits for its reply there: calls to our objects
// (and their replies), acquires and releases of references. Also the one rule
// for where a release to a peer goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <binder/IBinder.h>
#include <binder/IPCThreadState.h>
#include <binder/Parcel.h>

#include "Link.h"
#include "Marshal.h"

namespace android {
namespace transport {

class Runtime;

// What a pool thread keeps while it serves a connection, for the calls taken
// in place there: their parcels, emptied after each call (the reply of a
// one-way call too, which its service may write anyway), and the thread's
// state.
struct ServeParcels {
    Parcel data;
    Parcel reply;
    IPCThreadState* self = nullptr;
};

class Dispatch {
public:
    explicit Dispatch(Runtime& rt) : mRt(rt) {}

    // A transaction, acquire or release from l's peer; false when it is
    // malformed or not one of these. pool: l is a pool connection, whose
    // serving thread calls flushDeferred before it leaves l, and passes its
    // `parcels` (self set).
    bool handle(Link& l, Frame& f, bool pool, ServeParcels* parcels = nullptr) {
        const FrameHeader& h = f.header;
        if (h.type != kFrameTransaction) return handleOther(l, f);
        if (parcels == nullptr || f.view == nullptr) return serveTransaction(l, f, pool, nullptr);
        if ((h.flags & IBinder::FLAG_ONEWAY) != 0) return serveOneway(l, f, *parcels);
        return serveTransaction(l, f, pool, parcels);
    }
    void flushDeferred(Link& l);

    // Releases `count` references on `owner`'s object `id`. They ride ahead
    // of the reply to a call of the owner this thread serves; else, right
    // after answering the owner on a pool connection, they wait for the next
    // reply there; else they go on the owner's watch connection.
    // With `count2` > 0, `count2` on `id2` go with them (none go for a count
    // of 0).
    void sendRelease(const std::string& owner, uint64_t id, uint32_t count, uint64_t id2 = 0,
                     uint32_t count2 = 0);

    // Posts a frame on l; false when its channel failed or overflowed (the
    // latter logged). `lead`: whole frames written ahead of it, in one write.
    bool sendOn(Link& l, const FrameHeader& h, const uint8_t* data, const Outgoing& out,
                const std::vector<uint8_t>* lead = nullptr);
    void sendReply(Link& l, status_t status, const Parcel* reply,
                   const std::vector<uint8_t>* lead = nullptr);

    // The synchronous call this thread serves for `peer`, innermost first: a
    // call back to it goes over that link. Null when none.
    static Link* chainLinkTo(const std::string& peer);

private:
    bool handleOther(Link& l, Frame& f);
    bool serveOneway(Link& l, Frame& f, ServeParcels& p);
    // With `parcels` or parcels of its own.
    bool serveTransaction(Link& l, Frame& f, bool pool, ServeParcels* parcels);
    bool serveWith(Link& l, Frame& f, IBinder* target, bool pool, Parcel& data, Parcel& reply,
                   IPCThreadState* ts);
    void serveAcquire(Link& l, const FrameHeader& h);
    sp<IBinder> lookupTarget(Link& l, uint64_t id);
    IBinder* batchTarget(Link& l, uint64_t id);

    Runtime& mRt;
};

}  // namespace transport
}  // namespace android

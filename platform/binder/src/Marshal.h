// Conversion between parcels and frames. A parcel's objects become records:
// a binder by its owner's endpoint and object id (ours exported to the
// recipient with a reference for it), a descriptor by its index among the
// frame's descriptors, and a block of one of our shared-memory heaps with
// what maps the heap (MemoryHandover). A frame's records become a parcel's
// objects: our own objects by id, others' as proxies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <binder/Parcel.h>

#include "Frame.h"

namespace android {
namespace transport {

class Runtime;

// The records and descriptors of a parcel, for one recipient. Its buffers
// go on to the thread's next flatten.
struct Outgoing {
    std::vector<uint8_t> records;
    std::vector<int> fds;  // the parcel's: not owned
    uint32_t count = 0;

    Outgoing() = default;
    Outgoing(Outgoing&&) = default;
    Outgoing& operator=(Outgoing&&) = default;
    ~Outgoing();
    // Fills the object fields of a header.
    void describe(FrameHeader* h) const;
};
// What a parcel without objects adds to its frame.
inline const Outgoing kNoObjects;

// Storage of parcels' object lists, kept per thread for the next parcel (a
// call with objects would allocate a list for each parcel on either side).
// An empty list, with room when one was kept:
std::vector<Parcel::Object> takeObjectList();
// Empties `objects` and keeps its storage when it is small and more than
// the one kept.
void keepObjectList(std::vector<Parcel::Object>* objects);

class Marshal {
public:
    explicit Marshal(Runtime& rt) : mRt(rt) {}

    // BAD_VALUE past a frame's bounds, DEAD_OBJECT when the recipient
    // cannot be watched (it would not release what we export to it).
    status_t flatten(const Parcel& p, const std::string& recipient, Outgoing* out);
    // NO_MEMORY when a third party's binder cannot take its reference now
    // (too many acquires await their answer). Takes the frame's data; a
    // frame taken in place lends it (the parcel must go before its bytes).
    status_t unflatten(Frame& f, const std::string& sender, Parcel* out) {
        if (f.view != nullptr) return out->borrowIpcData(f.view, f.header.dataLen);
        return unflattenBuffer(f, sender, out);
    }
    // The same, but a frame taken in place is copied: the parcel may outlive
    // the bytes where it was read (a reply).
    status_t unflattenOwned(Frame& f, const std::string& sender, Parcel* out);
    // Takes back the references a frame flattened for `recipient` would
    // have given it (the frame was not sent).
    void takeBack(const FrameHeader& h, const Outgoing& out, const std::string& recipient);

private:
    bool watchFor(const std::string& recipient, bool* watched);
    // unflatten of a frame with its own buffer.
    status_t unflattenBuffer(Frame& f, const std::string& sender, Parcel* out);
    uint64_t exportTo(IBinder* local, const std::string& recipient, bool* watched, bool* ok);

    Runtime& mRt;
};

}  // namespace transport
}  // namespace android

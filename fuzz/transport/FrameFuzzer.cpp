// Feeds arbitrary bytes, in input-chosen chunks and with passed descriptors,
// to the transport's frame decoder, and hands every frame it accepts to a
// Parcel the way the transport does. A second decoder takes the same stream
// in place, holding every other frame to the end: it must give the same
// frames, and the held ones must keep their bytes.
//
// Input: byte 0 = descriptors queued (low 2 bits) and chunk size (rest),
// then the stream.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <binder/Binder.h>
#include <binder/Parcel.h>

#include "Frame.h"

using namespace android;
using namespace android::transport;

namespace {

struct Taken {
    uint16_t type;
    std::vector<uint8_t> bytes;
};

// The second pass: the frames taken in place, checked against `copied`.
void inPlace(const uint8_t* data, size_t size, const std::vector<Taken>& copied, bool bad) {
    FrameDecoder dec;
    for (int i = 0; i < (data[0] & 3); ++i) dec.addFd(open("/dev/null", O_RDONLY | O_CLOEXEC));
    size_t chunk = (data[0] >> 2) + 1;
    struct Held {
        const uint8_t* token;
        const uint8_t* bytes;
        size_t index;
    };
    std::vector<Held> held;
    size_t got = 0;
    FrameDecoder::Result r = FrameDecoder::kNeedMore;
    for (size_t at = 1; at < size && r != FrameDecoder::kBad;) {
        size_t n = size - at < chunk ? size - at : chunk;
        dec.feed(data + at, n);
        at += n;
        Frame f;
        while ((r = dec.next(&f, true)) == FrameDecoder::kGotFrame) {
            if (got >= copied.size() || f.header.type != copied[got].type ||
                f.size() != copied[got].bytes.size() ||
                (f.size() > 0 && memcmp(f.bytes(), copied[got].bytes.data(), f.size()) != 0))
                __builtin_trap();
            if (f.view != nullptr && got % 2 == 0) held.push_back({dec.hold(), f.view, got});
            for (int fd : f.fds)
                if (fd >= 0) close(fd);
            f = Frame();
            ++got;
        }
    }
    if (got != copied.size() || (r == FrameDecoder::kBad) != bad) __builtin_trap();
    // Released alternately from either end, so that stages go in any order.
    for (size_t lo = 0, hi = held.size(); lo < hi;) {
        const Held& h = (hi - lo) % 2 == 0 ? held[lo++] : held[--hi];
        const std::vector<uint8_t>& want = copied[h.index].bytes;
        if (!want.empty() && memcmp(h.bytes, want.data(), want.size()) != 0) __builtin_trap();
        dec.release(h.token);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static sp<IBinder> stand_in = new BBinder();
    FrameDecoder dec;
    for (int i = 0; i < (data[0] & 3); ++i) dec.addFd(open("/dev/null", O_RDONLY | O_CLOEXEC));
    size_t chunk = (data[0] >> 2) + 1;
    const uint8_t* p = data + 1;
    size_t left = size - 1;
    std::vector<Taken> copied;
    bool bad = false;
    while (true) {
        size_t n = left < chunk ? left : chunk;
        if (n > 0) dec.feed(p, n);
        p += n;
        left -= n;
        Frame f;
        FrameDecoder::Result r;
        while ((r = dec.next(&f)) == FrameDecoder::kGotFrame) {
            copied.push_back({f.header.type, std::vector<uint8_t>(f.data.data(),
                                                                  f.data.data() + f.data.size())});
            std::vector<Parcel::Object> objs;
            for (const WireObject& w : f.objects) {
                Parcel::Object o;
                o.kind = static_cast<Parcel::Object::Kind>(w.kind);
                o.offset = w.offset;
                if (w.kind == Parcel::Object::kFd) {
                    o.fd = f.fds[w.id];
                    f.fds[w.id] = -1;
                    o.ownsFd = true;
                } else {
                    o.binder = stand_in;
                }
                objs.push_back(o);
            }
            for (int fd : f.fds)
                if (fd >= 0) close(fd);
            Parcel parcel;
            if (parcel.setIpcData(f.data.data(), f.data.size(), std::move(objs)) == OK) {
                while (parcel.dataAvail() >= 8) {
                    size_t pos = parcel.dataPosition();
                    parcel.readStrongBinder();
                    parcel.setDataPosition(pos);
                    parcel.readFileDescriptor();
                    parcel.setDataPosition(pos + 4);
                }
            }
            f = Frame();
        }
        bad = r == FrameDecoder::kBad;
        if (bad || left == 0) break;
    }
    inPlace(data, size, copied, bad);
    return 0;
}

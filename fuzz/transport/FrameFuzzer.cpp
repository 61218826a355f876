// Feeds arbitrary bytes, in input-chosen chunks and with passed descriptors,
// to the transport's frame decoder, and hands every frame it accepts to a
// Parcel the way the transport does.
//
// Input: byte 0 = descriptors queued (low 2 bits) and chunk size (rest),
// then the stream.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <binder/Binder.h>
#include <binder/Parcel.h>

#include "Frame.h"

using namespace android;
using namespace android::transport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static sp<IBinder> stand_in = new BBinder();
    FrameDecoder dec;
    for (int i = 0; i < (data[0] & 3); ++i) dec.addFd(open("/dev/null", O_RDONLY | O_CLOEXEC));
    size_t chunk = (data[0] >> 2) + 1;
    const uint8_t* p = data + 1;
    size_t left = size - 1;
    while (true) {
        size_t n = left < chunk ? left : chunk;
        if (n > 0) dec.feed(p, n);
        p += n;
        left -= n;
        Frame f;
        FrameDecoder::Result r;
        while ((r = dec.next(&f)) == FrameDecoder::kGotFrame) {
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
        if (r == FrameDecoder::kBad || left == 0) break;
    }
    return 0;
}

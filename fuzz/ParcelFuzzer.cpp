// Feeds arbitrary bytes to a Parcel and calls its read methods (and a few
// writes that move data between parcels) in an order the input chooses.
//
// Input: one byte N, then N script bytes, then the parcel's data.
#include <binder/Binder.h>
#include <binder/Parcel.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <vector>

using namespace android;

namespace {

// Hands out the script bytes one at a time. It only borrows the pointer, so the input must outlive
// it.
class Script {
public:
    Script(const uint8_t* p, size_t n) : mP(p), mN(n) {}
    bool done() const { return mI >= mN; }
    // Past the end it gives 0 instead of failing, so an operation whose parameters are cut off
    // still runs with zeros.
    uint8_t next() { return mI < mN ? mP[mI++] : 0; }

private:
    const uint8_t* mP;
    size_t mN;
    size_t mI = 0;
};

// Makes the sanitizer look at every byte the parcel handed out.
volatile uint8_t gSink;
void touch(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    uint8_t acc = 0;
    for (size_t i = 0; i < n; ++i) acc ^= b[i];
    gSink = acc;
}

const sp<IBinder>& someBinder() {
    static const sp<IBinder> b = new BBinder();
    return b;
}

// Opened once and shared by later runs, so that a long session does not use up the process's
// descriptors.
int someFd() {
    static const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    return fd;
}

// Loads the data with an object table the script describes.
void load(Parcel& p, Script& s, const uint8_t* data, size_t len) {
    // Makes 0 to 4 entries, each taking two script bytes: one for the kind and one for the offset.
    std::vector<Parcel::Object> objects(s.next() % 5);
    for (Parcel::Object& o : objects) {
        const uint8_t b = s.next();
        // Offsets are multiples of 4 from 0 to 1020. They may repeat, overlap or lie beyond the
        // data, which leaves setIpcData to deal with such tables.
        o.offset = static_cast<size_t>(s.next()) * 4;
        if (b & 1) {
            o.kind = Parcel::Object::kFd;
            o.fd = someFd();
        } else {
            o.kind = Parcel::Object::kBinder;
            o.binder = someBinder();
        }
    }
    p.setIpcData(data, len, std::move(objects));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Caps the script at what is left after the first byte. With size 10, a first byte of 3 gives
    // 3 script bytes and 6 of payload, while 200 gives 9 and an empty payload.
    const size_t scriptLen = data[0] < size - 1 ? data[0] : size - 1;
    Script s(data + 1, scriptLen);
    const uint8_t* payload = data + 1 + scriptLen;
    const size_t payloadLen = size - 1 - scriptLen;

    Parcel p;
    Parcel out;
    // Starts with no objects; case 20 is what brings in an object table.
    p.setIpcData(payload, payloadLen, {});
    // Each pass uses at least one script byte, so there are at most 255 passes.
    while (!s.done()) {
        // The divisor must equal the number of cases. A new case needs a larger one, and that
        // changes what existing inputs do.
        switch (s.next() % 26) {
            case 0: p.readInt32(); break;
            case 1: { int32_t v; p.readInt32(&v); break; }
            case 2: p.readUint32(); break;
            case 3: p.readInt64(); break;
            case 4: { uint64_t v; p.readUint64(&v); break; }
            case 5: p.readFloat(); break;
            case 6: p.readDouble(); break;
            case 7: p.readBool(); break;
            case 8: {
                const char* c = p.readCString();
                // The extra byte covers the terminator, which the parcel must also have provided.
                if (c != nullptr) touch(c, strlen(c) + 1);
                break;
            }
            case 9: {
                String8 str = p.readString8();
                touch(str.string(), str.size() + 1);
                out.writeString8(str);
                break;
            }
            case 10: {
                String16 str = p.readString16();
                touch(str.string(), (str.size() + 1) * sizeof(char16_t));
                out.writeString16(str);
                break;
            }
            case 11: out.writeStrongBinder(p.readStrongBinder()); break;
            case 12: {
                const int fd = p.readFileDescriptor();
                // Writes a duplicate, so out gets a descriptor of its own and the one read from p
                // is not handed over.
                if (fd >= 0) out.writeDupFileDescriptor(fd);
                break;
            }
            case 13: {
                const size_t n = s.next();
                std::vector<uint8_t> buf(n);
                // Copies only after a successful read, so out never receives the buffer of a
                // failed one.
                if (p.read(buf.data(), n) == NO_ERROR) out.write(buf.data(), n);
                break;
            }
            case 14: {
                // Reaches 255 << 15, or 8355840 bytes, so requests far larger than the payload are
                // tried as well as small ones.
                const size_t n = static_cast<size_t>(s.next()) << (s.next() % 16);
                const void* in = p.readInplace(n);
                if (in != nullptr) touch(in, n);
                break;
            }
            case 15: p.enforceInterface(String16("tarvo.IFuzz")); break;
            case 16: p.checkInterface(someBinder().get()); break;
            // A factor of 4 keeps the position on a word boundary, and a factor of 1 also allows
            // unaligned positions.
            case 17: p.setDataPosition(static_cast<size_t>(s.next()) * (s.next() % 2 ? 4 : 1)); break;
            case 18: p.setDataSize(static_cast<size_t>(s.next()) * 4); break;
            case 19: {
                const size_t start = s.next();
                const size_t len = static_cast<size_t>(s.next()) * 4;
                out.appendFrom(&p, start, len);
                break;
            }
            // Loads the same payload again under a new object table, so later script steps can
            // read binders and descriptors from it.
            case 20: load(p, s, payload, payloadLen); break;
            case 21: {
                // Round trip through the transport's form.
                std::vector<Parcel::Object> objects;
                for (size_t i = 0; i < out.objectCount(); ++i) {
                    Parcel::Object o = out.objectAt(i);
                    // The descriptors still belong to out, so the copy must not close them when it
                    // is destroyed.
                    o.ownsFd = false;
                    objects.push_back(o);
                }
                Parcel copy;
                copy.setIpcData(out.data(), out.dataSize(), std::move(objects));
                break;
            }
            // Moves the write position of out first, so the word can land on top of earlier data
            // instead of at the end.
            case 22: out.setDataPosition(s.next()); out.writeInt32(p.readInt32()); break;
            case 23:
                for (size_t i = 0; i < p.objectCount(); ++i) {
                    const Parcel::Object& o = p.objectAt(i);
                    touch(p.data() + o.offset, 8);
                }
                break;
            case 24: touch(p.data(), p.dataSize()); gSink = static_cast<uint8_t>(p.dataAvail()); break;
            // Later steps then work on an emptied parcel until case 20 loads it again.
            case 25: p.errorCheck(); p.freeData(); break;
        }
    }
    // Checks whatever the steps left in out, even if the script never looked at it.
    touch(out.data(), out.dataSize());
    return 0;
}

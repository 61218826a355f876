// Feeds requests to every stub of the stub table (StubTable.h) through its
// real onTransact.
//
// Input: byte 0 selects the stub (index modulo the table's size), byte 1 is
// the code, byte 2 the shape: bits 0-1 the number of objects, bit 2 "no
// interface token" (the request is the payload alone). Then two bytes per
// object: the word of the payload it goes before, and what it is (bits 0-1:
// 0 the library's callback object, 1 a shared-memory block of
// ((bits 2-6) + 1) * 16 bytes, 64 bytes into its heap when bit 7 is set,
// 2 a plain binder, 3 a null binder). The rest is the payload written after
// the token.
//
// Environment: LUMO_FUZZ_STUB=<interface name> (e.g. ITvManagerClient) sends
// every input to that stub; LUMO_FUZZ_LIST=1 prints the stubs' names and
// exits; LUMO_FUZZ_WRITE_SEEDS=<dir> writes one seed per code that a stub
// knows into <dir>/<stub>/ and exits. At exit the number of inputs each stub got is
// printed on standard error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <binder/Binder.h>
#include <binder/MemoryBase.h>
#include <binder/MemoryHeapBase.h>
#include <binder/Parcel.h>

#include "FuzzSupport.h"
#include "StubTable.h"

using namespace android;
using lumo::fuzz::Stub;
using lumo::fuzz::stubs;
using lumo::fuzz::touch;

namespace {

constexpr uint8_t kNoToken = 0x04;
constexpr size_t kHeader = 3;

int gForced = -1;  // index of LUMO_FUZZ_STUB's stub, else -1
std::vector<unsigned long> gCounts;

struct Placed {
    size_t word;
    uint8_t what;
};

sp<IBinder> objectFor(const Stub& stub, uint8_t what) {
    switch (what & 3) {
        case 0: return stub.client;
        case 1: {
            const size_t size = (static_cast<size_t>((what >> 2) & 0x1f) + 1) * 16;
            const size_t offset = (what & 0x80) != 0 ? 64 : 0;
            sp<MemoryHeapBase> heap = new MemoryHeapBase(size + offset);
            return IInterface::asBinder(sp<IMemory>(new MemoryBase(heap, offset, size)));
        }
        case 2: return new BBinder();
        default: return nullptr;
    }
}

// Builds the request of an input: token, then the payload with the objects
// written before the words they name (in order; past the end they follow it).
void buildRequest(const Stub& stub, const uint8_t* data, size_t size, Parcel& request) {
    const uint8_t shape = data[2];
    size_t count = shape & 3;
    std::vector<Placed> objects;
    size_t pos = kHeader;
    for (size_t i = 0; i < count && pos + 2 <= size; ++i, pos += 2) {
        objects.push_back({data[pos], data[pos + 1]});
    }
    std::stable_sort(objects.begin(), objects.end(),
                     [](const Placed& a, const Placed& b) { return a.word < b.word; });
    const uint8_t* payload = data + pos;
    const size_t payloadSize = size - pos;

    if ((shape & kNoToken) == 0) request.writeInterfaceToken(stub.descriptor);
    size_t done = 0;
    for (const Placed& o : objects) {
        const size_t upTo = std::min(o.word * 4, payloadSize);
        if (upTo > done) request.write(payload + done, upTo - done);
        done = std::max(done, upTo);
        request.writeStrongBinder(objectFor(stub, o.what));
    }
    if (payloadSize > done) request.write(payload + done, payloadSize - done);
    request.setDataPosition(0);
}

void printCounts() {
    const std::vector<Stub>& table = stubs();
    for (size_t i = 0; i < table.size(); ++i) {
        fprintf(stderr, "stub_fuzzer: %-32s %lu inputs\n", table[i].name.c_str(), gCounts[i]);
    }
    // The table's facades and sessions hold each other; they live until the
    // process ends: no leak check at exit (libFuzzer checks each input).
    _exit(0);
}

// An input: header, object specs, then eight distinct small words, with
// `swap` (two words) in place of words k and k + 1 when given.
std::vector<uint8_t> seedInput(size_t stub, unsigned code, const std::vector<uint8_t>& objects,
                               int k = -1, const int32_t* swap = nullptr) {
    std::vector<uint8_t> input = {static_cast<uint8_t>(stub), static_cast<uint8_t>(code),
                                  static_cast<uint8_t>(objects.size() / 2)};
    input.insert(input.end(), objects.begin(), objects.end());
    for (int32_t w = 0; w < 8; ++w) {
        if (k >= 0 && (w == k || w == k + 1)) {
            if (swap == nullptr) continue;  // the object takes their place
            const int32_t v = swap[w - k];
            const uint8_t* b = reinterpret_cast<const uint8_t*>(&v);
            input.insert(input.end(), b, b + 4);
            continue;
        }
        const int32_t v = w + 1 + static_cast<int32_t>(code % 4);
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&v);
        input.insert(input.end(), b, b + 4);
    }
    return input;
}

// Status and reply bytes of one input.
std::vector<uint8_t> answer(const Stub& stub, const std::vector<uint8_t>& input) {
    Parcel request, reply;
    buildRequest(stub, input.data(), input.size(), request);
    const status_t st = stub.binder->transact(input[1], request, &reply);
    if (stub.after) stub.after(reply);
    std::vector<uint8_t> out(reply.data(), reply.data() + reply.dataSize());
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(&st),
               reinterpret_cast<const uint8_t*>(&st) + sizeof(st));
    return out;
}

// Seeds go to <dir>/<stub>/<code>, so that a run of one stub can take its own.
void writeSeed(const char* dir, const std::string& stub, const std::string& name,
               const std::vector<uint8_t>& input) {
    const std::string folder = std::string(dir) + "/" + stub;
    mkdir(folder.c_str(), 0755);
    char path[512];
    snprintf(path, sizeof(path), "%s/%s", folder.c_str(), name.c_str());
    FILE* f = fopen(path, "wb");
    const bool ok = f != nullptr && fwrite(input.data(), 1, input.size(), f) == input.size();
    if (f != nullptr) fclose(f);
    if (!ok) {
        perror(path);
        _exit(1);
    }
}

// One seed per code (1..255) that the stub answers with anything but "unknown
// transaction": eight distinct small words, after the callback object for a
// connection stub. A code that takes a shared-memory block at word k (its
// answer with the block differs from that with the block's placeholder words
// as plain data) gets a second seed with the block there.
void writeSeeds(const char* dir) {
    constexpr uint8_t kBlock = (3 << 2) | 1;  // 64 bytes
    const int32_t placeholder[2] = {1, 0};    // what a parcel holds for an object
    const std::vector<Stub>& table = stubs();
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string& name = table[i].name;
        const bool connection =
            name.size() > 7 && name.compare(name.size() - 7, 7, "Service") == 0;
        for (unsigned code = 1; code < 256; ++code) {
            std::vector<uint8_t> objects;
            if (connection) objects = {0, 0};
            const std::vector<uint8_t> plain = seedInput(i, code, objects);
            Parcel request, reply;
            buildRequest(table[i], plain.data(), plain.size(), request);
            if (table[i].binder->transact(code, request, &reply) == UNKNOWN_TRANSACTION) continue;
            char id[16];
            snprintf(id, sizeof(id), "%03u", code);
            writeSeed(dir, name, id, plain);
            if (connection) continue;
            for (int k = 0; k < 4; ++k) {
                const std::vector<uint8_t> block =
                    seedInput(i, code, {static_cast<uint8_t>(k), kBlock}, k);
                const std::vector<uint8_t> words = seedInput(i, code, {}, k, placeholder);
                if (answer(table[i], block) != answer(table[i], words)) {
                    writeSeed(dir, name, std::string(id) + "-block", block);
                    break;
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lumo::fuzz::quietLogs();
    const std::vector<Stub>& table = stubs();
    if (getenv("LUMO_FUZZ_LIST") != nullptr) {
        for (const Stub& s : table) printf("%s\n", s.name.c_str());
        fflush(stdout);
        _exit(0);
    }
    // The services' and facades' trace lines would drown the fuzzer's output.
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    gCounts.assign(table.size(), 0);
    if (const char* dir = getenv("LUMO_FUZZ_WRITE_SEEDS")) {
        writeSeeds(dir);
        _exit(0);  // the table lives until the process ends
    }
    if (const char* name = getenv("LUMO_FUZZ_STUB")) {
        for (size_t i = 0; i < table.size(); ++i) {
            if (table[i].name == name) gForced = static_cast<int>(i);
        }
        if (gForced < 0) {
            fprintf(stderr, "stub_fuzzer: no stub %s\n", name);
            exit(2);
        }
    }
    atexit(printCounts);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    const std::vector<Stub>& table = stubs();
    const size_t index = gForced >= 0 ? static_cast<size_t>(gForced) : data[0] % table.size();
    ++gCounts[index];
    Parcel request, reply;
    buildRequest(table[index], data, size, request);
    table[index].binder->transact(data[1], request, &reply);
    if (table[index].after) table[index].after(reply);
    touch(reply.data(), reply.dataSize());
    return 0;
}

// The binder layer beside two raw Unix-socket request/reply sides between the
// same two processes, in one run:
//
// - fair: the floor of what the binder API makes the layer do. A buffered
//   reader: a message that fits its stage comes in one read and is used where
//   it lies, the body of a larger one is read straight into its own buffer.
//   One user-space copy per side where the layer must copy: the client copies
//   the payload into its send buffer (the layer's Parcel::write), the server
//   copies the request into its reply buffer (the layer's appendFrom) and
//   sends the reply from there; the client uses the reply where it was read.
// - zero: the physical floor of a round trip: the client sends the caller's
//   payload as it is, the server sends the request back from where it read it.
//
// Alignment: the caller's payload and every raw buffer a body is read into or
// copied to begin the body on a page (the stage places a message's header
// just before a page), so every copy has source and destination at the same
// offset modulo 4096. Copies whose destination lies a few bytes past the
// source modulo 4096 are slower on some processors, this one among them; the
// raw sides stay clear of that case the way any transport can, by
// page-aligned buffers.
//
// Socket calls: both raw sides send and receive by direct system calls, as
// the layer does, without the C library's cancellation-point bookkeeping.
//
// Each measure takes fifteen repetitions unpinned and fifteen pinned (client
// and server on one CPU, which adds their CPU time), the two kinds
// alternating; each repetition runs against a fresh server process from a
// fresh client thread and is eight rounds of one short batch per side, the
// order of the sides changing from round to round, so that all sides sample
// the same state of the machine. Per repetition each side's figure is the
// median of its batches and the ratios are the layer's against each raw side;
// the report gives the medians over the repetitions, and the summary the
// quartiles of the ratios.
//
// With LUMO_BINDER_DIR set the run uses that directory and the service
// manager serving there; else a private one.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <binder/IMemory.h>
#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/MemoryBase.h>
#include <binder/MemoryHeapBase.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>

#include "ProcessHarness.h"

using namespace android;

namespace {

enum Op : uint32_t {
    kEcho = IBinder::FIRST_CALL_TRANSACTION,
    kOneway,
    kFd,
    kShm,
    kEchoZero,  // raw only: the reply goes out from where the request was read
};

constexpr int kRepetitions = 15;  // per kind (unpinned, pinned)
constexpr int kRounds = 8;
constexpr size_t kShmBlock = 4096;
constexpr auto kBatchTarget = std::chrono::milliseconds(5);
constexpr size_t kPage = 4096;
// A raw message up to this size (header included) is read whole into the
// stage, a larger one's body straight into its buffer: the layer's read
// chunk, so that both call the same messages small.
constexpr size_t kStage = 16 * 1024;
constexpr size_t kMaxBody = 1024 * 1024;
constexpr size_t kMaxFdsPerRead = 4;

uint32_t sum(const uint8_t* p, size_t n) {
    uint32_t s = 0;
    for (size_t i = 0; i < n; ++i) s += p[i];
    return s;
}

class Echo : public BBinder {
protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        switch (code) {
            case kEcho:
                return reply->appendFrom(&data, 0, data.dataSize());
            case kOneway:
                return OK;
            case kFd:
                return data.readFileDescriptor() >= 0 ? OK : BAD_VALUE;
            case kShm: {
                sp<IMemory> mem = interface_cast<IMemory>(data.readStrongBinder());
                const auto* p = mem != nullptr ? static_cast<const uint8_t*>(mem->unsecurePointer())
                                               : nullptr;
                if (p == nullptr) return BAD_VALUE;
                return reply->writeUint32(sum(p, mem->size()));
            }
        }
        return BBinder::onTransact(code, data, reply, flags);
    }
};

// Page-aligned bytes whose size only grows; growing keeps nothing.
class PageBuffer {
public:
    PageBuffer() = default;
    explicit PageBuffer(size_t n) { reserve(n); }
    ~PageBuffer() { free(mData); }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    uint8_t* data() { return mData; }
    const uint8_t* data() const { return mData; }
    size_t size() const { return mSize; }
    void reserve(size_t n) {
        if (n <= mCap && mData != nullptr) return;
        free(mData);
        mCap = (std::max<size_t>(n, 1) + kPage - 1) / kPage * kPage;
        void* p = nullptr;
        if (posix_memalign(&p, kPage, mCap) != 0) abort();
        mData = static_cast<uint8_t*>(p);
    }
    void setSize(size_t n) {
        reserve(n);
        mSize = n;
    }

private:
    uint8_t* mData = nullptr;
    size_t mCap = 0;
    size_t mSize = 0;
};

// The raw sides' socket calls are direct system calls, as the layer's are:
// the C library's wrappers are cancellation points, whose bookkeeping
// (two atomic updates per call) neither side needs.
ssize_t rawSendmsg(int fd, const msghdr* msg, int flags) {
    return syscall(SYS_sendmsg, fd, msg, flags);
}
ssize_t rawRecvmsg(int fd, msghdr* msg, int flags) { return syscall(SYS_recvmsg, fd, msg, flags); }

// Raw protocol: {op, length} then the payload (for kShm the block's size),
// one descriptor riding on the header for kFd and kShm; the reply is
// {op, length} and a payload (the echoed bytes, or a 4-byte sum).
struct RawHeader {
    uint32_t op;
    uint32_t len;
};

// Sends one message whole with a blocking sendmsg (one call unless the socket
// takes less), the body from where it lies.
bool sendMessage(int fd, const RawHeader& h, const void* body, int passed = -1) {
    iovec iov[2] = {{const_cast<RawHeader*>(&h), sizeof h}, {const_cast<void*>(body), h.len}};
    alignas(cmsghdr) char ctl[CMSG_SPACE(sizeof(int))] = {};
    msghdr msg{};
    msg.msg_iov = iov;
    msg.msg_iovlen = h.len > 0 ? 2 : 1;
    if (passed >= 0) {
        msg.msg_control = ctl;
        msg.msg_controllen = sizeof ctl;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        memcpy(CMSG_DATA(c), &passed, sizeof(int));
    }
    size_t left = sizeof h + h.len;
    for (;;) {
        ssize_t n = rawSendmsg(fd, &msg, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        left -= size_t(n);
        if (left == 0) return true;
        msg.msg_control = nullptr;
        msg.msg_controllen = 0;
        size_t skip = size_t(n);
        while (skip >= msg.msg_iov[0].iov_len) {
            skip -= msg.msg_iov[0].iov_len;
            ++msg.msg_iov;
            --msg.msg_iovlen;
        }
        msg.msg_iov[0].iov_base = static_cast<uint8_t*>(msg.msg_iov[0].iov_base) + skip;
        msg.msg_iov[0].iov_len -= skip;
    }
}

// The raw sides' reader. A read into the empty stage puts the header just
// before a page, so that the body of the message it starts lies on one. A
// read takes what has arrived, up to the stage, with room for descriptors:
// a small message (or a burst of them) in one call. After a large message
// the next read takes only a header, so that the next large body goes
// straight into the body buffer. Descriptors come with a message's first
// byte, so only reads into the stage make room for them.
class RawReader {
public:
    explicit RawReader(int fd) : mFd(fd), mStage(kPage + kStage) {}
    ~RawReader() {
        for (size_t i = 0; i < mFdCount; ++i) close(mFds[i]);
    }
    RawReader(const RawReader&) = delete;
    RawReader& operator=(const RawReader&) = delete;

    struct Message {
        RawHeader h;
        const uint8_t* body;  // valid until the next call
        int fd;               // owned by the caller; -1 when none came
    };

    bool next(Message* m) {
        if (mStart == mEnd) mStart = mEnd = kHome;
        while (mEnd - mStart < sizeof m->h) {
            if (!fill(mLastLarge ? sizeof m->h - (mEnd - mStart) : kStage)) return false;
        }
        memcpy(&m->h, mStage.data() + mStart, sizeof m->h);
        if (m->h.len > kMaxBody) return false;
        const size_t total = sizeof m->h + m->h.len;
        if (total <= kStage) {
            if (mStart + total > kHome + kStage) compact();
            while (mEnd - mStart < total)
                if (!fill(kStage)) return false;
            m->body = mStage.data() + mStart + sizeof m->h;
            mStart += total;
            mLastLarge = false;
        } else {
            mBody.reserve(m->h.len);
            // Only a large message after a small one has some of its body
            // staged.
            size_t staged = std::min<size_t>(mEnd - mStart - sizeof m->h, m->h.len);
            memcpy(mBody.data(), mStage.data() + mStart + sizeof m->h, staged);
            mStart += sizeof m->h + staged;
            if (!readFull(mBody.data() + staged, m->h.len - staged)) return false;
            m->body = mBody.data();
            mLastLarge = true;
        }
        m->fd = -1;
        if ((m->h.op == kFd || m->h.op == kShm) && mFdCount > 0) {
            m->fd = mFds[0];
            std::copy(mFds.begin() + 1, mFds.begin() + mFdCount, mFds.begin());
            --mFdCount;
        }
        return true;
    }

private:
    static constexpr size_t kHome = kPage - sizeof(RawHeader);

    void compact() {
        memmove(mStage.data() + kHome, mStage.data() + mStart, mEnd - mStart);
        mEnd = kHome + (mEnd - mStart);
        mStart = kHome;
    }

    bool fill(size_t want) {
        if (mEnd == kHome + kStage) compact();
        iovec iov{mStage.data() + mEnd, std::min(want, kHome + kStage - mEnd)};
        alignas(cmsghdr) char ctl[CMSG_SPACE(sizeof(int) * kMaxFdsPerRead)];
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = ctl;
        msg.msg_controllen = sizeof ctl;
        ssize_t n;
        do {
            n = rawRecvmsg(mFd, &msg, MSG_CMSG_CLOEXEC);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) return false;
        mEnd += size_t(n);
        if (msg.msg_controllen == 0) return true;
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
            size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < count; ++i) {
                int passed;
                memcpy(&passed, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
                if (mFdCount == mFds.size()) {
                    close(passed);
                    continue;
                }
                mFds[mFdCount++] = passed;
            }
        }
        return true;
    }

    bool readFull(uint8_t* p, size_t n) {
        while (n > 0) {
            iovec iov{p, n};
            msghdr msg{};
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            ssize_t r = rawRecvmsg(mFd, &msg, MSG_WAITALL);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            p += r;
            n -= size_t(r);
        }
        return true;
    }

    const int mFd;
    PageBuffer mStage;
    size_t mStart = kHome;
    size_t mEnd = kHome;
    bool mLastLarge = false;
    PageBuffer mBody;
    std::array<int, kMaxFdsPerRead * 2> mFds{};
    size_t mFdCount = 0;
};

// shareCpu: the server runs on the client's CPU. Unmapping the block flushes
// it from the TLBs of the CPUs this process runs on, which is slow: on a CPU
// of its own the server unmaps after answering, while the client takes the
// answer; on the client's CPU it unmaps first, a switch fewer. Each is the
// cheaper order where it runs (and the layer's server takes the same ones).
void serveRaw(int fd, bool shareCpu) {
    RawReader reader(fd);
    PageBuffer out;
    for (;;) {
        RawReader::Message m;
        if (!reader.next(&m)) break;
        RawHeader back{m.h.op, 0};
        const void* body = nullptr;
        void* unmapAfter = nullptr;
        size_t unmapSize = 0;
        uint32_t s = 0;
        if (m.h.op == kEcho) {
            out.reserve(m.h.len);
            memcpy(out.data(), m.body, m.h.len);
            back.len = m.h.len;
            body = out.data();
        } else if (m.h.op == kEchoZero) {
            back.len = m.h.len;
            body = m.body;
        } else if (m.h.op == kOneway) {
            continue;
        } else if (m.h.op == kFd) {
            if (m.fd < 0) break;
            close(m.fd);
        } else if (m.h.op == kShm) {
            uint32_t size = 0;
            if (m.fd < 0 || m.h.len != sizeof size) break;
            memcpy(&size, m.body, sizeof size);
            // Writable, as the receiver of a heap without READ_ONLY maps it.
            void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, m.fd, 0);
            close(m.fd);
            if (p == MAP_FAILED) break;
            s = sum(static_cast<const uint8_t*>(p), size);
            if (shareCpu) {
                munmap(p, size);
            } else {
                unmapAfter = p;
                unmapSize = size;
            }
            back.len = sizeof s;
            body = &s;
        } else {
            break;
        }
        const bool sent = sendMessage(fd, back, body);
        if (unmapAfter != nullptr) munmap(unmapAfter, unmapSize);
        if (!sent) break;
    }
    close(fd);
}

}  // namespace

// argv[1]: raw socket path, argv[2]: service name, argv[3]: the CPU to run
// on, or -1.
LUMO_CHILD_ROLE(bench_server) {
    int cpu = argc > 3 ? atoi(argv[3]) : -1;
    if (cpu >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);  // every thread made later inherits it
    }
    // SIGTERM ends it by exit(), which takes its endpoint away; every thread
    // made after this blocks the signal.
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &term, nullptr);
    std::thread([term] {
        int sig = 0;
        sigwait(&term, &sig);
        exit(0);
    }).detach();
    int lfd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    strncpy(addr.sun_path, argv[1], sizeof addr.sun_path - 1);
    unlink(argv[1]);
    if (bind(lfd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(lfd, 64) != 0)
        return 2;
    std::thread([lfd, cpu] {
        for (;;) {
            int fd = accept4(lfd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            std::thread(serveRaw, fd, cpu >= 0).detach();
        }
    }).detach();
    return lumo::test::publishAndServe({{argv[2], new Echo}});
}

namespace {

std::string binderDir() {
    const char* env = getenv("LUMO_BINDER_DIR");
    return env != nullptr ? env : "";
}

// --- pinning -------------------------------------------------------------------

cpu_set_t gAllowed;  // the CPUs the run was given

void setProcessAffinity(const cpu_set_t& set) {
    DIR* d = opendir("/proc/self/task");
    if (d == nullptr) abort();
    while (dirent* e = readdir(d)) {
        int tid = atoi(e->d_name);
        if (tid > 0) sched_setaffinity(tid, sizeof set, &set);
    }
    closedir(d);
}

// The CPU of the next pinned repetition, taking the allowed ones in turn.
int nextCpu() {
    static int turn = 0;
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &gAllowed)) cpus.push_back(c);
    return cpus[size_t(turn++) % cpus.size()];
}

// --- the server --------------------------------------------------------------

// The server child, raw socket and service. Each repetition gets a fresh one
// (freshPeer), with fresh threads on both sides.
struct Peer {
    std::unique_ptr<lumo::test::ChildProcess> child;
    std::string rawPath;
    sp<IBinder> binder;
};

Peer* gPeer = nullptr;

Peer& peer() { return *gPeer; }

void dropPeer() {
    if (gPeer == nullptr) return;
    unlink(gPeer->rawPath.c_str());
    gPeer->binder.clear();
    gPeer->child->kill(SIGTERM);
    gPeer->child->wait(2000);
    delete gPeer;  // kills the child if it is still there
    gPeer = nullptr;
}

void freshPeer(int cpu) {
    static int generation = 0;
    ++generation;
    auto* pr = new Peer;
    std::string tag = std::to_string(getpid()) + "." + std::to_string(generation);
    pr->rawPath = binderDir() + "/bench-raw-" + tag + ".sock";
    std::string name = "bench.echo." + tag;
    pr->child = lumo::test::ChildProcess::startRole("bench_server",
                                                    {pr->rawPath, name, std::to_string(cpu)});
    bool up = lumo::test::waitUntil([&] {
        pr->binder = defaultServiceManager()->checkService(String16(name.c_str()));
        return pr->binder != nullptr;
    });
    if (!up) {
        fprintf(stderr, "bench server did not come up\n");
        abort();
    }
    dropPeer();
    gPeer = pr;
}

int connectRaw() {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    strncpy(addr.sun_path, peer().rawPath.c_str(), sizeof addr.sun_path - 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!lumo::test::waitUntil([&] {
            return connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        }))
        abort();
    return fd;
}

// The calling thread's raw connection, its reader and send buffer; closed
// when the thread ends (every repetition runs on fresh threads).
struct RawClient {
    int fd = connectRaw();
    RawReader reader{fd};
    PageBuffer send;
    ~RawClient() { close(fd); }
};

RawClient& rawClient() {
    thread_local RawClient c;
    return c;
}

void fail(const char* what) {
    fprintf(stderr, "%s failed\n", what);
    abort();
}

// --- one call of each kind, layer and raw --------------------------------

// The caller's bytes, page-aligned (see the alignment note at the top).
using Payload = PageBuffer;

void layerEcho(const Payload& payload) {
    Parcel data, reply;
    if (payload.size() > 0) data.write(payload.data(), payload.size());
    if (peer().binder->transact(kEcho, data, &reply) != OK || reply.dataSize() != payload.size())
        fail("layer echo");
}

// The reply of a raw call: its header checked, its body left where it was read.
void rawReply(RawClient& c, uint32_t op, uint32_t len, const char* what) {
    RawReader::Message m;
    if (!c.reader.next(&m) || m.h.op != op || m.h.len != len) fail(what);
    if (m.fd >= 0) close(m.fd);
}

// zero: the payload goes out from the caller's bytes, and the server sends it
// back from where it read it; else both copy once (fair).
void rawEcho(const Payload& payload, bool zero) {
    RawClient& c = rawClient();
    const uint32_t len = uint32_t(payload.size());
    RawHeader h{zero ? uint32_t(kEchoZero) : uint32_t(kEcho), len};
    const uint8_t* body = payload.data();
    if (!zero && len > 0) {
        c.send.reserve(len);
        memcpy(c.send.data(), payload.data(), len);
        body = c.send.data();
    }
    if (!sendMessage(c.fd, h, body)) fail("raw send");
    rawReply(c, h.op, len, "raw echo");
}

// One echo of each side with its reply's bytes compared: a floor that
// answers the wrong bytes measures nothing.
void checkEcho(const Payload& payload) {
    const size_t len = payload.size();
    Parcel data, reply;
    if (len > 0) data.write(payload.data(), len);
    if (peer().binder->transact(kEcho, data, &reply) != OK || reply.dataSize() != len ||
        (len > 0 && memcmp(reply.data(), payload.data(), len) != 0))
        fail("layer echo check");
    for (bool zero : {false, true}) {
        RawClient& c = rawClient();
        RawHeader h{zero ? uint32_t(kEchoZero) : uint32_t(kEcho), uint32_t(len)};
        RawReader::Message m;
        if (!sendMessage(c.fd, h, payload.data()) || !c.reader.next(&m) || m.h.len != len ||
            (len > 0 && memcmp(m.body, payload.data(), len) != 0))
            fail("raw echo check");
    }
}

void layerOneway() {
    Parcel data;
    data.writeInt32(1);
    peer().binder->transact(kOneway, data, nullptr, IBinder::FLAG_ONEWAY);
}

void rawOneway() {
    const int32_t v = 1;
    if (!sendMessage(rawClient().fd, RawHeader{kOneway, sizeof v}, &v)) fail("raw oneway");
}

void layerFd(int fd) {
    Parcel data, reply;
    data.writeFileDescriptor(fd);
    if (peer().binder->transact(kFd, data, &reply) != OK) fail("layer fd");
}

void rawFdCall(int fd) {
    RawClient& c = rawClient();
    if (!sendMessage(c.fd, RawHeader{kFd, 0}, nullptr, fd)) fail("raw fd");
    rawReply(c, kFd, 0, "raw fd");
}

struct Shm {
    sp<MemoryHeapBase> heap = new MemoryHeapBase(kShmBlock, 0, "bench");
    sp<IMemory> block = new MemoryBase(heap, 0, kShmBlock);
    uint32_t expected;
    Shm() {
        auto* p = static_cast<uint8_t*>(heap->getBase());
        for (size_t i = 0; i < kShmBlock; ++i) p[i] = uint8_t(i * 7);
        expected = sum(p, kShmBlock);
    }
};

Shm& shm() {
    static Shm* s = new Shm;
    return *s;
}

void layerShm() {
    Parcel data, reply;
    data.writeStrongBinder(IInterface::asBinder(shm().block));
    if (peer().binder->transact(kShm, data, &reply) != OK || reply.readUint32() != shm().expected)
        fail("layer shared memory");
}

// The block's size, its descriptor riding along; the server maps it, sums
// the block and unmaps it.
void rawShm() {
    RawClient& c = rawClient();
    const uint32_t size = kShmBlock;
    if (!sendMessage(c.fd, RawHeader{kShm, sizeof size}, &size, shm().heap->getHeapID()))
        fail("raw shared memory");
    RawReader::Message m;
    uint32_t s = 0;
    if (!c.reader.next(&m) || m.h.len != sizeof s) fail("raw shared memory");
    memcpy(&s, m.body, sizeof s);
    if (s != shm().expected) fail("raw shared memory sum");
}

// --- measuring ---------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// Runs `op` `n` times; microseconds per call.
double timeCalls(const std::function<void()>& op, int n) {
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) op();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / n;
}

double quantile(std::vector<double> v, size_t num, size_t den) {
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) * num / den];
}

double median(const std::vector<double>& v) { return quantile(v, 1, 2); }

// Calls per batch so that one takes about `target`.
int callsFor(const std::function<void()>& op,
             std::chrono::microseconds target = kBatchTarget) {
    for (int i = 0; i < 3; ++i) op();  // warm up
    double us = timeCalls(op, 5);
    return std::max(5, int(double(target.count()) / std::max(us, 0.1)));
}

// The sides of a measure: the layer, the fair floor, and for round trips the
// floor that copies nothing.
enum Side { kLayer, kFair, kZero, kSides };
const char* const kSideName[kSides] = {"layer", "fair", "zero"};

// One batch of a side: microseconds per call.
using Batch = std::function<double(Side)>;
// Prepares a repetition (batch sizes, warm-up, threads) on its thread and
// returns its batch.
using Setup = std::function<Batch()>;

// Both kinds of a measure's figures: per kind and side the per-repetition
// medians, and per kind the layer's ratio against each raw side.
struct Figures {
    int sides = 2;
    std::vector<double> us[2][kSides];
    std::vector<double> ratio[2][kSides];  // [kind][kFair], [kind][kZero]
};

// One repetition against a fresh server process from a fresh thread, pinned
// (client and server on `cpu`) or not (cpu -1): where a set of threads happens
// to run sways a whole run on a virtual machine, so each repetition samples
// that anew, for all sides alike. It is `rounds` rounds of one batch per side,
// the order of the sides turning through their permutations; its figures are
// the median batch of each side.
std::array<double, kSides> repetition(const Setup& setup, int sides, int rounds, int cpu,
                                      int r) {
    freshPeer(cpu);
    if (cpu >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        setProcessAffinity(one);  // the client's every thread, its pool too
    }
    std::array<double, kSides> result{};
    std::thread([&] {
        Batch batch = setup();
        std::array<Side, kSides> order{kLayer, kFair, kZero};
        std::vector<std::array<Side, kSides>> orders;
        do {
            orders.push_back(order);
        } while (std::next_permutation(order.begin(), order.begin() + sides));
        std::vector<double> us[kSides];
        for (int k = 0; k < rounds; ++k) {
            const auto& o = orders[size_t(r * rounds + k) % orders.size()];
            for (int i = 0; i < sides; ++i) us[o[size_t(i)]].push_back(batch(o[size_t(i)]));
        }
        for (int s = 0; s < sides; ++s) result[size_t(s)] = median(us[s]);
    }).join();
    if (cpu >= 0) setProcessAffinity(gAllowed);
    return result;
}

struct Row {
    std::string name;
    Figures f;
};
std::vector<Row> gRows;  // for the summary

// kRepetitions repetitions of each kind, unpinned and pinned alternating.
Figures measure(const Setup& setup, int sides, int rounds = kRounds) {
    Figures f;
    f.sides = sides;
    for (int r = 0; r < 2 * kRepetitions; ++r) {
        // Pairs of repetitions, the kind going first alternating.
        int kind = (r + r / 2) % 2;  // 0 1 1 0 0 1 1 0 ...
        auto us = repetition(setup, sides, rounds, kind == 1 ? nextCpu() : -1, r);
        for (int s = 0; s < sides; ++s) f.us[kind][s].push_back(us[size_t(s)]);
        for (int s = kFair; s < sides; ++s) f.ratio[kind][s].push_back(us[kLayer] / us[size_t(s)]);
    }
    return f;
}

void report(benchmark::State& state, const std::string& name, const Figures& f) {
    static const char* const kKind[2] = {"", "pin "};
    for (int kind = 0; kind < 2; ++kind) {
        for (int s = 0; s < f.sides; ++s)
            state.counters[std::string(kKind[kind]) + kSideName[s] + "_us"] =
                median(f.us[kind][s]);
        for (int s = kFair; s < f.sides; ++s)
            state.counters[std::string(kKind[kind]) + "layer/" + kSideName[s]] =
                median(f.ratio[kind][s]);
    }
    gRows.push_back({name, f});
}

// The summary: per measure and kind the medians in microseconds per call,
// and the layer's ratios with their quartiles over the repetitions.
void printSummary() {
    if (gRows.empty()) return;
    printf("\nmedians over %d repetitions per kind; ratios as median [quartiles]\n",
           kRepetitions);
    printf("%-28s | %-52s | %-52s\n", "", "unpinned", "pinned (client and server on one CPU)");
    printf("%-28s |", "measure");
    for (int kind = 0; kind < 2; ++kind)
        printf(" %7s %7s %7s %-14s %-14s |", "layer", "fair", "zero", "layer/fair",
               "layer/zero");
    printf("\n");
    for (const Row& row : gRows) {
        printf("%-28s |", row.name.c_str());
        for (int kind = 0; kind < 2; ++kind) {
            for (int s = 0; s < kSides; ++s) {
                if (s < row.f.sides)
                    printf(" %7.1f", median(row.f.us[kind][s]));
                else
                    printf(" %7s", "-");
            }
            for (int s = kFair; s < kSides; ++s) {
                if (s < row.f.sides) {
                    const auto& v = row.f.ratio[kind][s];
                    char cell[32];
                    snprintf(cell, sizeof cell, "%.2f [%.2f-%.2f]", median(v),
                             quantile(v, 1, 4), quantile(v, 3, 4));
                    printf(" %-14s", cell);
                } else {
                    printf(" %-14s", "-");
                }
            }
            printf(" |");
        }
        printf("\n");
    }
}

// A measure of single calls, the same count per batch for every side.
void measureCalls(benchmark::State& state, const std::string& name,
                  const std::function<void(Side)>& call, int sides,
                  const std::function<void()>& check = {}) {
    for (auto _ : state) {
        report(state, name, measure(
                          [&]() -> Batch {
                              if (check) check();
                              int n = 0;
                              for (int s = 0; s < sides; ++s)
                                  n = std::max(n, callsFor([&, s] { call(Side(s)); }));
                              return [&, n](Side s) {
                                  return timeCalls([&] { call(s); }, n);
                              };
                          },
                          sides));
    }
}

void BM_RoundTrip(benchmark::State& state) {
    Payload payload;
    payload.setSize(size_t(state.range(0)));
    for (size_t i = 0; i < payload.size(); ++i) payload.data()[i] = uint8_t(i * 13 + 1);
    measureCalls(
        state, "RoundTrip/" + std::to_string(payload.size()),
        [&](Side s) { s == kLayer ? layerEcho(payload) : rawEcho(payload, s == kZero); },
        kSides, [&] { checkEcho(payload); });
}
BENCHMARK(BM_RoundTrip)
    ->ArgName("bytes")
    ->Arg(0)
    ->Arg(64)
    ->Arg(4096)
    ->Arg(16 * 1024)
    ->Arg(64 * 1024)
    ->Arg(256 * 1024)
    ->Arg(1024 * 1024)
    ->Iterations(1);

void BM_Oneway(benchmark::State& state) {
    Payload none;
    // Bursts of one-way calls, each ending once all of it was served (one
    // round trip, spread over its calls): a sender far ahead of its peer is
    // dropped by the layer, so the backlog stays bounded.
    constexpr int kBurst = 128;
    auto burst = [&](Side s) {
        for (int i = 0; i < kBurst; ++i) s == kLayer ? layerOneway() : rawOneway();
        s == kLayer ? layerEcho(none) : rawEcho(none, false);
    };
    for (auto _ : state) {
        report(state, "Oneway", measure(
                          [&]() -> Batch {
                              int n = std::max(callsFor([&] { burst(kLayer); }),
                                               callsFor([&] { burst(kFair); }));
                              return [&, n](Side s) {
                                  return timeCalls([&] { burst(s); }, n) / kBurst;
                              };
                          },
                          2));
    }
}
BENCHMARK(BM_Oneway)->Iterations(1);

void BM_OneDescriptor(benchmark::State& state) {
    int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    measureCalls(state, "OneDescriptor",
                 [&](Side s) { s == kLayer ? layerFd(fd) : rawFdCall(fd); }, 2);
    close(fd);
}
BENCHMARK(BM_OneDescriptor)->Iterations(1);

// A 4 KiB block handed over and read by the server: the layer's IMemory
// against the raw descriptor, mapped, read and unmapped per call.
void BM_SharedMemoryBlock(benchmark::State& state) {
    measureCalls(state, "SharedMemoryBlock",
                 [](Side s) { s == kLayer ? layerShm() : rawShm(); }, 2);
}
BENCHMARK(BM_SharedMemoryBlock)->Iterations(1);

// Threads that run a batch of calls each when told, each on its own
// connections.
class Workers {
public:
    explicit Workers(int n) {
        for (int i = 0; i < n; ++i) mThreads.emplace_back([this] { loop(); });
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> g(mLock);
            mQuit = true;
            ++mRound;
        }
        mCond.notify_all();
        for (auto& t : mThreads) t.join();
    }
    // Microseconds of the whole batch: every thread runs `op` `calls` times.
    double run(const std::function<void()>& op, int calls) {
        auto t0 = Clock::now();
        {
            std::lock_guard<std::mutex> g(mLock);
            mOp = op;
            mCalls = calls;
            mPending = int(mThreads.size());
            ++mRound;
        }
        mCond.notify_all();
        std::unique_lock<std::mutex> l(mLock);
        mDone.wait(l, [this] { return mPending == 0; });
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }

private:
    void loop() {
        uint64_t seen = 0;
        for (;;) {
            std::function<void()> op;
            int calls;
            {
                std::unique_lock<std::mutex> l(mLock);
                mCond.wait(l, [&] { return mRound != seen; });
                seen = mRound;
                if (mQuit) break;
                op = mOp;
                calls = mCalls;
            }
            for (int i = 0; i < calls; ++i) op();
            std::lock_guard<std::mutex> g(mLock);
            if (--mPending == 0) mDone.notify_one();
        }
    }

    std::mutex mLock;
    std::condition_variable mCond, mDone;
    std::function<void()> mOp;
    int mCalls = 0;
    int mPending = 0;
    uint64_t mRound = 0;
    bool mQuit = false;
    std::vector<std::thread> mThreads;
};

// Null calls from `threads` threads at once, each on its own connection;
// microseconds per call of the whole (1 / throughput).
void BM_Threads(benchmark::State& state) {
    int threads = int(state.range(0));
    Payload none;
    std::function<void()> ops[2] = {[&] { layerEcho(none); }, [&] { rawEcho(none, false); }};
    for (auto _ : state) {
        report(state, "Threads/" + std::to_string(threads),
               measure(
                   [&]() -> Batch {
                       // Made and ended on the repetition's thread, with its
                       // affinity.
                       auto workers = std::make_shared<Workers>(threads);
                       workers->run(ops[0], 20);  // connects, starts the server's threads
                       workers->run(ops[1], 20);
                       // Batches of twice the usual length: waking the
                       // threads takes time.
                       double us = workers->run(ops[0], 20) / 20;
                       double target =
                           std::chrono::duration<double, std::micro>(kBatchTarget).count() * 2;
                       int calls = std::max(20, int(target / us));
                       return [&, workers, calls](Side s) {
                           return workers->run(ops[s == kLayer ? 0 : 1], calls) /
                                  (double(calls) * threads);
                       };
                   },
                   2));
    }
}
BENCHMARK(BM_Threads)->ArgName("threads")->Arg(1)->Arg(4)->Arg(16)->Iterations(1);

// Null calls 30 ms apart: the server side waits idle between them. A batch
// is one call after a 30 ms pause; one call varies more than a batch of
// many, so a repetition takes twice the rounds.
void BM_Gap30ms(benchmark::State& state) {
    Payload none;
    auto call = [&](Side s) { s == kLayer ? layerEcho(none) : rawEcho(none, false); };
    for (auto _ : state) {
        report(state, "Gap30ms", measure(
                          [&]() -> Batch {
                              call(kLayer);
                              call(kFair);
                              return [&](Side s) {
                                  std::this_thread::sleep_for(std::chrono::milliseconds(30));
                                  return timeCalls([&] { call(s); }, 1);
                              };
                          },
                          2, kRounds * 2));
    }
}
BENCHMARK(BM_Gap30ms)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (lumo::test::runChildRole(argc, argv, &status)) return status;
    sched_getaffinity(0, sizeof gAllowed, &gAllowed);
    if (binderDir().empty()) {
        // A private directory and service manager, whose log (a line per
        // server the run lets go) goes to /dev/null.
        int saved = dup(STDERR_FILENO);
        int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(devNull, STDERR_FILENO);
        lumo::test::BinderEnv::shared();
        dup2(saved, STDERR_FILENO);
        close(devNull);
        close(saved);
    }
    std::vector<char*> args(argv, argv + argc);
    std::string tabular = "--benchmark_counters_tabular=true";
    args.insert(args.begin() + 1, tabular.data());
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    ProcessState::self()->startThreadPool();  // for the references the servers take
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dropPeer();
    printSummary();
    return 0;
}

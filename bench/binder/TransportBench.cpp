// The binder layer beside a raw Unix-socket request/reply doing the same work
// between the same two processes, in one run. Each measure takes fifteen
// repetitions, each against a fresh server process from a fresh client
// thread; a repetition is eight rounds of one short batch per side, the
// order alternating from round to round, so that both sides sample the same
// state of the machine. Per repetition each side's figure is the median of its
// batches and the ratio is theirs; the report gives the medians over the
// repetitions of both figures (microseconds per call) and of the ratio
// (layer / raw).
//
// Both sides marshal once per message: the layer's client writes the payload
// into a Parcel and its server copies it into the reply; the raw client
// copies it into its send buffer and the raw server into its reply buffer.
//
// With LUMO_BINDER_DIR set the run uses that directory and the service
// manager serving there; else a private one.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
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
};

constexpr int kRepetitions = 15;
constexpr int kRounds = 8;
constexpr size_t kShmBlock = 4096;
constexpr auto kBatchTarget = std::chrono::milliseconds(5);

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

// Raw protocol: {op, length} then the payload; echo and the others reply
// {op, length} and a payload (the echoed bytes, or a 4-byte sum).
struct RawHeader {
    uint32_t op;
    uint32_t len;
};

bool readFull(int fd, void* p, size_t n) {
    auto* b = static_cast<uint8_t*>(p);
    while (n > 0) {
        ssize_t r = recv(fd, b, n, MSG_WAITALL);
        if (r <= 0) return false;
        b += r;
        n -= size_t(r);
    }
    return true;
}

bool sendAll(int fd, const void* p, size_t n) {
    return send(fd, p, n, MSG_NOSIGNAL) == ssize_t(n);
}

// A header with one descriptor.
bool sendWithFd(int fd, const RawHeader& h, int passed) {
    iovec iov{const_cast<RawHeader*>(&h), sizeof h};
    alignas(cmsghdr) char ctl[CMSG_SPACE(sizeof(int))] = {};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = ctl;
    msg.msg_controllen = sizeof ctl;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    memcpy(CMSG_DATA(c), &passed, sizeof(int));
    return sendmsg(fd, &msg, MSG_NOSIGNAL) == ssize_t(sizeof h);
}

// The raw server's reads: what has arrived in one call (a small message
// whole), the rest of a large payload straight into place.
class RawReader {
public:
    explicit RawReader(int fd) : mFd(fd), mBuf(64 * 1024) {}

    // The next header, and the descriptor sent with it (-1 when none).
    bool header(RawHeader* h, int* passed) {
        while (mEnd - mStart < sizeof *h)
            if (!fill()) return false;
        memcpy(h, mBuf.data() + mStart, sizeof *h);
        mStart += sizeof *h;
        *passed = -1;
        if (!mFds.empty()) {
            *passed = mFds.front();
            mFds.erase(mFds.begin());
        }
        return true;
    }

    bool payload(uint8_t* out, size_t n) {
        size_t take = std::min(n, mEnd - mStart);
        memcpy(out, mBuf.data() + mStart, take);
        mStart += take;
        return take == n || readFull(mFd, out + take, n - take);
    }

private:
    bool fill() {
        if (mStart > 0) {
            memmove(mBuf.data(), mBuf.data() + mStart, mEnd - mStart);
            mEnd -= mStart;
            mStart = 0;
        }
        iovec iov{mBuf.data() + mEnd, mBuf.size() - mEnd};
        alignas(cmsghdr) char ctl[CMSG_SPACE(sizeof(int) * 4)];
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = ctl;
        msg.msg_controllen = sizeof ctl;
        ssize_t n = recvmsg(mFd, &msg, MSG_CMSG_CLOEXEC);
        if (n <= 0) return false;
        mEnd += size_t(n);
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
            size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < count; ++i) {
                int passed;
                memcpy(&passed, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
                mFds.push_back(passed);
            }
        }
        return true;
    }

    int mFd;
    std::vector<uint8_t> mBuf;
    size_t mStart = 0;
    size_t mEnd = 0;
    std::vector<int> mFds;
};

void serveRaw(int fd) {
    RawReader reader(fd);
    std::vector<uint8_t> in, out;
    for (;;) {
        RawHeader h;
        int passed = -1;
        if (!reader.header(&h, &passed)) break;
        RawHeader back{h.op, 0};
        if (h.op == kEcho || h.op == kOneway) {
            in.resize(h.len);
            if (!reader.payload(in.data(), h.len)) break;
            if (h.op == kOneway) continue;
            back.len = h.len;
            out.resize(sizeof back + h.len);
            memcpy(out.data() + sizeof back, in.data(), h.len);
        } else if (h.op == kFd) {
            close(passed);
            out.resize(sizeof back);
        } else if (h.op == kShm) {
            void* p = mmap(nullptr, h.len, PROT_READ, MAP_SHARED, passed, 0);
            close(passed);
            if (p == MAP_FAILED) break;
            uint32_t s = sum(static_cast<const uint8_t*>(p), h.len);
            munmap(p, h.len);
            back.len = sizeof s;
            out.resize(sizeof back + sizeof s);
            memcpy(out.data() + sizeof back, &s, sizeof s);
        }
        memcpy(out.data(), &back, sizeof back);
        if (!sendAll(fd, out.data(), out.size())) break;
    }
    close(fd);
}

}  // namespace

// argv[1]: raw socket path, argv[2]: service name.
LUMO_CHILD_ROLE(bench_server) {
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
    std::thread([lfd] {
        for (;;) {
            int fd = accept4(lfd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            std::thread(serveRaw, fd).detach();
        }
    }).detach();
    return lumo::test::publishAndServe({{argv[2], new Echo}});
}

namespace {

std::string binderDir() {
    const char* env = getenv("LUMO_BINDER_DIR");
    return env != nullptr ? env : "";
}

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

void freshPeer() {
    static int generation = 0;
    ++generation;
    auto* pr = new Peer;
    std::string tag = std::to_string(getpid()) + "." + std::to_string(generation);
    pr->rawPath = binderDir() + "/bench-raw-" + tag + ".sock";
    std::string name = "bench.echo." + tag;
    pr->child = lumo::test::ChildProcess::startRole("bench_server", {pr->rawPath, name});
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

// The calling thread's raw connection (Workers close theirs).
int rawFd() {
    thread_local int fd = connectRaw();
    return fd;
}

void fail(const char* what) {
    fprintf(stderr, "%s failed\n", what);
    abort();
}

// --- one call of each kind, layer and raw --------------------------------

void layerEcho(const std::vector<uint8_t>& payload) {
    Parcel data, reply;
    if (!payload.empty()) data.write(payload.data(), payload.size());
    if (peer().binder->transact(kEcho, data, &reply) != OK || reply.dataSize() != payload.size())
        fail("layer echo");
}

void rawEcho(const std::vector<uint8_t>& payload) {
    thread_local std::vector<uint8_t> out, in;
    int fd = rawFd();
    RawHeader h{kEcho, uint32_t(payload.size())};
    out.resize(sizeof h + payload.size());
    memcpy(out.data(), &h, sizeof h);
    if (!payload.empty()) memcpy(out.data() + sizeof h, payload.data(), payload.size());
    if (!sendAll(fd, out.data(), out.size())) fail("raw send");
    in.resize(out.size());
    if (!readFull(fd, in.data(), in.size())) fail("raw echo");
}

void layerOneway() {
    Parcel data;
    data.writeInt32(1);
    peer().binder->transact(kOneway, data, nullptr, IBinder::FLAG_ONEWAY);
}

void rawOneway() {
    struct {
        RawHeader h{kOneway, 4};
        int32_t v = 1;
    } msg;
    if (!sendAll(rawFd(), &msg, sizeof msg)) fail("raw oneway");
}

void layerFd(int fd) {
    Parcel data, reply;
    data.writeFileDescriptor(fd);
    if (peer().binder->transact(kFd, data, &reply) != OK) fail("layer fd");
}

void rawFdCall(int fd) {
    RawHeader h{kFd, 0};
    if (!sendWithFd(rawFd(), h, fd) || !readFull(rawFd(), &h, sizeof h)) fail("raw fd");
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

void rawShm() {
    int fd = rawFd();
    RawHeader h{kShm, uint32_t(kShmBlock)};
    struct {
        RawHeader h;
        uint32_t sum;
    } back;
    if (!sendWithFd(fd, h, shm().heap->getHeapID()) || !readFull(fd, &back, sizeof back) ||
        back.sum != shm().expected)
        fail("raw shared memory");
}

// --- measuring ---------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// Runs `op` `n` times; microseconds per call.
double timeCalls(const std::function<void()>& op, int n) {
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) op();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / n;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Pair {
    double layer;
    double raw;
    double ratio;
};

// Calls per batch so that one takes about `target`.
int callsFor(const std::function<void()>& op,
             std::chrono::microseconds target = kBatchTarget) {
    for (int i = 0; i < 3; ++i) op();  // warm up
    double us = timeCalls(op, 5);
    return std::max(5, int(double(target.count()) / std::max(us, 0.1)));
}

// One repetition, run against a fresh server process from a fresh thread:
// where a set of threads happens to run sways a whole run on a virtual
// machine, so each repetition samples that anew, for both sides alike.
// `setup` prepares the repetition (batch sizes, warm-up) and returns the
// batch: one batch of a side, microseconds per call. The repetition is
// `rounds` rounds of one batch per side, the side going first alternating;
// its figures are the median batch of each side.
using Batch = std::function<double(bool layer)>;

std::pair<double, double> repetition(const std::function<Batch()>& setup, int rounds, int r) {
    freshPeer();
    std::pair<double, double> result;
    std::thread([&] {
        Batch batch = setup();
        std::vector<double> l, w;
        for (int k = 0; k < rounds; ++k) {
            bool layerFirst = (r * rounds + k) % 2 == 0;
            double first = batch(layerFirst);
            double second = batch(!layerFirst);
            l.push_back(layerFirst ? first : second);
            w.push_back(layerFirst ? second : first);
        }
        result = {median(l), median(w)};
        close(rawFd());
    }).join();
    return result;
}

// kRepetitions repetitions; the medians of both sides' figures and of the
// per-repetition ratio.
Pair measure(const std::function<Batch()>& setup, int rounds = kRounds) {
    std::vector<double> layer, raw, ratio;
    for (int r = 0; r < kRepetitions; ++r) {
        auto [l, w] = repetition(setup, rounds, r);
        layer.push_back(l);
        raw.push_back(w);
        ratio.push_back(l / w);
    }
    return {median(layer), median(raw), median(ratio)};
}

void report(benchmark::State& state, const Pair& p) {
    state.counters["layer_us"] = p.layer;
    state.counters["raw_us"] = p.raw;
    state.counters["layer/raw"] = p.ratio;
}

void pairOf(benchmark::State& state, const std::function<void()>& layerOp,
            const std::function<void()>& rawOp) {
    for (auto _ : state) {
        report(state, measure([&]() -> Batch {
                   int n = std::max(callsFor(layerOp), callsFor(rawOp));
                   return [&, n](bool layer) { return timeCalls(layer ? layerOp : rawOp, n); };
               }));
    }
}

void BM_RoundTrip(benchmark::State& state) {
    std::vector<uint8_t> payload(size_t(state.range(0)));
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i * 13 + 1);
    pairOf(state, [&] { layerEcho(payload); }, [&] { rawEcho(payload); });
}
BENCHMARK(BM_RoundTrip)
    ->ArgName("bytes")
    ->Arg(0)
    ->Arg(64)
    ->Arg(4096)
    ->Arg(64 * 1024)
    ->Arg(1024 * 1024)
    ->Iterations(1);

void BM_Oneway(benchmark::State& state) {
    std::vector<uint8_t> none;
    // Bursts of one-way calls, each ending once all of it was served (one
    // round trip, spread over its calls): a sender far ahead of its peer is
    // dropped by the layer, so the backlog stays bounded.
    constexpr int kBurst = 128;
    auto burst = [&](bool layer) {
        for (int i = 0; i < kBurst; ++i) layer ? layerOneway() : rawOneway();
        layer ? layerEcho(none) : rawEcho(none);
    };
    for (auto _ : state) {
        report(state, measure([&]() -> Batch {
                   int n = std::max(callsFor([&] { burst(true); }),
                                    callsFor([&] { burst(false); }));
                   return [&, n](bool layer) {
                       return timeCalls([&] { burst(layer); }, n) / kBurst;
                   };
               }));
    }
}
BENCHMARK(BM_Oneway)->Iterations(1);

void BM_OneDescriptor(benchmark::State& state) {
    int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    pairOf(state, [&] { layerFd(fd); }, [&] { rawFdCall(fd); });
    close(fd);
}
BENCHMARK(BM_OneDescriptor)->Iterations(1);

// A 4 KiB block handed over and read by the server: the layer's IMemory
// against the raw descriptor, mapped, read and unmapped per call.
void BM_SharedMemoryBlock(benchmark::State& state) { pairOf(state, layerShm, rawShm); }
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
        close(rawFd());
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
    std::vector<uint8_t> none;
    std::function<void()> layerOp = [&] { layerEcho(none); };
    std::function<void()> rawOp = [&] { rawEcho(none); };
    for (auto _ : state) {
        std::unique_ptr<Workers> workers;
        report(state, measure([&]() -> Batch {
                   workers = std::make_unique<Workers>(threads);
                   workers->run(layerOp, 20);  // connects, and starts the server's threads
                   workers->run(rawOp, 20);
                   // Batches of twice the usual length: waking the threads
                   // takes time.
                   double us = workers->run(layerOp, 20) / 20;
                   double target =
                       std::chrono::duration<double, std::micro>(kBatchTarget).count() * 2;
                   int calls = std::max(20, int(target / us));
                   return [&, calls](bool layer) {
                       return workers->run(layer ? layerOp : rawOp, calls) /
                              (double(calls) * threads);
                   };
               }));
        workers.reset();
    }
}
BENCHMARK(BM_Threads)->ArgName("threads")->Arg(1)->Arg(4)->Arg(16)->Iterations(1);

// Null calls 30 ms apart: the server side waits idle between them. A batch
// is one call after a 30 ms pause; one call varies more than a batch of
// many, so a repetition takes twice the rounds.
void BM_Gap30ms(benchmark::State& state) {
    std::vector<uint8_t> none;
    for (auto _ : state) {
        report(state, measure([&]() -> Batch {
                   layerEcho(none);
                   rawEcho(none);
                   return [&](bool layer) {
                       std::this_thread::sleep_for(std::chrono::milliseconds(30));
                       return timeCalls([&] { layer ? layerEcho(none) : rawEcho(none); }, 1);
                   };
               }, kRounds * 2));
    }
}
BENCHMARK(BM_Gap30ms)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (lumo::test::runChildRole(argc, argv, &status)) return status;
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
    return 0;
}

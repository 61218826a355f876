// Binder transactions between two processes, each beside a raw Unix-socket
// request/reply of the same payload between the same two processes.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>

#include "ProcessHarness.h"

using namespace android;

namespace {

constexpr uint32_t kEcho = IBinder::FIRST_CALL_TRANSACTION;
constexpr uint32_t kOneway = kEcho + 1;
constexpr const char* kName = "bench.echo";

class Echo : public BBinder {
protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        if (code == kEcho) return reply->appendFrom(&data, 0, data.dataSize());
        if (code == kOneway) return OK;
        return BBinder::onTransact(code, data, reply, flags);
    }
};

std::string rawPath() { return lumo::test::BinderEnv::shared().dir() + "/raw.sock"; }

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

// Raw protocol: uint32 length with the top bit for "no reply", then payload;
// a reply is the same length and payload back.
void serveRaw(int fd) {
    std::vector<uint8_t> buf;
    for (;;) {
        uint32_t len;
        if (!readFull(fd, &len, 4)) break;
        bool oneway = (len & 0x80000000u) != 0;
        len &= 0x7fffffffu;
        buf.resize(4 + len);
        if (!readFull(fd, buf.data() + 4, len)) break;
        if (oneway) continue;
        memcpy(buf.data(), &len, 4);
        if (send(fd, buf.data(), buf.size(), MSG_NOSIGNAL) != ssize_t(buf.size())) break;
    }
    close(fd);
}

}  // namespace

// argv[1]: raw socket path.
LUMO_CHILD_ROLE(bench_server) {
    int lfd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    strncpy(addr.sun_path, argv[1], sizeof addr.sun_path - 1);
    unlink(argv[1]);
    if (bind(lfd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(lfd, 16) != 0)
        return 2;
    std::thread([lfd] {
        for (;;) {
            int fd = accept4(lfd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            std::thread(serveRaw, fd).detach();
        }
    }).detach();
    if (defaultServiceManager()->addService(String16(kName), new Echo) != OK) return 3;
    ProcessState::self()->startThreadPool();
    IPCThreadState::self()->joinThreadPool();
    return 0;
}

namespace {

// Minimum over repetitions: the figure least disturbed by a busy machine.
double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

struct Peer {
    std::unique_ptr<lumo::test::ChildProcess> child;
    sp<IBinder> binder;
    int raw = -1;
};

Peer& peer() {
    static Peer* p = [] {
        auto* pr = new Peer;
        lumo::test::BinderEnv& env = lumo::test::BinderEnv::shared();
        pr->child = lumo::test::ChildProcess::startRole("bench_server", {rawPath()});
        if (!env.waitForService(kName)) abort();
        pr->binder = defaultServiceManager()->getService(String16(kName));
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        strncpy(addr.sun_path, rawPath().c_str(), sizeof addr.sun_path - 1);
        pr->raw = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(pr->raw, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) abort();
        return pr;
    }();
    return *p;
}

void rawCall(int fd, std::vector<uint8_t>& msg, std::vector<uint8_t>& back, bool oneway) {
    uint32_t len = uint32_t(msg.size() - 4) | (oneway ? 0x80000000u : 0);
    memcpy(msg.data(), &len, 4);
    if (send(fd, msg.data(), msg.size(), MSG_NOSIGNAL) != ssize_t(msg.size())) abort();
    if (oneway) return;
    back.resize(msg.size());
    if (!readFull(fd, back.data(), back.size())) abort();
}

void BM_BinderRoundTrip(benchmark::State& state) {
    sp<IBinder> b = peer().binder;
    std::vector<uint8_t> payload(size_t(state.range(0)), 0x42);
    for (auto _ : state) {
        Parcel data, reply;
        if (!payload.empty()) data.write(payload.data(), payload.size());
        if (b->transact(kEcho, data, &reply) != OK) state.SkipWithError("transact failed");
        benchmark::DoNotOptimize(reply.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_BinderRoundTrip)->Arg(0)->Arg(4096)->UseRealTime()->ComputeStatistics("min", minOf);

void BM_RawSocketRoundTrip(benchmark::State& state) {
    int fd = peer().raw;
    std::vector<uint8_t> msg(4 + size_t(state.range(0)), 0x42), back;
    for (auto _ : state) {
        rawCall(fd, msg, back, false);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_RawSocketRoundTrip)->Arg(0)->Arg(4096)->UseRealTime()->ComputeStatistics("min", minOf);

// Both kinds alternately under the same load: counters give each one's mean
// and their ratio (binder / raw).
void BM_InterleavedRoundTrip(benchmark::State& state) {
    sp<IBinder> b = peer().binder;
    int fd = peer().raw;
    std::vector<uint8_t> payload(size_t(state.range(0)), 0x42);
    std::vector<uint8_t> msg(4 + payload.size(), 0x42), back;
    using Clock = std::chrono::steady_clock;
    Clock::duration binderTime{}, rawTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            Parcel data, reply;
            if (!payload.empty()) data.write(payload.data(), payload.size());
            if (b->transact(kEcho, data, &reply) != OK) state.SkipWithError("transact failed");
        }
        auto t1 = Clock::now();
        rawCall(fd, msg, back, false);
        auto t2 = Clock::now();
        binderTime += t1 - t0;
        rawTime += t2 - t1;
    }
    double n = double(state.iterations());
    double binderNs = std::chrono::duration<double, std::nano>(binderTime).count() / n;
    double rawNs = std::chrono::duration<double, std::nano>(rawTime).count() / n;
    state.counters["binder_ns"] = binderNs;
    state.counters["raw_ns"] = rawNs;
    state.counters["ratio"] = binderNs / rawNs;
}
BENCHMARK(BM_InterleavedRoundTrip)->Arg(0)->Arg(4096)->UseRealTime()->ComputeStatistics("min", minOf);

void BM_BinderOneway(benchmark::State& state) {
    sp<IBinder> b = peer().binder;
    for (auto _ : state) {
        Parcel data;
        data.writeInt32(1);
        b->transact(kOneway, data, nullptr, IBinder::FLAG_ONEWAY);
    }
    Parcel data, reply;  // everything queued has been served once this returns
    b->transact(kEcho, data, &reply);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_BinderOneway)->UseRealTime()->ComputeStatistics("min", minOf);

void BM_RawSocketOneway(benchmark::State& state) {
    int fd = peer().raw;
    std::vector<uint8_t> msg(8, 0), back;
    for (auto _ : state) rawCall(fd, msg, back, true);
    rawCall(fd, msg, back, false);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RawSocketOneway)->UseRealTime()->ComputeStatistics("min", minOf);

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (lumo::test::runChildRole(argc, argv, &status)) return status;
    lumo::test::BinderEnv::shared();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

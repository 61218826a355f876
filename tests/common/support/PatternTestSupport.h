// Test helpers for client libraries built on the shared pattern.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <binder/IBinder.h>
#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <log/log.h>
#include <utils/String16.h>

#include "LogCapture.h"
#include "RecordingBinder.h"
#include "TapBinder.h"
#include "StdoutCapture.h"

namespace lumo::test {

// Stands in for a remote binder in-process: forwards every transaction to
// `target` but is not a local object, so death links really take place.
// kill() reports its death to the linked recipients; later transactions
// answer DEAD_OBJECT.
class RemoteStandIn : public android::IBinder {
public:
    explicit RemoteStandIn(const android::sp<android::IBinder>& target);

    // What linkToDeath answers (NO_ERROR by default; DEAD_OBJECT for a
    // service that died between look-up and link).
    void setLinkResult(android::status_t result);
    void kill();
    size_t linkedCount() const;
    // Transactions that reached this binder (also after its death).
    size_t transactCount() const;

    const android::String16& getInterfaceDescriptor() const override;
    bool isBinderAlive() const override;
    android::status_t pingBinder() override;
    android::status_t transact(uint32_t code, const android::Parcel& data,
                               android::Parcel* reply, uint32_t flags = 0) override;
    android::status_t linkToDeath(const android::sp<DeathRecipient>& recipient,
                                  void* cookie = nullptr, uint32_t flags = 0) override;
    android::status_t unlinkToDeath(const android::wp<DeathRecipient>& recipient,
                                    void* cookie = nullptr, uint32_t flags = 0,
                                    android::wp<DeathRecipient>* outRecipient = nullptr) override;

private:
    android::sp<android::IBinder> mTarget;
    mutable std::mutex mLock;
    bool mDead = false;
    size_t mTransacts = 0;
    android::status_t mLinkResult = android::NO_ERROR;
    std::vector<android::wp<DeathRecipient>> mRecipients;
};

// A service double that hands each client a fresh `Ops` double behind its own
// RemoteStandIn, keeping them (under `lock`) as a remote service would.
// `prepare` sets up each new double; `answer = false` hands out nothing;
// `linkResult` is what the operations stand-in answers to linkToDeath.
template <typename BnService, typename Interface, typename Client, typename Ops>
class OpsHandingService : public BnService {
public:
    android::sp<Interface> connect(const android::sp<Client>& client) override {
        std::lock_guard<std::mutex> g(lock);
        clients.push_back(client);
        if (!answer) return nullptr;
        android::sp<Ops> o = new Ops();
        if (prepare) prepare(*o);
        android::sp<RemoteStandIn> remote = new RemoteStandIn(o);
        remote->setLinkResult(linkResult);
        ops.push_back(o);
        remotes.push_back(remote);
        return android::interface_cast<Interface>(remote);
    }

    std::mutex lock;
    std::function<void(Ops&)> prepare;
    bool answer = true;
    android::status_t linkResult = android::NO_ERROR;
    std::vector<android::sp<Client>> clients;
    std::vector<android::sp<Ops>> ops;
    std::vector<android::sp<RemoteStandIn>> remotes;
};

// Fixture of a facade test: `service`, a service double, is published under
// `name` behind a `StandIn` for the facade's look-up; `publish = false` hides
// it and `lookups` counts the look-ups. TearDown kills the stand-in, which
// empties the facade class's cached handle.
template <typename Facade, typename Service, typename StandIn = RemoteStandIn>
class FacadeFixture : public ::testing::Test {
protected:
    explicit FacadeFixture(const char* name) : mName(name) {}

    void SetUp() override {
        service = new Service();
        published = new StandIn(service);
        lumo::setServiceFinder([this](const android::String16& name) -> android::sp<android::IBinder> {
            ++lookups;
            if (name != mName || !publish) return nullptr;
            return published;
        });
    }
    void TearDown() override {
        published->kill();
        lumo::setServiceFinder(nullptr);
    }

    android::sp<Facade> connected() {
        android::sp<Facade> f = Facade::connect();
        EXPECT_NE(nullptr, f.get());
        return f;
    }
    // With the service unpublished: three look-ups, the waiting warning after
    // each but the last, the missing error once, no facade.
    void expectUnpublishedLookUp(const char* tag, const char* waiting, const char* missing) {
        publish = false;
        LogCapture log;
        EXPECT_EQ(nullptr, Facade::connect().get());
        EXPECT_EQ(3, lookups.load());
        EXPECT_EQ(2u, log.count(ANDROID_LOG_WARN, tag, waiting));
        EXPECT_EQ(1u, log.count(ANDROID_LOG_ERROR, tag, missing));
    }

    // Every row of an operation table through a freshly connected facade as
    // well: each argument reaches the service's double in its place and each
    // answer and out-value comes back, as through the proxy alone. `Ops`
    // adapts the facade to the rows' interface; rows of `ownCode` (the
    // facade's own disconnect) are left out.
    template <typename Ops, typename Rows>
    void everyRowThroughTheFacade(const Rows& rows, uint32_t ownCode) {
        size_t checked = 0;
        for (const auto& row : rows) {
            if (row.code == ownCode) continue;
            SCOPED_TRACE(row.name);
            android::sp<Facade> facade = Facade::connect();
            ASSERT_NE(facade, nullptr);
            auto d = service->ops.back();
            android::sp<Ops> ops = new Ops(facade);
            StdoutCapture capture;
            row.act(*ops, *d);
            capture.take();
            ASSERT_EQ(d->seen.size(), 1u);
            EXPECT_EQ(d->last(), row.seen);
            facade->disconnect();
            ++checked;
        }
        EXPECT_EQ(checked, rows.size() - 1);
    }

    android::sp<Service> service;
    android::sp<StandIn> published;
    std::atomic<int> lookups{0};
    bool publish = true;

private:
    android::String16 mName;
};

// The same over a service double that guards its `clients` and `ops` with
// `lock`, with the service's side of the connections at hand.
template <typename Facade, typename Service, typename Client>
class GuardedFacadeFixture : public FacadeFixture<Facade, Service> {
protected:
    using FacadeFixture<Facade, Service>::FacadeFixture;
    using FacadeFixture<Facade, Service>::service;

    // The service's way to the facade: a callback proxy through the real stub.
    android::sp<Client> toClient(size_t i = 0) {
        std::lock_guard<std::mutex> g(service->lock);
        return android::interface_cast<Client>(
            new RemoteStandIn(android::IInterface::asBinder(service->clients.at(i))));
    }
    // The service double keeps its clients alive, as a remote service would;
    // tests of the facade's end let go of them.
    void forgetClients() {
        std::lock_guard<std::mutex> g(service->lock);
        service->clients.clear();
    }
    auto ops(size_t i = 0) {
        std::lock_guard<std::mutex> g(service->lock);
        return service->ops.at(i);
    }
};

// A listener that records its events as {slot, values...}: notify in slot
// `first`, PostEvent_Template in `first + 1`, PostEvent_WqServiceDeadth in
// `first + 2`; the hooks run after the event is recorded.
template <typename Listener, int first>
class EventRecorder : public Listener {
public:
    using Event = std::array<int32_t, 4>;

    void notify(int32_t a, int32_t b, int32_t c) override {
        add({first, a, b, c});
        if (onNotify) onNotify(a, b, c);
    }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override {
        add({first + 1, a, b, c});
        if (onTemplate) onTemplate();
    }
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        add({first + 2, a, b, c});
        if (onDeath) onDeath();
    }
    std::vector<Event> events() {
        std::lock_guard<std::mutex> g(mLock);
        return mEvents;
    }
    bool waitFor(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> g(mLock);
        return mChanged.wait_for(g, limit, [&] { return mEvents.size() >= n; });
    }
    std::function<void(int32_t, int32_t, int32_t)> onNotify;
    std::function<void()> onTemplate;
    std::function<void()> onDeath;

private:
    void add(Event e) {
        {
            std::lock_guard<std::mutex> g(mLock);
            mEvents.push_back(e);
        }
        mChanged.notify_all();
    }
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<Event> mEvents;
};

// A stub fed by checkStubsRefuseWrongTokens: it serves codes 1..codes;
// warnTag is the tag of its unknown-code warning (callback stubs), or null.
struct StubUnderTest {
    const char* name;
    android::sp<android::IBinder> binder;
    uint32_t codes;
    const char* warnTag;
};

// Every stub answers -1 to each of its codes under a wrong token and writes
// no reply; code codes + 1 goes to the binder base (UNKNOWN_TRANSACTION)
// with "Receive unknown code(%08x)\n" at warning level only where warnTag is
// given, and nothing on standard output. The caller checks that its doubles
// saw nothing.
void checkStubsRefuseWrongTokens(const std::vector<StubUnderTest>& stubs);

// The ksrv notify rule through a facade's callback stub: for each case the
// facade gets a fresh EventRecorder-like `Recorder` or no listener
// (`setListener`), `send(msgType)` delivers notify(msgType, 5, 7); checks the
// log lines under `tag` (the message by kind, then the brackets around a
// listener) and that the listener got the values in its notify slot.
template <typename Recorder>
void checkKsrvNotifyRule(const char* tag, int notifySlot,
                         const std::function<void(const android::sp<Recorder>&)>& setListener,
                         const std::function<void(int32_t)>& send) {
    using Lines = std::vector<std::pair<int, const char*>>;
    const Lines brackets = {{ANDROID_LOG_WARN, "callback application"},
                            {ANDROID_LOG_WARN, "back from callback"}};
    auto with = [](Lines first, const Lines& then) {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    };
    struct Case {
        int32_t msgType;
        bool listener;
        Lines lines;
    };
    const Case cases[] = {
        {0, false, {{ANDROID_LOG_WARN, "info/warning (5, 7)"}}},
        {1, false, {{ANDROID_LOG_ERROR, "error (5, 7)"}}},
        {2, false, {}},
        {2, true, brackets},
        {0, true, with({{ANDROID_LOG_WARN, "info/warning (5, 7)"}}, brackets)},
        {1, true, with({{ANDROID_LOG_ERROR, "error (5, 7)"}}, brackets)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "msgType " << c.msgType << " listener " << c.listener);
        android::sp<Recorder> l = c.listener ? new Recorder() : nullptr;
        setListener(l);
        LogCapture log;
        send(c.msgType);
        std::vector<LogLine> lines = log.lines();
        ASSERT_EQ(c.lines.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(c.lines[i].first, lines[i].prio);
            EXPECT_EQ(tag, lines[i].tag);
            EXPECT_EQ(c.lines[i].second, lines[i].text);
        }
        if (l != nullptr) {
            EXPECT_EQ((std::vector<typename Recorder::Event>{{notifySlot, c.msgType, 5, 7}}),
                      l->events());
        }
    }
}

// A connection stub double: keeps the client it was given in `got` and
// answers `answer`.
template <typename BnService, typename Ops, typename Client>
class ConnectDouble : public BnService {
public:
    android::sp<Ops> connect(const android::sp<Client>& client) override {
        got = client;
        return answer;
    }
    android::sp<Client> got;
    android::sp<Ops> answer;
};

// A stub double of a ksrv callback interface (notify, PostEvent_Template):
// records each call as "name(a,b,c)".
template <typename BnClient>
class KsrvClientDouble : public BnClient {
public:
    void notify(int32_t a, int32_t b, int32_t c) override { add("notify", a, b, c); }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_Template", a, b, c);
    }
    std::vector<std::string> seen;

private:
    void add(const char* name, int32_t a, int32_t b, int32_t c) {
        seen.push_back(std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) +
                       "," + std::to_string(c) + ")");
    }
};

// Both calls of a ksrv callback interface through the real proxy and stub:
// their codes (1 notify, 2 PostEvent_Template) and three values, what the
// double saw, and the lines on standard output (with `traced`, "Send X" from
// the proxy and "Receive X" from the stub; none without).
template <typename Client, typename BnClient>
void checkKsrvCallbacks(bool traced) {
    struct Case {
        const char* name;
        uint32_t code;
        std::function<void(Client&)> call;
        std::vector<int32_t> words;
        const char* trace;
        const char* seen;
    };
    const Case cases[] = {
        {"notify", 1, [](Client& c) { c.notify(1, 7, 9); }, {1, 7, 9},
         "Send NOTIFY_CALLBACK\nReceive NOTIFY_CALLBACK\n", "notify(1,7,9)"},
        {"template", 2, [](Client& c) { c.PostEvent_Template(-1, 3, 70000); }, {-1, 3, 70000},
         "Send EVENT_NOTIFY_TEMPLATE\nReceive EVENT_NOTIFY_TEMPLATE\n",
         "PostEvent_Template(-1,3,70000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        android::sp<KsrvClientDouble<BnClient>> client = new KsrvClientDouble<BnClient>();
        ProxyThrough<Client> p(client);
        lumo::test::StdoutCapture capture;
        c.call(*p.proxy);
        fflush(stdout);
        EXPECT_EQ(traced ? c.trace : "", capture.take());
        EXPECT_TRUE(isCall(p.tap->lastCall(), c.code, Client::descriptor, c.words));
        EXPECT_EQ(std::vector<std::string>{c.seen}, client->seen);
    }
}

}  // namespace lumo::test

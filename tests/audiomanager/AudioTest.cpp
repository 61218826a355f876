// The audio client: its interfaces end to end in one process, and the facade
// over the shared pattern.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include <audiomanager/AudioManager.h>
#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include "WireTap.h"

using namespace android;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::WireTap;

namespace {

using Seen = std::vector<std::vector<int32_t>>;  // {event, values...}

class OpsDouble : public BnAudioManager {
public:
    void disconnect() override { ++disconnects; }
    std::atomic<int> disconnects{0};
};

class ClientDouble : public BnAudioManagerClient {
public:
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override { seen.push_back({1, a, b, c}); }
    void PostEvent_ApSetVolume(int32_t a, int32_t b, int32_t c) override {
        seen.push_back({2, a, b, c});
    }
    Seen seen;
};

TEST(AudioWire, DisconnectTravelsAndTheStubServesNothingElseYet) {
    sp<OpsDouble> ops = new OpsDouble();
    sp<WireTap> tap = new WireTap(ops);
    interface_cast<IAudioManager>(tap)->disconnect();
    EXPECT_TRUE(isCall(tap->lastCall(), 1, IAudioManager::descriptor, {}));
    EXPECT_EQ(ops->disconnects, 1);

    Parcel bad, reply;
    bad.writeInterfaceToken(IAudioManagerClient::descriptor);
    EXPECT_EQ(ops->transact(1, bad, &reply), -1);
    EXPECT_EQ(ops->disconnects, 1);
    for (uint32_t code : {9u, 26u, 105u}) {
        Parcel data;
        data.writeInterfaceToken(IAudioManager::descriptor);
        EXPECT_EQ(ops->transact(code, data, &reply), UNKNOWN_TRANSACTION) << code;
    }
}

TEST(AudioCallbackWire, BothEventsTravelWithTheirTraceLines) {
    struct Row {
        uint32_t code;
        std::function<void(IAudioManagerClient&)> send;
        const char* trace;
        std::vector<int32_t> seen;
    };
    const Row rows[] = {
        {1, [](IAudioManagerClient& c) { c.PostEvent_Template(5, 6, 7); },
         "Send EVENT_NOTIFY_TEMPLATE\nReceive EVENT_NOTIFY_TEMPLATE\n", {1, 5, 6, 7}},
        {2, [](IAudioManagerClient& c) { c.PostEvent_ApSetVolume(30, -1, 0); },
         "Receive EVENT_AP_SET_VOLUME\n", {2, 30, -1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        sp<ClientDouble> client = new ClientDouble();
        sp<WireTap> tap = new WireTap(client);
        testing::internal::CaptureStdout();
        row.send(*interface_cast<IAudioManagerClient>(tap));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), row.trace);
        std::vector<int32_t> words(row.seen.begin() + 1, row.seen.end());
        EXPECT_TRUE(isCall(tap->lastCall(), row.code, IAudioManagerClient::descriptor, words));
        EXPECT_EQ(client->seen, Seen{row.seen});
    }
}

TEST(AudioCallbackWire, WrongTokenAndUnknownCodes) {
    LogCapture log;
    sp<ClientDouble> client = new ClientDouble();
    Parcel data, reply;
    data.writeInterfaceToken(String16("tarvo.IAudioManager"));
    for (int32_t v : {5, 6, 7}) data.writeInt32(v);
    testing::internal::CaptureStdout();
    EXPECT_EQ(client->transact(1, data, &reply), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Receive EVENT_NOTIFY_TEMPLATE\n");
    EXPECT_TRUE(client->seen.empty());

    Parcel unknown;
    unknown.writeInterfaceToken(IAudioManagerClient::descriptor);
    EXPECT_EQ(client->transact(3, unknown, &reply), UNKNOWN_TRANSACTION);
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "IAudioManagerClient", "Receive unknown code(00000003)\n"),
              1u);
}

// ---- facade ----

class ServiceDouble : public BnAudioManagerService {
public:
    sp<IAudioManager> connect(const sp<IAudioManagerClient>& client) override {
        std::lock_guard<std::mutex> l(lock);
        clients.push_back(client);
        sp<OpsDouble> o = new OpsDouble();
        sp<WireTap> tap = new WireTap(o);
        ops.push_back(o);
        taps.push_back(tap);
        return interface_cast<IAudioManager>(tap);
    }
    std::mutex lock;
    std::vector<sp<IAudioManagerClient>> clients;
    std::vector<sp<OpsDouble>> ops;
    std::vector<sp<WireTap>> taps;
};

class ListenerDouble : public AudioManagerListener {
public:
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override {
        add({1, a, b, c});
        if (onTemplate) onTemplate();
    }
    void PostEvent_ApSetVolume(int32_t a, int32_t b, int32_t c) override { add({2, a, b, c}); }
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override { add({9, a, b, c}); }
    Seen seen() {
        std::lock_guard<std::mutex> l(lock);
        return events;
    }
    std::function<void()> onTemplate;

private:
    void add(std::vector<int32_t> e) {
        std::lock_guard<std::mutex> l(lock);
        events.push_back(std::move(e));
    }
    std::mutex lock;
    Seen events;
};

class AudioFacade : public ::testing::Test {
protected:
    void SetUp() override {
        service = new ServiceDouble();
        published = new WireTap(service);
        lumo::setServiceFinder([this](const String16& name) -> sp<IBinder> {
            ++lookups;
            if (name != String16("tarvo.AudioManager") || !publish) return nullptr;
            return published;
        });
    }
    void TearDown() override {
        published->kill();
        lumo::setServiceFinder(nullptr);
    }
    sp<IAudioManagerClient> toClient(size_t i = 0) {
        return interface_cast<IAudioManagerClient>(new WireTap(IInterface::asBinder(service->clients.at(i))));
    }

    sp<ServiceDouble> service;
    sp<WireTap> published;
    std::atomic<int> lookups{0};
    bool publish = true;
};

TEST_F(AudioFacade, UnpublishedServiceGivesItsOwnWarningAndError) {
    publish = false;
    LogCapture log;
    EXPECT_EQ(AudioManager::connect(), nullptr);
    EXPECT_EQ(lookups, 3);
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "AudioManager", "AudioManagerService not published, waiting...\n"), 2u);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "AudioManager", "Can't get tarvo.AudioManager service!\n"), 1u);
}

TEST_F(AudioFacade, ConnectDisconnectAndDeath) {
    sp<AudioManager> a = AudioManager::connect();
    sp<AudioManager> b = AudioManager::connect();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(lookups, 1);
    a->disconnect();
    a->disconnect();
    EXPECT_EQ(service->ops[0]->disconnects, 1);
    EXPECT_EQ(service->taps[0]->linkedCount(), 0u);

    sp<ListenerDouble> listener = new ListenerDouble();
    b->setListener(listener);
    service->taps[1]->kill();
    EXPECT_EQ(listener->seen(), (Seen{{9, 0, 0, 0}}));
    b->disconnect();
    EXPECT_EQ(service->ops[1]->disconnects, 0);
}

TEST_F(AudioFacade, EventsReachTheListenerWhichMayReplaceItself) {
    sp<AudioManager> am = AudioManager::connect();
    ASSERT_NE(am, nullptr);
    sp<IAudioManagerClient> back = toClient();
    testing::internal::CaptureStdout();
    back->PostEvent_Template(1, 1, 1);  // no listener: dropped
    sp<ListenerDouble> first = new ListenerDouble();
    sp<ListenerDouble> second = new ListenerDouble();
    first->onTemplate = [&] { EXPECT_EQ(am->setListener(second), NO_ERROR); };
    am->setListener(first);
    back->PostEvent_Template(5, 6, 7);
    back->PostEvent_ApSetVolume(30, 0, 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(first->seen(), (Seen{{1, 5, 6, 7}}));
    EXPECT_EQ(second->seen(), (Seen{{2, 30, 0, 0}}));
}

TEST_F(AudioFacade, DestroyedOnAThreadWithoutBinderStateSaysSoLikeTheOthers) {
    sp<AudioManager> am = AudioManager::connect();
    ASSERT_NE(am, nullptr);
    am->disconnect();
    service->clients.clear();
    published->clear();
    testing::internal::CaptureStdout();
    std::thread([p = std::move(am)]() mutable { p.clear(); }).join();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "IPCThreadState has no instance.\n");
}

}  // namespace

// The database facade over in-process stand-ins of the service: look-up
// texts, defaults, the serialised notify, the event-sender thread and death.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <common/LumoFacade.h>
#include <databasemanager/DatabaseManager.h>
#include <databasemanager/DatabaseSetting.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include "DatabaseDoubles.h"
#include "PatternTestSupport.h"

using namespace android;
using dbtest::OpsDouble;
using dbtest::Seen;
using dbtest::ServiceDouble;
using lumo::test::LogCapture;
using lumo::test::RemoteStandIn;
using Event = std::array<int32_t, 4>;  // slot (1 notify, 2 template, 3 death), values

namespace {

using ListenerDouble = lumo::test::EventRecorder<DatabaseManagerListener, 1>;

class DatabaseFacade : public lumo::test::GuardedFacadeFixture<DatabaseManager, ServiceDouble,
                                                               IDatabaseManagerClient> {
protected:
    // The base supplies what the tests lean on: publish, lookups, service, connected(), ops(),
    // toClient() and forgetClients().
    DatabaseFacade() : GuardedFacadeFixture("tarvo.databasemanager") {}
};

TEST_F(DatabaseFacade, LookUpUsesTheDatabaseNameAndTexts) {
    publish = false;
    LogCapture log;
    EXPECT_EQ(nullptr, DatabaseManager::connect().get());
    // Three failed look-ups leave two warnings and one error: the last failure is reported as the
    // error instead of another wait.
    EXPECT_EQ(3, lookups.load());
    EXPECT_EQ(2u, log.count(ANDROID_LOG_WARN, "DatabaseManager",
                            "DatabaseManagerService not published, waiting...\n"));
    EXPECT_EQ(1u, log.count(ANDROID_LOG_ERROR, "DatabaseManager",
                            "Can't get tarvo.DatabaseManager service!\n"));
    publish = true;
    sp<DatabaseManager> db = connected();
    // The facade itself is the client object that the service receives, which is why toClient()
    // calls end up in its own notify methods.
    EXPECT_EQ(IInterface::asBinder(service->clients.at(0)), IInterface::asBinder(db));
    EXPECT_TRUE(db->isNativeDatabaseDirty(3));
    EXPECT_EQ(std::vector<Seen>{(Seen{"isNativeDatabaseDirty", {3}, {}})}, ops()->seen());
}

// Without an operations interface every operation answers its default at
// once and nothing reaches the service.
TEST_F(DatabaseFacade, DefaultsWithoutAnInterface) {
    sp<DatabaseManager> db = connected();
    db->disconnect();
    // The first disconnect drops the interface, so the second has nothing to call and the service
    // sees one request.
    db->disconnect();
    EXPECT_EQ(std::vector<Seen>{(Seen{"disconnect", {}, {}})}, ops()->seen());
    ops()->clear();

    String8 name("kept"), path("kept too");
    Parcel request, reply;
    writeDatabaseSettingQuery(request, 2, kVChipSettingSize);
    // One word is put in beforehand, so an untouched reply measures exactly 4 bytes, while an
    // appended or cleared one would not.
    reply.writeInt32(77);
    EXPECT_FALSE(db->isNativeDatabaseDirty(1));
    db->clearNativeDatabaseDirty(1);
    db->setDatabaseDirtyByApplication(1);
    db->setDebugMode(true);
    EXPECT_FALSE(db->getCustomerSqlDbTableName(1, name));
    EXPECT_FALSE(db->getCustomerSqlDbPathInfo(1, path));
    db->setRecoveryDbFlag(true);
    db->setDatabaseSetting(request, &reply);
    db->getDatabaseSetting(request, &reply);
    EXPECT_EQ(String8("kept"), name);
    EXPECT_EQ(String8("kept too"), path);
    EXPECT_EQ(4u, reply.dataSize()) << "reply untouched";
    EXPECT_TRUE(ops()->seen().empty());
}

TEST_F(DatabaseFacade, NotifyLogsByKindAndBracketsTheListener) {
    sp<DatabaseManager> db = connected();
    lumo::test::checkKsrvNotifyRule<ListenerDouble>(
        "DatabaseManager", 1, [&](const sp<ListenerDouble>& l) { db->setListener(l); },
        [&](int32_t msgType) { toClient()->notify(msgType, 5, 7); });
}

// A listener may replace the listener, or cause another notify on its own
// thread, from inside notify: neither blocks, and the nested call is
// delivered at once, not dropped.
TEST_F(DatabaseFacade, ListenerMayReenterTheFacadeFromNotify) {
    sp<DatabaseManager> db = connected();
    sp<ListenerDouble> first = new ListenerDouble();
    sp<ListenerDouble> second = new ListenerDouble();
    // The outer message has ext1 1 and triggers a nested one with ext1 2, which swaps the listener
    // while both calls are still on the stack. The message with ext1 3 then goes to the second
    // listener. The recorder stores an event before it runs this hook, hence the order 1, 2 in the
    // first listener.
    first->onNotify = [&](int32_t, int32_t ext1, int32_t) {
        if (ext1 == 1) db->notify(0, 2, 0);  // nested, same thread
        if (ext1 == 2) db->setListener(second);
    };
    db->setListener(first);
    std::atomic<bool> done{false};
    // A separate thread turns a deadlock into a failed wait of about five seconds instead of a
    // hung test.
    std::thread t([&] {
        toClient()->notify(0, 1, 0);
        toClient()->notify(0, 3, 0);
        done = true;
    });
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(done) << "notify blocked on itself";
    t.join();
    EXPECT_EQ((std::vector<Event>{{1, 0, 1, 0}, {1, 0, 2, 0}}), first->events());
    EXPECT_EQ((std::vector<Event>{{1, 0, 3, 0}}), second->events());
}

// notify deliveries from several threads reach the listener one at a time;
// PostEvent_Template is not held up by them.
TEST_F(DatabaseFacade, NotifyIsSerialisedTemplateIsNot) {
    sp<DatabaseManager> db = connected();
    sp<ListenerDouble> l = new ListenerDouble();
    std::atomic<int> inside{0}, most{0};
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    l->onNotify = [&](int32_t, int32_t, int32_t) {
        int now = ++inside;
        int seen = most.load();
        // Raises the maximum without losing a concurrent update: a failed exchange reloads seen,
        // and the loop stops once the stored value is at least now. Two overlapping deliveries
        // would give now 2 and leave most at 2, which the final check rejects.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {}
        std::unique_lock<std::mutex> g(gate);
        // Holding the first delivery here gives the second one time to overlap if nothing
        // serialises them. The time limit lets the threads finish even if the gate stays shut.
        opened.wait_for(g, std::chrono::seconds(5), [&] { return open; });
        --inside;
    };
    db->setListener(l);
    std::thread a([&] { toClient()->notify(0, 1, 0); });
    std::thread b([&] { toClient()->notify(0, 2, 0); });
    ASSERT_TRUE(l->waitFor(1));
    // One notify waits inside the listener, the other at the facade's lock:
    // the template event still goes through.
    toClient()->PostEvent_Template(4, 5, 6);
    // Taken before the gate opens. It must hold one notify and the template event; a third entry
    // would mean that the second notify got in beside the first.
    std::vector<Event> soFar = l->events();
    {
        std::lock_guard<std::mutex> g(gate);
        open = true;
    }
    opened.notify_all();
    a.join();
    b.join();
    ASSERT_EQ(2u, soFar.size());
    EXPECT_EQ((Event{2, 4, 5, 6}), soFar[1]);
    EXPECT_EQ(3u, l->events().size());
    EXPECT_EQ(1, most.load());
}

TEST_F(DatabaseFacade, InterfaceDeathReachesEveryConnectedFacadeOnce) {
    sp<DatabaseManager> a = connected();
    sp<DatabaseManager> b = connected();
    sp<DatabaseManager> c = connected();
    // Having given up its interface, this facade must hear nothing of the death below.
    c->disconnect();
    sp<ListenerDouble> la = new ListenerDouble(), lb = new ListenerDouble(), lc = new ListenerDouble();
    bool droppedFirst = false;
    // The double answers true by default, so false here can only be the facade's own default. The
    // call also shows that a listener may use the facade from inside the death notice.
    la->onDeath = [&] { droppedFirst = !a->isNativeDatabaseDirty(1); };
    a->setListener(la);
    b->setListener(lb);
    c->setListener(lc);
    {
        // The lock guards the list of remotes during the walk. The checks after it do not wait, so
        // they count on kill() delivering the notices before it returns.
        std::lock_guard<std::mutex> g(service->lock);
        for (auto& r : service->remotes) r->kill();
    }
    EXPECT_EQ(std::vector<Event>{(Event{3, 0, 0, 0})}, la->events());
    EXPECT_EQ(std::vector<Event>{(Event{3, 0, 0, 0})}, lb->events());
    EXPECT_TRUE(lc->events().empty());
    EXPECT_TRUE(droppedFirst) << "the interface is dropped before the listener hears of it";
    EXPECT_TRUE(ops(0)->seen().empty());
}

// The facade's event-sender thread: not running until start(); then (0, n, 0)
// about once a second through the facade's notify.
TEST_F(DatabaseFacade, EventSenderThreadFeedsTheFacadesNotify) {
    sp<DatabaseManager> db = connected();
    sp<ListenerDouble> l = new ListenerDouble();
    db->setListener(l);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(l->events().empty()) << "the thread does not start by itself";

    LogCapture log;
    // The counter belongs to the class, not to one facade, so earlier tests may have advanced it
    // and the expectations are relative. If it stands at 4, the first two messages are (0, 4, 0)
    // and (0, 5, 0), each recorded behind slot 1, and the warning text with 4 appears once.
    const int32_t first = DatabaseManager::EventSenderThread::counterValue();
    EXPECT_EQ(NO_ERROR, db->start());
    EXPECT_NE(NO_ERROR, db->start()) << "already running";
    ASSERT_TRUE(l->waitFor(2));
    EXPECT_EQ(NO_ERROR, db->stop());
    std::vector<Event> got = l->events();
    EXPECT_EQ((Event{1, 0, first, 0}), got[0]);
    EXPECT_EQ((Event{1, 0, first + 1, 0}), got[1]);
    char text[64];
    snprintf(text, sizeof text, "info/warning (%d, 0)", first);
    EXPECT_EQ(1u, log.count(ANDROID_LOG_WARN, "DatabaseManager", text));

}

// Releasing a facade ends its running thread: no message follows.
TEST_F(DatabaseFacade, ReleasingTheFacadeEndsItsThread) {
    sp<DatabaseManager> db = connected();
    // This and forgetClients() remove the references held on the service side; otherwise clearing
    // db below would not release the facade.
    db->disconnect();
    forgetClients();
    sp<ListenerDouble> l = new ListenerDouble();
    db->setListener(l);
    ASSERT_EQ(NO_ERROR, db->start());
    ASSERT_TRUE(l->waitFor(1));
    wp<DatabaseManager> weak = db;
    db.clear();
    // The event thread may hold a strong pointer during a round, so the facade can outlive clear()
    // for a moment.
    for (int i = 0; i < 500 && weak.promote() != nullptr; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(nullptr, weak.promote().get());
    // The count is taken after the facade has gone, since more than one message may have been sent
    // by then. The sleep is longer than the one second period, so a surviving loop would add to
    // it.
    const size_t sent = l->events().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(sent, l->events().size());
}

// A listener on the event thread that drops the last pointer to the facade:
// the facade goes on that thread and the loop ends.
TEST_F(DatabaseFacade, FacadeReleasedFromItsEventThreadListener) {
    sp<DatabaseManager> db = connected();
    db->disconnect();
    forgetClients();
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    sp<ListenerDouble> l = new ListenerDouble();
    // A pointer on the heap can be released from the listener by deleting it; once db is cleared
    // it is the last one the test holds.
    auto* holder = new sp<DatabaseManager>(db);
    l->onNotify = [&, holder](int32_t, int32_t, int32_t) {
        {
            std::lock_guard<std::mutex> g(m);
            // A further round must not delete the holder twice.
            if (released) return;
            released = true;
        }
        // Done outside the lock, because the facade's destructor may run right here, on its own
        // event thread.
        delete holder;
        cv.notify_all();
    };
    db->setListener(l);
    wp<DatabaseManager> weak = db;
    ASSERT_EQ(NO_ERROR, db->start());
    db.clear();
    {
        std::unique_lock<std::mutex> g(m);
        ASSERT_TRUE(cv.wait_for(g, std::chrono::seconds(10), [&] { return released; }));
    }
    // The flag is set before the delete, so the wait above can end while the facade still exists.
    for (int i = 0; i < 500 && weak.promote() != nullptr; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(nullptr, weak.promote().get());
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(1u, l->events().size()) << "no round after the facade went";
}

}  // namespace

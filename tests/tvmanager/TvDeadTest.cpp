// The TV facade after its service died: a state the process never leaves,
// so it has a test binary of its own.
#include <gtest/gtest.h>
#include <log/log.h>

#include "TvFacadeSupport.h"
#include "TvOpTable.h"

using namespace android;
using namespace tvtest;

namespace {

// Everything here is static and built once for the suite, because the death cannot be undone
// within the process. The tests share the facade, the double and its counters, so they measure
// changes against a baseline.
class DeadTv : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tv = new PublishedTv();
        facade = TvManager::connect().get();
        single = new TvListenerDouble();
        listed = new TvListenerDouble();
        facade->setListener(single);
        facade->addListener(listed);
        // This runs before the kill, so anything it sends is already in the baseline that the last
        // test takes.
        TvManager::isSignalStable(1);
        tv->service->remotes[0]->kill();
    }
    static PublishedTv* tv;
    static sp<TvManager> facade;
    static sp<TvListenerDouble> single;
    static sp<TvListenerDouble> listed;
};
PublishedTv* DeadTv::tv;
sp<TvManager> DeadTv::facade;
sp<TvListenerDouble> DeadTv::single;
sp<TvListenerDouble> DeadTv::listed;

TEST_F(DeadTv, DeathIsReportedOnceToEveryListener) {
    EXPECT_EQ(single->seen, (std::vector<std::string>{"WqServiceDeadth(0,0,0)"}));
    EXPECT_EQ(listed->seen, (std::vector<std::string>{"notify(0,0,0)"}));
    EXPECT_EQ(TvManager::getTvManager(), nullptr);
}

TEST_F(DeadTv, ConnectOnlyCountsAndNothingIsLookedUpAgain) {
    int lookups = tv->lookups;
    EXPECT_EQ(TvManager::connect(), facade);
    // Two calls balance two connects: the one in SetUpTestSuite and the one just above. Even then
    // the service keeps its one client.
    TvManager::disconnect();
    TvManager::disconnect();
    EXPECT_EQ(tv->lookups, lookups);
    EXPECT_EQ(tv->service->clients.size(), 1u);
}

TEST_F(DeadTv, EveryOperationAnswersItsDefaultWithoutSending) {
    size_t sent = tv->service->remotes[0]->transactCount();
    lumo::test::LogCapture log;
    size_t checked = 0;
    for (const TvOpRow& row : tvOpRows()) {
        // Rows without a notConnected check are left out of the count too, so the number of
        // warnings must equal checked exactly.
        if (!row.notConnected) continue;
        SCOPED_TRACE(row.name);
        row.notConnected();
        ++checked;
    }
    EXPECT_EQ(tv->service->remotes[0]->transactCount(), sent);
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "TvManager"), checked) << "one warning per call";
}

}  // namespace

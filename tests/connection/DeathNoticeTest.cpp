// tvsim killed under the harness's connection: every facade that initIPC
// connected and that reports deaths (all but the parental-control facade)
// hears of it exactly once, and the stop afterwards completes.
// The connection runs in a child process that puts a recording listener on
// each facade after initIPC.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "PlayerImplClientListener.h"
#include "ServiceConnection.h"
#include "TvsimFixture.h"

using namespace android;

namespace {

// Stays -1 except in the child role, which opens it before any listener exists. The test process
// never sets it, so nothing there may call record().
int gRecord = -1;  // the role's record file

// The newline goes out in the same write as the text, and the file is opened for appending, so
// lines from binder threads and from the main thread do not overwrite each other. If the write
// fails, the whole child ends at once with status 3, which the test sees as a nonzero exit.
void record(const std::string& line) {
    std::string l = line + "\n";
    if (write(gRecord, l.data(), l.size()) < 0) _exit(3);
}

// Gives lines such as "died TvManager 0,0,0". The space after the facade name matters, because the
// test searches for the name with that space.
void recordDeath(const char* facade, int32_t a, int32_t b, int32_t c) {
    record(std::string("died ") + facade + " " + std::to_string(a) + "," + std::to_string(b) + "," +
           std::to_string(c));
}

#define IGNORE3(name) \
    void name(int32_t, int32_t, int32_t) override {}
#define IGNORE2(name) \
    void name(int32_t, int32_t) override {}
// The facade text must equal a key of the test's expected map, or the notice is counted in the
// total but missed for its facade.
#define DEATH3(facade) \
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override { recordDeath(facade, a, b, c); }

class TvRecorder : public TvManagerListener {
    IGNORE3(notify) IGNORE3(PostEvent_DtvReadyPopupDialog) IGNORE3(PostEvent_ScartMuteOsdMode)
    IGNORE3(PostEvent_SignalUnlock) IGNORE3(PostEvent_SignalLock) IGNORE3(PostEvent_UnityEvent)
    IGNORE3(PostEvent_ScreenSaverMode) IGNORE3(PostEvent_PopupDialog) DEATH3("TvManager")
    IGNORE3(PostEvent_4k2kHDMIDisablePip) IGNORE3(PostEvent_4k2kHDMIDisablePop)
    IGNORE3(PostEvent_4k2kHDMIDisableDualView) IGNORE3(PostEvent_4k2kHDMIDisableTravelingMode)
};
class ScanRecorder : public ScanManagerImplListener {
    IGNORE3(PostEvent_Template) DEATH3("ScanManagerImpl")
};
class ChannelRecorder : public ChannelManagerListener {
    IGNORE3(PostEvent_Template) DEATH3("ChannelManager")
};
class DatabaseRecorder : public DatabaseManagerListener {
    IGNORE3(notify) IGNORE3(PostEvent_Template) DEATH3("DatabaseManager")
};
class SubtitleRecorder : public SubtitleManagerListener {
    IGNORE3(notify) IGNORE3(PostEvent_Template) DEATH3("SubtitleManager")
};
class AudioRecorder : public AudioManagerListener {
    IGNORE3(PostEvent_Template) IGNORE3(PostEvent_ApSetVolume) DEATH3("AudioManager")
};
class PictureRecorder : public PictureManagerListener {
    IGNORE3(notify) IGNORE3(PostEvent_Template) DEATH3("PictureManager")
    IGNORE2(PostEvent_SetAspectratio) IGNORE2(PostEvent_4K2KPhotoDisablePip)
    IGNORE2(PostEvent_4K2KPhotoDisablePop) IGNORE2(PostEvent_4K2KPhotoDisableDualview)
    IGNORE2(PostEvent_4K2KPhotoDisableTravelingmode)
};
class PipRecorder : public PipManagerListener {
    IGNORE3(notify) IGNORE3(PostEvent_Template) DEATH3("PipManager") IGNORE3(PostEvent_EnablePop)
    IGNORE3(PostEvent_EnablePip) IGNORE3(PostEvent_4k2kUnsupportPip) IGNORE3(PostEvent_4k2kUnsupportPop)
    IGNORE3(PostEvent_4k2kUnsupportTravelingMode) IGNORE3(PostEvent_RefreshPreviewModeWindow)
    void dataCallback(PipTravelingDataInfo*, int32_t) override {}
    void eventCallback(PipTravelingEventInfo*, int32_t) override {}
};
class TimerRecorder : public TimerManagerListener {
    // Written out because the extra Parcel parameter does not fit the macros.
    void notifyCB(int32_t, int32_t, int32_t, const Parcel*) override {}
    IGNORE3(PostEvent_DestroyCountDown) IGNORE3(PostEvent_OneSecondBeat) IGNORE3(PostEvent_LastMinuteWarn)
    IGNORE3(PostEvent_UpdateLastMinute) IGNORE3(PostEvent_SignalLock) IGNORE3(PostEvent_EpgTimeUp)
    IGNORE3(PostEvent_EpgTimerCountDown) IGNORE3(PostEvent_EpgTimerRecordStart)
    IGNORE3(PostEvent_PvrNotifyRecordStop) IGNORE3(PostEvent_OadTimeScan) IGNORE3(PostEvent_Power)
    IGNORE3(PostEvent_SystemClkChg) void PostEvent_TimeZoneChg(const Parcel&) override {}
    DEATH3("TimerManager")
};
// The harness's own listener, with its death recorded.
class PlayerRecorder : public PlayerImplClientListener {
public:
    using PlayerImplClientListener::PlayerImplClientListener;
    // The player's notice carries two values, not three, so DEATH3 does not fit and the line reads
    // "died PlayerImpl 0,0".
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b) override {
        record("died PlayerImpl " + std::to_string(a) + "," + std::to_string(b));
    }
};

// argv: role, record file, go file. initIPC, listeners, then waits for the
// go file and stops.
LUMO_CHILD_ROLE(listening_harness) {
    gRecord = open(argv[1], O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (gRecord < 0) return 2;
    int rc = initIPC();
    // After a failed initIPC the handles of the later services are not filled, so listeners are
    // set only on full success.
    if (rc == 0) {
        pTvManager->setListener(new TvRecorder());
        pScanManagerImpl->setListener(new ScanRecorder());
        pChannelManager->setListener(new ChannelRecorder());
        pDatabaseManager->setListener(new DatabaseRecorder());
        pSubtitleManager->setListener(new SubtitleRecorder());
        pAudioManager->setListener(new AudioRecorder());
        pPictureManager->setListener(new PictureRecorder());
        pPipManager->setListener(new PipRecorder());
        pTimerManager->setListener(new TimerRecorder());
        pPlayerImpl->setListener(sp<PlayerImplListener>(new PlayerRecorder(pPlayerImpl)));
    }
    // Must stay after the setListener calls: the test kills tvsim as soon as it reads this line,
    // and a death before a listener is in place would go unrecorded.
    record("initIPC " + std::to_string(rc));
    // Waits at most 3000 times 10 ms, about 30 seconds, then stops anyway, so the child does not
    // linger if the test gives up before making the go file.
    for (int i = 0; i < 3000 && access(argv[2], F_OK) != 0; ++i) usleep(10 * 1000);
    finalizeIPC();
    // Reached only if finalizeIPC returns, so a hang or crash in the stop leaves this line out.
    record("stopped");
    return 0;
}

// A file that does not exist yet reads as an empty string, so the test can poll before the child
// has created it.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

using DeathNotices = tvsimtest::TvsimTest;

TEST_F(DeathNotices, ArriveOncePerFacadeAndTheStopCompletes) {
    start();
    const std::string recordFile = env.dir() + "/deaths-" + std::to_string(getpid());
    const std::string goFile = recordFile + ".go";
    auto harness = lumo::test::ChildProcess::startRole("listening_harness", {recordFile, goFile});
    // The line break is part of the match. A failed connection records "initIPC -1", which never
    // matches, so the wait runs out and the record is printed.
    ASSERT_TRUE(lumo::test::waitUntil([&] { return countOf(slurp(recordFile), "initIPC 0\n") == 1; }, 10000))
        << slurp(recordFile);

    killTvsim();
    const std::map<std::string, std::string> expected = {
        {"TvManager", "0,0,0"},      {"ScanManagerImpl", "0,0,0"}, {"ChannelManager", "0,0,0"},
        {"DatabaseManager", "0,0,0"}, {"SubtitleManager", "0,0,0"}, {"AudioManager", "0,0,0"},
        {"PictureManager", "0,0,0"}, {"PipManager", "0,0,0"},      {"TimerManager", "0,0,0"},
        {"PlayerImpl", "0,0"},
    };
    // An expectation rather than an assertion, so that after a missing notice the test still makes
    // the go file and collects the child.
    EXPECT_TRUE(lumo::test::waitUntil([&] { return countOf(slurp(recordFile), "died ") == expected.size(); }))
        << slurp(recordFile);
    usleep(300 * 1000);  // a second notice would come by now
    // The child checks only that the file exists; its content is not read.
    std::ofstream(goFile).put('\n');
    EXPECT_EQ(harness->wait(), 0);

    // Read again after the child has exited, so the record is final and includes anything logged
    // during the stop.
    const std::string seen = slurp(recordFile);
    for (const auto& [facade, values] : expected) {
        // This count ignores the values, so a second notice with other numbers fails here; the
        // next one checks the values themselves.
        EXPECT_EQ(countOf(seen, "died " + facade + " "), 1u) << facade << "\n" << seen;
        EXPECT_EQ(countOf(seen, "died " + facade + " " + values + "\n"), 1u) << facade;
    }
    // The total also catches a notice under a name that is not in the map.
    EXPECT_EQ(countOf(seen, "died "), expected.size()) << seen;
    EXPECT_EQ(countOf(seen, "stopped\n"), 1u);
}

}  // namespace

// The tvsim program: what it publishes, what it leaves out, and its cues.
#include <binder/IServiceManager.h>
#include <gtest/gtest.h>

#include "TvsimFixture.h"

using namespace android;

namespace {

// Full names with their prefix, since the lookup matches the whole string.
const char* const kServices[] = {
    "tarvo.TvManager",     "tarvo.pipmanager",       "tarvo.ScanManagerImpl",
    "tarvo.PlayerImpl",    "tarvo.channelManager",   "tarvo.PictureManager",
    "tarvo.databasemanager", "tarvo.AudioManager",  "tarvo.TimerManager",
};

// checkService answers at once, with null for an absent name, so a missing service costs no wait.
bool isPublished(const char* name) {
    return defaultServiceManager()->checkService(String16(name)) != nullptr;
}

using TvsimProgram = tvsimtest::TvsimTest;

TEST_F(TvsimProgram, PublishesEveryServiceButThoseLeftOut) {
    // One name is given bare and one with its prefix; both forms have to leave the service out.
    start({"--without", "PlayerImpl", "--without", "tarvo.AudioManager"});
    for (const char* name : kServices) {
        bool left = std::string(name) == "tarvo.PlayerImpl" || std::string(name) == "tarvo.AudioManager";
        EXPECT_EQ(isPublished(name), !left) << name;
    }
}

TEST_F(TvsimProgram, ExitsOnCue) {
    start({"--exit-after", "200"});
    // The 200 ms cue must end the process with status 0 well inside the 5000 ms allowed.
    EXPECT_EQ(sim->wait(5000), 0);
    EXPECT_TRUE(env.waitForServiceGone("tarvo.TvManager"));
}

TEST_F(TvsimProgram, RefusesUnknownOptions) {
    // Runs the program directly, as it must end with status 2 before it could be ready.
    auto bad = lumo::test::ChildProcess::exec(TVSIM_PATH, {"--frobnicate"});
    EXPECT_EQ(bad->wait(5000), 2);
}

}  // namespace

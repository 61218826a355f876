// Service-side doubles of the subtitle protocol: an operations object that
// records what its real stub hands it, and a connection service that gives
// each client one behind a remote stand-in.
#pragma once

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <subtitlemanager/ISubtitleManager.h>
#include <subtitlemanager/ISubtitleManagerClient.h>
#include <subtitlemanager/ISubtitleManagerService.h>

#include "PatternTestSupport.h"

namespace subtest {

using android::sp;

class OpsDouble : public android::BnSubtitleManager {
public:
    OpsDouble() { memset(&info, 0, sizeof info); }

    void disconnect() override { record("disconnect()"); }
    bool closeSubtitle() override {
        record("closeSubtitle()");
        return result;
    }
    void getSubtitleInfo(DtvSubtitleInfo& out) override { fill("getSubtitleInfo", out); }
    bool openSubtitle(int index) override {
        record("openSubtitle(" + std::to_string(index) + ")");
        return result;
    }
    void setDebugMode(bool mode) override {
        record(std::string("setDebugMode(") + (mode ? "true" : "false") + ")");
    }
    void getSubtitleInfoForUiDisp(DtvSubtitleInfo& out) override {
        fill("getSubtitleInfoForUiDisp", out);
    }

    std::vector<std::string> seen() const {
        std::lock_guard<std::mutex> g(mLock);
        return mSeen;
    }
    void clear() {
        std::lock_guard<std::mutex> g(mLock);
        mSeen.clear();
    }

    bool result = true;
    // What the information reads copy into the stub's record; `zeroed` tells
    // whether that record came in all zeros.
    DtvSubtitleInfo info;
    bool zeroed = false;

private:
    void fill(const char* op, DtvSubtitleInfo& out) {
        record(std::string(op) + "()");
        DtvSubtitleInfo zero;
        memset(&zero, 0, sizeof zero);
        zeroed = memcmp(&zero, &out, sizeof out) == 0;
        out = info;
    }
    void record(std::string s) {
        std::lock_guard<std::mutex> g(mLock);
        mSeen.push_back(std::move(s));
    }
    mutable std::mutex mLock;
    std::vector<std::string> mSeen;
};

using ServiceDouble =
    lumo::test::OpsHandingService<android::BnSubtitleManagerService, android::ISubtitleManager,
                                  android::ISubtitleManagerClient, OpsDouble>;

}  // namespace subtest

// Service-side doubles of the PIP interfaces: each records what the real
// stub handed it and answers with a value the test chooses.
#pragma once

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <pipmanager/IPipManager.h>
#include <pipmanager/IPipManagerClient.h>
#include <pipmanager/IPipManagerService.h>
#include <pipmanager/PipManager.h>

#include "WireTap.h"

namespace piptest {

using namespace android;

// Almost every override passes its name and arguments to seen() and answers with the one field
// answer: int32 operations return it as it is, bool operations return answer != 0, and void
// operations ignore it. Only calls is atomic. The other fields have no lock, so a test sets them
// before a call and reads them after it has returned.
class PipOpsDouble : public BnPipManager {
public:
    // Last operation seen, with its arguments as int32 words.
    std::string op;
    // Structs passed by value are flattened here in field order. Records passed by pointer do not
    // appear, apart from the two leading words that GetTravelingEngineCaps stores.
    std::vector<int32_t> args;
    std::atomic<int> calls{0};
    // With the initial 0 a bool operation answers false, so a test that expects true has to set
    // this first.
    int32_t answer = 0;

    // Code 9 / 26 records as received; code 19 and 22 answers.
    PipTravelingModeInfo modeInfo{};
    PipMemoryTravelingInfo memInfo{};
    std::vector<bool> list;
    // Reported as it stands and not derived from list.size(), so a test can announce a count that
    // disagrees with the flags.
    int32_t listCount = 0;
    // Written into the caller's record by GetTravelingEngineCaps. It starts as the full record
    // size, and a test may have the service claim another length.
    uint16_t capsLength = sizeof(PipTravelingEngineCaps);

    void disconnect() override { seen("disconnect", {}); }
    bool disablePip(int32_t w) override { return seen("disablePip", {w}) != 0; }
    bool disablePop(int32_t w) override { return seen("disablePop", {w}) != 0; }
    bool finalizeTravelingMode(int32_t e) override {
        return seen("finalizeTravelingMode", {e}) != 0;
    }
    bool isPipModeEnabled() override { return seen("isPipModeEnabled", {}) != 0; }
    bool getPipSupportedSubInputSourceList(int32_t mode, bool* out, int32_t* n) override {
        // The second bound stops a list longer than kPipMaxSubInputSources from writing past the
        // caller's array. With a shorter list the remaining elements of out keep whatever they
        // held on entry.
        for (size_t i = 0; i < list.size() && i < size_t(kPipMaxSubInputSources); ++i) {
            out[i] = list[i];
        }
        *n = listCount;
        // The flags and the count have been written by now whatever answer is, so a false result
        // still comes with filled outputs. Only mode is recorded as an argument.
        return seen("getPipSupportedSubInputSourceList", {mode}) != 0;
    }
    int32_t enablePipMm(int32_t m, PipVideoWindowType w) override {
        // The window follows the leading argument as x, y, width, height: mode 0x505 with window
        // {0x601, 0x602, 0x603, 0x604} is recorded as five words in that order.
        return seen("enablePipMm", {m, w.x, w.y, w.width, w.height});
    }
    int32_t enablePipTv(int32_t m, int32_t s, PipVideoWindowType w) override {
        return seen("enablePipTv", {m, s, w.x, w.y, w.width, w.height});
    }
    int32_t enablePopMm(int32_t m) override { return seen("enablePopMm", {m}); }
    int32_t enablePopTv(int32_t m, int32_t s) override { return seen("enablePopTv", {m, s}); }
    int32_t initTravelingModeTv(PipTravelingModeInfo* info, int32_t e) override {
        // The record is copied because the pointer belongs to the caller. The test can then
        // compare its contents after the call has ended.
        modeInfo = *info;
        return seen("initTravelingModeTv", {e});
    }
    bool isPipSupported(int32_t m, int32_t s) override {
        return seen("isPipSupported", {m, s}) != 0;
    }
    bool isPopSupported(int32_t m, int32_t s) override {
        return seen("isPopSupported", {m, s}) != 0;
    }
    bool isTravelingModeSupported(int32_t m, int32_t s, int32_t e) override {
        return seen("isTravelingModeSupported", {m, s, e}) != 0;
    }
    bool setPipSubWindow(PipVideoWindowType w) override {
        return seen("setPipSubWindow", {w.x, w.y, w.width, w.height}) != 0;
    }
    bool startTravelingMode(int32_t e) override { return seen("startTravelingMode", {e}) != 0; }
    bool stopTravelingMode(int32_t e) override { return seen("stopTravelingMode", {e}) != 0; }
    void FrameProcessDone(uint32_t index, int32_t e) override {
        // The cast is required: braces building a vector of int32_t reject an implicit narrowing
        // from uint32_t.
        seen("FrameProcessDone", {int32_t(index), e});
    }
    bool setMemoryTravelingConfig(PipMemoryTravelingInfo* info, int32_t e) override {
        memInfo = *info;
        return seen("setMemoryTravelingConfig", {e}) != 0;
    }
    void setPipDisplayFocusWindow(int32_t w) override { seen("setPipDisplayFocusWindow", {w}); }
    int32_t getPipMode() override { return seen("getPipMode", {}); }
    void setDebugMode(bool mode) override { seen("setDebugMode", {mode ? 1 : 0}); }
    // This one bypasses seen(), which would replace args. It leaves three words instead: the
    // version and length found on entry, then the value of e.
    bool GetTravelingEngineCaps(PipTravelingEngineCaps* caps, int32_t e) override {
        // The stub's starting record, as the service found it.
        args = {caps->u16TravelingEngineCaps_Version, caps->u16TravelingEngineCaps_Length};
        // Has to come after args is filled, since it overwrites the incoming length that args
        // records.
        caps->u16TravelingEngineCaps_Length = capsLength;
        caps->bEngineExist = true;
        caps->bSupportYC420Fmt = true;
        ++calls;
        op = "GetTravelingEngineCaps";
        args.push_back(e);
        return answer != 0;
    }
    void enablePreviewMode() override { seen("enablePreviewMode", {}); }
    void disablePreviewMode() override { seen("disablePreviewMode", {}); }
    void setFirstPreviewModeInputSource(int32_t s) override {
        seen("setFirstPreviewModeInputSource", {s});
    }

private:
    // The count goes up after op and args are stored, so a thread that sees the new count also
    // sees the call it belongs to.
    int32_t seen(const char* name, std::vector<int32_t> a) {
        op = name;
        args = std::move(a);
        ++calls;
        return answer;
    }
};

// One event as a listener or client double saw it: which, and its values.
struct Event {
    std::string name;
    std::vector<int32_t> values;
    // Values are compared by position and by number, so {1, 2} differs from both {2, 1} and {1, 2,
    // 0}.
    bool operator==(const Event& o) const { return name == o.name && values == o.values; }
};

// Lets gtest print a mismatch in readable form, for example notify(0, 3, 4). An event without
// values prints as its name and empty brackets.
inline std::ostream& operator<<(std::ostream& os, const Event& e) {
    os << e.name << "(";
    for (size_t i = 0; i < e.values.size(); ++i) os << (i ? ", " : "") << e.values[i];
    return os << ")";
}

inline std::vector<int32_t> dataWords(const PipTravelingDataInfo& d) {
    return {int32_t(d.u32FrameAddress0), int32_t(d.u32FrameAddress1), d.u16BuffIndex};
}

inline std::vector<int32_t> eventWords(const PipTravelingEventInfo& e) {
    // The order here is the order the tests list their expected words in. Moving a field means
    // changing the expectations for eventCallback too.
    return {int32_t(e.u32TravelEventInfo_Version), e.u16TravelEventInfo_Length,
            e.u16FrameRateX10, e.u16MemoryPitch, e.u16TravelWidth, e.u16TravelHeight,
            e.enMemFormat, e.enMsgType};
}

// The lock allows events to be added on one thread while a test reads them on another. Events keep
// their order of arrival.
class EventLog {
public:
    void add(const char* name, std::vector<int32_t> v) {
        std::lock_guard<std::mutex> l(mLock);
        mEvents.push_back({name, std::move(v)});
    }
    // Returns a copy, so the caller can walk through it without the lock while further events are
    // added.
    std::vector<Event> events() const {
        std::lock_guard<std::mutex> l(mLock);
        return mEvents;
    }

private:
    mutable std::mutex mLock;
    std::vector<Event> mEvents;
};

// Records the events a callback stub or a listener receives.
template <typename Base>
class PipEventRecorder : public Base, public EventLog {
public:
    void notify(int32_t a, int32_t b, int32_t c) override { add("notify", {a, b, c}); }
    void dataCallback(PipTravelingDataInfo* d, int32_t e) override {
        // The record is unpacked during the call and its pointer is not kept. The trailing
        // argument goes last, so record {1, 2, 3} with e = 1 is logged as {1, 2, 3, 1}.
        std::vector<int32_t> v = dataWords(*d);
        v.push_back(e);
        add("dataCallback", v);
    }
    void eventCallback(PipTravelingEventInfo* d, int32_t e) override {
        std::vector<int32_t> v = eventWords(*d);
        v.push_back(e);
        add("eventCallback", v);
    }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_Template", {a, b, c});
    }
    void PostEvent_EnablePop(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_EnablePop", {a, b, c});
    }
    void PostEvent_EnablePip(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_EnablePip", {a, b, c});
    }
    void PostEvent_4k2kUnsupportPip(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_4k2kUnsupportPip", {a, b, c});
    }
    void PostEvent_4k2kUnsupportPop(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_4k2kUnsupportPop", {a, b, c});
    }
    void PostEvent_4k2kUnsupportTravelingMode(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_4k2kUnsupportTravelingMode", {a, b, c});
    }
    void PostEvent_RefreshPreviewModeWindow(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_RefreshPreviewModeWindow", {a, b, c});
    }
};

// Receives events as the facade would, straight from the callback stub.
using ClientDouble = PipEventRecorder<BnPipManagerClient>;

// A listener also hears of the service's death.
class ListenerDouble : public PipEventRecorder<PipManagerListener> {
public:
    // Kept out of the shared recorder because an override there has to exist in every Base the
    // template is instantiated with.
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_WqServiceDeadth", {a, b, c});
    }
};

// Hands each client a fresh operations double behind its own tap.
class ServiceDouble : public BnPipManagerService {
public:
    sp<IPipManager> connect(const sp<IPipManagerClient>& client) override {
        std::lock_guard<std::mutex> l(lock);
        // The client is stored before handOut is checked, so a refused connect still leaves an
        // entry here but none in ops or taps. After one refusal and one success there are two
        // clients and one ops entry, and equal indexes no longer belong together.
        clients.push_back(client);
        if (!handOut) return nullptr;
        sp<PipOpsDouble> o = new PipOpsDouble();
        // The caller gets the tap and not the double itself. That is what lets a test count
        // transactions, inspect the last one and simulate death through kill().
        sp<lumo::test::WireTap> tap = new lumo::test::WireTap(o);
        ops.push_back(o);
        taps.push_back(tap);
        return interface_cast<IPipManager>(tap);
    }
    // connect() appends to the vectors under this lock. The fixture's accessors read them without
    // it, so they are meant for use once the connect has returned.
    std::mutex lock;
    bool handOut = true;
    // These are strong references to the facades themselves, so a facade stays alive until its
    // entry is cleared, even if the test has dropped its own pointer.
    std::vector<sp<IPipManagerClient>> clients;
    std::vector<sp<PipOpsDouble>> ops;
    std::vector<sp<lumo::test::WireTap>> taps;
};

}  // namespace piptest

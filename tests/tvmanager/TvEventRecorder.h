// Records the TV events a callback stub or a listener receives, each as
// "Name(a,b,c)" (the event's name without "PostEvent_"), under `lock`.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <tvmanager/ITvManagerClient.h>
#include <tvmanager/TvManager.h>

namespace tvtest {

// Turns each TV callback into one line of text, so that a test can compare whole strings instead
// of counting calls. The overrides pass their three numbers to hit, which formats them and appends
// the line to the shared list under the mutex. The base is a template parameter, so it must
// declare these events as virtual functions with the same three int32_t arguments. Callbacks may
// come on another thread, in which case the list is read through snapshot.
template <typename Base>
class TvEventRecorder : public Base {
public:
    // In order of arrival. Reading it directly skips the mutex, which fits only while no event can
    // arrive.
    std::vector<std::string> seen;
    std::mutex lock;

    // The copy is made before the guard lets go of the mutex, so later events do not change it.
    std::vector<std::string> snapshot() {
        std::lock_guard<std::mutex> l(lock);
        return seen;
    }
    // Takes the mutex itself and must not be called with it held, as std::mutex is not recursive.
    // hit("SignalLock", 1, 2, 3) appends "SignalLock(1,2,3)".
    void hit(const char* name, int32_t a, int32_t b, int32_t c) {
        std::lock_guard<std::mutex> l(lock);
        seen.push_back(std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) +
                       "," + std::to_string(c) + ")");
    }

    // Keeps its own name in the list: the text does not say which event led to it.
    void notify(int32_t a, int32_t b, int32_t c) override { hit("notify", a, b, c); }
    void PostEvent_DtvReadyPopupDialog(int32_t a, int32_t b, int32_t c) override {
        hit("DtvReadyPopupDialog", a, b, c);
    }
    void PostEvent_ScartMuteOsdMode(int32_t a, int32_t b, int32_t c) override {
        hit("ScartMuteOsdMode", a, b, c);
    }
    void PostEvent_SignalUnlock(int32_t a, int32_t b, int32_t c) override {
        hit("SignalUnlock", a, b, c);
    }
    void PostEvent_SignalLock(int32_t a, int32_t b, int32_t c) override {
        hit("SignalLock", a, b, c);
    }
    void PostEvent_UnityEvent(int32_t a, int32_t b, int32_t c) override {
        hit("UnityEvent", a, b, c);
    }
    void PostEvent_ScreenSaverMode(int32_t a, int32_t b, int32_t c) override {
        hit("ScreenSaverMode", a, b, c);
    }
    void PostEvent_PopupDialog(int32_t a, int32_t b, int32_t c) override {
        hit("PopupDialog", a, b, c);
    }
    void PostEvent_4k2kHDMIDisablePip(int32_t a, int32_t b, int32_t c) override {
        hit("4k2kHDMIDisablePip", a, b, c);
    }
    void PostEvent_4k2kHDMIDisablePop(int32_t a, int32_t b, int32_t c) override {
        hit("4k2kHDMIDisablePop", a, b, c);
    }
    void PostEvent_4k2kHDMIDisableDualView(int32_t a, int32_t b, int32_t c) override {
        hit("4k2kHDMIDisableDualView", a, b, c);
    }
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t a, int32_t b, int32_t c) override {
        hit("4k2kHDMIDisableTravelingMode", a, b, c);
    }
};

// The callback stub's events.
using TvClientRecorder = TvEventRecorder<android::BnTvManagerClient>;

// A listener's: the stub's and the service's death.
class TvListenerRecorder : public TvEventRecorder<android::TvManagerListener> {
public:
    // As an `override`, this would not compile for a base that lacks the event.
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        hit("WqServiceDeadth", a, b, c);
    }
};

}  // namespace tvtest

// Service-side doubles of the picture interfaces.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <picturemanager/PictureManager.h>

#include "WireTap.h"

namespace picturetest {

using namespace android;

class PictureOpsDouble : public BnPictureManager {
public:
    std::string op;
    std::vector<int32_t> args;
    std::atomic<int> calls{0};
    int32_t answer = 0;
    PanelProperty panel{0, 0};

    void disconnect() override { seen("disconnect", {}); }
    void disableOverScan() override { seen("disableOverScan", {}); }
    void disableWindow() override { seen("disableWindow", {}); }
    void enableOverScan() override { seen("enableOverScan", {}); }
    void enableWindow() override { seen("enableWindow", {}); }
    bool freezeImage() override { return seen("freezeImage", {}) != 0; }
    void getPanelWidthHeight(PanelProperty& property) override {
        seen("getPanelWidthHeight", {});
        property = panel;
    }
    bool IsImageFreezed() override { return seen("IsImageFreezed", {}) != 0; }
    bool isOverscanEnabled() override { return seen("isOverscanEnabled", {}) != 0; }
    bool scaleWindow() override { return seen("scaleWindow", {}) != 0; }
    bool selectWindow(int32_t id) override { return seen("selectWindow", {id}) != 0; }
    void setAspectRatio(int32_t t) override { seen("setAspectRatio", {t}); }
    int32_t getAspectRatio() override { return seen("getAspectRatio", {}); }
    void setCropWindow(int32_t h, int32_t w, int32_t y, int32_t x) override {
        seen("setCropWindow", {h, w, y, x});
    }
    void setDisplayWindow(int32_t h, int32_t w, int32_t y, int32_t x) override {
        seen("setDisplayWindow", {h, w, y, x});
    }
    void setOverscan(int32_t b, int32_t t, int32_t r, int32_t l) override {
        seen("setOverscan", {b, t, r, l});
    }
    void setWindowInvisible() override { seen("setWindowInvisible", {}); }
    void setWindowVisible() override { seen("setWindowVisible", {}); }
    bool unFreezeImage() override { return seen("unFreezeImage", {}) != 0; }
    bool disableOsdWindow(int32_t win) override { return seen("disableOsdWindow", {win}) != 0; }
    bool disableAllOsdWindow() override { return seen("disableAllOsdWindow", {}) != 0; }
    bool setOsdWindow(int32_t win, uint16_t x, uint16_t w, uint16_t y, uint16_t h) override {
        return seen("setOsdWindow", {win, x, w, y, h}) != 0;
    }
    bool moveWindow() override { return seen("moveWindow", {}) != 0; }

private:
    int32_t seen(const char* name, std::vector<int32_t> a) {
        op = name;
        args = std::move(a);
        ++calls;
        return answer;
    }
};

struct Event {
    std::string name;
    std::vector<int32_t> values;
    bool operator==(const Event& o) const { return name == o.name && values == o.values; }
};

inline std::ostream& operator<<(std::ostream& os, const Event& e) {
    os << e.name << "(";
    for (size_t i = 0; i < e.values.size(); ++i) os << (i ? ", " : "") << e.values[i];
    return os << ")";
}

class EventLog {
public:
    void add(const char* name, std::vector<int32_t> v) {
        std::lock_guard<std::mutex> l(mLock);
        mEvents.push_back({name, std::move(v)});
    }
    std::vector<Event> events() const {
        std::lock_guard<std::mutex> l(mLock);
        return mEvents;
    }

private:
    mutable std::mutex mLock;
    std::vector<Event> mEvents;
};

class ClientDouble : public BnPictureManagerClient, public EventLog {
public:
    void notify(int32_t a, int32_t b, int32_t c) override { add("notify", {a, b, c}); }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_Template", {a, b, c});
    }
    void PostEvent_SetAspectratio(int32_t a, int32_t b) override {
        add("PostEvent_SetAspectratio", {a, b});
    }
    void PostEvent_4K2KPhotoDisablePip(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisablePip", {a, b});
    }
    void PostEvent_4K2KPhotoDisablePop(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisablePop", {a, b});
    }
    void PostEvent_4K2KPhotoDisableDualview(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisableDualview", {a, b});
    }
    void PostEvent_4K2KPhotoDisableTravelingmode(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisableTravelingmode", {a, b});
    }
};

class ListenerDouble : public PictureManagerListener, public EventLog {
public:
    void notify(int32_t a, int32_t b, int32_t c) override { add("notify", {a, b, c}); }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_Template", {a, b, c});
    }
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        add("PostEvent_WqServiceDeadth", {a, b, c});
    }
    void PostEvent_SetAspectratio(int32_t a, int32_t b) override {
        add("PostEvent_SetAspectratio", {a, b});
    }
    void PostEvent_4K2KPhotoDisablePip(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisablePip", {a, b});
    }
    void PostEvent_4K2KPhotoDisablePop(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisablePop", {a, b});
    }
    void PostEvent_4K2KPhotoDisableDualview(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisableDualview", {a, b});
    }
    void PostEvent_4K2KPhotoDisableTravelingmode(int32_t a, int32_t b) override {
        add("PostEvent_4K2KPhotoDisableTravelingmode", {a, b});
    }
};

class ServiceDouble : public BnPictureManagerService {
public:
    sp<IPictureManager> connect(const sp<IPictureManagerClient>& client) override {
        std::lock_guard<std::mutex> l(lock);
        clients.push_back(client);
        sp<PictureOpsDouble> o = new PictureOpsDouble();
        sp<lumo::test::WireTap> tap = new lumo::test::WireTap(o);
        ops.push_back(o);
        taps.push_back(tap);
        return interface_cast<IPictureManager>(tap);
    }
    std::mutex lock;
    std::vector<sp<IPictureManagerClient>> clients;
    std::vector<sp<PictureOpsDouble>> ops;
    std::vector<sp<lumo::test::WireTap>> taps;
};

}  // namespace picturetest

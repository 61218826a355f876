// Feeds arbitrary bytes to the PIP client's parsers: as a request to the
// operations and callback stubs (after a valid token), and as the reply that
// the operations proxy reads.
//
// Input: one byte selecting the code (1..26 or 1..10), one byte choosing the
// side, then the payload.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <binder/Binder.h>
#include <binder/Parcel.h>
#include <pipmanager/IPipManager.h>
#include <pipmanager/IPipManagerClient.h>

#include "FuzzSupport.h"

using namespace android;
using lumo::fuzz::gSink;
using lumo::fuzz::Replier;
using lumo::fuzz::touch;

namespace {


// A service that answers with what the fuzzer gives and touches every record.
class Service : public BnPipManager {
public:
    // Set from the input before each request, so the stub has to handle any count, including
    // negative ones and ones above kPipMaxSubInputSources.
    int32_t listCount = 0;
    void disconnect() override {}
    bool disablePip(int32_t) override { return true; }
    bool disablePop(int32_t) override { return true; }
    bool finalizeTravelingMode(int32_t) override { return true; }
    bool isPipModeEnabled() override { return true; }
    bool getPipSupportedSubInputSourceList(int32_t, bool* list, int32_t* n) override {
        // Fills the whole array whatever count is reported, giving false, true, false, true and so
        // on.
        for (int32_t i = 0; i < kPipMaxSubInputSources; ++i) list[i] = (i & 1) != 0;
        *n = listCount;
        return true;
    }
    // Returns a field of the decoded window so that the value has to be read; enablePipTv does the
    // same with another field.
    int32_t enablePipMm(int32_t, PipVideoWindowType w) override { return w.x; }
    int32_t enablePipTv(int32_t, int32_t, PipVideoWindowType w) override { return w.y; }
    int32_t enablePopMm(int32_t m) override { return m; }
    int32_t enablePopTv(int32_t m, int32_t) override { return m; }
    int32_t initTravelingModeTv(PipTravelingModeInfo* info, int32_t) override {
        touch(info, sizeof(*info));
        // The result depends on a decoded flag, so the input can steer which value goes into the
        // reply.
        return info->bCaptureOSD ? 1 : 0;
    }
    bool isPipSupported(int32_t, int32_t) override { return true; }
    bool isPopSupported(int32_t, int32_t) override { return true; }
    bool isTravelingModeSupported(int32_t, int32_t, int32_t) override { return true; }
    bool setPipSubWindow(PipVideoWindowType) override { return true; }
    bool startTravelingMode(int32_t) override { return true; }
    bool stopTravelingMode(int32_t) override { return true; }
    void FrameProcessDone(uint32_t, int32_t) override {}
    bool setMemoryTravelingConfig(PipMemoryTravelingInfo* info, int32_t) override {
        touch(info, sizeof(*info));
        return true;
    }
    void setPipDisplayFocusWindow(int32_t) override {}
    int32_t getPipMode() override { return 1; }
    void setDebugMode(bool) override {}
    bool GetTravelingEngineCaps(PipTravelingEngineCaps* caps, int32_t) override {
        caps->bEngineExist = true;
        return true;
    }
    void enablePreviewMode() override {}
    void disablePreviewMode() override {}
    void setFirstPreviewModeInputSource(int32_t) override {}
};

// Receives the callback requests. The two that carry a record read all of its bytes, so a partly
// filled one shows up under a sanitizer; the plain events have nothing more to check.
class Client : public BnPipManagerClient {
public:
    void notify(int32_t, int32_t, int32_t) override {}
    void dataCallback(PipTravelingDataInfo* d, int32_t) override { touch(d, sizeof(*d)); }
    void eventCallback(PipTravelingEventInfo* e, int32_t) override { touch(e, sizeof(*e)); }
    void PostEvent_Template(int32_t, int32_t, int32_t) override {}
    void PostEvent_EnablePop(int32_t, int32_t, int32_t) override {}
    void PostEvent_EnablePip(int32_t, int32_t, int32_t) override {}
    void PostEvent_4k2kUnsupportPip(int32_t, int32_t, int32_t) override {}
    void PostEvent_4k2kUnsupportPop(int32_t, int32_t, int32_t) override {}
    void PostEvent_4k2kUnsupportTravelingMode(int32_t, int32_t, int32_t) override {}
    void PostEvent_RefreshPreviewModeWindow(int32_t, int32_t, int32_t) override {}
};


void driveProxy(IPipManager& p, uint8_t code) {
    // Picks one of five calls whose replies differ in form: a list with a count, a record, and
    // single values. The arguments are mostly fixed because the reply is what is being tested.
    switch (code % 5) {
        case 0: {
            bool list[kPipMaxSubInputSources];
            // Cleared first because the proxy may leave entries unwritten on a bad reply, and
            // touch reads the whole array.
            std::memset(list, 0, sizeof(list));
            int32_t n = 0;
            p.getPipSupportedSubInputSourceList(1, list, &n);
            touch(list, sizeof(list));
            break;
        }
        case 1: {
            // One field takes the code byte, so it varies with the input: 1, 6, 11 and so on, as
            // only those codes reach this case.
            PipTravelingEngineCaps caps{0, static_cast<uint16_t>(code), false, false};
            p.GetTravelingEngineCaps(&caps, 1);
            touch(&caps, sizeof(caps));
            break;
        }
        case 2: gSink = static_cast<uint8_t>(p.enablePipTv(1, 2, {1, 2, 3, 4})); break;
        case 3: gSink = p.isPipSupported(1, 2); break;
        default: gSink = static_cast<uint8_t>(p.getPipMode()); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Runs once before the first input, so log output does not slow or clutter the runs.
    lumo::fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t code = data[0];
    // 0 is the operations stub, 1 the callback stub and 2 the proxy, so a byte of 7 selects the
    // callback stub.
    const uint8_t side = data[1] % 3;
    data += 2;
    size -= 2;

    if (side == 2) {
        static sp<Replier> remote = new Replier();
        // The proxy and its remote are built once and reused to keep runs fast.
        static sp<IPipManager> proxy = new BpPipManager(remote);
        // The input buffer belongs to the fuzzer and is only good for this run, so the pointer and
        // size must be replaced before the proxy is driven.
        remote->data = data;
        remote->size = size;
        driveProxy(*proxy, code);
        return 0;
    }

    Parcel request, reply;
    // The token has to match the chosen stub, or the request would be turned away before its
    // arguments were parsed.
    if (side == 0) {
        request.writeInterfaceToken(IPipManager::descriptor);
    } else {
        request.writeInterfaceToken(IPipManagerClient::descriptor);
    }
    request.write(data, size);
    // Writing left the position at the end; the stub must start reading at the token.
    request.setDataPosition(0);
    if (side == 0) {
        static sp<Service> service = new Service();
        // Takes the first four payload bytes as a little-endian count: 05 01 00 00 gives 261, and
        // four FF bytes give -1. The same bytes also stay in the request as arguments. The top
        // byte is widened to unsigned before its shift, so a value of 0x80 or more does not
        // overflow an int.
        service->listCount = size >= 4 ? static_cast<int32_t>(data[0] | data[1] << 8 |
                                                              data[2] << 16 | uint32_t(data[3]) << 24)
                                       : 0;
        // The remainder plus 1 keeps the code in range: a code byte of 37 gives 12 here and 8 for
        // the callback stub.
        service->transact(1 + code % 26, request, &reply);
    } else {
        static sp<Client> client = new Client();
        client->transact(1 + code % 10, request, &reply);
    }
    // Reads back the whole reply, so bytes the stub wrote without setting them can be noticed.
    touch(reply.data(), reply.dataSize());
    return 0;
}

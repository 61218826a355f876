// Feeds arbitrary bytes to the picture client's parsers: as a request to the
// operations stub (after a valid token) over the simulated service, and as
// the reply that the operations proxy reads into the caller's buffers.
//
// Input: one byte choosing the side, four bytes of code (stub) or one byte
// choosing the operation (proxy), then the payload.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <binder/Binder.h>
#include <binder/Parcel.h>
#include <picturemanager/IPictureManager.h>

#include "PictureService.h"

#include "FuzzSupport.h"

using namespace android;
using lumo::fuzz::gSink;
using lumo::fuzz::Replier;
using lumo::fuzz::touch;

namespace {



// The proxy operations that read lists, blocks and records, each with a
// caller's buffer of exactly the size it announces.
void driveProxy(IPictureManager& p, uint8_t op) {
    switch (op % 12) {
        case 0: {
            St_Timing_Info list[8] = {};
            gSink = uint8_t(p.GetSupportedTimingList(list, 8));
            touch(list, sizeof(list));
            break;
        }
        case 1: {
            int32_t lo[5] = {}, hi[5] = {};
            ST_LUMO_PQ_RANGE_INFO info = {E_LUMO_PQ_MODEL_GAMMA, 0, lo, hi, 5};
            gSink = p.getPqRange(&info);
            touch(lo, sizeof(lo));
            touch(hi, sizeof(hi));
            break;
        }
        case 2: {
            int32_t values[8] = {};
            gSink = p.getPqValue(E_LUMO_PQ_MODEL_HSY_HUE, 0, values, 8);
            touch(values, sizeof(values));
            break;
        }
        case 3: {
            uint16_t values[16] = {};
            gSink = p.getAdvanceColor(values, 16, E_LUMO_HSB_HUE);
            touch(values, sizeof(values));
            break;
        }
        case 4: {
            uint16_t values[10] = {};
            gSink = p.getGamma(values, 10, E_LUMO_GAMMATABLE_RED);
            touch(values, sizeof(values));
            break;
        }
        case 5: {
            int32_t lum[64] = {};
            p.getDlcLumArray(lum, 64);
            touch(lum, sizeof(lum));
            break;
        }
        case 6: {
            int32_t curve[32] = {};
            gSink = p.getDynamicContrastCurve(curve);
            touch(curve, sizeof(curve));
            break;
        }
        case 7: {
            int32_t regs[48] = {};
            p.GetFacColorSpaceRegValue(regs, true);
            touch(regs, sizeof(regs));
            break;
        }
        case 8: {
            Screen_Pixel_Info info{};
            gSink = p.getPixelInfo(&info);
            touch(&info, sizeof(info));
            break;
        }
        case 9: {
            ST_LUMO_ADVANCED_COLOR_SETTING s{};
            gSink = p.getAdvanceColorIniSetting(&s);
            touch(&s, sizeof(s));
            break;
        }
        case 10: {
            Parcel data, reply;
            data.writeInterfaceToken(IPictureManager::descriptor);
            gSink = p.getHdrAttributes(data, &reply);
            gSink = uint8_t(reply.readInt32());
            break;
        }
        default: {
            int8_t mode = 0;
            bool reverse = false;
            gSink = p.GetMfcDemoMode(&mode, &reverse);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lumo::fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    if (data[0] & 1) {
        static sp<Replier> remote = new Replier();
        static sp<IPictureManager> proxy = interface_cast<IPictureManager>(remote);
        remote->data = data + 2;
        remote->size = size - 2;
        driveProxy(*proxy, data[1]);
        return 0;
    }
    if (size < 5) return 0;
    static sp<IBinder> ops = IInterface::asBinder(
        sp<tvsim::PictureService>(new tvsim::PictureService())->connect(nullptr));
    uint32_t code;
    std::memcpy(&code, data + 1, 4);
    code = 1 + code % 162;
    Parcel request, reply;
    request.writeInterfaceToken(IPictureManager::descriptor);
    request.write(data + 5, size - 5);
    request.setDataPosition(0);
    ops->transact(code, request, &reply, 0);
    return 0;
}

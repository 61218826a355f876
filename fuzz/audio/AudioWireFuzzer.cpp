// Feeds arbitrary bytes to the audio client's parsers: as a request to the
// operations stub (after a valid token) served by the simulated audio
// service, and as the reply that the operations proxy reads.
//
// Input: one byte selecting the code (1..104), one byte choosing the side,
// then the payload.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <audiomanager/IAudioManager.h>
#include <binder/Binder.h>
#include <binder/Parcel.h>

#include "AudioService.h"

#include "FuzzSupport.h"

using namespace android;
using lumo::fuzz::gSink;
using lumo::fuzz::Replier;
using lumo::fuzz::touch;

namespace {



void driveProxy(IAudioManager& p, uint8_t code) {
    switch (code % 6) {
        case 0: {
            uint32_t block[8] = {1, 32, 0, 0, 0, 0, 0, 0};
            String8 cmd("fuzz");
            gSink = uint8_t(p.getParameter(cmd, block));
            touch(block, sizeof(block));
            break;
        }
        case 1: {
            uint8_t table[3 * IAudioManager::kDTSSRSTableEntryBytes] = {};
            gSink = p.getDTSSRSTable(table, 3);
            touch(table, sizeof(table));
            break;
        }
        case 2: {
            uint8_t block[IAudioManager::kAC4PresentationBytes] = {};
            gSink = uint8_t(p.getAC4Presentation(block, 16, 0));
            touch(block, sizeof(block));
            break;
        }
        case 3: gSink = uint8_t(p.GetAudioCommInfo(1)); break;
        case 4: {
            uint8_t block[32] = {};
            gSink = uint8_t(p.getAdvancedSoundEffectParameter(1, block, sizeof(block)));
            touch(block, sizeof(block));
            break;
        }
        default: gSink = uint8_t(p.getAudioVolume(1)); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The stubs' trace lines would drown the fuzzer's own output.
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    lumo::fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t code = data[0];
    const uint8_t side = data[1] % 2;
    data += 2;
    size -= 2;

    if (side == 1) {
        static sp<Replier> remote = new Replier();
        static sp<IAudioManager> proxy = new BpAudioManager(remote);
        remote->data = data;
        remote->size = size;
        driveProxy(*proxy, code);
        return 0;
    }

    static sp<tvsim::AudioState> state = new tvsim::AudioState();
    static sp<tvsim::AudioSession> service = new tvsim::AudioSession(state, nullptr);
    Parcel request, reply;
    request.writeInterfaceToken(IAudioManager::descriptor);
    request.write(data, size);
    request.setDataPosition(0);
    service->transact(1 + code % 104, request, &reply);
    touch(reply.data(), reply.dataSize());
    return 0;
}

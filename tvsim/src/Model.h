// The one simulated TV that every service of tvsim reads and changes. Each
// service keeps its part in its own struct here; take `lock` for any access.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <tvmanager/TvManagerType.h>
#include <utils/RefBase.h>
#include <utils/String8.h>

namespace tvsim {

// The current program's picture, which the TV and the player services both
// report: frame rates in tenths of a hertz.
struct PictureFormat {
    uint16_t width;
    uint16_t height;
    uint16_t frameRate;
    bool interlaced;
};
constexpr PictureFormat kProgramPicture{1920, 1080, 500, false};  // Full HD at 50 Hz

class ChannelStore;
class PlayerService;
class ScanEngine;

// Input sources, indexed like the TV's 38-entry source table.
enum : int32_t {
    kSourceVga = 0,
    kSourceAtv = 1,
    kSourceCvbs = 2,
    kSourceYpbpr = 16,
    kSourceHdmi = 23,
    kSourceHdmi2 = 24,
    kSourceHdmi3 = 25,
    kSourceDtv = 28,
    kSourceStorage = 34,
    kSourceCount = 38,
};

struct TvState {
    int32_t currentSource = kSourceDtv;
    std::array<int32_t, kSourceCount> sources{};  // 1: the TV has this input
    TvTypeInfo info{};
    int32_t dtvRoute = 0;  // index into info.u8RoutePath
    ST_PROFILE_CONTAINER profile{};
    DTV_SPECIFIC_PROGINFO program{};
    int32_t language = 6;  // English
    std::set<uint32_t> lockedSources;
    bool listenerReady = false;
    // Values the setters store and the getters read back, by name.
    std::map<std::string, int32_t> values;
    std::map<std::string, android::String8> strings;
    // Flash and EEPROM contents by (area, address); erased bytes read 0xFF.
    std::map<std::pair<int, uint64_t>, uint8_t> memory;
};

struct Model {
    Model();
    ~Model();

    std::mutex lock;  // guards everything below
    TvState tv;

    // Parts that services keep in objects of their own, made at start and
    // shared: the program lists of the channel and scan services, and the
    // player service, to whose clients the scans report.
    android::sp<ChannelStore> channels;
    android::sp<PlayerService> player;
    android::sp<ScanEngine> tuner;  // the scan service's, once it is made
};

}  // namespace tvsim

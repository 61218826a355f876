/*
 * Simulates a TV's system service in memory: each connected client gets a session object whose
 * calls read and write one shared TV state, so a setting made by one client is seen by the others.
 * Most settings go through small helpers that keep integers and strings in two keyed maps, while
 * sources, profile stamps, locks and flash bytes have their own fields. The model's mutex guards
 * that state and is not recursive, so no helper that takes it may be called while it is held. A
 * source switch is the one operation with a longer path: it stamps the start, sleeps without the
 * lock, records the new source, updates the channel list kind and then queues an event to the
 * connected clients. Sessions are registered on connect and stay registered until they disconnect.
 */
#include "TvService.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include <binder/IPCThreadState.h>
#include <binder/Parcel.h>
#include <log/log.h>
#include <lumo/Log.h>
#include <tvmanager/ITvManager.h>
#include <tvmanager/ITvManagerClient.h>
#include <tvmanager/ITvManagerService.h>

#include "CallLog.h"
#include "ChannelService.h"
#include "Clock.h"
#include "Services.h"

using namespace android;

namespace tvsim {

namespace {

constexpr const char* kTag = "tvsim.TvManager";
constexpr const char* kService = "TvManager";

// Areas of the simulated flash and EEPROM.
enum Area { kSpiByBank, kSpiByAddr, kFlashByBank, kFlashByAddr, kEeprom };

// Check points of setProfileValue: 0 to 16 name the words of the profile in
// order, 17 the reserved entry uint8ReservedIndex (0 to 9), 18 the source
// switch start and 19 the unmute.
constexpr int32_t kReservedCheckPoint = 17;

}  // namespace

class TvSession;

// The clients connected to the TV service.
class TvClients {
public:
    // The list holds a strong reference, so a session stays alive while it is registered, even if
    // its client has released its own reference.
    void add(const sp<TvSession>& s) {
        std::lock_guard<std::mutex> l(mLock);
        mSessions.push_back(s);
    }
    // Takes a raw pointer because a session passes its own `this`. Matching is by address, so
    // removing a session that is not in the list changes nothing.
    void remove(TvSession* s) {
        std::lock_guard<std::mutex> l(mLock);
        mSessions.erase(std::remove_if(mSessions.begin(), mSessions.end(),
                                       [s](const sp<TvSession>& x) { return x.get() == s; }),
                        mSessions.end());
    }
    // Returns a copy so that the caller can walk the sessions without holding mLock. The strong
    // references in the copy keep each session alive during the walk, even if it is removed
    // meanwhile.
    std::vector<sp<TvSession>> all() {
        std::lock_guard<std::mutex> l(mLock);
        return mSessions;
    }

private:
    std::mutex mLock;
    std::vector<sp<TvSession>> mSessions;
};

// One client's operations object.
class TvSession : public BnTvManager {
public:
    // Must run inside the client's binder call, because getCallingPid() returns this process's own
    // pid outside a transaction. TvService::connect builds the session there. The context and the
    // client list are kept by reference and have to outlive the session.
    TvSession(ServiceContext& ctx, TvClients& clients, const sp<ITvManagerClient>& client)
        : mCtx(ctx),
          mModel(ctx.model),
          mTv(ctx.model.tv),
          mClients(clients),
          mClient(client),
          mPid(IPCThreadState::self()->getCallingPid()) {}

    sp<ITvManagerClient> client() const { return mClient; }
    pid_t pid() const { return mPid; }  // of the client's process

    // ---- helpers ----
    bool store(const char* key, int32_t value) {
        // Takes the model lock itself, so callers must not hold it. A bool argument is kept as 0
        // or 1, which is why the bool getters compare the stored value with 0. The constant true
        // result lets the setters return this call directly.
        std::lock_guard<std::mutex> l(mModel.lock);
        mTv.values[key] = value;
        return true;
    }
    int32_t stored(const char* key, int32_t fallback = 0) {
        std::lock_guard<std::mutex> l(mModel.lock);
        // find() is used rather than operator[] so that reading an unset key does not create an
        // entry. An absent key therefore keeps giving each caller's own fallback, for example 1
        // for the gamma table and 2 for the EDID version.
        auto it = mTv.values.find(key);
        return it != mTv.values.end() ? it->second : fallback;
    }
    bool storeString(const std::string& key, const String8& value) {
        // Strings live in a map separate from the integers and share it between several features.
        // Prefixes such as "env:", "panel:" and "file:" keep equal names apart: "env:mode" and
        // "panel:mode" are two entries.
        std::lock_guard<std::mutex> l(mModel.lock);
        mTv.strings[key] = value;
        return true;
    }
    String8 storedString(const std::string& key, const char* fallback = "") {
        std::lock_guard<std::mutex> l(mModel.lock);
        auto it = mTv.strings.find(key);
        return it != mTv.strings.end() ? it->second : String8(fallback);
    }
    static std::string text(const String8& s) { return std::string(s.c_str(), s.length()); }

    // Sends `event` to every connected client, each from its own lane.
    void broadcast(void (ITvManagerClient::*event)(int32_t, int32_t, int32_t), int32_t a, int32_t b,
                   int32_t c) {
        // The task runs later, so it captures pointers to the client list and the event sender
        // instead of `this`. Both must still exist when the queued task runs; the session that
        // started the broadcast need not.
        TvClients* clients = &mClients;
        EventSender* events = &mCtx.events;
        mCtx.events.post([clients, events, event, a, b, c] {
            // The list is read when the task runs, not when the broadcast is requested, so a
            // client that connects in between also gets the event and one that disconnected in
            // between does not.
            for (const sp<TvSession>& s : clients->all()) {
                sp<ITvManagerClient> client = s->client();
                if (client == nullptr) continue;
                sp<IBinder> binder = IInterface::asBinder(client);
                // A session stays in the list until disconnect() is called, so the process behind
                // it may already have died. Such a client is passed over and the others still get
                // the event.
                if (binder == nullptr || !binder->isBinderAlive()) continue;
                // The lane is chosen by process id, so two sessions opened by one process share a
                // lane. The lambda's own strong reference keeps the client proxy alive until the
                // call is made.
                events->postTo(s->pid(), [client, event, a, b, c] { ((*client).*event)(a, b, c); });
            }
        });
    }

    // A switch takes options.switchMs; the unmute that ends it is stamped
    // with the monotonic clock right after.
    bool switchSource(int32_t src) {
        {
            std::lock_guard<std::mutex> l(mModel.lock);
            // The range test must come before the array access. A source whose table entry is 0 is
            // refused like an out-of-range one, before any stamp, wait or event.
            if (src < 0 || src >= kSourceCount || mTv.sources[src] == 0) return false;
            mTv.profile.m_u32SC_setinputsourcestart = nowMs();
            mTv.profile.m_u32CC_begin = mTv.profile.m_u32SC_setinputsourcestart;
        }
        // The lock is released during the wait so that other calls can go on; until it ends they
        // still see the old source. The calling thread is blocked, so a true result means the
        // switch is complete. With switchMs at 300 this sleeps 300000 microseconds, and a start
        // stamp of 1000 leads to an unmute stamp of about 1300 or slightly later.
        usleep(static_cast<useconds_t>(mCtx.options.switchMs) * 1000);
        {
            std::lock_guard<std::mutex> l(mModel.lock);
            // The source, its end stamps and the count change under one lock, so a reader never
            // sees the new source with the previous unmute time. If two switches overlap, the one
            // that finishes its wait last decides the current source.
            mTv.currentSource = src;
            mTv.profile.m_u32_videoUnmute = nowMs();
            mTv.profile.m_u32SC_unmute = mTv.profile.m_u32_videoUnmute;
            mTv.profile.m_u32CC_end = mTv.profile.m_u32SC_unmute;
            ++mTv.profile.DoSetCount;
        }
        // The channel lists follow the kind of the new source.
        if (src == kSourceAtv) mModel.channels->setSourceKind(ProgramKind::kAtv);
        // A source that is neither ATV nor DTV leaves the channel list kind as it was. These calls
        // and the broadcast are made after the model lock has been released.
        if (src == kSourceDtv) mModel.channels->setSourceKind(ProgramKind::kDtv);
        broadcast(&ITvManagerClient::PostEvent_SignalLock, src, 0, 0);
        return true;
    }

    bool readMemory(Area area, uint64_t base, uint8_t* buf, uint32_t size) {
        std::lock_guard<std::mutex> l(mModel.lock);
        for (uint32_t i = 0; i < size; ++i) {
            // The key pairs the area with the address, so the same address in two areas names two
            // different bytes. Data written by bank is therefore not visible when read by address.
            // The sum is 64 bits wide, so a range starting at 0xFFFFFFFF continues at 0x100000000
            // instead of wrapping to 0.
            auto it = mTv.memory.find({area, base + i});
            // A byte that was never written reads as 0xFF, the value of erased flash, so reads
            // need no prior write and do not fail.
            buf[i] = it != mTv.memory.end() ? it->second : 0xFF;
        }
        return true;
    }
    bool writeMemory(Area area, uint64_t base, const uint8_t* buf, uint32_t size) {
        std::lock_guard<std::mutex> l(mModel.lock);
        for (uint32_t i = 0; i < size; ++i) mTv.memory[{area, base + i}] = buf[i];
        return true;
    }
    // Gives each bank its own 4 GiB range: bank 2 starts at 0x200000000. Sizes are 32-bit, so the
    // largest offset is below 0xFFFFFFFF and a long access cannot run into the next bank.
    static uint64_t bankBase(uint8_t bank) { return uint64_t(bank) << 32; }

    // ---- ITvManager ----
    void disconnect() override {
        mClient = nullptr;
        // Drops the list's strong reference, so broadcasts that copy the list from now on leave
        // this session out. A second disconnect finds no match and leaves the list unchanged.
        mClients.remove(this);
        trace(mCtx, "TvManager DISCONNECT");
    }
    bool disablePowerOnLogo() override { return store("powerOnLogo", 0); }
    bool disablePowerOnMusic() override { return store("powerOnMusic", 0); }
    void disableScartOutRgb() override { store("scartRgb", 0); }
    bool enablePowerOnLogo(int32_t mode) override {
        // The mode is stored before the switch, so a reader that sees the logo enabled also finds
        // its mode. Disabling the logo leaves the mode in place.
        store("powerOnLogoMode", mode);
        return store("powerOnLogo", 1);
    }
    bool enablePowerOnMusic() override { return store("powerOnMusic", 1); }
    void enableScartOutRgb() override { store("scartRgb", 1); }
    void enterSleepMode(bool bMode, bool bNoSignalPwDn) override {
        store("sleepMode", bMode);
        store("noSignalPowerDown", bNoSignalPwDn);
    }
    int32_t getCurrentInputSource() override {
        logCall(kService, "getCurrentInputSource");
        std::lock_guard<std::mutex> l(mModel.lock);
        return mTv.currentSource;
    }
    void getSourceList(int32_t* table) override {
        logCall(kService, "getSourceList");
        std::lock_guard<std::mutex> l(mModel.lock);
        // Copies the entire source table, so the caller's array must have room for as many entries
        // as mTv.sources holds. A 0 entry marks a source that switchSource refuses.
        std::copy(mTv.sources.begin(), mTv.sources.end(), table);
    }
    void getSystemBoardName(String8& out) override { out = String8("LUMO-TV-MB2"); }
    String8 getStringFromIni(String8 path, String8 key) override {
        // Path and key are joined into one map key: path "/a.ini" with key "name" looks up
        // "ini:/a.ini:name". No file is opened.
        return storedString("ini:" + text(path) + ":" + text(key));
    }
    // Kept in the model: a peer never names files of this process.
    void writeSystemFile(String8 file, String8 key) override {
        storeString("file:" + text(file), key);
    }
    void setDSPEffectMode(int32_t mode) override { store("dspEffectMode", mode); }
    int32_t getDSPEffectMode() override { return stored("dspEffectMode"); }
    bool getScartRGBMode() override { return stored("scartRgb") != 0; }
    int32_t getSystemCurrentGammaTableNo() override { return stored("gammaTable", 1); }
    void getSystemPanelName(String8& out) override { out = String8("LUMO_55_UHD_120HZ"); }
    void getSystemSoftwareVersion(String8& out) override { out = String8("tvsim-1.0.0"); }
    int32_t getSystemTotalGammaTableNo() override { return 4; }
    void getTvInfo(TvTypeInfo& info) override {
        logCall(kService, "getTvInfo");
        std::lock_guard<std::mutex> l(mModel.lock);
        info = mTv.info;
    }
    bool isTvBootFinished() override { return true; }
    bool isUsbUpgradeFileValid() override { return false; }
    bool isUsbUpgradeFileValid(String8) override { return false; }
    void playPowerOffMusic(String8 path, int32_t timer_us) override {
        storeString("powerOffMusic", path);
        store("powerOffMusicUs", timer_us);
    }
    bool processTvAsyncCommand() override { return true; }
    void rebootSystem() override { lumo::logPrint(ANDROID_LOG_INFO, kTag, "reboot ignored\n"); }
    void prepareReboot() override {}
    bool resetForPruvelUpgrade(String8) override { return false; }
    bool resetForNandUpgrade() override { return false; }
    bool resetForNetworkUpgrade() override { return false; }
    bool resetToFactoryDefault() override {
        // Clears stored settings, strings and source locks under one lock, so no reader sees a
        // partial reset. Getters built on stored() then return their fallbacks. The current
        // source, language, profile stamps and flash contents are kept.
        std::lock_guard<std::mutex> l(mModel.lock);
        mTv.values.clear();
        mTv.strings.clear();
        mTv.lockedSources.clear();
        return true;
    }
    void resetPostEvent() override {}
    void enterStrMode() override { store("strMode", 1); }
    void exitStrMode() override { store("strMode", 0); }
    bool sendStrCommand(int32_t eCmd, int32_t, int32_t) override {
        store("strCommand", eCmd);
        return true;
    }
    void setProfileValue(int32_t checkPoint, uint8_t reservedIndex, uint32_t value) override {
        std::lock_guard<std::mutex> l(mModel.lock);
        ST_PROFILE_CONTAINER& p = mTv.profile;
        // Check points index the container as an array of 32-bit words, which relies on its first
        // 17 words being laid out in check point order. Inserting or reordering fields there
        // changes what a check point writes.
        uint32_t* words = reinterpret_cast<uint32_t*>(&p);
        // A check point outside 0 to 19 matches no branch and is dropped silently. The same goes
        // for check point 17 with a reserved index of 10 or more: (17, 3, v) sets reserved entry
        // 3, while (17, 10, v) changes nothing.
        if (checkPoint >= 0 && checkPoint < kReservedCheckPoint) {
            words[checkPoint] = value;
        } else if (checkPoint == kReservedCheckPoint && reservedIndex < 10) {
            p.m_u32_reserved_checkpoint[reservedIndex] = value;
        } else if (checkPoint == kReservedCheckPoint + 1) {
            p.m_u32SC_setinputsourcestart = value;
        } else if (checkPoint == kReservedCheckPoint + 2) {
            p.m_u32SC_unmute = value;
        }
    }
    bool getProfileValue(ST_PROFILE_CONTAINER* out) override {
        logCall(kService, "getProfileValue");
        // The copy is taken under the lock, so it is a consistent snapshot. During a switch it can
        // hold the new start stamp with the previous unmute stamp, because the end stamps are
        // written after the wait.
        std::lock_guard<std::mutex> l(mModel.lock);
        *out = mTv.profile;
        return true;
    }
    bool setInputSource(int32_t src) override {
        logCall(kService, "setInputSource", src);
        return switchSource(src);
    }
    bool setInputSource(int32_t src, bool bWriteDB, bool bUpdateLock, bool bLock) override {
        logCall(kService, "setInputSource", src, bWriteDB, bUpdateLock, bLock);
        // The lock and the last source are recorded before the switch and stay recorded if the
        // switch is refused. Each helper takes and releases the model lock by itself, so it must
        // not be held here. The source locks are only records at this point: switchSource does not
        // consult them.
        if (bUpdateLock) setInputSourceLock(bLock, static_cast<uint32_t>(src));
        if (bWriteDB) store("lastSource", src);
        return switchSource(src);
    }
    bool setVideoMute(bool mute, int32_t color, int32_t, int32_t) override {
        // The colour is stored first, so by the time the mute flag reads 1 its colour is in place.
        // The last two arguments are ignored.
        store("videoMuteColor", color);
        return store("videoMute", mute);
    }
    bool setBackendMute(bool mute, int32_t color, int32_t, int32_t) override {
        store("backendMuteColor", color);
        return store("backendMute", mute);
    }
    void setLanguage(int32_t language) override {
        logCall(kService, "setLanguage", language);
        std::lock_guard<std::mutex> l(mModel.lock);
        mTv.language = language;
    }
    int32_t getCurrentDtvRoute() override {
        logCall(kService, "getCurrentDtvRoute");
        std::lock_guard<std::mutex> l(mModel.lock);
        return mTv.dtvRoute;
    }
    bool updateCustomerIniFile(String8& key, String8& value) override {
        return storeString("customer:" + text(key), value);
    }
    bool updatePanelIniFile(String8& key, String8& value) override {
        return storeString("panel:" + text(key), value);
    }
    // Narrowing loses nothing here, since setDefaultDisplay accepts only 16-bit values before
    // widening them for the map.
    int16_t getDefaultDisplay() override { return static_cast<int16_t>(stored("defaultDisplay")); }
    bool setDefaultDisplay(int16_t display) override { return store("defaultDisplay", display); }
    bool resetForUsbUpgrade(TvUsbUpgradeCfg) override { return false; }
    int32_t getCurrentLanguageIndex(String8&) override {
        logCall(kService, "getCurrentLanguageIndex");
        std::lock_guard<std::mutex> l(mModel.lock);
        return mTv.language;
    }
    int32_t getRoutePathDtvType(uint8_t index) override {
        std::lock_guard<std::mutex> l(mModel.lock);
        // The route path is read for indexes 0 to 3; a larger index gives 0 instead of reading
        // past them.
        return index < 4 ? mTv.info.u8RoutePath[index] : 0;
    }
    void setDebugMode(bool mode) override { store("debugMode", mode); }
    bool setEnvironment(String8 name, String8 value, bool) override {
        return storeString("env:" + text(name), value);
    }
    String8 getEnvironment(String8 name) override { return storedString("env:" + text(name)); }
    bool setGpioDeviceStatus(int32_t pin, bool enable) override {
        // Each pin has its own key, "gpio:5" for pin 5, and the getter must build the same text.
        // The temporary string lives until the call returns, so passing its c_str() is valid. A
        // pin that was never set reads as 0.
        return store(("gpio:" + std::to_string(pin)).c_str(), enable);
    }
    int32_t getGpioDeviceStatus(int32_t pin) override {
        return stored(("gpio:" + std::to_string(pin)).c_str());
    }
    int32_t getFrcVersion() override { return 0x0102; }
    int32_t startVexaFirmwareUpgrade(String8) override { return -1; }
    bool readFromSpiFlashByBank(uint8_t bank, uint8_t* buf, uint32_t size) override {
        return readMemory(kSpiByBank, bankBase(bank), buf, size);
    }
    bool readFromSpiFlashByAddr(uint32_t addr, uint32_t size, uint8_t* buf) override {
        return readMemory(kSpiByAddr, addr, buf, size);
    }
    bool writeToSpiFlashByBank(uint8_t bank, const uint8_t* buf, uint32_t size) override {
        return writeMemory(kSpiByBank, bankBase(bank), buf, size);
    }
    bool writeToSpiFlashByAddr(uint32_t addr, uint32_t size, uint8_t* buf) override {
        return writeMemory(kSpiByAddr, addr, buf, size);
    }
    bool readFromFlashByBank(uint8_t bank, uint8_t* buf, uint32_t size) override {
        return readMemory(kFlashByBank, bankBase(bank), buf, size);
    }
    bool writeToFlashByBank(uint8_t bank, const uint8_t* buf, uint32_t size) override {
        return writeMemory(kFlashByBank, bankBase(bank), buf, size);
    }
    bool readFromFlashByAddr(uint32_t addr, uint32_t size, uint8_t* buf) override {
        return readMemory(kFlashByAddr, addr, buf, size);
    }
    bool writeToFlashByAddr(uint32_t addr, uint32_t size, uint8_t* buf) override {
        return writeMemory(kFlashByAddr, addr, buf, size);
    }
    bool readFromEeprom(uint16_t index, uint8_t* buf, uint16_t size) override {
        return readMemory(kEeprom, index, buf, size);
    }
    bool writeToEeprom(uint16_t index, uint8_t* buf, uint16_t size) override {
        return writeMemory(kEeprom, index, buf, size);
    }
    uint8_t getSarAdcLevel(uint8_t channel) override { return channel < 8 ? 0x3F : 0; }
    bool getLumoInterfaceCommand(String8& cmd) override {
        cmd = storedString("interfaceCommand");
        return true;
    }
    bool setLumoInterfaceCommand(String8 cmd) override {
        return storeString("interfaceCommand", cmd);
    }
    void enableI2c(int32_t id) override { store(("i2c:" + std::to_string(id)).c_str(), 1); }
    void disableI2c(int32_t id) override { store(("i2c:" + std::to_string(id)).c_str(), 0); }
    bool setEnvironmentPowerOnLogoMode(int32_t mode) override {
        return store("envPowerOnLogoMode", mode);
    }
    int32_t getEnvironmentPowerOnLogoMode() override { return stored("envPowerOnLogoMode"); }
    bool setEnvironmentPowerOnMusicMode(int32_t mode) override {
        return store("envPowerOnMusicMode", mode);
    }
    int32_t getEnvironmentPowerOnMusicMode() override { return stored("envPowerOnMusicMode"); }
    void disableLumoIr() override { store("irDisabled", 1); }
    void set_source(int32_t dest) override { switchSource(dest); }
    int32_t get_source() override { return getCurrentInputSource(); }
    int16_t* setLumoCommonCommand(String8 command, int32_t& length) override {
        if (text(command) == "TVEventListenerReady") {
            {
                std::lock_guard<std::mutex> l(mModel.lock);
                // The flag is set in a scope of its own so that the model lock is released before
                // the trace call.
                mTv.listenerReady = true;
            }
            trace(mCtx, "TvManager TVEventListenerReady");
        }
        // A length of 0 tells the caller that the block carries no data, whatever the command was.
        // The returned pointer refers to this session's own array, so it must not be freed or used
        // after the session is gone.
        length = 0;
        return mCommonBlock;
    }
    uint8_t getCurrentMainInputSource() override {
        return static_cast<uint8_t>(getCurrentInputSource());
    }
    uint8_t getCurrentSubInputSource() override { return 37; }  // none
    bool isSignalStable(int32_t src) override {
        logCall(kService, "isSignalStable", src);
        std::lock_guard<std::mutex> l(mModel.lock);
        // The current source counts as stable and any other does not. While a switch is waiting,
        // the old source is still reported as stable, since currentSource changes after the sleep.
        return src == mTv.currentSource;
    }
    uint8_t setChannel(uint16_t number, bool) override {
        store("channel", number);
        return 1;
    }
    bool isSupportModule(int32_t module) override { return module >= 0 && module < 16; }
    // Never run: a peer's text does not reach a shell.
    int32_t executeShellCmd(String8) override {
        lumo::logPrint(ANDROID_LOG_WARN, kTag, "shell command refused\n");
        return -1;
    }
    void getCompilerFlag(String8 flag, String8& value) override {
        value = storedString("flag:" + text(flag), "0");
    }
    void setDPMSWakeUpEnable(bool enable) override { store("dpmsWakeUp", enable); }
    void getCurrentProgramSpecificInfo(DTV_SPECIFIC_PROGINFO* info) override {
        logCall(kService, "getCurrentProgramSpecificInfo");
        std::lock_guard<std::mutex> l(mModel.lock);
        *info = mTv.program;
    }
    void getHdmiEdidVersionList(int32_t* versions) override {
        // The caller must provide room for three entries. They all come from the single "edid"
        // setting, so setHdmiEdidVersion changes all three together.
        versions[0] = stored("edid", 2);
        versions[1] = stored("edid", 2);
        versions[2] = stored("edid", 2);
    }
    bool setHdmiEdidVersion(int32_t version) override { return store("edid", version); }
    void enableEDIDAutoSwitch(bool enable) override { store("edidAutoSwitch", enable); }
    bool getEDIDAutoSwitchStatus() override { return stored("edidAutoSwitch") != 0; }
    void saveCurrentSystemState(uint32_t type) override {
        store("savedState", static_cast<int32_t>(type));
    }
    bool getInputSourceLock(uint32_t src) override {
        std::lock_guard<std::mutex> l(mModel.lock);
        // Source numbers are unsigned in the lock set, so setInputSource casts its signed source
        // before recording a lock.
        return mTv.lockedSources.count(src) != 0;
    }
    bool setInputSourceLock(bool lock, uint32_t src) override {
        logCall(kService, "setInputSourceLock", lock, src);
        std::lock_guard<std::mutex> l(mModel.lock);
        // Locking a source twice or unlocking one that is not locked has no further effect, and
        // both report true.
        if (lock) {
            mTv.lockedSources.insert(src);
        } else {
            mTv.lockedSources.erase(src);
        }
        return true;
    }
    bool resetInputSourceLock() override {
        std::lock_guard<std::mutex> l(mModel.lock);
        mTv.lockedSources.clear();
        return true;
    }
    void getHdmitxVersion(String8& out) override { out = String8("2.0"); }
    bool getHdmiTypeCPort(Parcel* reply) override {
        // The port number goes straight into the reply parcel, so its place there depends on what
        // the caller has written before this call.
        reply->writeInt32(1);  // the type-C port
        return true;
    }

private:
    ServiceContext& mCtx;
    Model& mModel;
    // Refers to the tv part of mModel, so mModel.lock must be held for access through it. All
    // sessions refer to the same state.
    TvState& mTv;
    TvClients& mClients;
    sp<ITvManagerClient> mClient;
    pid_t mPid;
    // Belongs to the session rather than to a single call, so the pointer from
    // setLumoCommonCommand stays valid after that call returns.
    int16_t mCommonBlock[256] = {};
};

TvService::TvService(ServiceContext& context)
    : mCtx(context), mClients(std::make_unique<TvClients>()) {}

// Defined here rather than in the header because deleting through unique_ptr needs the complete
// TvClients type, which the header only declares.
TvService::~TvService() = default;

// A fresh operations object for each client.
sp<ITvManager> TvService::connect(const sp<ITvManagerClient>& client) {
    sp<TvSession> session = new TvSession(mCtx, *mClients, client);
    // Registered before it is returned, so the client can receive broadcasts as soon as it has its
    // operations object.
    mClients->add(session);
    trace(mCtx, "TvManager CONNECT");
    return session;
}

}  // namespace tvsim

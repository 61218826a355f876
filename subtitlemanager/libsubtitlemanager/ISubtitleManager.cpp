/*
 * Carries the ISubtitleManager calls across binder: the proxy class packs a call under its
 * transaction code, and onTransact unpacks it and runs the local method. Both directions rely on
 * the same enum and the same Codec specialisations, so the layout of a DtvSubtitleInfo is defined
 * in one place. The two info calls share a path: readInfo sends the code and decodes the reply
 * into the caller's record, while the stub has the service fill a record and returns it for
 * encoding.
 */
#include <subtitlemanager/ISubtitleManager.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include <common/LumoWire.h>

namespace android {

// Codes are numbered by position from FIRST_CALL_TRANSACTION, so inserting or moving an entry
// renumbers those after it and breaks a peer built with the old order.
enum {
    DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
    SUBTITLE_CLOSE_SUBTITLE,
    SUBTITLE_OPEN_SUBTITLE,
    SUBTITLE_GET_SUBTITLE_INFO,
    SUBTITLE_SET_DEBUG_MODE,
    SUBTITLE_GET_SUBTITLE_INFO_FOR_UI_DISP,
};

}  // namespace android

namespace lumo {

template <>
struct Codec<MenuSubtitleService> : FieldCodec<Codec<MenuSubtitleService>> {
    template <typename V>
    static auto fields(V& v) {
        // The tie order is the wire order. The string codes are listed one by one, so a further
        // array element would not travel until it is added here.
        return std::tie(v.eLanguage, v.enSubtitleType, v.u8RefCount, v.StringCodes[0],
                        v.StringCodes[1], v.StringCodes[2], v.StringCodes[3]);
    }
};

// Index, on flag, service count, then count entries. The count is outside
// input: it is kept within the record's 24 entries on both sides, so the
// count stored always matches the entries sent or read.
template <>
struct Codec<DtvSubtitleInfo> {
    static int32_t bounded(int32_t n) {
        // Taken from the array's declared extent, so the limit follows a change of that array.
        // With 24 entries, -1 becomes 0, 30 becomes 24 and 7 stays 7.
        constexpr int32_t kMax =
            static_cast<int32_t>(std::extent_v<decltype(DtvSubtitleInfo::m_pSubtitle_services)>);
        return std::clamp(n, int32_t(0), kMax);
    }
    static status_t write(Parcel& p, const DtvSubtitleInfo& v) {
        const int32_t n = bounded(v.subtitleServiceNumber);
        status_t st = writeAll(p, v.currentSubtitleIndex, v.subtitleOn, n);
        if (st != android::NO_ERROR) return st;
        return writeArray(p, v.m_pSubtitle_services, static_cast<size_t>(n));
    }
    // Stores the count of entries actually read (a reply that ends early
    // counts only its whole entries); entries from the count on keep what
    // they held.
    static status_t read(const Parcel& p, DtvSubtitleInfo& v) {
        // Starts at zero so that a header read which never reaches the count leaves the loop with
        // nothing to do.
        int32_t n = 0;
        status_t st = readAllInto(p, v.currentSubtitleIndex, v.subtitleOn, n);
        n = bounded(n);
        int32_t got = 0;
        for (; got < n; ++got) {
            // Decoded into a temporary and copied only on success, so an entry cut off halfway
            // doesn't half-overwrite its slot.
            MenuSubtitleService e{};
            if (Codec<MenuSubtitleService>::read(p, e) != android::NO_ERROR) {
                // An earlier header error is kept rather than replaced. A header announcing 5
                // entries with 2 whole ones behind it gives a count of 2 and NOT_ENOUGH_DATA.
                if (st == android::NO_ERROR) st = android::NOT_ENOUGH_DATA;
                break;
            }
            v.m_pSubtitle_services[got] = e;
        }
        v.subtitleServiceNumber = got;
        return st;
    }
};

}  // namespace lumo

namespace android {

class BpSubtitleManager : public BpInterface<ISubtitleManager> {
public:
    explicit BpSubtitleManager(const sp<IBinder>& impl) : BpInterface<ISubtitleManager>(impl) {}

    void disconnect() override { lumo::call(remote(), descriptor, DISCONNECT); }

    bool closeSubtitle() override {
        return lumo::call<bool>(remote(), descriptor, SUBTITLE_CLOSE_SUBTITLE);
    }

    void getSubtitleInfo(DtvSubtitleInfo& DSubtitleInfo) override {
        readInfo(SUBTITLE_GET_SUBTITLE_INFO, DSubtitleInfo);
    }

    bool openSubtitle(int index) override {
        return lumo::call<bool>(remote(), descriptor, SUBTITLE_OPEN_SUBTITLE, index);
    }

    void setDebugMode(bool mode) override {
        lumo::call(remote(), descriptor, SUBTITLE_SET_DEBUG_MODE, mode);
    }

    void getSubtitleInfoForUiDisp(DtvSubtitleInfo& DSubtitleInfo) override {
        readInfo(SUBTITLE_GET_SUBTITLE_INFO_FOR_UI_DISP, DSubtitleInfo);
    }

private:
    void readInfo(uint32_t code, DtvSubtitleInfo& info) {
        lumo::Transaction t(remote(), descriptor, code);
        t.send();
        t.readInto(info);
    }
};

IMPLEMENT_META_INTERFACE(SubtitleManager, "tarvo.ISubtitleManager");

status_t BnSubtitleManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                       uint32_t flags) {
    // The service fills a zeroed record.
    auto info = [](auto fill) {
        DtvSubtitleInfo record;
        // A getter that sets only some fields, or none, then replies with zeros and a service
        // count of 0 instead of stack contents.
        memset(&record, 0, sizeof record);
        fill(record);
        return record;
    };
    switch (code) {
        case DISCONNECT:
            return lumo::serve(descriptor, data, reply, [this]() { disconnect(); });
        case SUBTITLE_CLOSE_SUBTITLE:
            return lumo::serve(descriptor, data, reply, [this]() { return closeSubtitle(); });
        case SUBTITLE_OPEN_SUBTITLE:
            return lumo::serve(descriptor, data, reply,
                               [this](int index) { return openSubtitle(index); });
        case SUBTITLE_GET_SUBTITLE_INFO:
            return lumo::serve(descriptor, data, reply, [&]() {
                return info([this](DtvSubtitleInfo& r) { getSubtitleInfo(r); });
            });
        case SUBTITLE_SET_DEBUG_MODE:
            return lumo::serve(descriptor, data, reply, [this](bool mode) { setDebugMode(mode); });
        case SUBTITLE_GET_SUBTITLE_INFO_FOR_UI_DISP:
            return lumo::serve(descriptor, data, reply, [&]() {
                return info([this](DtvSubtitleInfo& r) { getSubtitleInfoForUiDisp(r); });
            });
        default:
            // BBinder answers the standard transactions, such as the interface query, and returns
            // UNKNOWN_TRANSACTION for the rest.
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android

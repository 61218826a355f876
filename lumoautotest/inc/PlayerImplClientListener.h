// The harness's listener of player events: prints auto-tuning progress and
// clears bIsWaitEvent when a scan has finished.
#pragma once

#include <playerimpl/PlayerImpl.h>

// Only the two auto-tuning events get real handlers. The other overrides have empty bodies, some
// written out and some generated from the event list.
class PlayerImplClientListener : public android::PlayerImplListener {
public:
    explicit PlayerImplClientListener(const android::sp<android::PlayerImpl>& playerImpl);

    void PostEvent_AtvAutoTuning(const android::Parcel& obj) override;
    void PostEvent_DtvAutoTuning(const android::Parcel& obj) override;

    // Every other event is ignored.
    void notify(int32_t, const android::Parcel&) override {}
    void notifyCB(int32_t, int32_t, int32_t, const android::Parcel*) override {}
    void PostEvent_ManualTuning(const android::Parcel&) override {}
    void PostEvent_HbbtvEvent(const android::Parcel&) override {}
// KIND selects a macro below, so a PAIR entry named X becomes an empty X(int32_t, int32_t)
// override. A new kind in the list needs its own macro here.
#define PLAYER_EVENT(KIND, CODE, NAME) PLAYER_LISTENER_IGNORE_##KIND(NAME)
#define PLAYER_LISTENER_IGNORE_PAIR(NAME) void NAME(int32_t, int32_t) override {}
#define PLAYER_LISTENER_IGNORE_UVALUE(NAME) PLAYER_LISTENER_IGNORE_PAIR(NAME)
#define PLAYER_LISTENER_IGNORE_TRACE(NAME) PLAYER_LISTENER_IGNORE_PAIR(NAME)
// PARCEL and RECORD entries expand to nothing, so the list generates no override for them.
#define PLAYER_LISTENER_IGNORE_PARCEL(NAME)
#define PLAYER_LISTENER_IGNORE_RECORD(NAME)
#define PLAYER_EVENT_DEATH() void PostEvent_WqServiceDeadth(int32_t, int32_t) override {}
#include <playerimpl/PlayerImplEvents.def>
#undef PLAYER_LISTENER_IGNORE_PAIR
#undef PLAYER_LISTENER_IGNORE_UVALUE
#undef PLAYER_LISTENER_IGNORE_TRACE
#undef PLAYER_LISTENER_IGNORE_PARCEL
#undef PLAYER_LISTENER_IGNORE_RECORD

private:
    // A strong reference: while set, it keeps the player object alive.
    android::sp<android::PlayerImpl> mPlayerImpl;  // kept, never used
};

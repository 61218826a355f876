// The factories of tvsim's services (one per line of ServiceList.h): each
// makes a service's connection object and wires it to the shared model, the
// event worker and the options.
#include <unistd.h>

#include <functional>
#include <thread>

#include <binder/IPCThreadState.h>
#include <binder/Parcel.h>

#include "AudioService.h"
#include "ChannelService.h"
#include "Clock.h"
#include "DatabaseService.h"
#include "ParentalcontrolService.h"
#include "PictureService.h"
#include "PipService.h"
#include "PlayerService.h"
#include "ScanService.h"
#include "Services.h"
#include "SubtitleService.h"
#include "TimerService.h"
#include "TvService.h"

using android::sp;
using android::IBinder;
using android::IInterface;
using android::IScanManagerImplClient;
using android::Parcel;
using android::status_t;

namespace tvsim {

// "X CONNECT" / "X DISCONNECT" lines for --trace.
static std::function<void(const char*)> traceTo(ServiceContext& ctx) {
    ServiceContext* c = &ctx;
    return [c](const char* line) { trace(*c, "%s", line); };
}

sp<IBinder> makeTvService(ServiceContext& ctx) { return new TvService(ctx); }

// Its test hook's events go out from the lane of the hook's caller.
sp<IBinder> makePipService(ServiceContext& ctx) {
    EventSender* events = &ctx.events;
    return new PipService(traceTo(ctx), [events](std::function<void()> job) {
        events->postToCaller(std::move(job));
    });
}

sp<IBinder> makePictureService(ServiceContext& ctx) { return new PictureService(traceTo(ctx)); }

sp<IBinder> makeDatabaseService(ServiceContext& ctx) { return new DatabaseService(traceTo(ctx)); }

sp<IBinder> makeAudioService(ServiceContext& ctx) { return new AudioService(traceTo(ctx)); }

// Its events go out from each client's lane.
sp<IBinder> makeTimerService(ServiceContext& ctx) {
    sp<TimerService> service = new TimerService(traceTo(ctx));
    EventSender* events = &ctx.events;
    service->setDelivery(
        [events](pid_t pid, std::function<void()> send) { events->postTo(pid, std::move(send)); });
    return service;
}

sp<IBinder> makePlayerService(ServiceContext& ctx) {
    sp<PlayerState> state = ctx.model.player->state();
    state->failSetCountry = ctx.options.failSetCountry;
    state->withholdScanEnd = ctx.options.withholdScanEnd;
    if (ctx.options.countryCodeSet) {
        state->overrideCountryCode(android::String8(ctx.options.countryCode.c_str()));
    }
    state->setTrace(traceTo(ctx));
    EventSender* events = &ctx.events;
    state->setDelivery(
        [events](pid_t pid, std::function<void()> send) { events->postTo(pid, std::move(send)); });
    sp<ChannelStore> channels = ctx.model.channels;
    state->setVideoStandardSource([channels](int32_t* standard) {
        SimProgram current;
        if (channels->sourceKind() != ProgramKind::kAtv || !channels->current(&current)) {
            return false;
        }
        *standard = current.videoStandard;
        return true;
    });
    // Saving an analogue program keeps the one the tuner is on.
    Model* model = &ctx.model;
    state->setAtvProgramSaver([model](int32_t number) {
        sp<ScanEngine> tuner = model->tuner;
        return tuner == nullptr || tuner->saveTuned(number);
    });
    return ctx.model.player;
}

// One PostEvent_Template(0, 0, 0) to a scan client, from a thread of its
// own (a client that serves no calls keeps it waiting); its status traced.
static void greetScanClient(ServiceContext* ctx, const sp<IScanManagerImplClient>& client, int ms) {
    sp<IBinder> binder = IInterface::asBinder(client);
    if (binder == nullptr) return;
    std::thread([ctx, binder, ms] {
        usleep(static_cast<useconds_t>(ms) * 1000);
        Parcel data, reply;
        data.writeInterfaceToken(IScanManagerImplClient::descriptor);
        for (int i = 0; i < 3; ++i) data.writeInt32(0);
        status_t st = binder->transact(IBinder::FIRST_CALL_TRANSACTION, data, &reply);
        trace(*ctx, st == android::NO_ERROR ? "ScanManagerImpl event delivered"
                                            : "ScanManagerImpl event not delivered");
    }).detach();
}

// What the scans find: pairs for every measurement of the performance suite
// (two NTSC-M and two PAL-M analogue programs; digital ones sharing and not
// sharing a multiplex, free and scrambled, MPEG and H.264). A run ends about
// 0.6 s after it started.
static ScanPlan scanPlan(const Options& options) {
    constexpr int32_t kNtscM = 1;
    constexpr int32_t kPalM = 4;
    constexpr int32_t kMpeg = 1;
    constexpr int32_t kH264 = 2;
    ScanPlan plan;
    plan.startDelayMs = 100;
    plan.stepMs = 70;
    plan.atv = {{2, kNtscM}, {3, kPalM}, {4, kNtscM}, {5, kPalM}};
    plan.dtv = {
        {21, 7, 1, 101, kMpeg, false}, {21, 8, 1, 102, kMpeg, false}, {22, 9, 2, 201, kMpeg, false},
        {23, 10, 3, 301, kH264, false}, {24, 11, 4, 401, kH264, false},
        {25, 12, 5, 501, kH264, true}, {25, 13, 5, 502, kMpeg, true},
    };
    if (options.suiteSignals) {
        // The ISDB suite's captioned service 5.1 and analogue programs on
        // the ATV suite's test frequencies (kHz).
        plan.dtv.push_back({26, 5, 6, 601, kH264, false});
        const int32_t frequencies[] = {48250, 55250, 375250, 403250, 567250, 747250, 783250};
        int32_t number = 6;
        for (int32_t f : frequencies) {
            plan.atv.push_back({number, number % 2 == 0 ? kNtscM : kPalM, f});
            ++number;
        }
    }
    if (options.scanStepMs >= 0) plan.startDelayMs = plan.stepMs = options.scanStepMs;
    plan.endBeforeReply = options.scanEndFirst;
    return plan;
}

// How long ending a scan waits for its events to reach the caller's process.
constexpr int kSettleMs = 2000;

// Scans fill the shared program lists and report to the player's clients.
sp<IBinder> makeScanService(ServiceContext& ctx) {
    sp<PlayerState> state = ctx.model.player->state();
    EventSender* sender = &ctx.events;
    ScanEngine::TuningEvents events{
        [state](const stAtvEventScan& e) { state->postAtvAutoTuning(e); },
        [state](const stDtvEventScan& e) { state->postDtvAutoTuning(e); },
    };
    sp<ScanService> service = new ScanService(ctx.model.channels, events, traceTo(ctx), scanPlan(ctx.options));
    service->engine()->setSettle(
        [sender] { sender->drain(android::IPCThreadState::self()->getCallingPid(), kSettleMs); });
    ctx.model.tuner = service->engine();
    if (ctx.options.greetScanClientsMs >= 0) {
        ServiceContext* c = &ctx;
        int ms = ctx.options.greetScanClientsMs;
        service->setConnectHook(
            [c, ms](const sp<IScanManagerImplClient>& client) { greetScanClient(c, client, ms); });
    }
    return service;
}

// A program that becomes current ends a channel change: it takes the switch
// time, then the TV stamps its unmute and shows the program's video type.
sp<IBinder> makeChannelService(ServiceContext& ctx) {
    Model* model = &ctx.model;
    int changeMs = ctx.options.switchMs;
    ctx.model.channels->setSelectHook([model, changeMs](const SimProgram& program) {
        usleep(static_cast<useconds_t>(changeMs) * 1000);
        std::lock_guard<std::mutex> l(model->lock);
        model->tv.profile.m_u32CC_end = nowMs();
        model->tv.profile.m_u32SC_unmute = model->tv.profile.m_u32CC_end;
        model->tv.program.m_eVideoType = static_cast<uint32_t>(program.videoType);
        model->tv.program.m_u32Number = static_cast<uint32_t>(program.info.number);
    });
    return new ChannelService(ctx.model.channels, traceTo(ctx));
}

// Their events (to the calling client) go out from that client's lane.
sp<IBinder> makeParentalcontrolService(ServiceContext& ctx) {
    EventSender* events = &ctx.events;
    return new ParentalcontrolService(
        [events](std::function<void()> job) { events->postToCaller(std::move(job)); },
        traceTo(ctx));
}

sp<IBinder> makeSubtitleService(ServiceContext& ctx) {
    EventSender* events = &ctx.events;
    return new SubtitleService(
        [events](std::function<void()> job) { events->postToCaller(std::move(job)); },
        traceTo(ctx));
}

}  // namespace tvsim

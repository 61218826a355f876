// Factories of the services whose classes live beside tvsim's program
// (tvsim/*Service.*), wired to the shared model.
#include <unistd.h>

#include <functional>
#include <thread>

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

// Its test hook's events go out from the event worker.
sp<IBinder> makePipService(ServiceContext& ctx) {
    EventSender* events = &ctx.events;
    return new PipService(traceTo(ctx), [events](std::function<void()> job) {
        events->post(std::move(job));
    });
}

sp<IBinder> makePictureService(ServiceContext& ctx) { return new PictureService(traceTo(ctx)); }

sp<IBinder> makeDatabaseService(ServiceContext& ctx) { return new DatabaseService(traceTo(ctx)); }

sp<IBinder> makeAudioService(ServiceContext& ctx) { return new AudioService(traceTo(ctx)); }

sp<IBinder> makeTimerService(ServiceContext& ctx) { return new TimerService(traceTo(ctx)); }

sp<IBinder> makePlayerService(ServiceContext& ctx) {
    sp<PlayerState> state = ctx.model.player->state();
    state->failSetCountry = ctx.options.failSetCountry;
    state->withholdScanEnd = ctx.options.withholdScanEnd;
    state->setTrace(traceTo(ctx));
    sp<ChannelStore> channels = ctx.model.channels;
    state->setVideoStandardSource([channels](int32_t* standard) {
        SimProgram current;
        if (channels->sourceKind() != ProgramKind::kAtv || !channels->current(&current)) {
            return false;
        }
        *standard = current.videoStandard;
        return true;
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

// Scans fill the shared program lists and report to the player's clients.
sp<IBinder> makeScanService(ServiceContext& ctx) {
    sp<PlayerState> state = ctx.model.player->state();
    ScanEngine::TuningEvents events{
        [state](const stAtvEventScan& e) { state->postAtvAutoTuning(e); },
        [state](const stDtvEventScan& e) { state->postDtvAutoTuning(e); },
    };
    sp<ScanService> service = new ScanService(ctx.model.channels, events, traceTo(ctx));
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

// Their events go out from the worker.
sp<IBinder> makeParentalcontrolService(ServiceContext& ctx) {
    EventSender* events = &ctx.events;
    return new ParentalcontrolService(
        [events](std::function<void()> job) { events->post(std::move(job)); }, traceTo(ctx));
}

sp<IBinder> makeSubtitleService(ServiceContext& ctx) {
    EventSender* events = &ctx.events;
    return new SubtitleService(
        [events](std::function<void()> job) { events->post(std::move(job)); }, traceTo(ctx));
}

}  // namespace tvsim

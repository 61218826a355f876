/*
 * Builds, on the first call of stubs(), the table of binder objects that the stub fuzzer sends its
 * requests to. The service list is turned into a map of live services, a finder over that map is
 * installed, and the facades then connect through it. Each library adds three rows in a fixed
 * order, and a last pass compares the map with the names used. The finder has to be in place
 * before the first facade connects, and a library that does not connect ends the process.
 */
#include "StubTable.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include <audiomanager/AudioManager.h>
#include <binder/IInterface.h>
#include <channelmanager/ChannelManager.h>
#include <common/LumoFacade.h>
#include <databasemanager/DatabaseManager.h>
#include <parentalcontrolmanager/ParentalcontrolManager.h>
#include <picturemanager/PictureManager.h>
#include <pipmanager/PipManager.h>
#include <playerimpl/PlayerImpl.h>
#include <scanmanagerimpl/ScanManagerImpl.h>
#include <subtitlemanager/SubtitleManager.h>
#include <timermanager/TimerManager.h>
#include <tvmanager/TvManager.h>

#include "EventSender.h"
#include "Model.h"
#include "Services.h"

using namespace android;

namespace lumo::fuzz {
namespace {

// tvsim's services, published to the facades through the service finder.
std::map<std::string, sp<IBinder>>& published() {
    // Filled once, by the first caller. The model, event sender, options and context are static
    // too, so they do not end with the lambda while the services made from them live on in the
    // map.
    static std::map<std::string, sp<IBinder>> services = [] {
        static tvsim::Model model;
        static tvsim::EventSender events;
        static tvsim::Options options;
        // Set before the context is made, so the zeros count whether it copies the options or
        // refers to them.
        options.switchMs = 0;
        options.scanStepMs = 0;
        static tvsim::ServiceContext context{model, events, options};
        std::map<std::string, sp<IBinder>> out;
        for (const tvsim::ServiceEntry& e : tvsim::serviceList()) out[e.name] = e.make(context);
        return out;
    }();
    return services;
}

// Keeps what follows the last dot: "a.b.ITvManager" gives "ITvManager", and a descriptor without a
// dot comes back whole. LUMO_FUZZ_STUB is matched against this result, and the seed writer knows a
// connection stub by its "Service" ending.
std::string nameOf(const String16& descriptor) {
    std::string s = String8(descriptor).c_str();
    size_t dot = s.rfind('.');
    return dot == std::string::npos ? s : s.substr(dot + 1);
}

template <typename I>
Stub stubOf(const sp<IBinder>& binder, const sp<IBinder>& client) {
    return Stub{nameOf(I::descriptor), I::descriptor, binder, client, {}};
}

template <typename Ops>
void disconnectSession(const Parcel& reply) {
    // The transaction may leave the read position anywhere, and the session is looked for at the
    // front.
    reply.setDataPosition(0);
    sp<IBinder> session;
    if (reply.readStrongBinder(&session) != NO_ERROR || session == nullptr) return;
    sp<Ops> ops = interface_cast<Ops>(session);
    if (ops != nullptr) ops->disconnect();
}

// The three stubs of one library: the facade connects (its callback stub),
// and a second session of the service, given the facade, is the operations stub.
template <typename Facade, typename Service, typename Ops, typename Client>
void addLibrary(std::vector<Stub>& out, std::set<std::string>& seen, const char* name) {
    // at() throws for a name that the service list lacks, so a misspelt name cannot give a row
    // with a null binder.
    sp<IBinder> service = published().at(name);
    seen.insert(name);
    sp<Facade> facade = Facade::connect();
    sp<IBinder> client = IInterface::asBinder(sp<Client>(facade.get()));
    sp<Ops> ops = interface_cast<Service>(service)->connect(facade);
    if (facade == nullptr || ops == nullptr) {
        fprintf(stderr, "stub table: %s does not connect\n", name);
        abort();
    }
    out.push_back(stubOf<Service>(service, client));
    // Set on the connection row alone; the other two keep the empty function from stubOf, which
    // callers test before calling.
    out.back().after = disconnectSession<Ops>;
    out.push_back(stubOf<Ops>(IInterface::asBinder(ops), client));
    out.push_back(stubOf<Client>(client, client));
}

std::vector<Stub> build() {
    setServiceFinder([](const String16& name) -> sp<IBinder> {
        auto it = published().find(String8(name).c_str());
        return it != published().end() ? it->second : nullptr;
    });
    std::vector<Stub> out;
    std::set<std::string> seen;
    // The order of these calls fixes what byte 0 of an input selects. Eleven libraries give 33
    // rows, so 36 means 36 % 33 = 3, the PipManager connection stub; moving or inserting a call
    // changes the target of existing seeds.
    addLibrary<TvManager, ITvManagerService, ITvManager, ITvManagerClient>(
        out, seen, "tarvo.TvManager");
    addLibrary<PipManager, IPipManagerService, IPipManager, IPipManagerClient>(
        out, seen, "tarvo.pipmanager");
    addLibrary<ScanManagerImpl, IScanManagerImplService, IScanManagerImpl,
               IScanManagerImplClient>(out, seen, "tarvo.ScanManagerImpl");
    addLibrary<PlayerImpl, IPlayerImplService, IPlayerImpl, IPlayerImplClient>(
        out, seen, "tarvo.PlayerImpl");
    addLibrary<ChannelManager, IChannelManagerService, IChannelManager, IChannelManagerClient>(
        out, seen, "tarvo.channelManager");
    addLibrary<TimerManager, ITimerManagerService, ITimerManager, ITimerManagerClient>(
        out, seen, "tarvo.TimerManager");
    addLibrary<PictureManager, IPictureManagerService, IPictureManager, IPictureManagerClient>(
        out, seen, "tarvo.PictureManager");
    addLibrary<DatabaseManager, IDatabaseManagerService, IDatabaseManager,
               IDatabaseManagerClient>(out, seen, "tarvo.databasemanager");
    addLibrary<AudioManager, IAudioManagerService, IAudioManager, IAudioManagerClient>(
        out, seen, "tarvo.AudioManager");
    addLibrary<ParentalcontrolManager, IParentalcontrolManagerService, IParentalcontrolManager,
               IParentalcontrolManagerClient>(out, seen, "tarvo.parentalcontrolmanager");
    addLibrary<SubtitleManager, ISubtitleManagerService, ISubtitleManager,
               ISubtitleManagerClient>(out, seen, "tarvo.subtitlemanager");
    for (const auto& [name, binder] : published()) {
        if (seen.count(name) == 0) {
            fprintf(stderr, "stub table: no row for %s\n", name.c_str());
            abort();
        }
    }
    return out;
}

}  // namespace

const std::vector<Stub>& stubs() {
    static const std::vector<Stub> table = build();
    return table;
}

}  // namespace lumo::fuzz

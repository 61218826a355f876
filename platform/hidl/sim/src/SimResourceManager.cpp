/*
 * Plays the service side of the interface for tests. Each interface call appends a line to the
 * call log and updates the client table under mLock. Callbacks go out only after the lock is
 * released, because a client may call the service again from inside one and the mutex is not
 * recursive. Requests gather per client until submitRequest turns them into grants, while the
 * test-side methods change the grant settings or call a client's listener directly.
 */
#include <resourcemanager_sim/SimResourceManager.h>

#include <algorithm>
#include <utility>

namespace tarvo {
namespace hardware {
namespace resourcemanager {
namespace sim {

using ::android::sp;
using ::android::hardware::hidl_vec;
using ::android::hardware::Return;
using ::android::hardware::Status;
using ::android::hardware::Void;

namespace {
// Reported by the test-side calls both for an unknown client and for one that registered without a
// listener.
Status noClient() { return Status::fromExceptionCode(Status::EX_TRANSACTION_FAILED); }

// Joins the numbers with commas and no spaces: {1, 11} gives "1,11" and an empty list gives an
// empty string. Callers cast enumerations to their numeric values first.
std::string args(std::initializer_list<long long> values) {
    std::string out;
    for (long long v : values) {
        if (!out.empty()) out += ',';
        out += std::to_string(v);
    }
    return out;
}
}  // namespace

SimResourceManager::SimResourceManager() = default;

// Takes mLock itself, so it must not be called with the lock held; methods that already hold it
// append to mCalls directly.
void SimResourceManager::record(std::string line) {
    std::lock_guard<std::mutex> g(mLock);
    mCalls.push_back(std::move(line));
}

// The line is logged and the id assigned in one locked step, so concurrent registrations get ids
// in the order of their log lines. A listener with priority 2000, type 1, this service as manager
// and pid 42 is logged as "registerClient(listener,2000,1,self,42)".
Return<int32_t> SimResourceManager::registerClient(
        const sp<IResourceManagerClientListener>& listener, RMClientPriority priority,
        RMClientType type, const sp<IResourceManager>& manager, int32_t pid) {
    std::lock_guard<std::mutex> g(mLock);
    // A client's handle counts as "self" because the proxy replaces it with the service object
    // before the call arrives.
    const char* handle = manager == nullptr ? "null" : (manager.get() == this ? "self" : "other");
    mCalls.push_back(std::string("registerClient(") + (listener == nullptr ? "null" : "listener") +
                     "," + args({static_cast<long long>(priority), static_cast<long long>(type)}) +
                     "," + handle + "," + std::to_string(pid) + ")");
    // Tested before the increment, so the refusal lasts until the setting changes. The refused
    // call has already been recorded.
    if (mNextClientId == -1) return -1;
    int32_t id = mNextClientId++;
    mClients[id].listener = listener;
    return id;
}

// Only queues the type; nothing is granted before submitRequest. A request for an unknown client
// is recorded and otherwise ignored, still with an ok status.
Return<void> SimResourceManager::requestComponent(int32_t clientId, ComponentType type) {
    std::lock_guard<std::mutex> g(mLock);
    mCalls.push_back("requestComponent(" + args({clientId, static_cast<long long>(type)}) + ")");
    auto it = mClients.find(clientId);
    if (it != mClients.end()) it->second.pending.push_back(type);
    return Void();
}

// Capabilities are recorded only and have no effect on what is granted.
Return<void> SimResourceManager::requestCapability(int32_t clientId, RMCapabilityType type,
                                                   int32_t value) {
    record("requestCapability(" + args({clientId, static_cast<long long>(type), value}) + ")");
    return Void();
}

// Turns the queued requests into one setResponseResources call per type, followed by
// handleRequestDone. With nothing configured and the next resource id at 100, requests 11, 12, 11
// give 11 the ids 100 and 102 and give 12 the id 101. If {7} is configured for 11, that type gets
// just 7 however often it was requested, and 12 gets 100. With nothing queued, only
// handleRequestDone is sent.
Return<void> SimResourceManager::submitRequest(int32_t clientId) {
    sp<IResourceManagerClientListener> listener;
    std::vector<std::pair<ComponentType, std::vector<int32_t>>> grants;
    {
        std::lock_guard<std::mutex> g(mLock);
        mCalls.push_back("submitRequest(" + args({clientId}) + ")");
        auto it = mClients.find(clientId);
        if (it == mClients.end()) return Void();
        listener = it->second.listener;
        // One grant per component type, in the order first requested.
        for (ComponentType type : it->second.pending) {
            // A linear search over a vector keeps the order of first request, which a map would
            // replace by sorting on type.
            auto same = std::find_if(grants.begin(), grants.end(),
                                     [type](const auto& e) { return e.first == type; });
            auto configured = mGrants.find(type);
            if (same == grants.end()) {
                grants.emplace_back(type, std::vector<int32_t>());
                // emplace_back may move the vector's storage, so the iterator is taken again.
                same = grants.end() - 1;
                if (configured != mGrants.end()) same->second = configured->second;
            }
            if (configured == mGrants.end()) same->second.push_back(mNextResourceId++);
        }
        // Emptied even when there is no listener, so a later submit grants only what was requested
        // since.
        it->second.pending.clear();
    }
    if (listener == nullptr) return Void();
    for (const auto& [type, ids] : grants) listener->setResponseResources(type, hidl_vec<int32_t>(ids));
    listener->handleRequestDone();
    return Void();
}

Return<void> SimResourceManager::returnAll(int32_t clientId) {
    // The flag is copied in the same locked step as the record. The confirmation has to wait for
    // the unlock because confirmReturn takes mLock again to find the listener.
    bool hold;
    {
        std::lock_guard<std::mutex> g(mLock);
        mCalls.push_back("returnAll(" + args({clientId}) + ")");
        hold = mHoldReturns;
    }
    if (!hold) confirmReturn(clientId);
    return Void();
}

// Differs from returnAll only in the recorded name: unless returns are held, the confirmation is
// delivered before this call returns.
Return<void> SimResourceManager::returnAllAsync(int32_t clientId) {
    bool hold;
    {
        std::lock_guard<std::mutex> g(mLock);
        mCalls.push_back("returnAllAsync(" + args({clientId}) + ")");
        hold = mHoldReturns;
    }
    if (!hold) confirmReturn(clientId);
    return Void();
}

Return<void> SimResourceManager::unregisterClient(int32_t clientId, int32_t pid) {
    // Declared before the guard because locals are destroyed in reverse order: the mutex is
    // released first, and only then may the listener's destructor run.
    sp<IResourceManagerClientListener> listener;  // released outside the lock
    std::lock_guard<std::mutex> g(mLock);
    mCalls.push_back("unregisterClient(" + args({clientId, pid}) + ")");
    auto it = mClients.find(clientId);
    if (it != mClients.end()) {
        listener = std::move(it->second.listener);
        mClients.erase(it);
    }
    return Void();
}

// The resource id counter is left alone, so ids granted after a reset differ from the automatic
// ones granted before it.
void SimResourceManager::reset() {
    std::lock_guard<std::mutex> g(mLock);
    mCalls.clear();
    mGrants.clear();
    mHoldReturns = false;
    if (mNextClientId == -1) mNextClientId = 1;
}

void SimResourceManager::setNextClientId(int32_t id) {
    std::lock_guard<std::mutex> g(mLock);
    mNextClientId = id;
}

void SimResourceManager::setGrant(ComponentType type, const std::vector<int32_t>& ids) {
    std::lock_guard<std::mutex> g(mLock);
    // An empty list is a setting too: the client then gets a grant with no ids instead of a newly
    // numbered one.
    mGrants[type] = ids;
}

void SimResourceManager::holdReturns(bool hold) {
    std::lock_guard<std::mutex> g(mLock);
    // Ending the hold does not confirm the returns recorded meanwhile; the test sends those with
    // confirmReturn.
    mHoldReturns = hold;
}

// Returns a strong reference, so the listener stays usable after the lock is gone even if the
// client unregisters at that moment.
sp<IResourceManagerClientListener> SimResourceManager::listenerOf(int32_t clientId) const {
    std::lock_guard<std::mutex> g(mLock);
    auto it = mClients.find(clientId);
    return it == mClients.end() ? nullptr : it->second.listener;
}

// Works whether or not returns are held and does not check that the client asked to return
// anything.
Return<void> SimResourceManager::confirmReturn(int32_t clientId) {
    sp<IResourceManagerClientListener> listener = listenerOf(clientId);
    if (listener == nullptr) return noClient();
    return listener->handleAllResourcesReturned();
}

// Blocks until the client's callback has run and passes its answer back.
Return<bool> SimResourceManager::preemptAll(int32_t clientId) {
    sp<IResourceManagerClientListener> listener = listenerOf(clientId);
    if (listener == nullptr) return noClient();
    return listener->handleAllResourcePreempted();
}

Return<bool> SimResourceManager::preemptType(int32_t clientId, RMClientType type) {
    sp<IResourceManagerClientListener> listener = listenerOf(clientId);
    if (listener == nullptr) return noClient();
    return listener->handleResourcePreempted(type);
}

Return<bool> SimResourceManager::askPreemptor(int32_t clientId) {
    sp<IResourceManagerClientListener> listener = listenerOf(clientId);
    if (listener == nullptr) return noClient();
    return listener->notifyPreemptor();
}

// Goes straight to the listener: queued requests, configured grants and the id counter stay
// untouched, and no handleRequestDone follows.
Return<void> SimResourceManager::grant(int32_t clientId, ComponentType type,
                                       const std::vector<int32_t>& ids) {
    sp<IResourceManagerClientListener> listener = listenerOf(clientId);
    if (listener == nullptr) return noClient();
    return listener->setResponseResources(type, hidl_vec<int32_t>(ids));
}

Return<void> SimResourceManager::requestDone(int32_t clientId) {
    sp<IResourceManagerClientListener> listener = listenerOf(clientId);
    if (listener == nullptr) return noClient();
    return listener->handleRequestDone();
}

// Returns a copy, so a test can examine it while other threads go on recording.
std::vector<std::string> SimResourceManager::calls() const {
    std::lock_guard<std::mutex> g(mLock);
    return mCalls;
}

void SimResourceManager::clearCalls() {
    std::lock_guard<std::mutex> g(mLock);
    mCalls.clear();
}

// True also for a client that registered without a listener, although callbacks to that client
// fail.
bool SimResourceManager::isRegistered(int32_t clientId) const {
    std::lock_guard<std::mutex> g(mLock);
    return mClients.count(clientId) != 0;
}

}  // namespace sim
}  // namespace resourcemanager
}  // namespace hardware
}  // namespace tarvo

/*
 * Keeps the table from service names to binders and serves lookups, registrations and listings on
 * it. onTransact decodes a request and passes it to find, add or listPage; a lookup willing to
 * wait is parked until add brings the name or its time runs out. Entries of gone processes are
 * removed by binderDied where a death link exists and by the periodic sweep where none does. mLock
 * guards the tables and is released for probing sockets, linking to death and sending parked
 * replies, so findings are checked again once it is retaken.
 */
#include "ServiceManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include <binder/BpBinder.h>
#include <binder/IPCThreadState.h>
#include <binder/Parcel.h>
#include <log/log.h>
#include <lumo/Log.h>

#include "PeerIdentity.h"

using namespace android;

namespace servicemanager {

namespace {

constexpr const char* kTag = "servicemanager";
// Upper limit on how long one lookup may stay parked, whatever the caller asks for.
constexpr int32_t kMaxWaitMs = 10000;
constexpr size_t kMaxCountedNames = 4096;  // lookup counts kept for tests

}  // namespace

uint64_t processStartTime(pid_t pid) { return android::transport::processStartTime(pid); }

namespace {

// kUnknown means the probe itself failed; ownerListens accepts only kYes.
enum class Listening { kYes, kRefused, kUnknown };

// A non-blocking connect: a full backlog still counts as listening.
Listening listensAt(const std::string& path, pid_t* peerPid) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path has to fit together with its terminating zero, so one exactly as long as the field
    // is already too long.
    if (path.size() >= sizeof addr.sun_path) return Listening::kUnknown;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Listening::kUnknown;
    Listening r = Listening::kUnknown;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        r = Listening::kYes;
        ucred cred{};
        socklen_t len = sizeof cred;
        // Written only when the kernel names the peer. Callers preset it to 0 and read 0 as not
        // known, which is also the result when the backlog is full.
        if (peerPid != nullptr && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0)
            *peerPid = cred.pid;
    } else if (errno == EAGAIN) {
        r = Listening::kYes;
    } else if (errno == ECONNREFUSED || errno == ENOENT) {
        // Either a socket file is left with nobody listening on it, or there is no file at all.
        r = Listening::kRefused;
    }
    close(fd);
    return r;
}

}  // namespace

// Collects the endpoint names first and removes files only once the directories are closed.
// Returns how many were removed; a directory that cannot be opened is skipped.
size_t removeStaleEndpoints(const std::string& dir) {
    using android::transport::EndpointClaim;
    // The shared directory, and the places of other uids' endpoints in it.
    std::vector<std::string> dirs{dir};
    std::vector<std::string> names;
    // Goes by index because the list grows during the loop. Only the first directory adds entries,
    // so the search goes one level deep.
    for (size_t i = 0; i < dirs.size(); ++i) {
        DIR* d = opendir(dirs[i].c_str());
        if (d == nullptr) continue;
        // The 64-bit form: a 32-bit build's readdir fails on a directory
        // offset or inode past 32 bits (EOVERFLOW), and would see nothing.
        while (dirent64* e = readdir64(d)) {
            std::string file = e->d_name;
            // Accepts a directory such as "u1000", but neither "u" alone nor "u10a".
            if (i == 0 && e->d_type == DT_DIR && file.size() > 1 && file[0] == 'u' &&
                file.find_first_not_of("0123456789", 1) == std::string::npos)
                dirs.push_back(dir + "/" + file);
            // "a.sock" yields the name "a"; a file called just ".sock" is passed over.
            if (file.size() > 5 && file.compare(file.size() - 5, 5, ".sock") == 0)
                names.push_back(file.substr(0, file.size() - 5));
        }
        closedir(d);
    }
    size_t removed = 0;
    for (const std::string& name : names) {
        EndpointClaim claim = android::transport::parseEndpointName(name);
        // Only names that claim a process can be judged by whether it is gone; other kinds are
        // left in place.
        if (claim.kind != EndpointClaim::kProcess) continue;
        if (android::transport::removeIfStale(android::transport::endpointPath(dir, name), claim))
            ++removed;
    }
    return removed;
}

// The effective uid kept here is the one, besides root, that add lets register services.
ServiceManager::ServiceManager(std::string dir) : mDir(std::move(dir)), mUid(geteuid()) {}

// The first sweep runs on the caller's thread, so leftovers are dealt with before this returns.
// The thread never ends and holds a strong reference, which keeps this object for the life of the
// process.
void ServiceManager::startSweeping() {
    sweep();
    sp<ServiceManager> self = this;
    std::thread([self] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kSweepMs));
            self->sweep();
        }
    }).detach();
}

// Copies the entries in question under the lock, probes them without it, then locks again for each
// removal. Local objects and proxies with a working connection are passed over.
void ServiceManager::sweep() {
    // Names kept after a death notice have no watch: checked here.
    std::vector<std::pair<String16, Entry>> unwatched;
    {
        std::lock_guard<std::mutex> g(mLock);
        for (const auto& e : mServices)
            if (e.second.binder->remoteBinder() != nullptr && !e.second.binder->isBinderAlive())
                unwatched.emplace_back(e.first, e.second);
    }
    std::vector<sp<IBinder>> dropped;  // let go after the lock
    for (const auto& [name, entry] : unwatched) {
        // An entry stays only if its registrant is still the same process and its endpoint still
        // answers.
        if (alive(entry.owner) && ownerListens(entry.binder)) continue;
        std::lock_guard<std::mutex> g(mLock);
        auto it = mServices.find(name);
        // The name may have been removed or registered anew during the probe; only the very binder
        // that was probed may be dropped.
        if (it == mServices.end() || it->second.binder != entry.binder) continue;
        lumo::logPrint(ANDROID_LOG_INFO, kTag, "service %s died", String8(name).c_str());
        dropped.push_back(std::move(it->second.binder));
        mServices.erase(it);
    }
    size_t removed = removeStaleEndpoints(mDir);
    if (removed > 0)
        lumo::logPrint(ANDROID_LOG_INFO, kTag, "removed %zu endpoints of gone processes", removed);
}

// Tells whether the process behind a proxy still serves its endpoint, even if our own connection
// to it is gone. The endpoint name claims a pid, which is compared with the pid on the other end
// of the socket: a name claiming 500 that is served by 600 gives false. A local object counts as
// listening, and a proxy whose name claims no process does not.
bool ServiceManager::ownerListens(const sp<IBinder>& binder) const {
    BpBinder* proxy = binder->remoteBinder();
    if (proxy == nullptr) return true;
    android::transport::EndpointClaim claim =
        android::transport::parseEndpointName(proxy->owner());
    if (claim.kind != android::transport::EndpointClaim::kProcess) return false;
    pid_t served = 0;
    Listening l = listensAt(android::transport::endpointPath(mDir, proxy->owner()), &served);
    // A pid of 0 means the kernel gave none, so the answering socket alone decides.
    return l == Listening::kYes && (served == 0 || served == claim.pid);
}

const String16& ServiceManager::getInterfaceDescriptor() const {
    return IServiceManager::descriptor;
}

// Each known code checks the interface token before it reads any arguments; other codes go to the
// base class.
status_t ServiceManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                    uint32_t flags) {
    switch (code) {
        case IServiceManager::GET_SERVICE_TRANSACTION:
        case IServiceManager::CHECK_SERVICE_TRANSACTION: {
            if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
            String16 name = data.readString16();
            int32_t waitMs =
                code == IServiceManager::GET_SERVICE_TRANSACTION ? data.readInt32() : 0;
            // The wait is forced into range: -5 becomes 0, which means no wait, and 60000 becomes
            // 10000.
            if (waitMs < 0) waitMs = 0;
            if (waitMs > kMaxWaitMs) waitMs = kMaxWaitMs;
            bool parked = false;
            sp<IBinder> found = find(name, waitMs, &parked);
            // For a parked lookup nothing is written here, because answerParked sends the reply
            // later. Otherwise the binder goes out at once, null if the name is not registered.
            return parked ? OK : reply->writeStrongBinder(found);
        }
        case IServiceManager::ADD_SERVICE_TRANSACTION: {
            if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
            String16 name = data.readString16();
            sp<IBinder> service = data.readStrongBinder();
            data.readInt32();  // allowIsolated: no isolation here
            IPCThreadState* ts = IPCThreadState::self();
            // The pid and uid come from the binder call and not from the parcel. The result of add
            // travels inside the reply, apart from the status of the transaction.
            return reply->writeInt32(add(name, service, ts->getCallingPid(), ts->getCallingUid()));
        }
        case IServiceManager::LIST_SERVICES_TRANSACTION: {
            if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
            listPage(data.readString16(), reply);
            return OK;
        }
        case IServiceManager::LOOKUP_COUNT_TRANSACTION: {
            if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
            String16 name = data.readString16();
            std::lock_guard<std::mutex> g(mLock);
            auto it = mLookups.find(name);
            return reply->writeInt32(it == mLookups.end() ? 0 : it->second);
        }
        default:
            return BBinder::onTransact(code, data, reply, flags);
    }
}

// Takes the link out of the table, probes the owner without the lock, then drops or keeps each
// name that used the binder. One binder may be registered under several names, hence the list.
void ServiceManager::binderDied(const wp<IBinder>& who) {
    IBinder* dead = who.unsafe_get();
    sp<IBinder> linked;  // let go after the lock
    std::vector<std::pair<String16, Registrant>> named;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto l = mLinked.find(dead);
        if (l != mLinked.end()) {
            // Holding on to this reference keeps the address from being reused, so comparing raw
            // pointers further down still identifies the same object.
            linked = std::move(l->second);
            mLinked.erase(l);
        }
        for (const auto& e : mServices)
            if (e.second.binder.get() == dead) named.emplace_back(e.first, e.second.owner);
    }
    // The notice means our connection to its process ended: that process
    // may well live on, and so may the object.
    const bool listens = linked != nullptr && ownerListens(linked);
    // Declared before the guard, so the binders are let go only after the mutex is released.
    std::vector<sp<IBinder>> dropped;
    std::lock_guard<std::mutex> g(mLock);
    for (const auto& [name, owner] : named) {
        auto it = mServices.find(name);
        // The name may have been given to another object during the probe.
        if (it == mServices.end() || it->second.binder.get() != dead) continue;
        if (listens && alive(owner)) {
            lumo::logPrint(ANDROID_LOG_WARN, kTag,
                           "lost the connection to service %s; pid %d still serves it, kept",
                           String8(name).c_str(), static_cast<int>(owner.pid));
            // The entry stays without a death link; from now on the sweep decides about it.
            continue;
        }
        lumo::logPrint(ANDROID_LOG_INFO, kTag, "service %s died", String8(name).c_str());
        dropped.push_back(std::move(it->second.binder));
        mServices.erase(it);
    }
}

// Returns the binder, or null either with parked set, when the reply comes later, or without it,
// when null is the final answer.
sp<IBinder> ServiceManager::find(const String16& name, int32_t waitMs, bool* parked) {
    *parked = false;
    std::lock_guard<std::mutex> g(mLock);
    // Once the table of counts is full, names already in it go on counting and new ones are not
    // added.
    auto counted = mLookups.find(name);
    if (counted != mLookups.end())
        counted->second++;
    else if (mLookups.size() < kMaxCountedNames)
        mLookups[name] = 1;
    auto it = mServices.find(name);
    if (it != mServices.end()) return it->second.binder;
    // When too many lookups are waiting already, this one gets its null answer at once.
    if (waitMs <= 0 || mParked.size() >= kMaxParked) return nullptr;
    std::shared_ptr<transport::PendingReply> pending = transport::deferReply();
    if (pending == nullptr) return nullptr;
    // Parked under the same lock as the failed lookup. add stores its entry under this lock before
    // it answers waiters, so no registration can slip in between and leave this lookup waiting.
    mParked.emplace(name, Parked{std::move(pending), std::chrono::steady_clock::now() +
                                                         std::chrono::milliseconds(waitMs)});
    *parked = true;
    // The thread is started by the first lookup that has to wait, and only once.
    if (!mTimerStarted) {
        mTimerStarted = true;
        std::thread([this] {
            pthread_setname_np(pthread_self(), "sm-waits");
            expireParked();
        }).detach();
    }
    // Wakes the timer thread so that it takes the new deadline into account, which may be earlier
    // than the one it sleeps for.
    mCond.notify_all();
    return nullptr;
}

// Given a name, answers every lookup waiting for it with the binder; given null, answers those
// whose time has run out. Replies are moved out of the table under the lock, so each is sent once
// even if a registration and a timeout coincide.
void ServiceManager::answerParked(const String16* name, const sp<IBinder>& binder) {
    std::vector<std::shared_ptr<transport::PendingReply>> due;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto now = std::chrono::steady_clock::now();
        for (auto it = mParked.begin(); it != mParked.end();) {
            bool match = name != nullptr ? it->first == *name : it->second.until <= now;
            if (match) {
                due.push_back(std::move(it->second.reply));
                it = mParked.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Sent without the lock: a reply may make its own calls.
    for (auto& r : due) {
        Parcel reply;
        reply.writeStrongBinder(binder);
        r->send(OK, &reply);
    }
}

// The thread that ends the waits that run out.
void ServiceManager::expireParked() {
    for (;;) {
        {
            std::unique_lock<std::mutex> l(mLock);
            // Sleeps until the earliest deadline, at most 60 seconds. With waits ending in 3 and 8
            // seconds it sleeps 3. Waking early does no harm, since answerParked compares the
            // deadlines again.
            auto next = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            for (const auto& p : mParked) next = std::min(next, p.second.until);
            mCond.wait_until(l, next);
        }
        answerParked(nullptr, nullptr);
    }
}

// A pid can be reused, so a known start time has to match as well. Without one, signal 0 only
// tests whether the pid exists; EPERM means that it does but belongs to someone else.
bool ServiceManager::alive(const Registrant& r) {
    if (r.start != 0) return processStartTime(r.pid) == r.start;
    return kill(r.pid, 0) == 0 || errno == EPERM;
}

// Needs mLock held. A name owned by another live process is refused, and one whose owner is gone
// may be taken over. Replacing one's own name adds nothing to the count, so it passes even at the
// limit.
status_t ServiceManager::mayRegisterLocked(const String16& name, const Registrant& by) {
    auto it = mServices.find(name);
    if (it != mServices.end() && !(it->second.owner == by)) {
        const Registrant& owner = it->second.owner;
        if (alive(owner)) {
            lumo::logPrint(ANDROID_LOG_WARN, kTag, "pid %d may not replace %s of pid %d",
                           static_cast<int>(by.pid), String8(name).c_str(),
                           static_cast<int>(owner.pid));
            return PERMISSION_DENIED;
        }
    }
    if (it != mServices.end() && it->second.owner == by) return OK;  // a replacement
    size_t held = 0;
    for (const auto& e : mServices) held += e.second.owner == by ? 1 : 0;
    if (held >= kMaxPerProcess) {
        lumo::logPrint(ANDROID_LOG_WARN, kTag, "pid %d holds %zu names; %s refused",
                       static_cast<int>(by.pid), held, String8(name).c_str());
        return NO_MEMORY;
    }
    return OK;
}

// Checks under the lock, links to death without it, then checks again before storing. An invalid
// name, a null service or a refused caller leaves the table as it was.
status_t ServiceManager::add(const String16& name, const sp<IBinder>& service, pid_t pid,
                             uid_t uid) {
    if (name.size() == 0 || name.size() > kMaxNameLen || service == nullptr) return BAD_VALUE;
    if (uid != mUid && uid != 0) {
        lumo::logPrint(ANDROID_LOG_WARN, kTag, "pid %d uid %u may not register %s",
                       static_cast<int>(pid), static_cast<unsigned>(uid),
                       String8(name).c_str());
        return PERMISSION_DENIED;
    }
    // Pid and start time together identify the registrant, so a later process with the same pid is
    // not taken for the owner.
    Registrant by{pid, processStartTime(pid)};
    bool link;
    {
        std::lock_guard<std::mutex> g(mLock);
        status_t st = mayRegisterLocked(name, by);
        if (st != OK) return st;
        auto it = mServices.find(name);
        if (it != mServices.end() && it->second.binder == service && it->second.owner == by)
            return OK;  // registered again, as it is
        // Only a remote object can die separately from this process, and one link serves all names
        // of the same binder.
        link = service->remoteBinder() != nullptr && mLinked.count(service.get()) == 0;
    }
    if (link) {
        status_t st = service->linkToDeath(this);
        // Our proxy died with a connection, not the object: kept unwatched,
        // the sweep checks it.
        if (st == DEAD_OBJECT && ownerListens(service))
            link = false;
        else if (st != OK)
            return st;
    }
    sp<IBinder> replaced;  // dropped after the lock
    {
        std::lock_guard<std::mutex> g(mLock);
        // Checked again: another registration may have come in meanwhile.
        status_t st = mayRegisterLocked(name, by);
        // Two threads may register one binder under different names and both link it. The second
        // to arrive here takes its link back and relies on the first.
        if (st != OK || (link && mLinked.count(service.get()) != 0)) {
            if (link) service->unlinkToDeath(this);  // refused, or linked meanwhile
            if (st != OK) return st;
            link = false;
        }
        // The strong reference keeps the proxy, and with it the address used as key, for as long
        // as the link is recorded.
        if (link) mLinked[service.get()] = service;
        Entry& e = mServices[name];
        replaced = std::move(e.binder);
        e = Entry{service, by};
        // The same object under a new owner: its link is still needed.
        if (replaced == service) replaced.clear();
        if (replaced != nullptr) replaced = unlinkIfUnusedLocked(replaced);
    }
    // Comes after the entry is stored, so a lookup either finds it or was parked earlier and is
    // answered here.
    answerParked(&name, service);
    return OK;
}

// Needs mLock held and the table already updated, or the scan would still find the old entry.
// Returns the reference for the caller to let go after unlocking, or null while another name still
// uses the binder.
sp<IBinder> ServiceManager::unlinkIfUnusedLocked(const sp<IBinder>& binder) {
    for (const auto& e : mServices)
        if (e.second.binder == binder) return nullptr;
    auto it = mLinked.find(binder.get());
    // A local object or an unwatched proxy has no link to undo.
    if (it == mLinked.end()) return binder;
    binder->unlinkToDeath(this);
    sp<IBinder> kept = std::move(it->second);
    mLinked.erase(it);
    return kept;
}

// Writes one page in name order: the count, the names, then 1 if more follow or 0 at the end. The
// caller passes the last name it received to get the next page; an empty name starts from the
// beginning.
void ServiceManager::listPage(const String16& after, Parcel* reply) {
    std::lock_guard<std::mutex> g(mLock);
    auto it = after.size() == 0 ? mServices.begin() : mServices.upper_bound(after);
    std::vector<const String16*> page;
    size_t bytes = 0;
    // The first name is taken whatever its size, so each page moves forward while names remain.
    for (; it != mServices.end() && (page.empty() || bytes < kPageBytes); ++it) {
        page.push_back(&it->first);
        // An estimate of the space in the reply: two bytes per UTF-16 unit plus 8, so a name of 10
        // units counts as 28.
        bytes += 2 * it->first.size() + 8;
    }
    reply->writeInt32(static_cast<int32_t>(page.size()));
    // The pointers refer to keys in the table and stay valid because the lock is held until the
    // reply is written.
    for (const String16* name : page) reply->writeString16(*name);
    reply->writeInt32(it != mServices.end() ? 1 : 0);
}

}  // namespace servicemanager

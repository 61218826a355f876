// The name -> binder registry of the binder layer, served as the context
// object.
//
// Policy: only the service manager's own uid (and root) registers; listed
// uids look up and call. A name is replaced only by the process that
// registered it, or once that process or the registered object is gone. One
// process keeps at most kMaxPerProcess names. listServices is served in
// pages, each a run of names in order after the last one of the page before.
//
// A name goes when the process that registered it is gone (pid plus start
// time) or its object is: a death notice only ends our connection to the
// object's process, so while the registrant runs and the object's process
// still listens at its endpoint, the name stays (unwatched; a sweep checks
// it again). The sweep, at start and every kSweepMs, also removes the
// socket files of processes that are gone.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include <string>

#include <binder/Binder.h>
#include <binder/IServiceManager.h>

#include "PendingReply.h"

namespace servicemanager {

using android::IBinder;
using android::Parcel;
using android::sp;
using android::status_t;
using android::String16;
using android::wp;

constexpr size_t kMaxPerProcess = 128;
// Look-ups waiting for a name at once; more are answered at once.
constexpr size_t kMaxParked = 4096;
constexpr size_t kMaxNameLen = 255;
// Bytes of names in one page of listServices.
constexpr size_t kPageBytes = 32 * 1024;
constexpr int kSweepMs = 2000;

// The start time of process `pid` (0 when there is none, or only its
// remains): a pid with another start time is a later process.
uint64_t processStartTime(pid_t pid);

// Removes the socket files of process endpoints in `dir` (and in the places
// of other uids' endpoints there) that nobody listens at and whose process is
// gone, or started after the socket was made (its pid is another's now). A
// process between bind and listen keeps its socket. Returns how many went.
size_t removeStaleEndpoints(const std::string& dir);

class ServiceManager : public android::BBinder, public IBinder::DeathRecipient {
public:
    // `dir`: the socket directory, whose endpoints the sweep looks after.
    explicit ServiceManager(std::string dir);
    const String16& getInterfaceDescriptor() const override;

    // Sweeps now, then every kSweepMs on a thread of its own.
    void startSweeping();
    // Forgets names whose registrant or object is gone and that no death
    // notice will tell of; removes stale endpoints.
    void sweep();

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags) override;
    void binderDied(const wp<IBinder>& who) override;

private:
    struct Registrant {
        pid_t pid = 0;
        uint64_t start = 0;
        bool operator==(const Registrant& o) const { return pid == o.pid && start == o.start; }
    };
    struct Entry {
        sp<IBinder> binder;
        Registrant owner;
    };

    // The service `name`; without it, a look-up with a wait is parked (its
    // reply deferred, no thread held) until the name comes or the wait ends.
    // *parked: nothing to write, the reply goes later.
    sp<IBinder> find(const String16& name, int32_t waitMs, bool* parked);
    // Answers the parked look-ups of `name` (all of them when null) or those
    // whose wait ended.
    void answerParked(const String16* name, const sp<IBinder>& binder);
    void expireParked();
    status_t add(const String16& name, const sp<IBinder>& service, pid_t pid, uid_t uid);
    static bool alive(const Registrant& r);
    // Whether the process that owns `binder` (a proxy) listens at its
    // endpoint; true for an object of ours.
    bool ownerListens(const sp<IBinder>& binder) const;
    // Whether `by` may register `name` now; mLock held.
    status_t mayRegisterLocked(const String16& name, const Registrant& by);
    void listPage(const String16& after, Parcel* reply);
    // Forgets `binder` when no name refers to it any more: returns the
    // reference for the caller to drop after the lock.
    sp<IBinder> unlinkIfUnusedLocked(const sp<IBinder>& binder);

    const std::string mDir;
    uid_t mUid;
    std::mutex mLock;
    std::condition_variable mCond;
    std::map<String16, Entry> mServices;
    std::map<String16, int32_t> mLookups;
    std::map<IBinder*, sp<IBinder>> mLinked;  // linked for death, kept till then
    struct Parked {
        std::shared_ptr<android::transport::PendingReply> reply;
        std::chrono::steady_clock::time_point until;
    };
    std::multimap<String16, Parked> mParked;
    bool mTimerStarted = false;
};

}  // namespace servicemanager

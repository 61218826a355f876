// Endpoint names and the process they stand for.
//
// A process's endpoint is named after its pid, "p<pid>-<nonce>", and lives in
// the socket directory; a process of another uid than the directory's owner
// names it "u<uid>.p<pid>-<nonce>" and keeps it in the place of its uid inside
// the shared directory, "u<uid>/", which the directory's owner makes (no other
// uid can make it first). The service manager's endpoint is "servicemanager".
// Whoever acts under a name must be the process it names, as the kernel
// reports it for the connection.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace android {
namespace transport {

struct EndpointClaim {
    enum Kind { kInvalid, kContext, kProcess };
    Kind kind = kInvalid;
    pid_t pid = 0;
    bool foreign = false;  // names its uid
    uid_t uid = 0;
};

EndpointClaim parseEndpointName(const std::string& name);

// "p<pid>-<nonce>", or "u<uid>.p<pid>-<nonce>" when `foreign`.
std::string processEndpointName(pid_t pid, uint32_t nonce, bool foreign, uid_t uid);

// Directory of the endpoints of `uid` when it does not own `dir`.
std::string foreignEndpointDir(const std::string& dir, uid_t uid);
// Makes that directory for `uid` (an owner of `dir`, or root, does): `uid`'s
// own when we are root, else ours, sticky and writable to all. False when a
// directory of any other owner or mode is there.
bool makeForeignEndpointDir(const std::string& dir, uid_t uid);
// Whether the place of `uid`'s endpoints is one that `dirOwner` made for it.
bool foreignEndpointDirHolds(const std::string& dir, uid_t uid, uid_t dirOwner);

// Socket path of endpoint `name` of the socket directory `dir`.
std::string endpointPath(const std::string& dir, const std::string& name);

// Whether a peer with the kernel's credentials `pid`/`uid` is the process
// that a process name stands for; `dirOwner` owns the socket directory.
bool processClaimHolds(const EndpointClaim& claim, pid_t pid, uid_t uid, uid_t dirOwner);

// The start time of process `pid` in clock ticks since boot, plus one; 0 when
// there is none, or only its remains (a zombie).
uint64_t processStartTime(pid_t pid);

// Removes the socket at `path`, the endpoint of the process `claim` names,
// when nothing listens there and that process is gone or started after the
// socket was made (its pid is another's now). A process between bind and
// listen keeps its socket. True when it was removed.
bool removeIfStale(const std::string& path, const EndpointClaim& claim);

}  // namespace transport
}  // namespace android

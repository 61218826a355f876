// Endpoint names and the process they stand for.
//
// A process's endpoint is named after its pid, "p<pid>-<nonce>", and lives in
// the socket directory; a process of another uid than the directory's owner
// names it "u<uid>.p<pid>-<nonce>" and keeps it in a directory of its own next
// to the shared one. The service manager's endpoint is "servicemanager".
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

// Socket path of endpoint `name` of the socket directory `dir`.
std::string endpointPath(const std::string& dir, const std::string& name);

// Whether a peer with the kernel's credentials `pid`/`uid` is the process
// that a process name stands for; `dirOwner` owns the socket directory.
bool processClaimHolds(const EndpointClaim& claim, pid_t pid, uid_t uid, uid_t dirOwner);

}  // namespace transport
}  // namespace android

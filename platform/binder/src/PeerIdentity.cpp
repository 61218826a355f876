/*
 * Turns a process's pid and uid into an endpoint name and socket path, and tells from a name which
 * process it stands for. parseEndpointName is the one reader of names: endpointPath uses its claim
 * to pick the directory, while processClaimHolds and removeIfStale take a claim from their caller.
 * The code keeps no state; what it knows of directories, sockets and processes it asks of the
 * kernel on each call.
 */
#include "PeerIdentity.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace android {
namespace transport {

namespace {

constexpr const char* kContextEndpoint = "servicemanager";

// A canonical decimal number (no sign, no leading zero) up to `max`; advances `p`.
bool parseNumber(const char*& p, uint64_t max, uint64_t* out) {
    // A lone "0" passes and "07" does not, so a number has one spelling only.
    if (*p < '0' || *p > '9' || (*p == '0' && p[1] >= '0' && p[1] <= '9')) return false;
    uint64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + uint64_t(*p - '0');
        // Checked after each digit, so with the 32-bit limits passed here v cannot overflow.
        if (v > max) return false;
        ++p;
    }
    *out = v;
    return true;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

// "u10050.p1234-0000beef" gives foreign, uid 10050, pid 1234; the nonce is checked for form but
// not kept. The kind is set last, so an early return leaves the claim kInvalid.
EndpointClaim parseEndpointName(const std::string& name) {
    EndpointClaim claim;
    if (name == kContextEndpoint) {
        claim.kind = EndpointClaim::kContext;
        return claim;
    }
    const char* p = name.c_str();
    uint64_t v = 0;
    if (*p == 'u') {
        ++p;
        // The limit leaves out 0xffffffff, which as a uid_t is -1, the value chown takes as "no
        // change".
        if (!parseNumber(p, 0xfffffffeULL, &v) || *p != '.') return claim;
        ++p;
        claim.foreign = true;
        claim.uid = static_cast<uid_t>(v);
    }
    // A fresh claim, since foreign and uid may be set by now.
    if (*p != 'p') return {};
    ++p;
    if (!parseNumber(p, 0x7fffffffULL, &v) || v == 0 || *p != '-') return {};
    ++p;
    size_t hex = 0;
    for (; isHex(*p); ++p) ++hex;
    if (hex != 8 || *p != '\0') return {};
    claim.kind = EndpointClaim::kProcess;
    claim.pid = static_cast<pid_t>(v);
    return claim;
}

std::string processEndpointName(pid_t pid, uint32_t nonce, bool foreign, uid_t uid) {
    // The longest name, with a ten-digit uid and pid, is 32 characters and its terminator.
    char buf[48];
    if (foreign)
        snprintf(buf, sizeof buf, "u%u.p%d-%08x", static_cast<unsigned>(uid),
                 static_cast<int>(pid), nonce);
    else
        snprintf(buf, sizeof buf, "p%d-%08x", static_cast<int>(pid), nonce);
    return buf;
}

std::string foreignEndpointDir(const std::string& dir, uid_t uid) {
    return dir + "/u" + std::to_string(uid);
}

namespace {

// Either uid owns the directory and no group or other may write there, or the maker owns it and it
// is sticky, which keeps other users from removing or renaming uid's sockets.
bool placeHolds(const struct stat& st, uid_t uid, uid_t maker) {
    if (!S_ISDIR(st.st_mode)) return false;
    if (st.st_uid == uid) return (st.st_mode & 022) == 0;
    return st.st_uid == maker && (st.st_mode & S_ISVTX) != 0;
}

}  // namespace

bool makeForeignEndpointDir(const std::string& dir, uid_t uid) {
    const std::string place = foreignEndpointDir(dir, uid);
    const bool root = geteuid() == 0;
    if (mkdir(place.c_str(), 0700) == 0) {
        // The mode first: nobody may write there before it is uid's.
        if (root ? chmod(place.c_str(), 0711) != 0 || chown(place.c_str(), uid, static_cast<gid_t>(-1)) != 0
                 : chmod(place.c_str(), 01733) != 0)
            return false;
    } else if (errno != EEXIST) {
        return false;
    }
    struct stat st;
    // A directory that was there already must pass the same test as a new one. lstat does not
    // follow a symbolic link, so a link in this place is refused.
    return lstat(place.c_str(), &st) == 0 && placeHolds(st, uid, geteuid());
}

bool foreignEndpointDirHolds(const std::string& dir, uid_t uid, uid_t dirOwner) {
    struct stat st;
    return lstat(foreignEndpointDir(dir, uid).c_str(), &st) == 0 &&
           (placeHolds(st, uid, dirOwner) || placeHolds(st, uid, 0));
}

std::string endpointPath(const std::string& dir, const std::string& name) {
    EndpointClaim claim = parseEndpointName(name);
    if (claim.kind == EndpointClaim::kProcess && claim.foreign)
        return foreignEndpointDir(dir, claim.uid) + "/" + name + ".sock";
    return dir + "/" + name + ".sock";
}

bool processClaimHolds(const EndpointClaim& claim, pid_t pid, uid_t uid, uid_t dirOwner) {
    if (claim.kind != EndpointClaim::kProcess || claim.pid != pid) return false;
    // One form per process: the directory's owner cannot use a name with a uid, nor another uid a
    // name without one.
    return claim.foreign ? claim.uid == uid && uid != dirOwner : uid == dirOwner;
}

uint64_t processStartTime(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = fopen(path, "re");
    if (f == nullptr) return 0;
    char buf[1024];
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = '\0';
    // Field 22; the command name (field 2) may hold spaces, so count after
    // its closing parenthesis. Field 3, the state: a zombie has exited.
    const char* p = strrchr(buf, ')');
    // The last parenthesis is the right one even when the command name holds some itself.
    if (p == nullptr || p[1] != ' ' || p[2] == 'Z' || p[2] == 'X') return 0;
    // From the end of field 2, twenty steps lead to the space before field 22.
    for (int field = 2; field < 22 && p != nullptr; ++field) p = strchr(p + 1, ' ');
    if (p == nullptr) return 0;
    unsigned long long start = 0;
    // Plus one, so that a start at tick 0 differs from failure.
    return sscanf(p + 1, "%llu", &start) == 1 ? start + 1 : 0;
}

namespace {

double seconds(const timespec& t) { return double(t.tv_sec) + double(t.tv_nsec) / 1e9; }

// When process `pid` started, on the wall clock; < 0 when it is gone.
double processStartedAt(pid_t pid) {
    uint64_t ticks = processStartTime(pid);
    if (ticks == 0) return -1;
    timespec real{}, boot{};
    clock_gettime(CLOCK_REALTIME, &real);
    clock_gettime(CLOCK_BOOTTIME, &boot);
    // Boot time on the wall clock plus the process's age at start: with 120001 returned and 100
    // ticks a second, 1200 s after boot.
    return seconds(real) - seconds(boot) + double(ticks - 1) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace

bool removeIfStale(const std::string& path, const EndpointClaim& claim) {
    if (claim.kind != EndpointClaim::kProcess) return false;
    struct stat64 st;  // a 32-bit build's lstat fails on an inode past 32 bits
    if (lstat64(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // A full backlog (EAGAIN) is a listener too.
    bool refused = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 &&
                   errno == ECONNREFUSED;
    // errno was read before this, as close may change it.
    close(fd);
    if (!refused) return false;
    // Refused: gone, or between bind and listen. A start time ticks in
    // 10 ms; a second of slack covers that and clock steps.
    double started = processStartedAt(claim.pid);
    // For a socket made at 100.0 s, a process started at 100.5 keeps it; one started at 102 has
    // only inherited the pid, and the socket goes.
    if (started >= 0 && started < seconds(st.st_mtim) + 1.0) return false;
    return unlink(path.c_str()) == 0;
}

}  // namespace transport
}  // namespace android

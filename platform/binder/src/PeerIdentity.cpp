#include "PeerIdentity.h"

#include <cstdio>

namespace android {
namespace transport {

namespace {

constexpr const char* kContextEndpoint = "servicemanager";

// A canonical decimal number (no sign, no leading zero) up to `max`; advances `p`.
bool parseNumber(const char*& p, uint64_t max, uint64_t* out) {
    if (*p < '0' || *p > '9' || (*p == '0' && p[1] >= '0' && p[1] <= '9')) return false;
    uint64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + uint64_t(*p - '0');
        if (v > max) return false;
        ++p;
    }
    *out = v;
    return true;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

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
        if (!parseNumber(p, 0xfffffffeULL, &v) || *p != '.') return claim;
        ++p;
        claim.foreign = true;
        claim.uid = static_cast<uid_t>(v);
    }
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
    char buf[48];
    if (foreign)
        snprintf(buf, sizeof buf, "u%u.p%d-%08x", static_cast<unsigned>(uid),
                 static_cast<int>(pid), nonce);
    else
        snprintf(buf, sizeof buf, "p%d-%08x", static_cast<int>(pid), nonce);
    return buf;
}

std::string foreignEndpointDir(const std::string& dir, uid_t uid) {
    return dir + ".u" + std::to_string(uid);
}

std::string endpointPath(const std::string& dir, const std::string& name) {
    EndpointClaim claim = parseEndpointName(name);
    if (claim.kind == EndpointClaim::kProcess && claim.foreign)
        return foreignEndpointDir(dir, claim.uid) + "/" + name + ".sock";
    return dir + "/" + name + ".sock";
}

bool processClaimHolds(const EndpointClaim& claim, pid_t pid, uid_t uid, uid_t dirOwner) {
    if (claim.kind != EndpointClaim::kProcess || claim.pid != pid) return false;
    return claim.foreign ? claim.uid == uid && uid != dirOwner : uid == dirOwner;
}

}  // namespace transport
}  // namespace android

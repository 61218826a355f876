// Hostile or stuck peers, shared by the stall tests and the stall benchmark.
//
// Linking `stall_probes` registers these child roles (argv[1] the endpoint's
// socket path, argv[2] a count):
//   stall_nonreader     connections that send calls and never read a reply
//   stall_silent_owner  calls carrying binders of an owner that never answers
//   stall_flood         connections held open
//   stall_hoard         connections each holding a largest frame one byte short;
//                       exits 0 once every one was dropped (within 20 s)
// and gives the process figures both read from /proc.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace stall {

std::string endpointIn(const std::string& dir, const std::string& name);

// CPU time (user + system) of a process, in clock ticks.
long cpuTicks(pid_t pid);
// Share of one core a process used over `ms`.
double cpuShare(pid_t pid, int ms);
long rssKb(pid_t pid);
size_t openFds(pid_t pid);

// The program at `path` running `suite` with its output discarded.
pid_t spawnSuite(const std::string& path, const std::string& suite);

}  // namespace stall

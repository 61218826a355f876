// The suites run in this process against one tvsim (started with
// --log-calls and the binary's kTvsimArgs), over one connection to its
// services, as the program has. The suites' whole-second sleeps last 5 ms.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TvsimFixture.h"

namespace moresuites {

// tvsim's options for this test binary; each binary defines it.
extern const std::vector<std::string> kTvsimArgs;

// What tvsim's services received (mark() before a case, calls() after it).
tvsimtest::CallLogFile& tvsimCalls();

using tvsimtest::callCount;
using tvsimtest::callsInOrder;

// Called at the start of every sleep() of the suites (with its seconds) until
// reset with an empty hook; on the main thread.
void setSleepHook(std::function<void(unsigned int)> hook);

// A notice line: "\33[1;33m[KEMT]" text "\33[m \n".
std::string noticeLine(const std::string& text);

}  // namespace moresuites

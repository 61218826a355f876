// The suites run in this process against one tvsim (started with
// --log-calls and the binary's kTvsimArgs), over one connection to its
// services, as the program has. The suites' whole-second sleeps last 5 ms.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TvsimFixture.h"

namespace moresuites {

// tvsim's options for this test binary; each binary defines it.
extern const std::vector<std::string> kTvsimArgs;

// What tvsim's services received (mark() before a case, calls() after it).
tvsimtest::CallLogFile& tvsimCalls();

// `expected` appear in `calls` in this order (others may come between).
::testing::AssertionResult callsInOrder(const std::vector<std::string>& calls,
                                        const std::vector<std::string>& expected);

// How often `call` appears in `calls`.
size_t callCount(const std::vector<std::string>& calls, const std::string& call);

// A notice line: "\33[1;33m[KEMT]" text "\33[m \n".
std::string noticeLine(const std::string& text);

}  // namespace moresuites
